// Column-name type prefixes: what a prefix says about a column, in both naming
// modes, and the domain map of plain names, in which a name matches only a whole entry.
#include "tests/services/QueryTestSupport.h"

#include "core/Convert.h"
#include "core/Sys.h"

using namespace query_test;

namespace {

// One row holds the expected answer of each member for one prefix, so a new prefix needs only a
// new row.
struct PrefixCase {
    const char16_t *prefix;
    bool numeric;
    const char16_t *quote;
    // Told apart by type as well: a 32-bit zero, empty text, or an empty Variant that stands for
    // no value.
    core::Variant nullValue;
    const char16_t *align;
    const char16_t *group;
    const char16_t *colour;
    const char16_t *format;
    std::int16_t ime;
    bool key;
    const char16_t *literal;  // QsVL of the text "12abc": the storage class at work
};

// These three must stand above kPrefixes, which copies them: objects of one source file are
// initialized in the order of their definition.
const core::Variant kZero = std::int32_t(0);
const core::Variant kText = QString();
const core::Variant kUnassigned;

// The prefix table, with the rows that the rules by first letter give the prefixes outside
// the list, the empty prefix included.
const PrefixCase kPrefixes[] = {
    {u"bo", true, u"", kZero, u"B", u"論理", u"S", u"1", 0, false, u"1"},
    {u"yk", true, u"", kZero, u"R", u"整数", u"K", u"X * 255", 0, true, u"12"},
    {u"ik", true, u"", kZero, u"R", u"整数", u"K", u"X * 255", 0, true, u"12"},
    {u"in", true, u"", kZero, u"R", u"整数", u"N", u"X * 255", 0, false, u"12"},
    {u"nk", true, u"", kZero, u"R", u"整数", u"K", u"999,999,999", 0, true, u"12"},
    {u"no", true, u"", kZero, u"R", u"整数", u"K", u"999,999,999", 0, true, u"12"},
    {u"ns", true, u"", kZero, u"R", u"実数", u"N", u"999,999,999", 0, false, u"12"},
    {u"cs", true, u"", kZero, u"R", u"実数", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"gs", true, u"", kZero, u"R", u"実数", u"N", u"99,999.99", 0, false, u"12"},
    {u"ws", true, u"", kZero, u"R", u"実数", u"N", u"999,999.99", 0, false, u"12"},
    {u"sk", false, u"'", kText, u"L", u"文字", u"K", u"X * 255", 0, true, u"'12abc'"},
    {u"sa", false, u"'", kText, u"L", u"文字", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"sz", false, u"'", kText, u"L", u"文字", u"S", u"Z * 127", 1, false, u"'12abc'"},
    {u"sc", false, u"'", kText, u"L", u"文字", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"sf", false, u"'", kText, u"L", u"書式", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"sb", false, u"'", kText, u"L", u"区分", u"S", u"X * 255", 0, true, u"'12abc'"},
    {u"sd", false, u"'", kText, u"C", u"年月日", u"D", u"X * 255", 0, false, u"'12abc'"},
    {u"sh", false, u"'", kText, u"C", u"時刻", u"D", u"X * 255", 0, false, u"'12abc'"},
    {u"st", false, u"'", kText, u"L", u"備考", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"sm", false, u"'", kText, u"L", u"備考", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"dy", false, u"'", kUnassigned, u"C", u"日付", u"D", u"X * 255", 0, false, u"Null"},
    {u"ob", false, u"'", kUnassigned, u"R", u"整数", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"sr", false, u"'", kText, u"R", u"文字", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"ny", true, u"", kZero, u"R", u"実数", u"N", u"999,999,999", 0, false, u"12"},
    {u"iy", true, u"", kZero, u"R", u"整数", u"N", u"X * 255", 0, false, u"12"},
    {u"xx", false, u"'", kZero, u"R", u"整数", u"S", u"X * 255", 0, false, u"'12abc'"},
    {u"", true, u"", kZero, u"R", u"整数", u"S", u"X * 255", 0, true, u"'12abc'"},
};

// None of these tests calls start(), so the answers come from the names alone, without a domain
// map or an open database.
class Prefixes : public QueryTest {};

// Each row is tried on a column made from it, "sz" as "A.sz欄" for example, so the table name in
// front has to be skipped by every member. The answers are independent of one another: "xx" is not
// numeric yet has 0 as its null value, and "cs" is numeric yet its literal is quoted.
TEST_F(Prefixes, EachPrefixAnswersAsThePartsTableSays)
{
    for (const PrefixCase &row : kPrefixes) {
        const QString prefix = QString::fromUtf16(row.prefix);
        // The empty prefix is the prefix of the empty name.
        const QString column = prefix.isEmpty() ? QString() : QStringLiteral("A.") + prefix + QStringLiteral("欄");
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(clt.ksPfx(column), prefix);
        // Filled beforehand because numeric prefixes answer with an empty quote; an untouched
        // variable would otherwise pass for one.
        QString quote = QStringLiteral("unset");
        EXPECT_EQ(clt.KbFdNum(column, &quote), row.numeric);
        EXPECT_EQ(quote, QString::fromUtf16(row.quote));
        EXPECT_EQ(clt.KvNULL(column), row.nullValue);
        EXPECT_EQ(clt.KsFdAln(column), QString::fromUtf16(row.align));
        EXPECT_EQ(clt.KsFdGrp(column), QString::fromUtf16(row.group));
        EXPECT_EQ(clt.KsFdClr(column), QString::fromUtf16(row.colour));
        std::int16_t ime = 7;  // every prefix sets it, whatever the caller passed
        EXPECT_EQ(clt.KsFdFmt(column, &ime), QString::fromUtf16(row.format));
        EXPECT_EQ(ime, row.ime);
        EXPECT_EQ(clt.KbFdKey(column), row.key);
        // The text "12abc" separates the storage classes: whole and real numbers keep the leading
        // 12, bo turns any number but zero into 1, text is quoted whole, and dy gives Null because
        // this is no date.
        EXPECT_EQ(clt.QsVL(column, core::Variant(QStringLiteral("12abc"))), QString::fromUtf16(row.literal));
    }
}

// The table name is dropped at the dot, full-width or not, an alias after As is ignored, and the
// letters come back in lower case. Names of up to two characters come back whole, so "a." keeps
// its dot, while "tbl." has nothing left after it.
TEST_F(Prefixes, PrefixedNamesGiveTheirOwnTwoLetters)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"A.sz名前", u"sz"}, {u"SZ名前", u"sz"}, {u"xy", u"xy"}, {u"x", u"x"}, {u"", u""},
        {u"ms個人.no個人", u"no"}, {u"sz名前 As 氏名", u"sz"}, {u"A．DY日付", u"dy"}, {u"tbl.", u""},
        {u"a.", u"a."},
    };
    for (const auto &[name, prefix] : cases)
        EXPECT_EQ(clt.ksPfx(QString::fromUtf16(name)), QString::fromUtf16(prefix)) << QString::fromUtf16(name).toStdString();
}

