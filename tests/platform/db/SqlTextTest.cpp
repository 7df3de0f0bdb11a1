// The conventions of SQL texts: the safe placeholder filler, date literals, the "CL:" route
// and "∥" line breaks; and values that break naive SQL texts, stored and read back whole.
#include "platform/db/SqlText.h"
#include "platform/db/StoredDate.h"

#include "tests/platform/db/DbTestSupport.h"

#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace {

using platform::db::fillPlaceholders;
using platform::db::Route;
using platform::db::SqlArgument;
using platform::db::SqlDialect;
using platform::db::SqlFragment;

// Builds a date Variant from calendar parts, with midnight as the default time. The result of
// serialOf is dereferenced unchecked, so the parts must form a real date.
core::Variant date(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return core::Variant::date(*platform::db::storeddate::serialOf(y, m, d, h, mi, s));
}

struct FillCase {
    // Becomes the suffix of the test's name, so it holds only letters: GoogleTest accepts no
    // spaces or punctuation there.
    const char *name;
    const char16_t *sql;
    // Matched to placeholders by position, left to right; the list may be shorter or longer than
    // the number of placeholders.
    std::vector<SqlArgument> values;
    // The expected text even when the fill is refused, because a refusal still changes the SQL.
    const char16_t *filled;
    bool accepted;
};

class Fill : public testing::TestWithParam<FillCase> {};

// The filler rewrites its argument in place, so each case works on its own QString. The error text
// must be empty exactly when the fill is accepted, which ties the two ways of reporting a refusal
// together.
TEST_P(Fill, FillsInOnePassAndInTheSafeForm)
{
    const FillCase &c = GetParam();
    QString sql = QString::fromUtf16(c.sql);
    QString error;
    EXPECT_EQ(fillPlaceholders(sql, c.values, &error), c.accepted);
    EXPECT_EQ(sql, QString::fromUtf16(c.filled));
    EXPECT_EQ(error.isEmpty(), c.accepted);
}

// The quotes around a placeholder decide how its value is written: the enclosing quote character
// is doubled inside the value, while a bare placeholder takes only numbers, True, fragments or
// null. One pass matters: replacing the first "?" again and again would put the 3 into 'a?b',
// giving 'a3b'. Null writes nothing and is accepted, whereas refused text or a refused date also
// writes nothing but returns false, and filling still goes on to the next placeholder, as 'kept'
// shows.
INSTANTIATE_TEST_SUITE_P(
    SqlText, Fill,
    testing::Values(
        FillCase{"NumberBareTextQuoted", u"Select * From t Where a = ? And b = '?'",
                 {core::Variant(5), core::Variant("Why?")},
                 u"Select * From t Where a = 5 And b = 'Why?'", true},
        FillCase{"QuestionMarkInsideAValueSurvives", u"Values ('?', '?', ?)",
                 {core::Variant("a?b"), core::Variant("?"), core::Variant(3)},
                 u"Values ('a?b', '?', 3)", true},
        FillCase{"ApostrophesDoubledInQuotes", u"Where sz = '?' And sk = '?'",
                 {core::Variant("O'Neil"), core::Variant("x' Or 'a'='a")},
                 u"Where sz = 'O''Neil' And sk = 'x'' Or ''a''=''a'", true},
        FillCase{"PlaceholderInsideALikePattern", u"Where sz Like '?%' And sa Like \"*?*\"",
                 {core::Variant("100%"), core::Variant("say \"hi\"")},
                 u"Where sz Like '100%%' And sa Like \"*say \"\"hi\"\"*\"", true},
        FillCase{"NullLeavesThePlaceholderEmpty", u"Where a = ? And b = '?'",
                 {core::Variant::null(), core::Variant::null()}, u"Where a =  And b = ''", true},
        FillCase{"FragmentsFillNames", u" Select ? From ? Where ? ",
                 {SqlFragment{QStringLiteral("no個人")}, SqlFragment{QStringLiteral("ms個人")},
                  SqlFragment{QStringLiteral("sz個人 = 'x'")}},
                 u" Select no個人 From ms個人 Where sz個人 = 'x' ", true},
        FillCase{"NumbersAsTextTakenWhenWhollyNumbers", u"Where a = ? Or b = ? Or c = ?",
                 {core::Variant(" 12 "), core::Variant("-1.5e3"), core::Variant(true)},
                 u"Where a = 12 Or b = -1.5e3 Or c = True", true},
        FillCase{"TextAtABarePlaceholderRefused", u"Delete From t Where no = ? And x = '?'",
                 {core::Variant("1 Or 1=1"), core::Variant("kept")},
                 u"Delete From t Where no =  And x = 'kept'", false},
        FillCase{"DateAtABarePlaceholderRefused", u"Where dy = ?", {date(2010, 11, 15)},
                 u"Where dy = ", false},
        FillCase{"DateInQuotesAsText", u"Where sd = '?'", {date(2010, 11, 15)},
                 u"Where sd = '2010/11/15'", true},
        FillCase{"LeftoverPlaceholdersStay", u"a = ? And b = ?", {core::Variant(1)},
                 u"a = 1 And b = ?", true},
        FillCase{"LeftoverValuesChangeNothing", u"a = ?", {core::Variant(1), core::Variant(2)},
                 u"a = 1", true},
        FillCase{"DoubledQuoteStaysInsideTheText", u"Where a = 'it''s ?' And b = ?",
                 {core::Variant("x'"), core::Variant(7)}, u"Where a = 'it''s x''' And b = 7", true}),
    [](const testing::TestParamInfo<FillCase> &test) { return std::string(test.param.name); });

