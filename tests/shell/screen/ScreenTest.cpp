// The first screen as a user sees it on an X display, with a window manager framing the windows
// and without one. Each check saves a picture of the screen in the build's screens folder.
#include "core/Sys.h"
#include "keybar/FkBarHeight.h"
#include "platform/com/ClassRegistry.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"
#include "shell/Application.h"
#include "shell/aJob.h"
#include "shell/aStr.h"
#include "shell/sbMsg.h"
#include "shell/uFky.h"
#include "tests/shell/StartFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three groups: the first opens at the top, the other two stand at the panel's foot.
class ThreeGroups final : public shell::Application {
public:
    void usStart() override
    {
        Sys::sAppTtl = QStringLiteral("名簿");
        shell::aJob &panel = *shell::aMDI::instance()->jobPanel();
        for (const QString &group : {QStringLiteral("名簿管理"), QStringLiteral("印刷"), QStringLiteral("保守")}) {
            panel.aGrp(group);
            panel.aMnu(group + QStringLiteral("の業務"), group);
        }
    }
    QWidget *usJobFrm(const QString &) override { return nullptr; }
};

class Screen : public shell_testing::StartTest {
protected:
    Screen()
    {
        EXPECT_EQ(com::ClassRegistry::registerServer(testing_support::buildPath(QStringLiteral("bin/libPellor10.so"))), com::S_OK);
        shell::setApplication(&m_groups);
    }

    static QString kind() { return qEnvironmentVariable("ZELTA_SCREEN_KIND", QStringLiteral("screen")); }
    static QString screensFolder() { return testing_support::buildPath(QStringLiteral("screens/")); }

    // Lets the window manager frame and place the windows; returns once nothing moved for five
    // turns of the event loop in a row, each after a timer of its own.
    static void settle(const QWidget &window)
    {
        QRect last = window.frameGeometry();
        int still = 0;
        testing_support::waitUntil([&] {
            testing_support::waitForTimersOf(std::chrono::milliseconds(60));
            still = window.frameGeometry() == last ? still + 1 : 0;
            last = window.frameGeometry();
            return still >= 5;
        });
    }

    static void savePicture(const QString &name)
    {
        QDir().mkpath(screensFolder());
        if (QScreen *screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(screensFolder() + name + u'-' + kind() + QStringLiteral(".png"));
    }

    bool startShown()
    {
        if (!start())
            return false;
        if (!testing_support::windowExposed(mainWindow()))
            return false;
        settle(*mainWindow());
        return true;
    }

    QList<QPushButton *> groupButtons() const { return mainWindow()->jobPanel()->findChildren<QPushButton *>(); }

    // The foot group buttons lie inside the panel, the last one at its foot.
    void expectFootButtonsAtTheFoot(const char *when) const
    {
        const shell::aJob &panel = *mainWindow()->jobPanel();
        const QList<QPushButton *> buttons = groupButtons();
        ASSERT_EQ(buttons.size(), 3) << when;
        for (const QPushButton *button : buttons) {
            EXPECT_TRUE(button->isVisible()) << when;
            EXPECT_TRUE(panel.rect().contains(button->geometry())) << when;
        }
        const int gap = panel.height() - buttons.last()->geometry().bottom();
        EXPECT_LT(gap, panel.height() / 16) << when << ": the last group button floats " << gap << " pixels above the foot";
    }

private:
    ThreeGroups m_groups;
};

TEST_F(Screen, TheFirstStartLiesInsideTheWorkAreaFrameIncluded)
{
    ASSERT_TRUE(startShown());
    savePicture(QStringLiteral("first-start"));
    const QRect area = platform::win::workArea(mainWindow());
    EXPECT_TRUE(area.contains(mainWindow()->frameGeometry()))
        << "frame " << mainWindow()->frameGeometry().bottom() << " below the work area's " << area.bottom();
    const shell::uFky *bar = mainWindow()->startWindow()->findChild<shell::uFky *>();
    ASSERT_NE(bar, nullptr);
    const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    EXPECT_TRUE(area.contains(barOnScreen)) << "the key bar shows whole: bar " << barOnScreen.top() << ".."
                                             << barOnScreen.bottom() << ", client "
                                             << mainWindow()->clientArea()->mapToGlobal(QPoint(0, 0)).y() << "+"
                                             << mainWindow()->clientArea()->height();
    expectFootButtonsAtTheFoot("at the first start");
}

// The caption's ink, read from the picture of the first button, is as tall as the font draws the
// text: a bar lower than its captions cuts their lower rows off.
TEST_F(Screen, TheKeyBarShowsItsCaptionsWithoutClippedRows)
{
    ASSERT_TRUE(startShown());
    shell::uFky *bar = mainWindow()->startWindow()->findChild<shell::uFky *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->control(), nullptr) << "the bar library is registered";
    const QImage picture = bar->grab().toImage();
    picture.save(screensFolder() + QStringLiteral("key-bar-") + kind() + QStringLiteral(".png"));

