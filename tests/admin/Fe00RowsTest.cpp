// The settings editor's row rules apart from its grid: captions and formats by key, the colour
// rows and the Windows colour numbers they hold, the line a setting writes, and the values the
// settings text cannot hold.
#include "admin/Fe00Rows.h"

#include "platform/spread/SpreadModel.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace admin::fe00;

TEST(Fe00Rows, EachKeyGetsItsCaptionAndFormat)
{
    struct Case {
        QString key;
        bool prefixed;
        QString caption;
        QString format;
    };
    const Case cases[] = {
        {u"sz表題"_s, true, u"ﾌﾟﾛｸﾞﾗﾑ･ﾀｲﾄﾙ"_s, u""_s},
        {u"boLesson"_s, true, u"ﾚｯｽﾝﾓ-ﾄﾞ"_s, u"1"_s},
        {u"BOSNGLJB"_s, true, u"ﾏﾙﾁｼﾞｮﾌﾞの禁止"_s, u"1"_s},
        {u"bo改行移動"_s, true, u"改行移動"_s, u"1"_s},
        {u"bo終了確認"_s, false, u"bo終了確認"_s, u"1"_s},
        {u"bo更新確認"_s, true, u"更新確認"_s, u"1"_s},  // any "bo" key without a format is a flag
        {u"saWrkPth"_s, true, u"文書ﾌｫﾙﾀﾞ"_s, u"X * 255"_s},
        {u"saHtmPth"_s, true, u"HTMﾌｫﾙﾀﾞ"_s, u"X * 255"_s},
        {u"in最大候補"_s, true, u"最大候補"_s, u"#####"_s},
        {u"inLBL_C"_s, true, u"ﾗﾍﾞﾙ最大文字数"_s, u"##"_s},
        {u"inLBL_R"_s, true, u"ﾗﾍﾞﾙ行数"_s, u"##"_s},
        {u"saDenPrn"_s, true, u"伝票用のﾌﾟﾘﾝﾀ"_s, u"X * 255"_s},
        {u"sadenprn"_s, true, u"ﾚﾎﾟｰﾄ用のﾌﾟﾘﾝﾀ"_s, u"X * 255"_s},  // only the exact spelling is the slip printer
        {u"saRepPrn"_s, true, u"ﾚﾎﾟｰﾄ用のﾌﾟﾘﾝﾀ"_s, u"X * 255"_s},
        {u"sc部門"_s, false, u"部門"_s, u"XXXXXXXXXX"_s},
        {u"dy締切"_s, true, u"締切日"_s, u"yy/MM/dd"_s},
        {u"dy締切"_s, false, u"dy締切"_s, u"yy/MM/dd"_s},
        {u"sz会社名"_s, true, u"会社名"_s, u"X * 255"_s},
    };
    for (const Case &c : cases) {
        const RowRule rule = rowRule(c.key, c.prefixed);
        EXPECT_EQ(rule.caption, c.caption) << c.key.toStdString();
        EXPECT_EQ(rule.format, c.format) << c.key.toStdString();
    }
}

TEST(Fe00Rows, ColourKeysAreBackgroundsOrTextColoursWithTheirCaptions)
{
    EXPECT_EQ(colourKind(u"ns背景必須"_s), ColourKind::Background);
    EXPECT_EQ(colourKind(u"ns文字日付"_s), ColourKind::Text);
    EXPECT_EQ(colourKind(u"in最大候補"_s), ColourKind::None);
    EXPECT_EQ(colourKind(u"ns枠線"_s), ColourKind::None);
    EXPECT_EQ(colourCaption(u"ns背景入力"_s), u"必須でない背景"_s);
    EXPECT_EQ(colourCaption(u"ns文字検索"_s), u"No Codeの文字"_s);
    EXPECT_EQ(colourCaption(u"ns背景見出し"_s), u"背景見出し"_s);
    EXPECT_EQ(colourCellText(u"ns文字数値"_s), u"      数値"_s);
    EXPECT_EQ(colourCellText(u"ns背景保護"_s), u""_s);
}

