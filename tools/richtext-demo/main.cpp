// richtext-demo [--document-window] [--screenshot out.png] [--pdf out.pdf] [--menu-shot out.png [--menu object]]
// [--dialog-shot out.png --frame CODE [--answer TEXT] [--tab N]] [--page-view]: the document editor view over
// the rich-text control on a sample document; the right button opens the editor's popup. With
// --document-window the sample is a job template instead (its table values left out), loaded and filled
// by table number in the document window "文書更新", as the person card is shown. With
// --screenshot the window is saved as a picture, with --pdf the document is printed to a PDF file,
// with --menu-shot the screen is saved with the popup open on its table menu (--menu object: with the
// object menu of a right click on the document's picture), with --dialog-shot with the settings dialog
// showing the frame CODE ("TB", "US", "DP", "IM", "LK", "PG", "TF", "FD", "RP") opened with the answer
// TEXT and, for find and replace, on tab N; and the demonstration ends.
// --page-view opens the page view of the document (with --dialog-shot: saves the screen with
// it shown and ends).
#include "DemoWindow.h"
#include "FilledLetter.h"

#include "core/Sys.h"
#include "core/yIni.h"
#include "documents/editor/sbTxm.h"
#include "documents/editor/uTxm.h"
#include "documents/print/sbRtx.h"
#include "documents/print/sbTvw.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTextEdit.h"
#include "shell/ShellUiHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using platform::richtext::TxControl;

namespace {

// Right-clicks the document's first inline picture as the user would, which opens the object menu;
// false when the document holds none.
bool rightClickPicture(TxControl &control)
{
    const QString text = control.text();
    for (qsizetype at = text.indexOf(QChar(1)); at >= 0; at = text.indexOf(QChar(1), at + 1)) {
        control.setSelStart(int(at));
        control.setSelLength(0);
        if (control.caretObjectKind() != 2)
            continue;
        platform::richtext::TxTextEdit &editor = *control.editor();
        editor.ensureCursorVisible();
        // Just right of the caret: on the picture.
        const QPoint point = editor.cursorRect().center() + QPoint(6, 0);
        const QPoint global = editor.viewport()->mapToGlobal(point);
        QCursor::setPos(global);
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &press);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"The rich-text control on a sample document."_s);
    options.addHelpOption();
    const QCommandLineOption documentWindow(
        u"document-window"_s, u"Show the document window on the sample made a job template and filled by table number."_s);
    const QCommandLineOption screenshot(u"screenshot"_s, u"Save the window as a PNG file and quit."_s, u"file"_s);
    const QCommandLineOption pdf(u"pdf"_s, u"Print the document to a PDF file and quit."_s, u"file"_s);
    const QCommandLineOption menuShot(u"menu-shot"_s, u"Save the screen with a popup open and quit."_s, u"file"_s);
    const QCommandLineOption menu(u"menu"_s, u"The popup of --menu-shot: table (the editing popup's table menu) or "
                                             u"object (the object menu of the document's picture)."_s,
                                  u"name"_s, u"table"_s);
    const QCommandLineOption dialogShot(u"dialog-shot"_s, u"Save the screen with a settings frame shown and quit."_s, u"file"_s);
    const QCommandLineOption frame(u"frame"_s, u"The settings frame of --dialog-shot."_s, u"code"_s, u"TB"_s);
    options.addOption(documentWindow);
    options.addOption(screenshot);
    options.addOption(pdf);
    options.addOption(menuShot);
    options.addOption(menu);
    options.addOption(dialogShot);
    options.addOption(frame);
    const QCommandLineOption answer(u"answer"_s, u"The text the frame of --dialog-shot opens with."_s, u"text"_s);
    const QCommandLineOption tab(u"tab"_s, u"The find and replace tab of --dialog-shot (0 to 2)."_s, u"n"_s);
    options.addOption(answer);
    options.addOption(tab);
    const QCommandLineOption pageView(u"page-view"_s, u"Open the page view of the document."_s);
    options.addOption(pageView);
    options.process(app);

    // Messages and questions show in the program's message box.
    shell::ShellUiHost ui;
    QTemporaryDir work;
    const QString folder = work.path() + u"/"_s;
    // The editor view keeps its settings in a User.xml of its own here; templates, printer settings
    // and work files go here too.
    Sys::bRun = true;
    Sys::sWrkFld = folder;
    Sys::sUsrFld = folder;
    Sys::sApFld = folder;
    core::yIni::instance().GetTxt(folder + u"User.xml"_s);

