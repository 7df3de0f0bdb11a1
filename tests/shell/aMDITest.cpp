/*
 * Drives the main window through resizing, minimising, closing and the choice of its icon. Most
 * tests run on a started shell in which job A is opened from its menu item, and they set the
 * shared Sys state directly, since the busy flag, the run flag and the current window decide
 * whether and what the window lays out. Expected rectangles are written in twips at 15 to the
 * pixel, so a client width of 700 pixels appears as 10500. Closing is followed through the
 * recorded messages and application hooks, where EndJob comes last once the window has really shut
 * down.
 */
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"
#include "shell/aStr.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestPaths.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using shell_testing::FakeWindow;
using shell_testing::MainWindowTest;

class MainWindow : public MainWindowTest {
protected:
    MainWindow() { declareAndStart({{QStringLiteral("A"), QStringLiteral("B")}}); }
    // Returns the first window the application made, so it suits a test that opens A before any
    // other job. The entry in made turns null when the window is destroyed, which the closing test
    // relies on.
    FakeWindow *openA()
    {
        menuItem(1, 0)->trigger();
        return application.made.at(0);
    }
};

TEST_F(MainWindow, ResizeLaysOutTheCurrentWindowAndCallsItsLayout)
{
    FakeWindow *a = openA();
    // Counted after opening, so only a layout caused by the resize can raise the number.
    const int layoutsBefore = a->layouts;
    setClientSize(700, 500);
    // 1350 twips are 90 pixels kept free at the left, so the window should lie at x 90 and measure
    // 610 by 500 pixels. The start window gets the same rectangle although A is the current one.
    EXPECT_EQ(a->geometry(), px(1350, 0, 10500 - 1350, 7500));
    EXPECT_EQ(main->startWindow()->geometry(), px(1350, 0, 10500 - 1350, 7500));
    EXPECT_EQ(panel().geometry().height(), 500);
    EXPECT_GT(a->layouts, layoutsBefore);
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(MainWindow, ResizeMovesAWindowWithoutLayoutAndTheStartWindowAlone)
{
    setClientSize(700, 500);
    EXPECT_EQ(main->startWindow()->geometry(), px(1350, 0, 10500 - 1350, 7500));

    // A current window that offers no layout of its own is still moved.
    QWidget plain(main->clientArea());
    plain.show();
    Sys::oActFrm = &plain;
    Sys::sActJob = QStringLiteral("plain");
    setClientSize(650, 480);
    // 650 by 480 pixels are 9750 by 7200 twips; less the 1350 at the left, the width is 8400 twips
    // or 560 pixels.
    EXPECT_EQ(plain.geometry(), px(1350, 0, 9750 - 1350, 7200));
    // The current window is set back before plain goes out of scope, or oActFrm would point to a
    // destroyed widget.
    Sys::oActFrm = main->startWindow();
    Sys::sActJob.clear();
}

TEST_F(MainWindow, ResizeBeforeStartUpOrWhileBusyMovesNothing)
{
    FakeWindow *a = openA();
    const QRect before = a->geometry();
    Sys::bBusy = true;
    setClientSize(700, 500);
    EXPECT_EQ(a->geometry(), before);
    Sys::bBusy = false;
    Sys::bRun = false;
    // The size differs from the one tried while busy, because setting the same size again would
    // cause no resize and prove nothing about bRun.
    setClientSize(650, 450);
    EXPECT_EQ(a->geometry(), before);
}

TEST_F(MainWindow, MinimisingAndRestoringLayNothingOut)
{
    FakeWindow *a = openA();
    // A rectangle no layout would produce, so any layout during minimise or restore would show as
    // a change.
    a->setGeometry(3, 4, 50, 60);
    const int layoutsBefore = a->layouts;
    main->showMinimized();
    main->showNormal();
    EXPECT_EQ(a->geometry(), QRect(3, 4, 50, 60));
    EXPECT_EQ(a->layouts, layoutsBefore);
    // A real resize afterwards shows that the restored window still lays its job out.
    setClientSize(650, 450);
    EXPECT_EQ(a->geometry(), px(1350, 0, 9750 - 1350, 6750));
}

TEST_F(MainWindow, ClosingAsksWhenTheSettingSaysSoAndANoKeepsItOpen)
{
    settings[QStringLiteral("bo終了確認")] = QStringLiteral("1");
    openA();
    ui.refuse = true;
    main->close();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("業務を終了します"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Sys::sActJob, QStringLiteral("A"));

    ui.refuse = false;
    main->close();
    EXPECT_FALSE(main->isVisible());
    // Windows released with deleteLater go only when their deferred delete events are handled, and
    // no event loop runs here to do that.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(application.made.at(0), nullptr) << "shut-down closes the job windows";
    EXPECT_EQ(application.hooks.last(), QStringLiteral("EndJob:"));
}

TEST_F(MainWindow, ClosingWithoutTheSettingEndsWithoutTheEndQuestion)
{
    main->close();
    // Shut-down's offer to keep the position comes first; no database is open here, so the
    // position cannot be kept and that is said.
    ASSERT_GE(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("業務終了"));
    EXPECT_TRUE(ui.messages[0].message.startsWith(QStringLiteral("画面の表示位置が起動時と異なります")));
    EXPECT_TRUE(ui.messages[1].message.startsWith(QStringLiteral("画面の表示位置を保存できませんでした\rﾌｧｲﾙ \"")))
        << ui.messages[1].message.toStdString();
    EXPECT_TRUE(ui.messages[1].message.endsWith(QStringLiteral("Dbs/uLocal.mdb\" に書き込めません: ﾛｰｶﾙﾃﾞｰﾀｰﾍﾞｰｽが開いていません")))
        << ui.messages[1].message.toStdString();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(application.hooks.last(), QStringLiteral("EndJob:"));
}

TEST_F(MainWindow, ClosingWhileBusyIsIgnored)
{
    // With the question switched on, a close that got past the busy check would leave a message,
    // so the empty list shows that it stopped before asking.
    settings[QStringLiteral("bo終了確認")] = 1;
    Sys::bBusy = true;
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(application.hooks.isEmpty());
}

TEST(MainWindowIcon, TheTemplateFoldersIconOrElseTheBuiltInOne)
{
    QTemporaryDir apData;
    const QString saved = Sys::sApFld;
    // Set before a window is constructed, because the icon is read during construction. The path
    // ends in a slash.
    Sys::sApFld = apData.path() + u'/';

    QFile bad(apData.filePath(QStringLiteral("menu.ico")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an icon");
    bad.close();
    shell::aMDI damaged;
    EXPECT_FALSE(damaged.windowIcon().isNull()) << "a file that is no icon leaves the built-in one";

    // QFile::copy does not overwrite, so the damaged file has to go first.
    ASSERT_TRUE(QFile::remove(bad.fileName()));
    ASSERT_TRUE(QFile::copy(testing_support::sourcePath(QStringLiteral("apdata/files/menu.ico")), bad.fileName()));
    shell::aMDI own;
    // QIcon has no comparison, so the sizes it offers stand for its identity.
    EXPECT_EQ(own.windowIcon().availableSizes(), QIcon(bad.fileName()).availableSizes());
    Sys::sApFld = saved;
}

}  // namespace