// Both forms drop the time of day, here 09:05:03. Jet reads month before day between # signs, and
// the 1899 date checks that a day before the zero point of serial dates, 30 December 1899, still
// gets its full year.
TEST(DateLiteral, WritesFourDigitYearsForJetAndTheServerForm)
{
    const core::Variant day = date(2010, 11, 15, 9, 5, 3);
    EXPECT_EQ(platform::db::dateLiteral(day, SqlDialect::Jet), QStringLiteral("#11/15/2010#"));
    EXPECT_EQ(platform::db::dateLiteral(day, SqlDialect::Server), QStringLiteral("'2010/11/15'"));
    EXPECT_EQ(platform::db::dateLiteral(date(1899, 1, 2), SqlDialect::Jet), QStringLiteral("#01/02/1899#"));
}

TEST(DateLiteral, AnythingButADateGivesTheCurrentTime)
{
    // No value, text that reads like a date, a plain number and null all count as "not a date";
    // neither the text nor 40000 is converted into one.
    for (const std::optional<core::Variant> &value :
         {std::optional<core::Variant>(), std::optional(core::Variant("2010/11/15")),
          std::optional(core::Variant(40000)), std::optional(core::Variant::null())}) {
        const QString jet = platform::db::dateLiteral(value, SqlDialect::Jet);
        // 21 characters are the two # signs around 19 of date and time, such as 11/15/2010
        // 09:05:03; mid(1, 19) then strips the signs.
        ASSERT_EQ(jet.size(), 21) << jet.toStdString();
        const std::optional<double> serial = platform::db::storeddate::fromJetLiteral(jet.mid(1, 19));
        ASSERT_TRUE(serial);
        // Serials count days, so 5.0 / 86400 allows five seconds between writing the literal and
        // reading the clock here.
        EXPECT_NEAR(*serial, core::Now(), 5.0 / 86400);
        EXPECT_EQ(platform::db::dateLiteral(value, SqlDialect::Server), QStringLiteral(" Getdate() "));
    }
    // Ten million days lie far beyond the year 9999, so no four-digit year can express this date.
    // It is a date all the same, and the failure is reported through the flag, which starts false
    // so that only the call can set it.
    bool failed = false;
    platform::db::dateLiteral(core::Variant::date(1e7), SqlDialect::Jet, &failed);
    EXPECT_TRUE(failed);
}

