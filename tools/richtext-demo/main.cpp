// richtext-demo [--screenshot out.png] [--pdf out.pdf] [--menu-shot out.png]
// [--dialog-shot out.png --frame CODE [--answer TEXT] [--tab N]] [--page-view]: the document editor view over
// the rich-text control on a sample document; the right button opens the editor's popup. With
// --screenshot the window is saved as a picture, with --pdf the document is printed to a PDF file,
// with --menu-shot the screen is saved with the popup open on its table menu, with --dialog-shot
// with the settings dialog showing the frame CODE ("TB", "US", "DP", "IM", "LK", "PG", "FD", "RP")
// opened with the answer TEXT and, for find and replace, on tab N; and the demonstration ends.
// --page-view opens the page view of the document (with --dialog-shot: saves the screen with
// it shown and ends).
#include "DemoWindow.h"

#include "core/Sys.h"
#include "core/yIni.h"
#include "documents/editor/sbTxm.h"
#include "documents/editor/uTxm.h"
#include "documents/print/sbTvw.h"
#include "platform/richtext/TxControl.h"
#include "shell/ShellUiHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"The rich-text control on a sample document."_s);
    options.addHelpOption();
    const QCommandLineOption screenshot(u"screenshot"_s, u"Save the window as a PNG file and quit."_s, u"file"_s);
    const QCommandLineOption pdf(u"pdf"_s, u"Print the document to a PDF file and quit."_s, u"file"_s);
    const QCommandLineOption menuShot(u"menu-shot"_s, u"Save the screen with the popup open on its table menu and quit."_s, u"file"_s);
    const QCommandLineOption dialogShot(u"dialog-shot"_s, u"Save the screen with a settings frame shown and quit."_s, u"file"_s);
    const QCommandLineOption frame(u"frame"_s, u"The settings frame of --dialog-shot."_s, u"code"_s, u"TB"_s);
    options.addOption(screenshot);
    options.addOption(pdf);
    options.addOption(menuShot);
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
    // The editor view keeps its settings in a User.xml of its own here.
    Sys::bRun = true;
    Sys::sWrkFld = work.path() + u"/"_s;
    core::yIni::instance().GetTxt(work.path() + u"/User.xml"_s);
    DemoWindow window(work.path() + u"/"_s);
    if (options.isSet(pdf) && !window.control().saveFile(options.value(pdf), 12)) {
        std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(options.value(pdf)));
        return 1;
    }
    window.show();
    // The whole screen: popups and dialogs are windows of their own.
    const auto saveScreen = [](const QString &file) {
        if (QGuiApplication::primaryScreen()->grabWindow(0).save(file, "PNG"))
            return 0;
        std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(file));
        return 1;
    };
    if (options.isSet(pageView)) {
        int result = 0;
        QTimer::singleShot(800, &app, [&] {
            if (options.isSet(dialogShot))
                QTimer::singleShot(1000, &app, [&] {
                    result = saveScreen(options.value(dialogShot));
                    documents::sbTvw::instance().accept();
                });
            window.view().rtAct(7);
            app.quit();
        });
        app.exec();
        return result;
    }
    if (options.isSet(menuShot) || options.isSet(dialogShot)) {
        int result = 0;
        documents::sbTxm &form = *window.view().companion();
        QTimer::singleShot(800, &app, [&] {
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
                const int cell = int(window.control().text().indexOf(u"日時"_s));
                window.control().setSelStart(cell < 0 ? 0 : cell);
                window.view().txPopRun(1500, 2500);
            } else {
                if (options.isSet(tab))
                    QTimer::singleShot(300, &app, [&] { form.srTab()->setCurrentIndex(options.value(tab).toInt()); });
                QTimer::singleShot(600, &app, [&] {
                    result = saveScreen(options.value(dialogShot));
                    form.reject();
                });
                form.Act(options.value(frame), options.value(answer));
            }
            app.quit();
        });
        app.exec();
        return result;
    }
    if (!options.isSet(screenshot))
        return options.isSet(pdf) ? 0 : app.exec();

    int result = 0;
    QTimer::singleShot(800, &app, [&] {
        const QString file = options.value(screenshot);
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(file));
            result = 1;
        }
        app.quit();
    });
    app.exec();
    return result;
}
