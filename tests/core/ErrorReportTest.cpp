/*
 * Checks what an error leaves behind: lines in the diagnostic log, an idle program, and an
 * untouched clipboard. The tests report through core::ErrorReporter, Sys::sySysErr or
 * core::DiagnosticLog::write, then read the log file back or look at what FakeUiHost recorded.
 * They share global state in Sys, such as the busy flag and the data folder, so each sets what it
 * depends on before the call.
 */
#include "core/DiagnosticLog.h"
#include "core/ErrorReport.h"
#include "core/Sys.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Opened without text mode, so line breaks arrive as they were written and can be counted. A file
// that cannot be opened gives an empty text.
QString logText()
{
    QFile file(core::DiagnosticLog::path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ErrorReporter, LogsTheStatementAndTheErrorButNeverTouchesTheClipboard)
{
    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
    ui.clipboard = QStringLiteral("the user's own text");
    Sys::bBusy = true;

    core::ErrorReporter(QStringLiteral("zSvr"))
        .report(QStringLiteral("D_Exe"), QStringLiteral("no such table: ms個人"),
                QStringLiteral("Select * From ms個人\r\nWhere sz個人='山田'"));

    const QString text = logText();
    // The \\r\\n expected here is backslashes and letters, the escaped form of the real line break
    // in the statement.
    EXPECT_TRUE(text.contains(QStringLiteral("zSvr\tD_Exe\tstatement: Select * From ms個人\\r\\nWhere sz個人='山田'\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("zSvr\tD_Exe\tno such table: ms個人\n")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 2) << "one line per entry, line breaks escaped";
    EXPECT_EQ(ui.clipboard, QStringLiteral("the user's own text"));
}

TEST(ErrorReporter, LeavesTheProgramIdleWithPointerAndPanelRefreshed)
{
    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
    // Set beforehand so that the check after the call proves the flag was cleared.
    Sys::bBusy = true;
    Sys::sySysErr(QStringLiteral("syEvent"), QStringLiteral("failed"));
    EXPECT_FALSE(Sys::bBusy);
    // Must stop the test when it fails, since back() on an empty container is undefined.
    ASSERT_FALSE(ui.refreshes.empty());
    EXPECT_FALSE(ui.refreshes.back());
    EXPECT_TRUE(ui.messages.empty()) << "errors are never shown";
}

TEST(DiagnosticLog, IsReadableByItsOwnerOnly)
{
    testing_support::TempDataFolder folder;
    {
        // The file exists beforehand and others may read it, so write() has to tighten the rights
        // of an old file too, not only of one it creates. The block closes the file before the log
        // is written.
        QFile loose(core::DiagnosticLog::path());
        ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
        loose.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    core::DiagnosticLog::write(QStringLiteral("yIni"), QStringLiteral("GetTxt"), QStringLiteral("x"));
    const QFileInfo info(core::DiagnosticLog::path());
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(DiagnosticLog, KeepsLinesInMemoryBeforeTheDataFolderIsKnown)
{
    // The folder is global, so it is put back before the first check; a failing ASSERT leaves the
    // function at once and would otherwise leave it empty for later tests.
    const QString saved = Sys::sUsrFld;
    Sys::sUsrFld.clear();
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("Main"), QStringLiteral("early"));
    Sys::sUsrFld = saved;
    ASSERT_FALSE(core::DiagnosticLog::recent().isEmpty());
    // Only the end of the line is compared, which leaves open what precedes the three fields.
    EXPECT_TRUE(core::DiagnosticLog::recent().constLast().endsWith(QStringLiteral("Sys\tMain\tearly")));
}

// A log line is one line of plain text, whatever a message holds: no control character reaches
// the file as it is, and each is written so that the line still says what it was.
TEST(DiagnosticLog, ControlCharactersAreWrittenEscaped)
{
    testing_support::TempDataFolder folder;
    // A tab inside a message is escaped because real tabs separate the fields, and a backslash is
    // doubled so that a typed \n stays distinct from an escaped line break. Japanese text, the
    // wide space included, passes unchanged.
    const std::pair<QString, const char *> cases[] = {
        {QStringLiteral("\u001b[2J\u001b]0;title\u0007"), "\\x{1b}[2J\\x{1b}]0;title\\x{07}"},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), "a\\x{00}b"},
        {QStringLiteral("line\r\nnext\ttab\\"), "line\\r\\nnext\\ttab\\\\"},
        {QStringLiteral("\u007f\u0085\u009b\u2028"), "\\x{7f}\\x{85}\\x{9b}\\x{2028}"},
        {QStringLiteral("山田　花子 ①"), "山田　花子 ①"},
    };
    for (const auto &[message, written] : cases)
        core::DiagnosticLog::write(QStringLiteral("Test"), QStringLiteral("Escape"), message);
    QFile log(core::DiagnosticLog::path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // The text ends in a line break, so split() yields one empty piece after the last line: five
    // messages give six pieces.
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)) + 1);
    // Where char is signed, the bytes of Japanese text are negative, hence the cast before
    // comparing. U+0085 and its like take two bytes above 0x20 in UTF-8, so the comparison of
    // whole lines below has to cover those.
    for (const char byte : bytes)
        EXPECT_TRUE(byte == '\n' || byte == '\t' || static_cast<unsigned char>(byte) >= 0x20) << int(byte);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(lines[qsizetype(i)].endsWith(QByteArray("Test\tEscape\t") + cases[i].second)) << lines[qsizetype(i)].toStdString();
}

}  // namespace
