// The status panel, the progress bar and the layout of the function-key bar view.
#include "tests/shell/KeyBarFixture.h"

#include "keybar/FkBarHeight.h"
#include "shell/StatusIcons.h"
#include "shell/TwipsGeometry.h"
#include "platform/win/Twips.h"

#include <QLabel>
#include <QProgressBar>

namespace {

using keybar_testing::RegisteredLibrary;
using shell::geometryTwips;
using shell::uFky;

// A view of a size given in twips inside a shown window.
class StatusView : public testing::Test {
protected:
    // Showing the window here, after the view was made as its child, shows the view too. Without
    // it isVisible() would be false for each part, whatever the layout did.
    StatusView() { window.show(); }

    void sizeTwips(double width, double height) { shell::setGeometryTwips(view, 0, 0, width, height); }
    QLabel &caption() { return *view.findChild<QLabel *>(QStringLiteral("mPnlCaption")); }
    QLabel &picture() { return *view.findChild<QLabel *>(QStringLiteral("mPnlPicture")); }
    QWidget &panel() { return *view.findChild<QWidget *>(QStringLiteral("mPnl")); }
    QProgressBar &progress() { return *view.findChild<QProgressBar *>(QStringLiteral("mBar")); }
    // This returns a pointer where the other helpers dereference, so a test can check that the
    // window exists before using it.
    QWidget *barWindow() { return view.findChild<QWidget *>(QStringLiteral("KeyBarWindow")); }

