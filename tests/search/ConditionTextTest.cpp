// The condition definition text: what a list's definition reads into, what the grid writes back,
// and the FROM aliases that decide which rows a list keeps.
#include "search/ConditionText.h"

#include <gtest/gtest.h>

using search::ConditionRow;

namespace {

// An alias list holds each alias with its dot, the form queryAliases returns: "Select * From ms個人
// K" gives "K.".
const QString kPersonList = QStringLiteral("K.");

// Reads a definition that should give exactly one row. EXPECT_EQ doesn't stop the test, so an
// empty result returns a default row instead of calling front() on an empty vector.
ConditionRow only(const QString &definition, const QString &aliases = kPersonList)
{
    const std::vector<ConditionRow> rows = search::readConditionDefinition(definition, aliases);
    EXPECT_EQ(rows.size(), 1u) << definition.toStdString();
    return rows.empty() ? ConditionRow{} : rows.front();
}

// Joins the written rows into one definition. The second argument of conditionDefinitionRow is
// true only for the row named by flagField. The isEmpty() check keeps a row with an empty field
// from matching the default empty flagField.
QString written(const std::vector<ConditionRow> &rows, const QString &flagField = QString())
{
    QString text;
    for (const ConditionRow &row : rows)
        text += search::conditionDefinitionRow(row, !flagField.isEmpty() && row.field == flagField);
    return text;
}

}  // namespace

TEST(ConditionDefinition, StandardPersonRowsReadWithCaptionsLabelsAndTips)
{
    // "/" separates the rows and "," separates caption, label and field. An empty caption is still
    // a part, so ",ｶﾅ,K.sa個人" is a row of its own.
    const QString definition = QStringLiteral(
        "登録,No,K.no個人/担当,ｺｰﾄﾞ,K.sk担当/要確認,,K.bo確認/お名前,,K.sz個人/,ｶﾅ,K.sa個人/"
        "年賀,出,K.bo年賀/,受,K.bo年賀U/住所,,K.sz住所1");
    const std::vector<ConditionRow> rows = search::readConditionDefinition(definition, kPersonList);
    ASSERT_EQ(rows.size(), 8u);
    // The tip joins caption and label: "担当" and "ｺｰﾄﾞ" give "担当ｺｰﾄﾞを指定して下さい".
    EXPECT_EQ(rows[1].tip, QStringLiteral("担当ｺｰﾄﾞを指定して下さい"));
    EXPECT_EQ(rows[2].caption, QStringLiteral("要確認"));
    EXPECT_EQ(rows[2].label, QString());
    EXPECT_EQ(rows[2].field, QStringLiteral("K.bo確認"));
    // Without a label there is no tip, even though this row has a caption.
    EXPECT_TRUE(rows[2].op.isEmpty() && rows[2].value.isEmpty() && rows[2].tip.isEmpty());
    // The caption stays empty and isn't taken over from the row before, so the tip is built from
    // the label alone.
    EXPECT_EQ(rows[4].caption, QString());
    EXPECT_EQ(rows[4].tip, QStringLiteral("ｶﾅを指定して下さい"));
    EXPECT_EQ(rows[6].label, QStringLiteral("受"));
    EXPECT_EQ(rows[7].field, QStringLiteral("K.sz住所1"));  // the last row needs no "/"
}

TEST(ConditionDefinition, RowsOfAliasesTheQueryLacksAreDroppedWithTheirTipsAndPresets)
{
    // Of the four pieces, the first goes because "T." isn't in the list, and its preset goes with
    // it. "壊れた行" has no "," and gives no row. ",," stays as a row with an empty field.
    const std::vector<ConditionRow> rows = search::readConditionDefinition(
        QStringLiteral("担当,ｺｰﾄﾞ,T.sk担当{=5:'5' と等しい}/お名前,,k.sz個人/壊れた行/,,/"), kPersonList);
    // "k." matches "K." without regard to case; a row with an empty field stays (it adds no SQL).
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].field, QStringLiteral("k.sz個人"));
    EXPECT_EQ(rows[1].field, QString());
    // When the only row is dropped the result is empty, with no blank row in its place.
    EXPECT_TRUE(search::readConditionDefinition(QStringLiteral("担当,,T.sk担当"), kPersonList).empty());
}

