/*
 * Drives a zClt at its borders with the desktop: input method, keystrokes, opened documents,
 * screen geometry and registered programs. The fixture gives the client one line edit through
 * nHwnd; each test calls the client and then reads the effect from that widget, the clipboard, a
 * URL recorder, the fake UI host or the output arguments. Look-ups of programs run in a derived
 * fixture that points XDG_CONFIG_HOME at a temporary folder first, so values have to be registered
 * there before the client is asked.
 */
#include "data/zClt.h"

#include "platform/registry/Registry.h"
#include "platform/win/InputMethod.h"
#include "platform/win/Twips.h"

#include "core/Sys.h"

#include "tests/support/FakeUiHost.h"
#include "tests/support/UrlRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Desktop : public testing::Test {
protected:
    // The constructor body runs after all members are built, so the address stored here is that of
    // a finished widget.
    Desktop() { clt.nHwnd = &edit; }

    zClt clt;
    QLineEdit edit;
    testing_support::FakeUiHost ui;
};

TEST_F(Desktop, InputMethodModesOpenOrCloseItAndChooseTheFirstLetters)
{
    // Rows depend on their order, because one client and one widget serve the whole table. Mode 0
    // closes the input method but keeps the Latin preference set by mode 8, so it expects true;
    // modes 2 and 3 follow 1 and 5, which cleared it, and expect false.
    struct Case {
        std::int16_t mode;
        bool open;
        bool latin;
    };
    // Each mode follows the one before it: modes without a conversion keep the preference.
    for (const Case &c : {Case{8, true, true}, Case{0, false, true}, Case{1, true, false}, Case{2, false, false},
                          Case{7, true, true}, Case{9, true, true}, Case{5, true, false}, Case{3, false, false},
                          Case{6, true, false}, Case{4, true, false}}) {
        clt.A_IME(c.mode);
        EXPECT_EQ(platform::win::inputMethodOpen(edit), c.open) << "mode " << c.mode;
        EXPECT_EQ(platform::win::inputMethodPrefersLatin(edit), c.latin) << "mode " << c.mode;
    }
}

TEST_F(Desktop, TheInputMethodStaysAsItIsWhileTheProgramIsBusy)
{
    // Starts from a closed input method. Mode 4 would normally open it, so finding it still closed
    // at the end shows that the busy flag blocked the call.
    clt.A_IME(0);
    Sys::bBusy = true;
    clt.A_IME(4);
    // The flag belongs to Sys and not to the fixture, so it would outlive this test and block
    // input method changes in later ones.
    Sys::bBusy = false;
    EXPECT_FALSE(platform::win::inputMethodOpen(edit));
}

TEST_F(Desktop, TheReadingOfTheCompositionInHalfWidthKatakana)
{
    clt.A_IME(1);  // the entry views switch the input method before the user types
    QInputMethodEvent typed(QStringLiteral("すずき"), {});
    QCoreApplication::sendEvent(&edit, &typed);
    // The second event replaces the preedit text, as a conversion does. The client must have kept
    // the kana of the first event, since the widget no longer holds it.
    QInputMethodEvent converted(QStringLiteral("鈴木 "), {});
    QCoreApplication::sendEvent(&edit, &converted);
    // With argument 1 the converted text comes back without its trailing space; without an
    // argument the kana reading does. The voiced ず needs two half-width characters, so three kana
    // become four.
    EXPECT_EQ(clt.TsGtFuri(1), u"鈴木");
    EXPECT_EQ(clt.TsGtFuri(), u"ｽｽﾞｷ");
}

TEST_F(Desktop, CtrlAndAKeyAreTypedIntoTheEntryWidget)
{
    edit.setText(QStringLiteral("東京都"));
    edit.selectAll();
    // An empty clipboard beforehand means that the text found later can only come from the copy
    // made by the typed key.
    QApplication::clipboard()->clear();
    clt.A_CtrlKy(67);
    // Delivers events still waiting in the queue, so that a posted key has reached the widget
    // before the clipboard is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), u"東京都");
}

