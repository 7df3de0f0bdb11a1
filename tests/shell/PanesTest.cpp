/*
 * Tests the program-wide pane functions, which address a pane by name and direction, as in
 * "pLst/W" or "pDnp/H", and measure in twips. They work on the current window, so the fixture
 * makes a window with nested splitters current for the test's length. Sizes are read back through
 * the same functions, locks from the splitter itself, where Qt::Vertical stands for H and
 * Qt::Horizontal for W.
 */
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/HostWindow.h"
#include "shell/PaneSplitter.h"
#include "shell/Panes.h"

#include "tests/support/LoggedSince.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using platform::win::twipsToPixels;

// A slip-like window: a list pane "pLst" beside the entry pane "pDnp", the key bar "pFky" below.
class SplitWindow : public QWidget, public shell::HostWindow {
public:
    SplitWindow() : splitter(new shell::PaneSplitter(Qt::Vertical, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(splitter);
        QSplitter *upper = splitter->addSplitter(Qt::Horizontal);
        splitter->addPane(QStringLiteral("pLst"), new QLabel(QStringLiteral("一覧")), upper);
        splitter->addPane(QStringLiteral("pDnp"), new QLabel(QStringLiteral("伝票")), upper);
        splitter->addPane(QStringLiteral("pFky"), new QLabel(QStringLiteral("F1")));
        resize(600, 400);
        // Shown at once, because the layout and the splitters give out real sizes when the window
        // is shown.
        show();
    }
    shell::PaneSplitter *Splitter() const override { return splitter; }

    shell::PaneSplitter *splitter;
};

class Panes : public testing::Test {
protected:
    // As a member the window is complete before this body makes it current, and the destructor
    // body puts the old one back before the window is destroyed.
    Panes() : m_saved(Sys::oActFrm) { Sys::oActFrm = &window; }
    ~Panes() override { Sys::oActFrm = m_saved; }

    SplitWindow window;

private:
    QPointer<QObject> m_saved;
};

TEST_F(Panes, TheCommonLookFixesTheKeyBarPane)
{
    Sys::syPnIni();
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pFky/H")), 270);
    EXPECT_TRUE(window.splitter->isPaneLocked(QStringLiteral("pFky"), Qt::Vertical));
    window.resize(640, 500);
    // The direction letter is taken in lower case too.
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pFky/h")), 270) << "a locked pane keeps its height";
    EXPECT_EQ(window.splitter->frameStyle(), QFrame::Box | QFrame::Plain);
}

TEST_F(Panes, SizesAreSetReadAndLockedPerDirection)
{
    Sys::syPnSS(QStringLiteral("pLst/W"), 3000, true);
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pLst/W")), 3000);
    // The locked pane keeps its 3000 twips, so the 100 pixels added here, 1500 twips, go to pDnp.
    window.resize(700, 400);
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pLst/W")), 3000);
    EXPECT_GT(Sys::syPnGS(QStringLiteral("pDnp/W")), 3000) << "the free neighbour takes the new room";

    const double before = Sys::syPnGS(QStringLiteral("pDnp/H"));
    Sys::syPnSS(QStringLiteral("pDnp/H"), 99999, false);  // beyond the splitter's own height
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pDnp/H")), before);
}

TEST_F(Panes, ATooSmallSizeDoesNothingAndLetsNoMessagesRun)
{
    const double before = Sys::syPnGS(QStringLiteral("pLst/W"));
    bool ran = false;
    // A zero timer fires when events are next processed, so ran stays false as long as syPnSS
    // returns without processing them.
    QTimer::singleShot(0, testing_support::testScope(), [&ran] { ran = true; });
    Sys::syPnSS(QStringLiteral("pLst/W"), 2, true);
    EXPECT_FALSE(ran);
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pLst/W")), before);
    EXPECT_FALSE(window.splitter->isPaneLocked(QStringLiteral("pLst"), Qt::Horizontal));
    // The timer holds ran by reference, so it gets its turn while the variable still exists.
    QApplication::processEvents();
}

TEST_F(Panes, UnlockingAListFreesBothDirectionsAndSkipsUnknownPanes)
{
    // The first list ends in a comma; the second has blanks after its commas and a pane the
    // splitter does not have. The locks are set anew in each pass, as the pass before has freed
    // them.
    for (const QString &list : {QStringLiteral("pDnp/H,pDnp/W,"), QStringLiteral("pDnp/H, pDnp/W, pNone/W")}) {
        window.splitter->setPaneLocked(QStringLiteral("pDnp"), Qt::Vertical, true);
        window.splitter->setPaneLocked(QStringLiteral("pDnp"), Qt::Horizontal, true);
        Sys::syPnUnLk(list);
        EXPECT_FALSE(window.splitter->isPaneLocked(QStringLiteral("pDnp"), Qt::Vertical)) << list.toStdString();
        EXPECT_FALSE(window.splitter->isPaneLocked(QStringLiteral("pDnp"), Qt::Horizontal)) << list.toStdString();
    }
}

TEST_F(Panes, AnUnknownPaneReadsZeroAndIsReported)
{
    // Has to exist before the call, since it collects what is logged from here on.
    const testing_support::LoggedSince logged;
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pNone/W")), 0);
    EXPECT_FALSE(logged.lines().isEmpty());
}

// Without the fixture the current window is saved and put back by hand. The EXPECT_ checks go on
// after a failure, so the last line is still reached.
TEST(PanesWithoutSplitter, AWindowWithoutSplitterIsLeftAlone)
{
    QWidget plain;
    const QPointer<QObject> saved = Sys::oActFrm;
    Sys::oActFrm = &plain;
    Sys::syPnIni();
    Sys::syPnUnLk(QStringLiteral("pDnp/H"));
    Sys::syPnSS(QStringLiteral("pDnp/H"), 500, true);
    EXPECT_DOUBLE_EQ(Sys::syPnGS(QStringLiteral("pDnp/H")), 0);
    Sys::oActFrm = saved;
}

}  // namespace
