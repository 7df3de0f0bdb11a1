#include "core/DiagnosticLog.h"
#include "core/ErrorReport.h"
#include "core/Sys.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(text.contains(QStringLiteral("zSvr\tD_Exe\tstatement: Select * From ms個人\\r\\nWhere sz個人='山田'\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("zSvr\tD_Exe\tno such table: ms個人\n")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 2) << "one line per entry, line breaks escaped";
    EXPECT_EQ(ui.clipboard, QStringLiteral("the user's own text"));
}

TEST(ErrorReporter, LeavesTheProgramIdleWithPointerAndPanelRefreshed)
{
    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
    Sys::bBusy = true;
    Sys::sySysErr(QStringLiteral("syEvent"), QStringLiteral("failed"));
    EXPECT_FALSE(Sys::bBusy);
    ASSERT_FALSE(ui.refreshes.empty());
    EXPECT_FALSE(ui.refreshes.back());
    EXPECT_TRUE(ui.messages.empty()) << "errors are never shown";
}

TEST(DiagnosticLog, IsReadableByItsOwnerOnly)
{
    testing_support::TempDataFolder folder;
    {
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
    const QString saved = Sys::sUsrFld;
    Sys::sUsrFld.clear();
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("Main"), QStringLiteral("early"));
    Sys::sUsrFld = saved;
    ASSERT_FALSE(core::DiagnosticLog::recent().isEmpty());
    EXPECT_TRUE(core::DiagnosticLog::recent().constLast().endsWith(QStringLiteral("Sys\tMain\tearly")));
}

}  // namespace
