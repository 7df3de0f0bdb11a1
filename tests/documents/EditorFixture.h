// An editor view switched on over a fresh settings file of its own, as a host places it.
#pragma once

#include "core/Sys.h"
#include "core/yIni.h"
#include "documents/editor/sbTxm.h"
#include "documents/editor/uTxm.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTextEdit.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QToolBar>
#include <QDialog>
#include <QPointer>
#include <QFile>
#include <QStringList>
#include <QtTest/QTest>
#include <QKeyEvent>
#include <QString>

#include <initializer_list>
#include <ostream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// Texts read as text in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace documents_test {

// Types text the way an input method delivers it: key events carrying the characters.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

using testing_support::answerNextDialog;

// Rejects and counts every modal dialog that opens while it lives.
class DialogGuard : public testing_support::EachDialogAnswered<QDialog> {
public:
    DialogGuard() : EachDialogAnswered([](QDialog &dialog) { dialog.reject(); }) {}
};

using documents::uTxm;
using platform::richtext::TxControl;

// A companion form whose settings frames answer with a set text and note what they were asked.
class AnsweringForm : public documents::sbTxm {
public:
    using documents::sbTxm::Act;
    QString answer;
    QStringList asked;
    QString Act(const QString &sFrame, const QString &sAnswer) override
    {
        asked << sFrame + u':' + sAnswer;
        return answer;
    }
};

// Runs the view's popup; once it shows, `choice` (when given) is chosen and the popup closes.
inline void popupChoosing(uTxm &view, QAction *choice)
{
    QPointer<QMenu> popup = view.companion()->mnRtf();
    testing_support::whenShown([popup] { return popup.data(); }, [choice](QWidget &shown) {
        if (choice)
            choice->trigger();
        shown.hide();
    });
    view.txPopRun(0, 0);
}

// A button of the view's tool bar by its key.
inline QAction *toolAction(uTxm &v, const QString &key)
{
    for (QAction *action : v.toolBar()->actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

inline const QChar kPara(10);
inline const QChar kLine(11);

// The program's state around one test: a data folder, a settings file and the run flag.
class EditorEnvironment : public ::testing::Test {
protected:
    EditorEnvironment()
    {
        Sys::bRun = true;
        Sys::bBusy = false;
        Sys::sWrkFld = folder.path() + QStringLiteral("Wrk/");
        writeSettings();
    }
    ~EditorEnvironment() override
    {
        Sys::bRun = false;
        Sys::sWrkFld.clear();
    }

    QString userXml() const { return folder.file(QStringLiteral("User.xml")); }
    core::yIni &ini() { return core::yIni::instance(); }

    struct Setting {
        QString group;
        QString key;
        QString value;
    };
    // Starts the settings from an empty file holding only these keys.
    void writeSettings(std::initializer_list<Setting> settings = {})
    {
        QFile::remove(userXml());
        ini().GetTxt(userXml());
        for (const Setting &setting : settings) {
            ini().GetGtx(setting.group);
            ini().SetVal(setting.key, setting.value);
            ini().SetGtx();
        }
    }

    // A key of a group as stored in the settings text, "" when missing.
    QString stored(const QString &group, const QString &key)
    {
        ini().GetGtx(group);
        return ini().vGtVal(key, QString()).stringValue();
    }

    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
};

class EditorTest : public EditorEnvironment {
protected:
    // A view of the document type, switched on with the options given.
    uTxm &start(std::int16_t iTy = 1, std::optional<bool> title = std::nullopt,
                std::optional<QString> group = std::nullopt)
    {
        view = std::make_unique<uTxm>();
        view->resize(900, 600);
        view->cOn(view.get(), iTy, title, group);
        return *view;
    }
    TxControl &control() { return *view->control(); }
    // Shows the view in an active window with the focus in its control, as a user's click leaves it.
    void focusControl()
    {
        view->show();
        view->activateWindow();
        ASSERT_TRUE(testing_support::windowActive(view.get()));
        control().editor()->setFocus();
    }

    // Puts text into the document without marking it modified; "\n" ends a paragraph.
    void setText(const QString &text)
    {
        view->SetText(QString());
        view->GetObj(txt);
        control().setSelText(text);
        view->EndObj();
    }
    void caretTo(int position, int length = 0)
    {
        control().setSelStart(position);
        control().setSelLength(length);
    }

    // A view of a job document without the first-line heading option, holding the text ("↵"
    // breaks a line).
    void startWith(const QString &text, std::int16_t iTy = 1)
    {
        start(iTy);
        Sys::bUsrDtp = false;
        setText(QString(text).replace(u'↵', kLine));
    }
    // Applies a style as its menu entry does.
    void style(int iSty, int position, int length = 0)
    {
        caretTo(position, length);
        view->rtAct(60, std::int16_t(iSty));
    }
    // The document text with paragraph ends as "¶" and line breaks as "↵".
    QString shown() const { return view->control()->text().replace(kPara, u'¶').replace(kLine, u'↵'); }

    std::unique_ptr<uTxm> view;
    TxControl *txt = nullptr;
};

// The text of a document as a host stores it (the bytes GetData hands over).
inline QString storedDocumentText(const QByteArray &bytes)
{
    documents::uTxm reader;
    reader.cOn(&reader, -1);
    bool ok = false;
    reader.SetData(bytes, ok);
    const QString text = reader.control()->text();
    reader.cOff();
    return text;
}

}  // namespace documents_test
