// The one entry rule of a column: what a text or number field takes, whole and while it is typed,
// and what a refusal says.
#include "core/EntryRule.h"

#include "tests/support/FakeUiHost.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using core::EntryVerdict;

const EntryVerdict Taken = EntryVerdict::Taken;
const EntryVerdict TooLong = EntryVerdict::TooLong;
const EntryVerdict Unreadable = EntryVerdict::Unreadable;

// A text limit counts characters, full width and half width alike; a one-line field takes TABs
// and line breaks as blanks, a memo keeps them.
TEST(EntryRule, ATextFieldTakesCharactersOfEitherWidthUpToItsLimit)
{
    const core::EntryRule six = core::textRule(6, false);
    const core::EntryRule memo = core::textRule(0, true);
    const struct {
        const core::EntryRule &rule;
        QString typed, kept;
        EntryVerdict verdict;
    } cases[] = {
        {six, u"山田太郎一二"_s, u"山田太郎一二"_s, Taken},
        {six, u"ﾔﾏﾀﾞﾀﾛ"_s, u"ﾔﾏﾀﾞﾀﾛ"_s, Taken},
        {six, u"山田太郎一二三"_s, u"山田太郎一二三"_s, TooLong},
        {six, u"yamadat"_s, u"yamadat"_s, TooLong},
        {six, u"a\tb\r\nc"_s, u"a b c"_s, Taken},
        {six, u"a\u2028b"_s, u"a b"_s, Taken},
        {memo, u"a\tb\r\nc"_s, u"a\tb\r\nc"_s, Taken},
        {memo, QString(5000, u'x'), QString(5000, u'x'), Taken},
    };
    for (const auto &c : cases) {
        const QString kept = core::enteredText(c.rule, c.typed);
        EXPECT_EQ(kept, c.kept) << c.typed.toStdString();
        EXPECT_EQ(core::entryVerdict(c.rule, kept), c.verdict) << c.typed.toStdString();
        EXPECT_EQ(core::typingVerdict(c.rule, kept), c.verdict) << c.typed.toStdString();
    }
}

// A number reads as digits with one sign and one point, separators and a currency mark aside,
// and must lie in the field's range; while typing, an unfinished number is let through.
TEST(EntryRule, ANumberFieldTakesWhatReadsAsANumberInItsRange)
{
    const core::EntryRule order = core::numberRule(-9999, 9999, 0, false);
    const core::EntryRule whole = core::numberRule(-999, 999, 0, true);
    const struct {
        const core::EntryRule &rule;
        QString text;
        EntryVerdict whole, typing;
    } cases[] = {
        {order, u"1,234"_s, Taken, Taken},
        {order, u" -12 "_s, Taken, Taken},
        {order, u"¥300"_s, Taken, Taken},
        {order, u"2.5"_s, Taken, Taken},
        {order, QString(), Taken, Taken},
        {order, u"-"_s, Unreadable, Taken},
        {order, u"1."_s, Taken, Taken},
        {order, u"12abc"_s, Unreadable, Unreadable},
        {order, u"99999999999999999999"_s, Unreadable, Unreadable},
        {order, u"1e400"_s, Unreadable, Unreadable},
        {order, u"1e3"_s, Unreadable, Unreadable},
        {order, u"10000"_s, Unreadable, Unreadable},
        {order, u"-9999"_s, Taken, Taken},
        {order, u"１２"_s, Unreadable, Unreadable},
        {order, u"50%"_s, Unreadable, Unreadable},
        {whole, u"12"_s, Taken, Taken},
        {whole, u"1.5"_s, Unreadable, Unreadable},
        {whole, u"1."_s, Unreadable, Unreadable},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(core::entryVerdict(c.rule, c.text), c.whole) << c.text.toStdString();
        EXPECT_EQ(core::typingVerdict(c.rule, c.text), c.typing) << c.text.toStdString();
    }
    EXPECT_EQ(core::enteredNumber(order, u"¥1,234.5"_s), 1234.5);

    core::EntryRule percent = core::numberRule(-100, 100, 0, false);
    percent.percent = true;
    EXPECT_EQ(core::enteredNumber(percent, u"50%"_s), 50.0);
}

TEST(EntryRule, AFieldsRangeComesFromItsFormat)
{
    EXPECT_EQ(core::integerFieldBound(4), 9999);
    EXPECT_EQ(core::integerFieldBound(9), 99999999) << "at most eight digits";
    EXPECT_EQ(core::realFieldBound(u"#,##0.00"_s), 9999.99);
    EXPECT_EQ(core::realFieldBound(u"9,999"_s), 9999);
    EXPECT_EQ(core::realFieldBound(u"99.9%"_s), 99.9);
}

// Each refusal says why on the status line; a paste over many cells says once, when it ends.
TEST(EntryRule, ARefusalIsSaidOnceForAWholePaste)
{
    testing_support::FakeUiHost ui;
    const core::EntryRule six = core::textRule(6, false);
    const core::EntryRule order = core::numberRule(-9999, 9999, 0, false);
    core::sayRefused(six, Taken);
    EXPECT_TRUE(ui.panel.empty());
    core::sayRefused(six, TooLong);
    core::sayRefused(order, Unreadable);
    core::sayRefused(core::numberRule(-99, 99, 0, true), Unreadable);
    ASSERT_EQ(ui.panel.size(), 3u);
    EXPECT_EQ(ui.panel[0].first, u"入力できるのは6文字までです 長すぎる入力は入りません"_s);
    EXPECT_EQ(ui.panel[1].first, u"数値(-9,999～9,999)以外は入りません"_s);
    EXPECT_EQ(ui.panel[2].first, u"整数(-99～99)以外は入りません"_s);

    ui.panel.clear();
    {
        core::EntryRefusals paste;
        {
            core::EntryRefusals cell;
            core::sayRefused(order, Unreadable);
            EXPECT_TRUE(cell.any());
        }
        core::sayRefused(six, TooLong);
        EXPECT_TRUE(paste.any());
        EXPECT_TRUE(ui.panel.empty()) << "nothing is said while the paste runs";
    }
    ASSERT_EQ(ui.panel.size(), 1u);
    EXPECT_EQ(ui.panel[0].first, u"数値(-9,999～9,999)以外は入りません"_s);
}

}  // namespace