TEST_F(Desktop, DocumentsAreOpenedAndProgramsRefused)
{
    testing_support::UrlRecorder desktop;
    QTemporaryDir files;
    const QString document = files.filePath(QStringLiteral("案内.html"));
    const QString program = files.filePath(QStringLiteral("install.sh"));
    // Both files really exist, so the refusal of the script cannot be put down to a missing file.
    // Each QFile closes at the end of its pass, which writes the content out before the client
    // sees the path.
    for (const auto &[path, content] : {std::pair{document, "<html><body>案内</body></html>\n"},
                                        std::pair{program, "#!/bin/sh\n"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    clt.A_ShllEx(document);
    clt.A_ViewIE(QStringLiteral("https://example.org/map?q=東京"));
    clt.A_ShllEx(program);
    // An empty address neither opens anything nor reports anything: the recorder ends with two
    // entries and the host with one message, the script's.
    clt.A_ViewIE(QString());
    EXPECT_EQ(desktop.opened,
              (QList<QUrl>{QUrl::fromLocalFile(document), QUrl(QStringLiteral("https://example.org/map?q=東京"))}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].message.startsWith(program));
}

TEST_F(Desktop, TheWorkAreaAndThePointerInTwips)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Minus one marks an output that the call failed to write.
    std::int32_t left = -1, width = -1, top = -1, height = -1;
    // The outputs come as left, width, top, height, while QRect takes left, top, width, height;
    // swapping them would go unnoticed by the compiler.
    clt.A_ScrnSz(left, width, top, height);
    const QRect area = platform::win::pixelsToTwips(screen->availableGeometry());
    EXPECT_EQ(QRect(left, top, width, height), area);
    EXPECT_EQ(width, std::lround(platform::win::pixelsToTwips(screen->availableGeometry().width())));

    std::int32_t x = -1, y = -1;
    clt.A_CrsrPs(x, y);
    EXPECT_EQ(x, std::lround(platform::win::pixelsToTwips(QCursor::pos().x())));
    EXPECT_EQ(y, std::lround(platform::win::pixelsToTwips(QCursor::pos().y())));
}

// Program look-ups answer from the per-user registry, here one of the test's own.
class RegisteredPrograms : public Desktop {
protected:
    // The old value is saved in the initializer list, before the body overwrites the variable.
    RegisteredPrograms() : m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_folder.path().toUtf8());
    }
    // This body runs before m_folder is destroyed, so the variable stops naming the folder while
    // it still exists.
    ~RegisteredPrograms() override { qputenv("XDG_CONFIG_HOME", m_config); }

    // Each call opens its own Registry and saves it, so that the client's next look-up finds the
    // change. Passing std::nullopt creates the key alone, without a default value.
    static void registerValue(const QString &key, const std::optional<QString> &value)
    {
        platform::registry::Registry registry;
        registry.createKey(QStringLiteral("HKEY_CLASSES_ROOT\\") + key);
        if (value)
            registry.setValue(QStringLiteral("HKEY_CLASSES_ROOT\\") + key, QString(), *value);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(registry.save());
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_config;
};

TEST_F(RegisteredPrograms, ProgramPathsFromOpenCommands)
{
    // The old texts show that a look-up without a result empties both outputs.
    QString spreadsheet = QStringLiteral("old"), writer = QStringLiteral("old");
    clt.A_GtExWd(spreadsheet, &writer);
    EXPECT_EQ(spreadsheet, u"");
    EXPECT_EQ(writer, u"");

    // A quoted path ends at its closing quote, so the spaces inside survive and /dde is dropped.
    // The unquoted command below ends at its first space.
    registerValue(QStringLiteral("Excel.Workspace\\shell\\Open\\command"),
                  QStringLiteral("\"C:\\Program Files\\Office\\EXCEL.EXE\" /dde"));
    registerValue(QStringLiteral("wordhtmlfile\\shell\\Open\\command"),
                  QStringLiteral("/usr/bin/lowriter --writer %U"));
    clt.A_GtExWd(spreadsheet, &writer);
    EXPECT_EQ(spreadsheet, u"C:\\Program Files\\Office\\EXCEL.EXE");
    EXPECT_EQ(writer, u"/usr/bin/lowriter") << "the word processor's second key";

    // wordhtmlfile is still registered, so the new result shows that Word.Document.8 is asked
    // first. Spaces around the quotes are dropped as well.
    registerValue(QStringLiteral("Word.Document.8\\shell\\Open\\command"), QStringLiteral(" \"/opt/office/writer\" "));
    registerValue(QStringLiteral("Excel.Workspace\\shell\\Open\\command"), QStringLiteral("C:\\Office\\EXCEL.EXE /e"));
    clt.A_GtExWd(spreadsheet, &writer);
    EXPECT_EQ(spreadsheet, u"C:\\Office\\EXCEL.EXE");
    EXPECT_EQ(writer, u"/opt/office/writer");
}

TEST_F(RegisteredPrograms, AComponentIsRegisteredWhenItsClassIdentifierHasAValue)
{
    registerValue(QStringLiteral("Qel.FunctionKey\\CLSID"), QStringLiteral("{6B1B4E20-0000-4000-8000-000000000001}"));
    registerValue(QStringLiteral("Half.Registered\\ClsID"), std::nullopt);
    EXPECT_TRUE(clt.AbChkDLL(QStringLiteral("Qel.FunctionKey")));
    EXPECT_FALSE(clt.AbChkDLL(QStringLiteral("Half.Registered"))) << "a key without a default value";
    EXPECT_FALSE(clt.AbChkDLL(QStringLiteral("Not.There")));
}

}  // namespace
