/*
 * Checks the application's busy state, both when set by numbered events through Sys::syEvent and
 * when held by the scope objects. Sys::bBusy and Sys::iEvtSv outlive a single test, so tests set
 * their starting state themselves. A FakeUiHost made at the start of each test collects the
 * refreshes, whose order and values show what the user interface was told.
 */
#include "core/Busy.h"
#include "core/ErrorReport.h"
#include "core/Sys.h"
#include "tests/support/FakeUiHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct BusyCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *name;
    bool busyBefore;
    std::vector<int> codes;
    bool busyAfter;
    std::vector<bool> refreshes;  // what the pointer and the job panel were told, in order
};

class BusyCodes : public testing::TestWithParam<BusyCase> {
protected:
    // Clears the saved states, so that a restoring code cannot bring back what an earlier case
    // saved.
    void SetUp() override { Sys::iEvtSv = {}; }
    testing_support::FakeUiHost ui;
};

TEST_P(BusyCodes, SetStateSlotsAndRefreshByTheTable)
{
    const BusyCase &c = GetParam();
    Sys::bBusy = c.busyBefore;
    for (int code : c.codes)
        Sys::syEvent(code);
    EXPECT_EQ(Sys::bBusy, c.busyAfter);
    EXPECT_EQ(ui.refreshes, c.refreshes);
}

// Codes 3 and 2 save and restore in one slot. With 3, 3, 2 from idle, the first 3 saves false and
// the second overwrites it with true, so 2 restores true and the state stays busy. Codes 5 and 4
// give one refresh between them, with the restored value.
INSTANTIATE_TEST_SUITE_P(
    Sys, BusyCodes,
    testing::Values(
        BusyCase{"IdleAndBusy", false, {1, 0}, false, {true, false}},
        BusyCase{"NestedRestoresOuterBusy", true, {5, 4}, true, {true}},
        BusyCase{"NestedRestoresOuterIdleWithoutTouchingPointerOnEntry", false, {5, 4}, false, {false}},
        BusyCase{"SlotZeroSavedTwiceStaysBusy", false, {3, 3, 2}, true, {true, true, true}},
        BusyCase{"CodeZeroInsideAnOuterOperationEndsBoth", true, {1, 0}, false, {true, false}},
        BusyCase{"UnknownLowCodeOnlyRefreshes", true, {-1}, true, {true}},
        BusyCase{"UnknownHighCodeDoesNothing", true, {7}, true, {}}),
    [](const testing::TestParamInfo<BusyCase> &p) { return std::string(p.param.name); });

TEST(BusyScope, LeavesTheBusyStateWhenAnExceptionPassesThrough)
{
    testing_support::FakeUiHost ui;
    Sys::bBusy = false;
    EXPECT_THROW(
        {
            Sys::BusyScope busy;
            EXPECT_TRUE(Sys::bBusy);
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_FALSE(Sys::bBusy);
    // One refresh on entry and one on leaving: unwinding must tell the user interface too, not
    // just reset the flag.
    EXPECT_EQ(ui.refreshes, (std::vector<bool>{true, false}));
}

TEST(BusyScope, NestedScopeGivesBackTheOuterState)
{
    testing_support::FakeUiHost ui;
    Sys::bBusy = false;
    {
        Sys::BusyScope outer;
        {
            Sys::NestedBusyScope inner;
            EXPECT_TRUE(Sys::bBusy);
        }
        // The inner scope restores what it found, here busy, so only the end of the outer one
        // makes the state idle.
        EXPECT_TRUE(Sys::bBusy);
    }
    EXPECT_FALSE(Sys::bBusy);
}

// A failure reported inside a window's command must not let a second command start before the
// first has ended; outside a command a report still ends the busy state.
TEST(CommandBusyScope, AReportInsideKeepsTheCommandBusyAndLeavingEndsIt)
{
    testing_support::FakeUiHost ui;
    const core::ErrorReporter reporter(QStringLiteral("Dn01"));
    Sys::bBusy = false;
    {
        Sys::CommandBusyScope command;
        reporter.report(QStringLiteral("fnMenu"), QStringLiteral("failed"));
        EXPECT_TRUE(Sys::bBusy);
        EXPECT_TRUE(Sys::busyHeldByCommand());
    }
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_FALSE(Sys::busyHeldByCommand());

    // Here the state was set busy by a plain event with no command holding it, so the same report
    // now ends it.
    Sys::syEvent(1);
    reporter.report(QStringLiteral("fnKensaku"), QStringLiteral("failed"));
    EXPECT_FALSE(Sys::bBusy);
}

TEST(CommandBusyScope, LeavesTheBusyStateWhenAnExceptionPassesThrough)
{
    testing_support::FakeUiHost ui;
    Sys::bBusy = false;
    EXPECT_THROW(
        {
            Sys::CommandBusyScope command;
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_FALSE(Sys::bBusy);
    // The hold must go during unwinding as well; if it stayed, later reports would no longer end
    // the busy state.
    EXPECT_FALSE(Sys::busyHeldByCommand());
}

}  // namespace
