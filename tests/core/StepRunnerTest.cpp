// The report-and-continue convention: a failing step is reported with its procedure's name and
// the next step still runs.
#include "core/StepRunner.h"

#include "core/DiagnosticLog.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(StepRunnerTest, AFailingStepIsReportedAndTheNextOneRuns)
{
    const core::ErrorReporter reporter(u"zDnp"_s);
    core::StepRunner step(reporter, u"ClearData"_s);
    std::vector<int> ran;
    EXPECT_TRUE(step([&] { ran.push_back(1); }));
    EXPECT_FALSE(step([&] {
        ran.push_back(2);
        throw core::StepFailure(u"no cell sz名前"_s);
        ran.push_back(3);
    }));
    EXPECT_TRUE(step([&] { ran.push_back(4); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(step.failures(), 1);
    const QString last = core::DiagnosticLog::recent().last();
    EXPECT_TRUE(last.contains(u"\tzDnp\tClearData\tno cell sz名前"_s)) << last.toStdString();
}

}  // namespace
