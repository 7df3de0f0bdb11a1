// The bulk-registration window driven by a test controller: the label, the run inside the busy
// state with its two commands off, and the placing of the controls, also in a window too low for
// the log.
#include "windows/batch/Fb00.h"
#include "windows/batch/Fb00Controller.h"

#include "shell/uFky.h"

#include "services/CommonServicesImpl.h"

#include "data/zClt.h"

#include "core/Sys.h"

#include "tests/data/DataTestSupport.h"
#include "tests/shell/KeyBarFixture.h"
#include "tests/windows/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

// Runs the window with a controller whose label is fixed at opening and whose work is whatever the
// test has put into the fixture's `run`. The fixture installs a factory that makes this
// controller, and a command given to the window comes back through dtRet into `run`, where a test
// can look at the state in the middle of a run. Window and tests share the flags in Sys and the
// main area in zClt, so the fixture sets these up before opening and resets them once the window
// is gone.
class DrivenFb00Controller : public windows::Fb00Controller {
public:
    DrivenFb00Controller(QString label, std::function<void()> &run) : m_label(std::move(label)), m_run(run) {}
    QString sGtLbl() override { return m_label; }
    void dtRet() override
    {
        if (m_run)
            m_run();
    }

private:
    QString m_label;
    // Refers to the fixture's member, so work assigned after open() is what the next run calls;
    // while it is empty, dtRet does nothing.
    std::function<void()> &m_run;
};

class Fb00Test : public ::testing::Test {
protected:
    Fb00Test()
    {
        m_wasRunning = Sys::bRun;
        Sys::bRun = true;
        services::installCommonServices();
        data.openLocal();
        zClt::instance().nHwnd = &mainArea;
        mainArea.resize(1280, 860);
    }
    ~Fb00Test() override
    {
        // The window goes first, while `run` and mainArea still exist. The installed factory
        // captures this fixture, so it must not outlive it either.
        delete window.data();
        windows::Fb00ControllerFactory::install({});
        zClt::instance().nHwnd = nullptr;
        Sys::oActFrm = nullptr;
        Sys::bBusy = false;
        Sys::bRun = m_wasRunning;
    }

    windows::Fb00 &open(const QString &label)
    {
        windows::Fb00ControllerFactory::install(
            [this, label](windows::Fb00 &) { return std::make_unique<DrivenFb00Controller>(label, run); });
        return windowtest::showInMainArea(window, mainArea);
    }
    bool commandsOn() const
    {
        // True needs both items on; one item off is enough for false.
        return window->menuItem(u"mnFile"_s, 0)->isEnabled() && window->menuItem(u"mnFile"_s, 2)->isEnabled();
    }

    keybar_testing::RegisteredLibrary library;
    data_test::DataFolder data;
    std::function<void()> run;
    QWidget mainArea;
    QPointer<windows::Fb00> window;

private:
    bool m_wasRunning = false;
};

TEST_F(Fb00Test, TheLabelFollowsTheMarkAndAnEmptyRunLeavesEverythingOn)
{
    windows::Fb00 &shown = open(QString());
    EXPECT_EQ(shown.label().text(), u"  ■"_s);
    EXPECT_EQ(shown.keyBar().keyMap(), u"F1=82,F8=20,C9=22,"_s);
    shown.fnMenu(2, 0);
    EXPECT_TRUE(commandsOn());
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_EQ(shown.log().count(), 0) << "the window writes nothing into the log";
}

// During the run the program is busy and both commands are off, from the menu and from the
// button; afterwards, also after a failing run, they are on again and the busy state is over.
TEST_F(Fb00Test, TheRunHoldsTheBusyStateWithItsCommandsOffAndGivesThemBackWhateverItDid)
{
    windows::Fb00 &shown = open(u"住所録の一括登録"_s);
    EXPECT_EQ(shown.label().text(), u"  ■住所録の一括登録"_s);
    struct Seen {
        bool busy, commandsOn;
    };
    std::vector<Seen> seen;
    run = [&] {
        seen.push_back({Sys::bBusy, commandsOn()});
        shown.log().addItem(u"1件登録"_s);
    };
    shown.fnMenu(2, 0);
    shown.startButton().click();
    // One entry for the menu and one for the button. Without this check the loop below would pass
    // on an empty list.
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen &s : seen) {
        EXPECT_TRUE(s.busy);
        EXPECT_FALSE(s.commandsOn);
    }
    EXPECT_TRUE(commandsOn());
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_EQ(shown.log().count(), 2);

    // The lines after the click are reached only if the exception does not leave click().
    run = [] { throw std::runtime_error("registration failed"); };
    shown.startButton().click();
    EXPECT_TRUE(commandsOn());
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(Fb00Test, TheControlsFillTheWindowAndATooLowWindowGivesTheLogNoHeight)
{
    windows::Fb00 &shown = open(QString());
    EXPECT_EQ(shown.startButton().geometry().topLeft(), QPoint(0, 0));
    // QRect's right() and bottom() are the last pixel inside: a button 100 wide at 0 has right()
    // 99, and its neighbour starts at 100.
    EXPECT_EQ(shown.label().geometry().left(), shown.startButton().geometry().right() + 1);
    EXPECT_EQ(shown.log().geometry().top(), shown.startButton().geometry().bottom() + 1);
    EXPECT_GT(shown.log().height(), 400);
    EXPECT_EQ(shown.keyBar().geometry().top(), shown.log().geometry().bottom() + 1);

    shown.resize(1280, 20);
    QApplication::processEvents();
    EXPECT_EQ(shown.log().height(), 0);
    EXPECT_GE(shown.keyBar().geometry().top(), 0);
}

}  // namespace
