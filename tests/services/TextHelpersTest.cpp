/*
 * Checks the text helpers of zClt: cutting words off lists, splitting, trimming, captions, width
 * lists, fixed-width columns, entered dates and the editing of SQL texts. Many helpers change the
 * text they are given, so the tests look at what is left in the caller's variable as well as at
 * the returned value. Tests run on a fresh zClt of their own, but the caption tests also depend on
 * global settings and a global hook handler, which their fixture sets and puts back. No database
 * is opened.
 */
#include "data/AppHooks.h"
#include "data/zClt.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Sys.h"

#include "tests/support/FakeUiHost.h"

#include <gtest/gtest.h>

namespace {

// Turns a text into a type that a failure message can stream.
std::string s(const QString &text)
{
    return text.toStdString();
}

// Each test has a service of its own: TsLwd remembers its delimiter on the instance.
class TextHelpers : public testing::Test {
protected:
    zClt clt;
};

TEST_F(TextHelpers, LeftWordWalksAListAndRemembersItsDelimiter)
{
    // Each call cuts the first word and its delimiter off the list and returns the word trimmed.
    // Once the list is empty, further calls return an empty text.
    QString list = QStringLiteral(" 10|20 | 30 ");
    EXPECT_EQ(clt.TsLwd(list, QStringLiteral("|")), u"10");
    EXPECT_EQ(clt.TsLwd(list), u"20") << "the delimiter of the previous call";
    EXPECT_EQ(clt.TsLwd(list), u"30");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(clt.TsLwd(list), u"");

    QString keep = QStringLiteral("  aXbxc  ");
    EXPECT_EQ(clt.TsLwd(keep, QStringLiteral("x"), 0), u"a") << "found without regard to case";
    EXPECT_EQ(keep, u"aXbxc") << "any other vDL keeps the (trimmed) list";
}

TEST_F(TextHelpers, LeftWordWithoutAnyDelimiterTakesTheWholeList)
{
    // This relies on a new instance: no delimiter has been given yet, so the bar is an ordinary
    // character.
    QString list = QStringLiteral("a|b");
    EXPECT_EQ(clt.TsLwd(list), u"a|b");
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(TextHelpers, SplitAtASeparator)
{
    struct Case {
        const char16_t *text, *separator;
        bool append, reverse;
        const char16_t *left, *right;
    };
    // The split is at the first separator, or at the last with reverse; append leaves the
    // separator at the head of the right part. The separator is found without regard to case, both
    // parts are trimmed, and a text without it goes wholly to the left.
    for (const Case &c : {Case{u"a = b = c", u"=", false, false, u"a", u"b = c"},
                          Case{u"a = b = c", u"=", false, true, u"a = b", u"c"},
                          Case{u"a = b", u"=", true, false, u"a", u"= b"},
                          Case{u"keyXvalue", u"x", false, false, u"key", u"value"},
                          Case{u" abc ", u"=", false, false, u"abc", u""}}) {
        // The old values show that both results are overwritten, the right one with an empty text
        // when there is no separator.
        QString left = QStringLiteral("old"), right = QStringLiteral("old");
        clt.T_SpltWd(QString::fromUtf16(c.text), QString::fromUtf16(c.separator), left, right, c.append, c.reverse);
        EXPECT_EQ(left, QString::fromUtf16(c.left)) << s(QString::fromUtf16(c.text));
        EXPECT_EQ(right, QString::fromUtf16(c.right)) << s(QString::fromUtf16(c.text));
    }
    // The caption is the part before the opening parenthesis, trimmed.
    EXPECT_EQ(clt.TsGtCpt(QStringLiteral(" 担当者 (主) ")), u"担当者");
}

TEST_F(TextHelpers, TextBetweenTwoMarkers)
{
    struct Case {
        const char16_t *text, *start, *end;
        bool trim, reverse;
        const char16_t *expected;
    };
    // Forwards, an empty marker stands for the start or end of the text, and a start marker that
    // is missing gives an empty result. Backwards, the end marker is found first and then the
    // nearest start marker before it: in f(g(h) that yields h, where a forward search would begin
    // at the first parenthesis.
    for (const Case &c : {Case{u"a=1,b=2", u"b=", u",", false, false, u"2"},
                          Case{u"a=1,b=2", u"A=", u",", false, false, u"1"},
                          Case{u"a=1,b=2", u"", u"", false, false, u"a=1,b=2"},
                          Case{u"a=1,b=2", u"c=", u",", false, false, u""},
                          Case{u"a= 1 ,b", u"a=", u",", true, false, u"1"},
                          Case{u"a= 1 ,b", u"a=", u",", false, false, u" 1 "},
                          Case{u"x(a)(b)c", u"(", u")", false, true, u"a"},
                          Case{u"f(g(h)", u"(", u")", false, true, u"h"}}) {
        // TsBtwn takes the flag by pointer and may clear it, so it gets a copy and not the
        // constant case.
        bool reverse = c.reverse;
        EXPECT_EQ(clt.TsBtwn(QString::fromUtf16(c.text), QString::fromUtf16(c.start), QString::fromUtf16(c.end), c.trim,
                             &reverse),
                  QString::fromUtf16(c.expected))
            << s(QString::fromUtf16(c.text)) << " " << s(QString::fromUtf16(c.start));
    }
}

TEST_F(TextHelpers, TextBetweenSearchedBackwardsNeedsBothMarkers)
{
    // Has to exist before the call, so that the message is collected here.
    testing_support::FakeUiHost ui;
    bool reverse = true;
    // The end marker is empty, so a backward search has nothing to start from. The call reports
    // this and searches forwards, which still finds the 2.
    EXPECT_EQ(clt.TsBtwn(QStringLiteral("a=1,b=2"), QStringLiteral("b="), QString(), false, &reverse), u"2");
    EXPECT_FALSE(reverse) << "the caller's flag is cleared";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, u"TsBtwnで bRevの指定が不正です");
}

TEST_F(TextHelpers, WordInACommaListIsAWholeItem)
{
    int position = -1;
    EXPECT_TRUE(clt.TbExWd(QStringLiteral("保護, 排他"), QStringLiteral("排他"), &position));
    // The position is a zero-based offset into the list as written, so the comma and the blank
    // before the item are counted.
    EXPECT_EQ(position, 4);
    // Blanks around an item and differences in case are ignored.
    EXPECT_TRUE(clt.TbExWd(QStringLiteral("Ab ,cd"), QStringLiteral("aB")));
    EXPECT_FALSE(clt.TbExWd(QStringLiteral("abc,d"), QStringLiteral("ab"))) << "a part of an item is no item";
    // The word may also be a number; it is compared with the items as text.
    EXPECT_TRUE(clt.TbExWd(QStringLiteral("1,12,3"), std::int32_t(12)));
    position = -1;
    // The list does contain an empty item, yet an empty word is never found.
    EXPECT_FALSE(clt.TbExWd(QStringLiteral("a,,b"), QString(), &position));
    EXPECT_EQ(position, -1) << "an empty word leaves the position";
}

TEST_F(TextHelpers, EndingsAddedAndRemoved)
{
    QString folder = QStringLiteral("/home/a");
    // The second call adds nothing because the ending is already there, so the helper can be
    // applied repeatedly.
    clt.T_AddRwd(folder);
    clt.T_AddRwd(folder);
    EXPECT_EQ(folder, u"/home/a/");
    QString text = QStringLiteral("x");
    clt.T_AddRwd(text, QStringLiteral(";"));
    EXPECT_EQ(text, u"x;");

    // Without a second argument the ending is the comma. All trailing commas go, not just one, and
    // blanks beside the inner commas go too, so a list of nothing but a comma becomes empty.
    for (const auto &[given, expected] : {std::pair{u"a, b ,", u"a,b"}, std::pair{u"a,b,,,", u"a,b"},
                                          std::pair{u"a , b", u"a,b"}, std::pair{u",", u""}}) {
        QString list = QString::fromUtf16(given);
        clt.T_DelRwd(list);
        EXPECT_EQ(list, QString::fromUtf16(expected)) << s(QString::fromUtf16(given));
    }
    QString path = QStringLiteral("a//");
    clt.T_DelRwd(path, QStringLiteral("/"));
    EXPECT_EQ(path, u"a");
}

TEST_F(TextHelpers, TrimmingAndCleaning)
{
    QString a = QStringLiteral("  x "), b = QStringLiteral("\ty ");
    // Both texts are trimmed in place by a single call.
    clt.T_Wtrim(a, b);
    EXPECT_EQ(a, u"x");
    EXPECT_EQ(b, u"\ty") << "only blanks are trimmed";

    core::Variant value = QStringLiteral("アイ  ａｂ   c");
    bool changed = false;
    // Wide katakana and Latin letters become narrow, small letters become capitals, and a run of
    // blanks shrinks to one.
    clt.T_TrmSpc(value, &changed);
    EXPECT_EQ(value, core::Variant(QStringLiteral("ｱｲ AB C")));
    EXPECT_TRUE(changed);
    value = QStringLiteral("AB C");
    // The flag is still true from the call before, so this shows that it is also set to false and
    // not only raised.
    clt.T_TrmSpc(value, &changed);
    EXPECT_FALSE(changed);

    QString memo = QStringLiteral(" it's done \r\n\r\n");
    // The apostrophe, the leading blank and the trailing line breaks are removed from the caller's
    // text, which keeps the blank after done. Only the returned text is trimmed at the end as
    // well.
    EXPECT_EQ(clt.TsDelMmcr(memo), u"its done");
    EXPECT_EQ(memo, u"its done ");
}

TEST_F(TextHelpers, CountsAndKeyRanges)
{
    // The search moves on by one character after a hit, so aa is found at offsets 0 and 1.
    EXPECT_EQ(clt.TiCntWd(QStringLiteral("aaa"), QStringLiteral("aa")), 2) << "overlapping occurrences count";
    EXPECT_EQ(clt.TiCntWd(QStringLiteral("ABC"), QStringLiteral("b")), 0) << "exact comparison";
    EXPECT_EQ(clt.TiCntWd(QStringLiteral("abc"), QString()), 0);

    struct Case {
        const char16_t *entry, *low, *high;
    };
    // Asterisks at the end become 0 for the low key and 9 for the high key, so 12** covers 1200 to
    // 1299. An asterisk followed by another character is an ordinary one, and low and high are
    // then both the entry itself.
    for (const Case &c : {Case{u"12**", u"1200", u"1299"}, Case{u"***", u"000", u"999"}, Case{u"ab*", u"ab0", u"ab9"},
                          Case{u"1*2", u"1*2", u"1*2"}, Case{u"", u"", u""}}) {
        QString low, high;
        clt.T_MxMnKy(QString::fromUtf16(c.entry), low, high);
        EXPECT_EQ(low, QString::fromUtf16(c.low));
        EXPECT_EQ(high, QString::fromUtf16(c.high));
    }
}

// Caption tests depend on Sys and on the hook handler, which outlive a test. The fixture keeps the
// earlier Sys values and restores them, so the order of tests does not matter.
class SpannedCaptions : public TextHelpers {
protected:
    // The members take their copies in the initializer list, before the body overwrites the
    // globals.
    SpannedCaptions() : m_pfx(Sys::bPfx), m_relations(Sys::sFdRel)
    {
        Sys::bPfx = true;
        // An entry reads key>name:caption and ends with a slash.
        Sys::sFdRel = QStringLiteral("bo喪中>sa喪中:喪中/sz個人>sa個人:個人名・かな/");
    }
    ~SpannedCaptions() override
    {
        Sys::bPfx = m_pfx;
        Sys::sFdRel = m_relations;
        // The handler a test installs holds a reference to one of its local variables, so it must
        // not stay installed once the test is over.
        Usr::setHookHandler({});
    }

private:
    bool m_pfx;
    QString m_relations;
};

TEST_F(SpannedCaptions, CaptionFromTheHookTheRelationsOrTheCommonStem)
{
    struct Case {
        const char16_t *key, *name, *caption;
    };
    // Qualifiers are dropped first. A pair in the relations gives its own caption: 個人名・かな wins
    // over the stem 個人. Other pairs need the same stem after the two-letter prefix, so 担当 against
    // 担当者 gives nothing. Equal stems alone are not enough: sa担当 with sz担当 gives nothing either.
    for (const Case &c : {Case{u"T.sk担当", u"T.sz担当", u"担当"}, Case{u"no個人", u"sa個人", u"個人"},
                          Case{u"sz個人", u"sa個人", u"個人名・かな"}, Case{u"bo喪中", u"sa喪中", u"喪中"},
                          Case{u"sk担当", u"sz担当者", u""}, Case{u"sa担当", u"sz担当", u""}})
        EXPECT_EQ(clt.TsColSpn(QString::fromUtf16(c.key), QString::fromUtf16(c.name)), QString::fromUtf16(c.caption))
            << s(QString::fromUtf16(c.key));

    QString asked;
    // The handler sees the pair without qualifiers as key>name and answers through the second
    // argument. Its answer takes precedence over the stem 担当.
    Usr::setHookHandler([&asked](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == u"GtHdSpn") {
            asked = core::CStr(arguments[0]);
            arguments[1] = QStringLiteral("係");
        }
    });
    EXPECT_EQ(clt.TsColSpn(QStringLiteral("A.sk担当"), QStringLiteral("A.sz担当")), u"係");
    EXPECT_EQ(asked, u"sk担当>sz担当");