// Every test here calls start() with plain names, which builds the domain map from dbDomn when the
// local database opens.
class PlainPrefixes : public QueryTest {};

// The map is asked first, without regard to case, so "fax" finds its domain. Only then is the name
// itself examined, and there case counts: "name" gives ns, while "Name" falls through to sz. An
// alias can supply the prefix, as in "x As sk担当".
TEST_F(PlainPrefixes, PlainNamesTakeTheirDomainsPrefix)
{
    start(Naming::Plain, Main::New);
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"氏名", u"sz"},     {u"T.氏名", u"sz"}, {u"個人No", u"no"},  {u"更新", u"dy"},
        {u"年次", u"nk"},     {u"中元", u"bo"},   {u"キーワード", u"sa"},
        // Not in the map: derived from the name, else "sz".
        {u"name", u"ns"},     {u"Name", u"sz"},   {u"x As sk担当", u"sk"}, {u"未知", u"sz"},
        // Letter case is ignored in the map.
        {u"fax", u"sa"},
    };
    for (const auto &[name, prefix] : cases)
        EXPECT_EQ(clt.ksPfx(QString::fromUtf16(name)), QString::fromUtf16(prefix)) << QString::fromUtf16(name).toStdString();
    // The other members work from the mapped prefix: 個人No is "no", hence a key with an unquoted
    // number, and 更新 is "dy", hence an empty null value.
    EXPECT_TRUE(clt.KbFdKey(QStringLiteral("個人No")));
    EXPECT_FALSE(clt.KbFdNum(QStringLiteral("氏名")));
    EXPECT_EQ(clt.QsVL(QStringLiteral("個人No"), core::Variant(QStringLiteral("12abc"))), QStringLiteral("12"));
    EXPECT_EQ(clt.KvNULL(QStringLiteral("更新")), core::Variant());
}