TEST(ConditionDefinition, NameLabelsPointToTheNameColumnAfterTheDash)
{
    // This label and a field with a dash get a tip of their own. It asks for part of the name,
    // mentions the popup and leaves "ｺｰﾄﾞ" out.
    EXPECT_EQ(only(QStringLiteral("担当,名･ｺｰﾄﾞ,K.sz担当-sk担当")).tip,
              QStringLiteral("担当名(部分)を指定してﾎﾟｯﾌﾞｱｯﾌﾟを参照可能です"));
    // A label in parentheses gives no tip, unlike the plain labels of the standard rows.
    EXPECT_EQ(only(QStringLiteral("担当,(名),K.sz担当")).tip, QString());
}

TEST(ConditionDefinition, PresetsSplitIntoOperatorValueAndDescription)
{
    struct Case {
        const char *definition;
        const char *field, *op, *value, *description;
    };
    // A preset stands in braces after the field as operator, value, ":" and description. The
    // longest operator wins, so ">=5:" reads as ">=" and "5", not as ">" and "=5". Inside the
    // braces "," and "/" belong to the value: ",1, 3" keeps "1, 3" and a date range keeps its
    // slashes.
    const Case cases[] = {
        {"a,,K.sa郵便{=*100:'100' で始まる}", "K.sa郵便", "=*", "100", "'100' で始まる"},
        {"a,,K.no個人{>=5:5 以上}", "K.no個人", ">=", "5", "5 以上"},
        {"a,,K.sk担当{,*x, y:}", "K.sk担当", ",*", "x, y", ""},
        {"a,,K.sk担当{,1, 3:}", "K.sk担当", ",", "1, 3", ""},
        {"a,,K.dy更新{~2010/1/1 - 2010/3/31:期間}", "K.dy更新", "~", "2010/1/1 - 2010/3/31", "期間"},
        {"a,,K.dy更新{=2010#4#1:}", "K.dy更新", "=", "2010/4/1", ""},          // "#" reads as "/"
        {"a,,K.sa郵便{= a :b c }", "K.sa郵便", "=", " a ", "b c "},             // blanks inside stay
        {"a,,K.sa郵便{=a:b:c}", "K.sa郵便", "=", "a", "b:c"},                  // a ":" ends the value
    };
    for (const Case &c : cases) {
        // only() reads against kPersonList, so each field in the table has to begin with "K." or
        // its row would be dropped.
        const ConditionRow row = only(QString::fromUtf8(c.definition));
        EXPECT_EQ(row.field, QString::fromUtf8(c.field)) << c.definition;
        EXPECT_EQ(row.op, QString::fromUtf8(c.op)) << c.definition;
        EXPECT_EQ(row.value, QString::fromUtf8(c.value)) << c.definition;
        EXPECT_EQ(row.description, QString::fromUtf8(c.description)) << c.definition;
    }
}

TEST(ConditionDefinition, ACloseBraceEndsTheProtectedStretch)
{
    const std::vector<ConditionRow> rows =
        search::readConditionDefinition(QStringLiteral("a,,K.sa郵便{=x}y/z:}/b,,K.no個人"), kPersonList);
    // The "/" after the "}" splits the row; the piece after it has no "," and vanishes.
    ASSERT_EQ(rows.size(), 2u);
    // The brace that ended the protection stays in the value. With no ":" left in this piece, the
    // value runs to its end and gives "x}y".
    EXPECT_EQ(rows[0].value, QStringLiteral("x}y"));
    EXPECT_EQ(rows[1].field, QStringLiteral("K.no個人"));
}