    // The handler is still installed and would answer 係, so the empty result shows that plain
    // naming overrules it.
    Sys::bPfx = false;
    EXPECT_EQ(clt.TsColSpn(QStringLiteral("sk担当"), QStringLiteral("sz担当")), u"") << "plain names have no stem";
}

TEST_F(TextHelpers, WidthListsWrittenAndReadBack)
{
    QString widths;
    // Each width is appended with a bar after it: 0 is written as nothing, 12.34 is cut to one
    // decimal and 0.5 loses its leading zero.
    for (const core::Variant &width :
         {core::Variant(12.0), core::Variant(0.0), core::Variant(12.34), core::Variant(0.5), core::Variant(95.0)})
        clt.T_xsf(widths, width);
    EXPECT_EQ(widths, u"12||12.3|.5|95|");
    QString commas;
    // The text 1,5 already holds the comma given as separator and is closed with a bar instead;
    // the 7 that follows gets the comma.
    clt.T_xsf(commas, QStringLiteral("1,5"), QStringLiteral(","));
    clt.T_xsf(commas, 7.0, QStringLiteral(","));
    EXPECT_EQ(commas, u"1,5|7,");

    // Six reads for five widths: the empty second entry reads as 0, and so does the read after the
    // list has run out.
    std::vector<float> read;
    for (int i = 0; i < 6; ++i)
        read.push_back(clt.TgLfw(widths));
    EXPECT_EQ(read, (std::vector<float>{12, 0, 12.3f, 0.5f, 95, 0}));
    EXPECT_TRUE(widths.isEmpty());

    // The first two reads leave a single bar, which later reads do not consume. A loop that waits
    // for the list to become empty would therefore not end on such a list.
    QString list = QStringLiteral("12.5|0||");
    EXPECT_FLOAT_EQ(clt.TgLfw(list), 12.5f);
    EXPECT_FLOAT_EQ(clt.TgLfw(list), 0);
    EXPECT_FLOAT_EQ(clt.TgLfw(list), 0);
    EXPECT_EQ(list, u"|") << "a list that is exactly \"|\" stays";
    EXPECT_FLOAT_EQ(clt.TgLfw(list), 0);

    QString old = QStringLiteral("95,10");
    EXPECT_FLOAT_EQ(clt.TgLfw(old), 80) << "comma widths are capped at 80";
    EXPECT_EQ(old, u"10");
    // The bar comes before the comma, so this is read as a bar list and the cap of 80 does not
    // apply.
    QString mixed = QStringLiteral("95|5,1");
    EXPECT_FLOAT_EQ(clt.TgLfw(mixed), 95) << "the earlier separator decides";

    QString given = QStringLiteral("7;8");
    EXPECT_FLOAT_EQ(clt.TgLfw(given, QStringLiteral(";")), 7);
    EXPECT_EQ(given, u"8");
    // With a separator given explicitly, a list without it is not read as one last width: the
    // result is 0 and the list is kept.
    EXPECT_FLOAT_EQ(clt.TgLfw(given, QStringLiteral(";")), 0) << "a separator not found";
    EXPECT_EQ(given, u"8");
}