    // Members are built in this order and destroyed in reverse, so the library is registered
    // before the view is made and outlives it.
    RegisteredLibrary library;
    QWidget window;
    // The window owns the view as its parent and deletes it, so the reference needs no clean-up.
    uFky &view = *new uFky(&window);
};

TEST_F(StatusView, EachKindHasItsIconAndTextColourAndAnyOtherOptionIsNormal)
{
    struct Case {
        int option;
        int icon;
        QColor colour;
    };
    const QColor teal(0, 128, 128);
    // Only 4, 2 and 1 have a kind of their own. 3 gives icon 0 and teal like 0 and -1, so the
    // option is not read as a combination of 1 and 2.
    for (const Case c : {Case{4, 1, QColor(255, 0, 0)}, Case{2, 2, QColor(0, 0, 255)}, Case{1, 3, QColor(0, 0, 0)},
                         Case{0, 0, teal}, Case{3, 0, teal}, Case{-1, 0, teal}}) {
        view.PanelTx(QStringLiteral("登録しました"), c.option);
        // The caption gets five spaces after the text, the tooltip shows the text as given.
        EXPECT_EQ(caption().text(), QStringLiteral("登録しました     ")) << c.option;
        EXPECT_EQ(caption().toolTip(), QStringLiteral("登録しました")) << c.option;
        EXPECT_EQ(caption().palette().color(QPalette::WindowText), c.colour) << c.option;
        const QPixmap shown = picture().pixmap();
        EXPECT_EQ(shown.toImage(), shell::statusIcon(c.icon, shown.width()).toImage()) << c.option;
    }
}

TEST_F(StatusView, TheSameKindAgainChangesOnlyTheText)
{
    view.PanelTx(QStringLiteral("一"), 4);
    QPalette altered = caption().palette();
    // Green is a colour PanelTx does not use in these cases. If the second call with option 4 set
    // the colour again, it would turn red.
    altered.setColor(QPalette::WindowText, Qt::green);
    caption().setPalette(altered);
    view.PanelTx(QStringLiteral("二"), 4);
    EXPECT_EQ(caption().text(), QStringLiteral("二     "));
    EXPECT_EQ(caption().palette().color(QPalette::WindowText), QColor(Qt::green));
}

TEST_F(StatusView, TheProgressBarTakesThePanelsPlaceAndHoldsItsValueWithinRange)
{
    sizeTwips(12000, 540);
    // The place is read before pbMax hides the panel, to compare it with that of the progress bar.
    const QRect panelPlace = panel().geometry();
    view.pbMax(10);
    EXPECT_TRUE(progress().isVisible());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(progress().geometry(), panelPlace);
    // With a maximum of 10, -3 is raised to 0 and 25 lowered to 10, while 5 and 10 pass unchanged.
    for (const auto &[value, shown] : {std::pair{5, 5}, std::pair{-3, 0}, std::pair{25, 10}, std::pair{10, 10}}) {
        view.pbVAL(value);
        EXPECT_EQ(progress().value(), shown) << value;
    }
    view.pbMax(0);
    EXPECT_FALSE(progress().isVisible());
    EXPECT_TRUE(panel().isVisible());
}

TEST_F(StatusView, EndingProgressShowsThePanelEvenWhereTheLayoutHidesItUntilTheNextLayout)
{
    sizeTwips(9000, 270);
    ASSERT_FALSE(panel().isVisible());
    // No progress was running, yet a maximum of 0 shows the panel without asking the layout, which
    // StSize then applies again.
    view.pbMax(0);
    EXPECT_TRUE(panel().isVisible());
    view.StSize();
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(StatusView, ALayoutEndsTheProgressBar)
{
    sizeTwips(12000, 540);
    view.pbMax(10);
    // The new height alone runs the layout; nothing here calls pbMax(0).
    sizeTwips(12000, 600);
    EXPECT_FALSE(progress().isVisible());
    EXPECT_TRUE(panel().isVisible());
}

TEST_F(StatusView, TheBarTakesTheTopStripOrMostOfTheWidthBesideThePanelOrEverything)
{
    struct Case {
        double width, height;
        bool allKeys;
        QRect bar;
        QRect panel;  // null: hidden; a height of -1 stands for the bar's strip, its captions' height
    };
    // At heights of 510 and 540 the bar is a strip above the panel. At 495 and below a wide view
    // splits sideways, the bar taking 72 percent: 7560 of 10500, leaving 2940, and 8640 of 12000,
    // leaving 3360. At 9990 by 495 there is no room for a panel.
    for (const Case &c : {
             Case{12000, 540, false, {0, 0, 12000, -1}, {0, -1, 12000, -1}},
             Case{9990, 510, false, {0, 0, 9990, -1}, {0, -1, 9990, -1}},
             Case{10500, 495, false, {0, 0, 7560, 495}, {7560, 0, 2940, 495}},
             Case{12000, 270, false, {0, 0, 8640, 270}, {8640, 0, 3360, 270}},
             Case{9990, 495, false, {0, 0, 9990, 495}, {}},
             Case{12000, 540, true, {0, 0, 12000, 540}, {}},
         }) {
        // Nothing in the loop takes this setting back, so the case with all keys has to stand
        // last.
        if (c.allKeys)
            view.cOn(&window, true);
        sizeTwips(c.width, c.height);
        ASSERT_NE(barWindow(), nullptr);
        QRect bar = c.bar;
        QRect below = c.panel;
        if (bar.height() == -1) {
            // The strip's height depends on the captions, so it is measured and checked only
            // against lower limits. The panel must then fill exactly the rest, 540 less the strip
            // in the first case.
            const int strip = geometryTwips(*barWindow()).height();
            EXPECT_GE(strip, 270);
            EXPECT_GE(barWindow()->height(), keybar::FkMinimumBarHeight(*view.control(), &view));
            bar.setHeight(strip);
            below = QRect(0, strip, int(c.width), int(c.height) - strip);
        }
        EXPECT_EQ(geometryTwips(*barWindow()), bar) << c.width << " x " << c.height;
        // An empty QRect in the table is null, which marks the cases where the panel must be
        // hidden and has no place to compare.
        EXPECT_EQ(panel().isVisible(), !below.isNull()) << c.width << " x " << c.height;
        if (!below.isNull()) {
            EXPECT_EQ(geometryTwips(panel()), below) << c.width << " x " << c.height;
        }
    }
}

}  // namespace
