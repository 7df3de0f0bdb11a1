/*
 * Runs tables of text, flags and expected result through one helper to fix how StrConv changes
 * width, kana script and letter case, alone and combined. The rows that stay unchanged matter as
 * much as the others: they mark where each conversion must stop. Full-width numbers are checked
 * apart, as they start from an integer.
 */
#include "core/StrConv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ConvCase {
    const char16_t *text;
    int flags;
    const char16_t *expected;
};

// A failed row does not end the loop, so one run reports every wrong row, each traced by its text
// and numeric flags.
void expectConversions(const std::vector<ConvCase> &cases)
{
    for (const ConvCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + " with " + std::to_string(c.flags));
        EXPECT_EQ(core::StrConv(text, c.flags), QString::fromUtf16(c.expected));
    }
}

// The result can be shorter than the input: the seven units of "ｶﾞｷﾞABC" become five, because each
// sound mark merges into the letter before it.
TEST(StrConv, WideningJoinsSoundMarksToTheirKana)
{
    expectConversions({
        {u"ｶﾞｷﾞABC", core::vbWide, u"ガギＡＢＣ"},
        {u"ﾊﾟﾋﾟｳﾞ", core::vbWide, u"パピヴ"},
        {u"A1 -ｰ｢｣", core::vbWide, u"Ａ１\u3000－ー「」"},
        {u"あ漢", core::vbWide, u"あ漢"},
    });
}

// The reverse lengthens the text: "ガＡ" grows from two units to three.
TEST(StrConv, NarrowingSplitsSoundMarksFromTheirKana)
{
    expectConversions({
        {u"ガＡ", core::vbNarrow, u"ｶﾞA"},
        {u"パＡ１\u3000ー「」", core::vbNarrow, u"ﾊﾟA1 ｰ｢｣"},
        {u"ひらがな漢字", core::vbNarrow, u"ひらがな漢字"},  // hiragana has no half width
    });
}

// Matching letters lie 0x60 apart, as ぁ U+3041 and ァ U+30A1 do. Shifting a whole block by that
// much would also move ゕ to ヵ, which these rows forbid.
TEST(StrConv, KanaConversionsTouchOnlyTheOtherScript)
{
    expectConversions({
        {u"がっこう", core::vbKatakana, u"ガッコウ"},
        {u"ゔゝ", core::vbKatakana, u"ヴヽ"},
        {u"ガッコウ", core::vbHiragana, u"がっこう"},
        {u"コーヒー", core::vbHiragana, u"こーひー"},  // the prolonged sound mark stays
        {u"3ヶ月", core::vbHiragana, u"3ヶ月"},
        {u"ｱｲｳ", core::vbHiragana, u"ｱｲｳ"},             // half width stays half width
        {u"ｱｲｳ", core::vbKatakana, u"ｱｲｳ"},
        {u"漢字ABC", core::vbKatakana, u"漢字ABC"},
        // The ends of each script's letters, and the marks beside them, which stay.
        {u"ぁゔゝゞ", core::vbKatakana, u"ァヴヽヾ"},
        {u"ゕゖ", core::vbKatakana, u"ゕゖ"},  // the small ka and ke stay, as "ヶ" does
        {u"\u3040\u3097゛゜ゟ゠", core::vbKatakana, u"\u3040\u3097゛゜ゟ゠"},
        {u"ァヴヽヾ", core::vbHiragana, u"ぁゔゝゞ"},
        {u"゠ヵヶヷヺ・ヿ", core::vbHiragana, u"゠ヵヶヷヺ・ヿ"},
    });
}

// The order of the steps shows in the result. "がぎ" must become katakana before it is narrowed, and
// "ｶﾞｷﾞ" must be widened before it can become hiragana, since kana conversion alone leaves half
// width as it is.
TEST(StrConv, CombinedFlagsGiveTheFormTheyAskFor)
{
    expectConversions({
        {u"ｶﾞｷﾞ", core::vbWide | core::vbHiragana, u"がぎ"},
        {u"がぎ", core::vbNarrow | core::vbKatakana, u"ｶﾞｷﾞ"},
        {u"abc ｱ", core::vbUpperCase | core::vbWide, u"ＡＢＣ\u3000ア"},
        {u"ｶﾞ", core::vbWide | core::vbNarrow, u"ｶﾞ"},              // contradictory: unchanged
        {u"がガ", core::vbKatakana | core::vbHiragana, u"がガ"},
    });
}

// Proper case also lowers the rest of each word. Tab, line break and the full-width space all
// start a new word.
TEST(StrConv, ChangesCase)
{
    expectConversions({
        {u"Hello World", core::vbUpperCase, u"HELLO WORLD"},
        {u"Hello World", core::vbLowerCase, u"hello world"},
        {u"hELLO wORLD\tnEW\nline", core::vbProperCase, u"Hello World\tNew\nLine"},
        {u"o'neil-smith", core::vbProperCase, u"O'neil-smith"},   // only blanks end a word
        {u"ａｂｃ　ｄｅｆ", core::vbProperCase, u"Ａｂｃ　Ｄｅｆ"},
        {u"", core::vbUpperCase, u""},
    });
}

TEST(FullWidthNumber, WritesDigitsAndSignInFullWidth)
{
    EXPECT_EQ(core::fullWidthNumber(12), QStringLiteral("１２"));
    EXPECT_EQ(core::fullWidthNumber(0), QStringLiteral("０"));
    EXPECT_EQ(core::fullWidthNumber(-305), QStringLiteral("－３０５"));
}

}  // namespace