TEST_F(TextHelpers, FormatWidthsAndFixedWidthColumns)
{
    // A format written as a character, an asterisk and a number is as wide as the number; other
    // formats are as wide as their own text.
    for (const auto &[format, width] : {std::pair{u"", 0}, std::pair{u"Z * 127", 127}, std::pair{u"9,999,999", 9},
                                        std::pair{u"yy/MM/dd", 8}})
        EXPECT_EQ(clt.TnFmtLn(QString::fromUtf16(format)), width) << s(QString::fromUtf16(format));

    struct Case {
        core::Variant value;
        const char16_t *format, *text, *formatAfter;
    };
    const double may31 = *core::DateSerial(2024, 5, 31);
    // Texts are trimmed and padded to the column: Z counts two places, so ab under Z * 3 gets four
    // blanks, while X counts one. Null gives a blank column, and numbers are set to the right.
    for (const Case &c : {Case{QStringLiteral("ab"), u"Z * 3", u"ab    ", u"ZZZ"},
                          Case{QStringLiteral(" 山田 "), u"x * 6", u"山田  ", u"XXXXXX"},
                          Case{core::Variant::null(), u"X * 3", u"   ", u"XXX"},
                          Case{std::int32_t(1234), u" ##,##0 ", u" 1,234", u"##,##0"},
                          Case{core::Variant::date(may31), u"yy/MM/dd", u"24/05/31", u"yy/MM/dd"}}) {
        // The format is written back trimmed and with the repetition spelled out, Z * 3 as ZZZ, so
        // each case needs a variable of its own.
        QString format = QString::fromUtf16(c.format);
        const QString text = clt.TsLstBxFm(c.value, format);
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << s(QString::fromUtf16(c.format));
        EXPECT_EQ(format, QString::fromUtf16(c.formatAfter));
    }
    QString wide = QStringLiteral("Z * 3");
    // Widths count cp932 bytes, not characters: 山 takes two of the six, so four blanks follow.
    EXPECT_EQ(core::cp932::byteLength(clt.TsLstBxFm(QStringLiteral("山"), wide)), 6);
}