// The negative gSort values put both rows at the head of the map, the longer name first, so a
// search by the tail of an entry would reach 氏名前 before 名前 and answer dy.
TEST_F(PlainPrefixes, ANameMatchesOnlyAWholeDomainNeverTheTailOfALongerOne)
{
    // The Part's map search would give 名前 the prefix of 氏名前, which stands first, and "No"
    // that of 個人No.
    start(Naming::Plain, Main::New,
          {QStringLiteral("Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('氏名前', 'dy', '', '', 0, -2)"),
           QStringLiteral("Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('名前', 'no', '', '', 0, -1)")});
    EXPECT_EQ(clt.ksPfx(QStringLiteral("名前")), QStringLiteral("no"));
    EXPECT_EQ(clt.ksPfx(QStringLiteral("氏名前")), QStringLiteral("dy"));
    // Neither this name nor the next is a domain, and nothing can be derived from them, so both
    // get the text prefix.
    EXPECT_EQ(clt.ksPfx(QStringLiteral("No")), QStringLiteral("sz"));
    EXPECT_EQ(clt.ksPfx(QStringLiteral("人No")), QStringLiteral("sz"));
}

// The rows are inserted before the databases open, as the check runs while the map is built. A
// single message lists the names for which no prefix can be derived; "nine" is left out because
// its first letter gives ns.
TEST_F(PlainPrefixes, DomainsWithoutAPrefixAreNamedOnceAndFallBackToText)
{
    start(Naming::Plain, Main::New,
          {QStringLiteral("Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('ゼロ', '', '', '', 0, 500)"),
           QStringLiteral("Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('nine', '', '', '', 0, 501)"),
           QStringLiteral("Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('丸', '', '', '', 0, 502)")});
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, QStringLiteral("ゼロ 丸  のﾌﾞﾚﾌｨｯｸｽが定義されていません"));
    EXPECT_EQ(clt.ksPfx(QStringLiteral("ゼロ")), QStringLiteral("sz"));
    EXPECT_EQ(clt.ksPfx(QStringLiteral("nine")), QStringLiteral("ns"));  // derived when the map is built
}

TEST_F(PlainPrefixes, TheMapsAreClearedWhenTheLocalDatabaseCloses)
{
    start(Naming::Plain, Main::New);
    EXPECT_EQ(clt.ksPfx(QStringLiteral("個人No")), QStringLiteral("no"));
    clt.D_Close();
    // The name has not changed, only the map is gone, so it is answered like any name outside the
    // map.
    EXPECT_EQ(clt.ksPfx(QStringLiteral("個人No")), QStringLiteral("sz"));
}

// The data layer reaches these members only through data::commonServices(), so the calls go that
// way. Q_WhrOrd and Q_SqFmt rewrite the statement they are given: the first appends the condition,
// the second wraps the date column in Format and names it 日更新.
TEST_F(Prefixes, TheInstalledServicesAnswerTheDataLayerWithTheRealMembers)
{
    services::installCommonServices();
    QString sql = QStringLiteral("Select A.x From t A");
    data::commonServices().Q_WhrOrd(sql, QStringLiteral("A.x = 1"));
    EXPECT_EQ(sql, QStringLiteral("Select A.x From t A Where A.x = 1"));
    EXPECT_EQ(data::commonServices().ksPfx(QStringLiteral("A.sz名前")), QStringLiteral("sz"));
    bool day = true;
    QString list = QStringLiteral("Select A.dy更新 From t A");
    data::commonServices().Q_SqFmt(list, false, day, true);
    EXPECT_EQ(list, QStringLiteral("Select Format(A.dy更新,'yy/MM/dd')  As 日更新 From t A"));
    // The pointer is global, so it is set back from the installed services to the fixture's own.
    data::setCommonServices(&services);
}

}  // namespace
