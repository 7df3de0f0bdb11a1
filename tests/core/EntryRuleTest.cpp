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
const EntryVerdict Broken = EntryVerdict::BrokenCharacter;

const QChar kHigh(char16_t(0xD83D));  // the halves of U+1F600
const QChar kLow(char16_t(0xDE00));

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
        {order, u"１２"_s, Taken, Taken},
        {order, u"－１，２３４．５"_s, Taken, Taken},
        {order, u"１２ａ"_s, Unreadable, Unreadable},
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
    EXPECT_EQ(core::enteredNumber(order, u"１，２３４．５"_s), 1234.5);
    EXPECT_EQ(core::enteredText(order, u"－１２"_s), u"-12"_s) << "the field shows what it reads";

    core::EntryRule percent = core::numberRule(-100, 100, 0, false);
    percent.percent = true;
    EXPECT_EQ(core::enteredNumber(percent, u"50%"_s), 50.0);
}

// A date field takes what the date reader reads, full-width digits included; a day or a month
// that does not exist is refused, never read as another day.
TEST(EntryRule, ADateFieldTakesWhatTheDateReaderReads)
{
    const core::EntryRule date = core::dateRule();
    const struct {
        QString text;
        EntryVerdict verdict;
    } cases[] = {
        {u"2024/02/29"_s, Taken},           {u"２０２４/０２/２９"_s, Taken}, {u"2024年2月29日"_s, Taken},
        {u" 2024-02-29 "_s, Taken},         {QString(), Taken},           {u"  "_s, Taken},
        {u"2024/02/30"_s, Unreadable},      {u"2024/13/01"_s, Unreadable}, {u"2023/02/29"_s, Unreadable},
        {u"２０２４/１３/０１"_s, Unreadable}, {u"昨日"_s, Unreadable},       {u"2024/02/29x"_s, Unreadable},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(core::entryVerdict(date, core::enteredText(date, c.text)), c.verdict) << c.text.toStdString();
        EXPECT_EQ(core::typingVerdict(date, c.text), Taken) << "a date is read when it is whole";
    }
}

// Half of a surrogate pair without the other half is no character: no field takes it, whole or
// typed; a pair whole is a character like any other.
TEST(EntryRule, NoFieldTakesHalfOfASurrogatePair)
{
    const core::EntryRule rules[] = {core::textRule(6, false), core::textRule(0, true),
                                     core::numberRule(-99, 99, 0, true), core::dateRule(), core::EntryRule{}};
    const struct {
        QString text;
        bool broken;
    } cases[] = {
        {u"ab"_s + kHigh, true},          {kLow + u"ab"_s, true},          {u"a"_s + kHigh + u"b"_s, true},
        {QString(kLow) + kHigh, true},    {QString(2, kHigh) + kLow, true}, {QString(kHigh) + kLow, false},
        {u"東"_s + kHigh + kLow, false},
    };
    for (const core::EntryRule &rule : rules) {
        for (const auto &c : cases) {
            const QString kept = core::enteredText(rule, c.text);
            EXPECT_EQ(kept, c.text) << "the text is never mended";
            EXPECT_EQ(core::entryVerdict(rule, kept) == Broken, c.broken) << int(rule.kind);
            EXPECT_EQ(core::typingVerdict(rule, kept) == Broken, c.broken) << int(rule.kind);
        }
    }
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
    core::sayRefused(core::dateRule(), Unreadable);
    core::sayRefused(six, Broken);
    ASSERT_EQ(ui.panel.size(), 5u);
    EXPECT_EQ(ui.panel[0].first, u"入力できるのは6文字までです 長すぎる入力は入りません"_s);
    EXPECT_EQ(ui.panel[1].first, u"数値(-9,999～9,999)以外は入りません"_s);
    EXPECT_EQ(ui.panel[2].first, u"整数(-99～99)以外は入りません"_s);
    EXPECT_EQ(ui.panel[3].first, u"日付として読めない入力は入りません"_s);
    EXPECT_EQ(ui.panel[4].first, u"壊れた文字(対のないｻﾛｹﾞｰﾄ)を含む入力は入りません"_s);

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