// The prefix counts only at the very start of the text, and by default only in capitals; lower
// case needs IgnoringCase. A "CL:" inside a literal leaves the text on the main route.
TEST(Route, CLSendsTextToTheLocalDatabaseWithoutThePrefix)
{
    using platform::db::PrefixMatch;
    using platform::db::routeOf;
    const auto local = routeOf(QStringLiteral("CL:Select sk担当 From ms担当"));
    EXPECT_EQ(local.route, Route::Local);
    EXPECT_EQ(local.sql, QStringLiteral("Select sk担当 From ms担当"));
    EXPECT_EQ(routeOf(QStringLiteral("cl:Select 1")).route, Route::Main);
    EXPECT_EQ(routeOf(QStringLiteral("cl:Select 1"), PrefixMatch::IgnoringCase).route, Route::Local);
    EXPECT_EQ(routeOf(QStringLiteral("Select 'CL:'")).route, Route::Main);
}

// A CR LF pair becomes one sign, not two, and a lone LF becomes the same sign. The round trip
// therefore normalises: the second break went in as LF and comes back as CR LF.
TEST(LineBreaks, StoredAsParallelSignAndGivenBackAsCrLf)
{
    const QString stored = platform::db::storeLineBreaks(QStringLiteral("一行目\r\n二行目\n三行目"));
    EXPECT_EQ(stored, QStringLiteral("一行目∥二行目∥三行目"));
    EXPECT_EQ(platform::db::restoreLineBreaks(stored), QStringLiteral("一行目\r\n二行目\r\n三行目"));
}

// Values that would break or change a naive SQL text, filled into Jet texts on both routes and
// read back exactly.
TEST(TrickyValues, SurviveTheFillerAndBothRoutes)
{
    const QStringList values{QStringLiteral("O'Neil's"),     QStringLiteral("Why? ? '?'"),
                             QStringLiteral("100% _done_"), QStringLiteral("*star* [x] #1"),
                             QStringLiteral("山田 太郎（ﾔﾏﾀﾞ）"), QStringLiteral("x' Or 'a'='a"),
                             QStringLiteral("\"quoted\" -- ; Drop Table t")};
    db_test::TempDatabases temp;
    for (const Route route : {Route::Local, Route::Main}) {
        auto database = temp.create(route == Route::Local ? QStringLiteral("l.mdb") : QStringLiteral("m.mdb"),
                                    QStringLiteral("Create Table t (no Long Primary Key, sz Text(100));\n"),
                                    route);
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The number goes in bare and the text in quotes, so both ways of filling are used in
            // each insert.
            QString insert = QStringLiteral("Insert Into t (no, sz) Values (?, '?')");
            ASSERT_TRUE(fillPlaceholders(insert, {core::Variant(int(i)), core::Variant(values[i])}));
            ASSERT_TRUE(database->execute(insert)) << database->lastError().message.toStdString();
        }
        // Each value now serves as a search literal and must find its own row and no other, so
        // characters such as * and % have to compare as themselves under "=".
        for (qsizetype i = 0; i < values.size(); ++i) {
            QString select = QStringLiteral("Select no From t Where sz = '?'");
            ASSERT_TRUE(fillPlaceholders(select, {core::Variant(values[i])}));
            EXPECT_EQ(db_test::queryRows(*database, select), QStringList{QString::number(i)})
                << select.toStdString();
        }
        // Keys were given in list order, so sorting by no must return the list exactly as it was
        // written.
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sz From t Order By no")), values);
        // An unchanged count shows that the "Drop Table t" and "Or 'a'='a" values stayed data and
        // added or removed no rows.
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*) From t")),
                  QStringList{QString::number(values.size())});
    }
}

}  // namespace