    // The first of twelve columns, less its frame: the caption "F1 業務" is drawn there.
    const int left = 6;
    const int right = picture.width() / 14;
    int inkRows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            dark += qGray(picture.pixel(x, y)) < 110 ? 1 : 0;
        // A frame line runs across the whole button; a row of text does not.
        if (dark > 0 && dark < (right - left) * 3 / 4)
            ++inkRows;
    }
    const QFontMetrics metrics(keybar::FkCaptionFont(*bar->control()), bar);
    const int textHeight = metrics.tightBoundingRect(QStringLiteral("F1 業務")).height();
    EXPECT_GE(inkRows, textHeight - 2) << "the bar is " << picture.height() << " pixels high";
    EXPECT_GE(picture.height(), keybar::FkMinimumBarHeight(*bar->control(), bar));
}

TEST_F(Screen, TheJobPanelLaysItselfOutAgainOnShrinkGrowAndMaximise)
{
    ASSERT_TRUE(startShown());
    shell::aMDI &main = *mainWindow();
    const QRect area = platform::win::workArea(&main);
    const struct {
        const char *when;
        QSize size;
        bool maximise;
    } steps[] = {{"after a shrink", QSize(700, 420), false},
                 {"after a growth", QSize(area.width() * 9 / 10, area.height() * 9 / 10), false},
                 {"after a maximise", QSize(), true}};
    for (const auto &step : steps) {
        if (step.maximise)
            main.showMaximized();
        else
            main.resize(step.size);
        settle(main);
        savePicture(QStringLiteral("panel-") + QString::fromLatin1(step.when).section(u' ', 1).replace(u' ', u'-'));
        expectFootButtonsAtTheFoot(step.when);
    }
}

TEST_F(Screen, AMessageBoxOpenedNearTheFootLiesInsideTheWorkArea)
{
    ASSERT_TRUE(startShown());
    const QRect area = platform::win::workArea(mainWindow());
    QRect shown;
    testing_support::whenModalShown<shell::sbMsg>([&](shell::sbMsg &box) {
        settle(box);
        shown = box.frameGeometry();
        savePicture(QStringLiteral("message-box"));
        box.reject();
    });
    shell::sbMsg box(mainWindow());
    // Below a cell on the screen's last rows, as a lookup on the lowest grid row opens it.
    box.Act(QStringLiteral("情報"), QStringLiteral("名簿"), QStringLiteral("登録しました"), false,
            int(platform::win::pixelsToTwips(area.left() + 200)), int(platform::win::pixelsToTwips(area.bottom() - 10)), 300);
    ASSERT_FALSE(shown.isEmpty()) << "the box was shown";
    EXPECT_TRUE(area.contains(shown)) << "box frame " << shown.top() << ".." << shown.bottom() << " work area "
                                      << area.top() << ".." << area.bottom();
}

}  // namespace
