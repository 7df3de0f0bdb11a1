/*
 * Checks text comparison and search without regard to case or width, then the escaping of XML text
 * and its way back. Folding keeps one unit for each unit, so an index into folded text also fits
 * the original.
 */
#include "core/TextCompare.h"
#include "core/XmlText.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCompare, IgnoresCaseAndWidthButNotKana)
{
    EXPECT_EQ(core::compareText(QStringLiteral("ＡＢＣ１"), QStringLiteral("abc1")), 0);
    EXPECT_EQ(core::compareText(QStringLiteral("Yamada\u3000Taro"), QStringLiteral("yamada taro")), 0);
    EXPECT_NE(core::compareText(QStringLiteral("カ"), QStringLiteral("か")), 0);
    EXPECT_LT(core::compareText(QStringLiteral("a"), QStringLiteral("B")), 0);
    EXPECT_EQ(core::foldForCompare(QStringLiteral("ｶﾞＡ")).size(), 3) << "positions stay positions";
}

TEST(TextCompare, FoldsEveryCharacterAsUnicodeCaseFoldingAfterTheWidthMapping)
{
    QString all;
    // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t u = 0; u <= 0xFFFF; ++u)
        all += QChar(char16_t(u));
    const QString folded = core::foldForCompare(all);
    ASSERT_EQ(folded.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        char16_t u = all[i].unicode();
        // Width is mapped before case: U+FF21 becomes 0x41, "A", which then folds to "a".
        if (u >= 0xFF01 && u <= 0xFF5E)
            u = char16_t(u - 0xFF01 + 0x21);
        else if (u == 0x3000)
            u = u' ';
        ASSERT_EQ(folded[i], QChar(u).toCaseFolded()) << "U+" << std::hex << unsigned(all[i].unicode());
    }
}

// A hit is counted from the start of the text, not from the start position. Empty search text is
// found at the start position itself, and a start past the end gives 0.
TEST(TextCompare, InStrFollowsThePlatformForStartAndEmptyText)
{
    EXPECT_EQ(core::inStrText(QStringLiteral("abcabc"), QStringLiteral("C"), 4), 6);
    EXPECT_EQ(core::inStrText(QStringLiteral("abc"), QString(), 2), 2);
    EXPECT_EQ(core::inStrText(QStringLiteral("abc"), QStringLiteral("a"), 5), 0);
}

TEST(XmlText, EscapesMarkupAndWhatCp932LacksAndReadsItBack)
{
    const QString text = QStringLiteral("<a> & \"b\" 😀 ♪ 髙 &unknown; &#x;");
    const QString escaped = core::xmltext::escape(text);
    EXPECT_FALSE(escaped.contains(QLatin1Char('<')));
    EXPECT_TRUE(escaped.contains(QStringLiteral("&#x1f600;")));
    EXPECT_TRUE(escaped.contains(QStringLiteral("髙"))) << "CP932 has it";
    EXPECT_EQ(core::xmltext::unescape(escaped), text);
    // Decoding is a single pass: "&amp;lt;" gives "&lt;" and is not decoded again to "<".
    EXPECT_EQ(core::xmltext::unescape(QStringLiteral("&quot;&apos;&#65;&#x42;&amp;lt;")), QStringLiteral("\"'AB&lt;"));
}

}  // namespace
