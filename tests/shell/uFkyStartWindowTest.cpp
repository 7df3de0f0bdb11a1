// The start window's function-key bar: there before any business window, F1 opens the job
// menu, and status texts reach it while the start window is current.
#include "tests/shell/KeyBarFixture.h"
#include "tests/shell/ShellFixture.h"

#include "core/Messages.h"
#include "keybar/FkBarHeight.h"
#include "core/Sys.h"
#include "shell/ShellUiHost.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "shell/aStr.h"

#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

using keybar_testing::keyItem;

// The library is registered before the main window, and its start window's bar, are made.
class StartWindowBar : private keybar_testing::RegisteredLibrary, public shell_testing::MainWindowTest {
protected:
    StartWindowBar()
    {
        declareAndStart({{QStringLiteral("A")}});
        bar = main->startWindow()->findChild<shell::uFky *>();
    }

    shell::uFky *bar = nullptr;
};

TEST_F(StartWindowBar, LiesAcrossTheFootWithF1ForTheJobMenu)
{
    ASSERT_TRUE(bar && bar->control());
    const QRect start = shell::geometryTwips(*main->startWindow());
    const QRect place = shell::geometryTwips(*bar);
    EXPECT_EQ(place.left(), 0);
    EXPECT_EQ(place.width(), start.width());
    EXPECT_EQ(place.top() + place.height(), start.height()) << "at the foot";
    EXPECT_GE(place.height(), 270);
    EXPECT_GE(bar->height(), keybar::FkMinimumBarHeight(*bar->control(), bar)) << "no caption loses its lower part";
    EXPECT_EQ(keyItem(*bar, QStringLiteral("F"), QStringLiteral("F1"))->caption, QStringLiteral("F1 業務"));
    EXPECT_EQ(keyItem(*bar, QStringLiteral("F"), QStringLiteral("F1"))->toolTip, QStringLiteral("業務"));

    keybar_testing::showActive(*main, *main->startWindow());
    QTest::keyClick(main->startWindow(), Qt::Key_F1);
    EXPECT_TRUE(panel().jobMenu()->isVisible());
    panel().jobMenu()->close();
}

TEST_F(StartWindowBar, ShowsTheStatusTextsWhileTheStartWindowIsCurrent)
{
    shell::ShellUiHost shellHost;
    ASSERT_EQ(Sys::oActFrm, main->startWindow());
    Sys::syPanelTx(QStringLiteral("業務を選んでください"));
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("mPnlCaption"))->text(), QStringLiteral("業務を選んでください     "));
}

}  // namespace