TEST_F(TextHelpers, DatesFromEnteredTexts)
{
    const double today = core::Today();
    struct Case {
        const char16_t *entry;
        double expected;
    };
    // A missing month or day becomes 1 and a missing year the current one. A time is dropped, and
    // an empty or unreadable entry falls back to today without an error.
    for (const Case &c : {Case{u"", today}, Case{u"unusable", today}, Case{u"2010/5", *core::DateSerial(2010, 5, 1)},
                          Case{u"2010/5/", *core::DateSerial(2010, 5, 1)}, Case{u"2010", *core::DateSerial(2010, 1, 1)},
                          Case{u"2010/11/15", *core::DateSerial(2010, 11, 15)},
                          Case{u"2010/11/15 9:30", *core::DateSerial(2010, 11, 15)},
                          Case{u"2/3", *core::DateSerial(core::Year(today), 2, 3)}})
        EXPECT_EQ(clt.TdCnvDy(QString::fromUtf16(c.entry)), c.expected) << s(QString::fromUtf16(c.entry));

    // Unlike TdCnvDy, this check reports an impossible date. The -1 is a marker that shows whether
    // the variable was written.
    double date = -1;
    EXPECT_FALSE(clt.TbChkDy(QStringLiteral("2010/13/40"), &date));
    EXPECT_EQ(date, -1) << "a failure leaves the value";
    EXPECT_TRUE(clt.TbChkDy(QStringLiteral("2010/11/15 12:00"), &date));
    EXPECT_EQ(date, *core::DateSerial(2010, 11, 15)) << "the date part only";
}

