/*
 * Raises the program's notices through Sys and checks what a shell::ShellUiHost makes of them in
 * the widgets: the override cursor, the job panel's enabled state, the clipboard, and the bar of
 * the window in Sys::oActFrm. The host is built before the first Sys call of each test, and Sys
 * finds it without being handed it. Sys::oActFrm is program-wide, so a test that points it at a
 * local window sets it back to null at its end.
 */
#include "core/Busy.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "shell/ShellUiHost.h"
#include "shell/uFky.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ShellUiHost, PointerAndJobPanelFollowTheBusyState)
{
    shell::ShellUiHost host;
    QWidget panel;
    host.setJobPanel(&panel);

    Sys::syEvent(1);
    EXPECT_FALSE(panel.isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    Sys::syEvent(1);  // busy twice is still one hourglass
    // A single 0 ends both calls with 1. QApplication keeps override cursors on a stack, so a
    // second push would leave an hourglass here.
    Sys::syEvent(0);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ShellUiHost, SilentNestedBusyLeavesThePointerAlone)
{
    shell::ShellUiHost host;
    QWidget panel;
    host.setJobPanel(&panel);
    Sys::syEvent(0);
    Sys::syEvent(5);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Sys::syEvent(4);
    EXPECT_TRUE(panel.isEnabled());
}

TEST(ShellUiHost, ClipboardTextReplacesAndEmptyTextClears)
{
    shell::ShellUiHost host;
    Sys::syClpTx(QStringLiteral("山田\t花子"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("山田\t花子"));
    Sys::syClpTx(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST(ShellUiHost, StatusTextWithoutABarIsIgnored)
{
    shell::ShellUiHost host;
    // This window has no uFky child, so the two calls below find no bar; reaching SUCCEED without
    // a crash is the whole check.
    QWidget startWindow;
    Sys::oActFrm = &startWindow;
    Sys::syPanelTx(QStringLiteral("登録しました"), Sys::PanelInformation);
    Sys::syPbVAL(5, 10);
    Sys::oActFrm = nullptr;
    SUCCEED();
}

TEST(ShellUiHost, StatusTextsAndProgressReachTheCurrentWindowsBar)
{
    shell::ShellUiHost host;
    QWidget window;
    auto *bar = new shell::uFky(&window);
    Sys::oActFrm = &window;
    Sys::syPanelTx(QStringLiteral("登録しました"), Sys::PanelInformation);
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("mPnlCaption"))->text(), QStringLiteral("登録しました     "));
    Sys::syPbVAL(5, 10);
    const auto *progress = bar->findChild<QProgressBar *>(QStringLiteral("mBar"));
    EXPECT_FALSE(progress->isHidden());
    EXPECT_EQ(progress->maximum(), 10);
    EXPECT_EQ(progress->value(), 5);
    Sys::syPbVAL(7);
    EXPECT_EQ(progress->value(), 7);
    Sys::oActFrm = nullptr;
}

}  // namespace
