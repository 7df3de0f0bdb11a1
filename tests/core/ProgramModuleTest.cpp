#include "core/DiagnosticLog.h"
#include "core/ProgramModule.h"

#include <gtest/gtest.h>

namespace {

// A module that is missing, or lacks the function, gives no function: the caller fails as for a
// refused file, and the reason is kept where a missing part of the installation can be found.
TEST(ProgramModule, AFunctionThatCannotBeLoadedIsNullWithItsReasonLogged)
{
    const struct {
        const char *module;
        const char *function;
    } cases[] = {{"/nonexistent/libzelta_nothing.so", "zeltaNothing"}, {"libm.so.6", "zeltaNothing"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        QString reason;
        EXPECT_EQ(core::moduleFunction(QString::fromLatin1(c.module), c.function, &reason), nullptr);
        EXPECT_FALSE(reason.isEmpty());
        ASSERT_FALSE(core::DiagnosticLog::recent().isEmpty());
        EXPECT_TRUE(core::DiagnosticLog::recent().last().contains(reason));
    }
}

TEST(ProgramModule, AFunctionOfTheModuleIsCalledThroughItsType)
{
    using Cosine = double(double);
    Cosine *const cosine = core::moduleFunction<Cosine>(QStringLiteral("libm.so.6"), "cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0), 1.0);
}

}  // namespace