TEST_F(TextHelpers, PlaceholdersAreFilledSafely)
{
    const QString sql = QStringLiteral(" Where saJob='?' And saFilter='?'");
    // The question mark in the second value must not be taken for another placeholder. TsCnvSq
    // returns the filled text, while T_CnvSq changes the one it is given.
    EXPECT_EQ(clt.TsCnvSq(sql, {core::Variant(QStringLiteral("個人台帳")), core::Variant(QStringLiteral("O'Neil?"))}),
              QStringLiteral(" Where saJob='個人台帳' And saFilter='O''Neil?'"))
        << "quotes doubled, a \"?\" inside a value survives";
    QString once = sql;
    clt.T_CnvSq(once, {core::Variant(QStringLiteral("a"))});
    EXPECT_EQ(once, u" Where saJob='a' And saFilter='?'") << "a placeholder left over stays";
    // The placeholder stands outside quotes, where the value would become part of the statement.
    // It is replaced by nothing, which leaves two blanks.
    QString bare = QStringLiteral("Select ? From t");
    clt.T_CnvSq(bare, {core::Variant(QStringLiteral("1; Drop Table t"))});
    EXPECT_EQ(bare, u"Select  From t") << "a bare placeholder takes no text";
}

TEST_F(TextHelpers, ReplacementPairsAndJoinedColumns)
{
    QString sql = QStringLiteral("Select A.sz名前 From MS個人 A Where a.x=1");
    // An entry without an arrow is skipped. The last pair changes A.sz名前 and a.x but not the alias
    // after the table name, because no point follows it.
    clt.T_RpcSq(sql, {QStringLiteral("ms個人⇒tb個人"), QStringLiteral("no arrow"), QStringLiteral("A.⇒P.")});
    EXPECT_EQ(sql, u"Select P.sz名前 From tb個人 A Where P.x=1") << "pairs apply in order, found without regard to case";

    QString first = QStringLiteral("sz住所1_sz住所2"), second = QStringLiteral("sa郵便");
    // Both texts are converted in one call; the second has no underscore and stays as it is.
    clt.T_Renketu(first, second);
    EXPECT_EQ(first, u"sz住所1 + ' ' + sz住所2");
    EXPECT_EQ(second, u"sa郵便");
}

TEST_F(TextHelpers, SelectListAsItems)
{
    struct Case {
        const char16_t *sql;
        QStringList items;
    };
    // Commas inside parentheses do not separate items, so the Convert call stays whole. The
    // leading Select and the From may both be absent, and a comma before From adds no empty item.
    for (const Case &c :
         {Case{u"Select A.sk担当, Convert(char(8),A.dy更新,11) As 更新日 From ms担当 A",
               {QStringLiteral("A.sk担当"), QStringLiteral("Convert(char(8),A.dy更新,11) As 更新日")}},
          Case{u"select a,b, from t", {QStringLiteral("a"), QStringLiteral("b")}},
          Case{u"a, Sum(b) From t", {QStringLiteral("a"), QStringLiteral("Sum(b)")}},
          Case{u"Select x", {QStringLiteral("x")}}, Case{u"Select  From t", {}}}) {
        // The old entry shows that the list is replaced and not extended, even when the statement
        // has no items.
        QStringList items{QStringLiteral("old")};
        clt.T_SlcFds(QString::fromUtf16(c.sql), items);
        EXPECT_EQ(items, c.items) << s(QString::fromUtf16(c.sql));
    }
}

}  // namespace