// Windows colour numbers are blue × 65536 + green × 256 + red: the grid's colours are the same.
TEST(Fe00Rows, StoredColoursAreWindowsColourNumbersAndABackgroundOfNoneIsWhite)
{
    struct Case {
        QString key;
        std::optional<double> stored;
        Color shown;
    };
    const Case cases[] = {
        {u"ns背景入力"_s, 15136255, 0xE6F5FF},  // r=FF g=F5 b=E6
        {u"ns背景削除行"_s, 12500640, 0xBEBEA0},
        {u"ns背景必須"_s, 0, kWhite},
        {u"ns背景保護"_s, std::nullopt, kWhite},
        {u"ns文字検索"_s, 8421376, 0x808000},  // teal: blue 0x80, green 0x80
        {u"ns文字日付"_s, 0, 0},               // a text colour of 0 stays black
        {u"ns文字数値"_s, 255, 0x0000FF},      // pure red
    };
    for (const Case &c : cases)
        EXPECT_EQ(shownColour(c.key, c.stored), c.shown) << c.key.toStdString();

    // As the grid paints them: red in the low byte, blue in the high one.
    const std::pair<Color, QColor> painted[] = {
        {16056318, QColor(0xFE, 0xFF, 0xF4)}, {15136255, QColor(0xFF, 0xF5, 0xE6)},
        {16759275, QColor(0xEB, 0xB9, 0xFF)}, {8388608, QColor(0x00, 0x00, 0x80)},
        {4194432, QColor(0x80, 0x00, 0x40)},  {255, QColor(0xFF, 0x00, 0x00)},
    };
    for (const auto &[number, colour] : painted)
        EXPECT_EQ(platform::spread::spreadColor(number), colour) << number;

    EXPECT_EQ(standardBackground(u"ns背景入力"_s), 15136255u);
    EXPECT_EQ(standardBackground(u"ns背景保護"_s), 13821670u);
    EXPECT_EQ(standardBackground(u"ns背景確認"_s), 16759275u);
    EXPECT_EQ(standardBackground(u"ns背景削除行"_s), 12500640u);
    EXPECT_EQ(standardBackground(u"ns背景必須"_s), kWhite);
}

TEST(Fe00Rows, ASettingLineHasTwoTabsTheEntryAndCrLf)
{
    EXPECT_EQ(settingsLine(u"in最大候補"_s, u"500"_s), u"\t\tin最大候補:500;\r\n"_s);
    EXPECT_EQ(settingsLine(u"sz表題"_s, u""_s), u"\t\tsz表題:;\r\n"_s);
}

TEST(Fe00Rows, AValueTheSettingsTextWouldCutIsRefused)
{
    for (const QString &bad : {u"A;B"_s, u"A\tB"_s, u"A\rB"_s, u"A\nB"_s, u"x'; Drop Table ka共有"_s})
        EXPECT_TRUE(refusedValue(bad).has_value()) << bad.toStdString();
    for (const QString &good : {u""_s, u"名簿 (本店)"_s, u"30 Or 1=1"_s, u"A:B"_s, u"x' --"_s})
        EXPECT_FALSE(refusedValue(good).has_value()) << good.toStdString();
}

TEST(Fe00Rows, ValuesShowTrueAndFalseAsOneAndZero)
{
    EXPECT_EQ(shownText(core::Variant::null()), u""_s);
    EXPECT_EQ(shownText(core::Variant(true)), u"1"_s);
    EXPECT_EQ(shownText(core::Variant(u"FALSE"_s)), u"0"_s);
    EXPECT_EQ(shownText(core::Variant(std::int32_t(500))), u"500"_s);
}

TEST(Fe00Rows, AHeadingIsFoundByTheKeyThatStartsItsGroup)
{
    const QString headings = u"sz表題,ﾀｲﾄﾙ:ns背景必須,画面設定:boLesson,動作:"_s;
    EXPECT_EQ(headingBefore(headings, u"sz表題"_s), u"ﾀｲﾄﾙ"_s);
    EXPECT_EQ(headingBefore(headings, u"NS背景必須"_s), u"画面設定"_s);
    EXPECT_EQ(headingBefore(headings, u"boLesson"_s), u"動作"_s);
    EXPECT_FALSE(headingBefore(headings, u"ns背景入力"_s));
    EXPECT_FALSE(headingBefore(u""_s, u"sz表題"_s));
}

}  // namespace