TEST(ConditionDefinition, WrittenRowsReadBackAsTheyWere)
{
    // Six rows without presets. The test fills them in as the grid would, writes them, and reads
    // the text back.
    std::vector<ConditionRow> rows = search::readConditionDefinition(
        QStringLiteral("更新,,K.dy更新/お名前,,K.sz個人/年賀,出,K.bo年賀/,受,K.bo年賀U/喪中,,K.bo喪中/郵便,,K.sa郵便"),
        kPersonList);
    ASSERT_EQ(rows.size(), 6u);
    rows[0].op = QStringLiteral("~");
    rows[0].value = QStringLiteral("2010/1/1 - 2010/3/31");
    rows[0].description = QStringLiteral("'2010/1/1'から'2010/3/31'");
    rows[1].op = QStringLiteral("*");
    rows[1].value = QStringLiteral("山#田");
    rows[1].description = QStringLiteral("'山#田' を含む");
    // The ".bo" rows get a value but no operator, because writing them as flags supplies the "=".
    rows[2].value = QStringLiteral("1");
    rows[3].value = QStringLiteral("0");
    rows[4].value = QStringLiteral("2");
    rows[5].op = QStringLiteral("=");  // no value: operator and description are not kept
    rows[5].description = QStringLiteral("消える");

    QString text;
    // Here the flag goes to each ".bo" field, which written() can't do because it flags a single
    // field name.
    for (const ConditionRow &row : rows)
        text += search::conditionDefinitionRow(row, row.field.contains(QStringLiteral(".bo")));
    // A flag value of 1 or 0 is written as "{=1:}" or "{=0:}", while 2 writes no preset. Each row
    // ends with "/", the last one too.
    EXPECT_EQ(text, QStringLiteral("更新,,K.dy更新{~2010/1/1 - 2010/3/31:'2010/1/1'から'2010/3/31'}/"
                                   "お名前,,K.sz個人{*山#田:'山#田' を含む}/年賀,出,K.bo年賀{=1:}/"
                                   ",受,K.bo年賀U{=0:}/喪中,,K.bo喪中/郵便,,K.sa郵便/"));

    const std::vector<ConditionRow> back = search::readConditionDefinition(text, kPersonList);
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back[0].value, rows[0].value);  // the "/" of the dates survive
    EXPECT_EQ(back[0].description, rows[0].description);
    EXPECT_EQ(back[1].value, QStringLiteral("山/田"));  // a typed "#" comes back as "/"
    EXPECT_EQ(back[2].value, QStringLiteral("1"));
    EXPECT_EQ(back[3].value, QStringLiteral("0"));
    EXPECT_TRUE(back[4].value.isEmpty());
    EXPECT_TRUE(back[5].op.isEmpty() && back[5].description.isEmpty());
    // chopped(1) takes off the final "/", and the rows read must stay the same. Both sides are
    // written without a flag field, so a difference can only come from the reading.
    EXPECT_EQ(written(back, QString()), written(search::readConditionDefinition(text.chopped(1), kPersonList)));
}

TEST(ConditionDefinition, BlanksAroundCaptionLabelAndFieldAreDropped)
{
    // Blanks go from both ends of the three parts, also before the closing "/". Blanks inside a
    // preset are kept, as the "{= a :b c }" case shows.
    const ConditionRow row = only(QStringLiteral("  お名前 , ｶﾅ ,  K.sa個人  /"));
    EXPECT_EQ(row.caption, QStringLiteral("お名前"));
    EXPECT_EQ(row.label, QStringLiteral("ｶﾅ"));
    EXPECT_EQ(row.field, QStringLiteral("K.sa個人"));
}

TEST(ConditionDefinition, AliasesComeFromTheFromItems)
{
    struct Case {
        const char *query, *list, *table;
    };
    // The list joins the aliases with their dots, and the table entries pair alias and table as
    // "K:ms個人". "As" is optional, keywords match in either case, and Where, Group By or Order By
    // ends the FROM items. A table without an alias gives "." and ":ms個人", so the entry is still
    // there with an empty alias.
    const Case cases[] = {
        {"Select * From ms個人 K", "K.", "K:ms個人"},
        {"Select K.* From ms個人 As K, ms担当 T Where K.sk担当=T.sk担当 Order By 1", "K.T.", "K:ms個人|T:ms担当"},
        {"select * from ms担当 N group by x", "N.", "N:ms担当"},
        {"Select * From ms個人 K Order By K.no個人", "K.", "K:ms個人"},
        {"Select * From ms個人", ".", ":ms個人"},
    };
    for (const Case &c : cases) {
        const search::QueryAliases aliases = search::queryAliases(QString::fromUtf8(c.query));
        EXPECT_EQ(aliases.list, QString::fromUtf8(c.list)) << c.query;
        EXPECT_EQ(aliases.table.join(u'|'), QString::fromUtf8(c.table)) << c.query;
    }
}