    std::unique_ptr<DemoWindow> demo;
    std::unique_ptr<documents::sbRtx> letter;
    if (options.isSet(documentWindow)) {
        letter = std::make_unique<documents::sbRtx>();
        if (!openFilledLetter(*letter, folder)) {
            std::fprintf(stderr, "richtext-demo: cannot write the letter template in %s\n", qPrintable(folder));
            return 1;
        }
        // Stored as the window's own "画面設定保存" would, so that showing it places it there.
        letter->setGeometry(120, 60, 900, 700);
        letter->PnSL(1);
    } else {
        demo = std::make_unique<DemoWindow>(folder);
    }
    documents::uTxm &view = letter ? *letter->editor() : demo->view();
    TxControl &control = *view.control();
    QWidget &window = letter ? static_cast<QWidget &>(*letter) : static_cast<QWidget &>(*demo);

    if (options.isSet(pdf) && !control.saveFile(options.value(pdf), 12)) {
        std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(options.value(pdf)));
        return 1;
    }
    // Shows the window until finish() closes it; `start` runs once it shows.
    const auto run = [&](const std::function<void()> &start) {
        if (start)
            QTimer::singleShot(800, &app, start);
        if (letter) {
            letter->ActDn3(filledLetterJob());
            return;
        }
        demo->show();
        app.exec();
    };
    const auto finish = [&] {
        if (letter)
            letter->hide();
        else
            app.quit();
    };
    // The whole screen: popups and dialogs are windows of their own.
    const auto saveScreen = [](const QString &file) {
        if (QGuiApplication::primaryScreen()->grabWindow(0).save(file, "PNG"))
            return 0;
        std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(file));
        return 1;
    };
    int result = 0;
    if (options.isSet(pageView)) {
        run([&] {
            if (options.isSet(dialogShot))
                QTimer::singleShot(1000, &app, [&] {
                    result = saveScreen(options.value(dialogShot));
                    documents::sbTvw::instance().accept();
                });
            if (letter)
                letter->fileItem(5)->trigger();
            else
                view.rtAct(7);
            finish();
        });
        return result;
    }
    if (options.isSet(menuShot) && options.value(menu) == u"object"_s) {
        documents::sbTxm &form = *view.companion();
        run([&] {
            QTimer::singleShot(600, &app, [&] {
                result = saveScreen(options.value(menuShot));
                form.mnObj()->close();
            });
            if (!rightClickPicture(control)) {
                std::fprintf(stderr, "richtext-demo: the document holds no inline picture\n");
                result = 1;
            }
            finish();
        });
        return result;
    }
    if (options.isSet(menuShot) || options.isSet(dialogShot)) {
        documents::sbTxm &form = *view.companion();
        run([&] {
            if (options.isSet(menuShot)) {
                QMenu *popup = form.mnRtf();
                QTimer::singleShot(400, &app, [&, popup] {
                    popup->setActiveAction(form.menu(u"mnJb"_s).at(5));
                    QMenu *table = form.menu(u"mnTbl"_s).menu;
                    table->popup(popup->geometry().topRight() + QPoint(0, popup->actionGeometry(form.menu(u"mnJb"_s).at(5)).top()));
                    table->setActiveAction(form.menu(u"mnTbl"_s).at(0));
                    QTimer::singleShot(600, &app, [&, popup] {
                        result = saveScreen(options.value(menuShot));
                        popup->close();
                    });
                });
                // With the caret in the sample's table its entries apply.
                const int cell = int(control.text().indexOf(u"日時"_s));
                control.setSelStart(cell < 0 ? 0 : cell);
                view.txPopRun(1500, 2500);
            } else {
                if (options.isSet(tab))
                    QTimer::singleShot(300, &app, [&] { form.srTab()->setCurrentIndex(options.value(tab).toInt()); });
                QTimer::singleShot(600, &app, [&] {
                    result = saveScreen(options.value(dialogShot));
                    form.reject();
                });
                form.Act(options.value(frame), options.value(answer));
            }
            finish();
        });
        return result;
    }
    if (options.isSet(screenshot)) {
        run([&] {
            const QString file = options.value(screenshot);
            if (!window.grab().save(file, "PNG")) {
                std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(file));
                result = 1;
            }
            finish();
        });
        return result;
    }
    if (!options.isSet(pdf))
        run(nullptr);
    return 0;
}
