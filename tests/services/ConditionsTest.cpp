// Typed-entry conditions, WHERE and ORDER BY merging and SQL literals: the worked
// conditions, the merge rules, and what the merged statements select when they run,
// in both naming modes, for ordinary and for hostile entries.
#include "tests/services/QueryTestSupport.h"

#include "services/QueryText.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Sys.h"

#include <optional>

using namespace query_test;

namespace {

using Keys = std::set<int>;

// Persons whose names hold the characters that SQL, the two wildcard sets and the placeholder
// filler treat specially.
const QStringList kPersons = {
    QStringLiteral("(9001, 'O''Brien', '01', 0, #01/15/2023 10:00:00#)"),
    QStringLiteral("(9002, '100%果汁', '01', 0, #06/30/2023 23:59:59#)"),
    QStringLiteral("(9003, '山_田', '01', 0, #07/01/2023#)"),
    QStringLiteral("(9004, '星*野', '01', 0, #12/31/2023 12:00:00#)"),
    QStringLiteral("(9005, '何?', '02', 0, #01/01/2024#)"),
    QStringLiteral("(9006, 'A;B', '02', 0, #03/03/2022#)"),
    QStringLiteral("(9007, ''' Or ''1''=''1', '02', 0, #03/03/2022#)"),
    QStringLiteral("(9008, '山田　花子', '02', 1, #03/03/2022#)"),
    QStringLiteral("(9009, '山田太郎', '03', 0, #03/03/2022#)"),
    QStringLiteral("(9010, '花子', '03', 1, #03/03/2022#)"),
    QStringLiteral("(9011, '1 Or 1=1', '03', 0, #03/03/2022#)"),
    QStringLiteral("(9012, '佐藤 花子', '03', 0, #03/03/2022#)"),
};
// Must stay in step with the keys in kPersons: cases whose condition matches everyone, or that add
// no condition at all, compare against this set.
const Keys kEveryone = {9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012};

// The value lists are positional, so the caller's column names must come in the order number,
// name, code, flag, date. That is what lets the same rows fill both the prefixed and the plain
// table.
QStringList personRows(const QString &columns)
{
    QStringList statements;
    // Both texts go in through one arg call, which fills the markers in a single pass, so a %
    // inside a name such as 100%果汁 is not taken for a marker.
    for (const QString &values : kPersons)
        statements << QStringLiteral("Insert Into ms個人 (%1) Values %2").arg(columns, values);
    return statements;
}

// Fixture for two kinds of test: some compare only the SQL text that clt produces, others also run
// it. For the latter, narrowed builds the statement, keysOf runs it and termOf cuts out the
// condition for inspection.
class Conditions : public QueryTest {
protected:
    void startWithPersons()
    {
        start(Naming::Prefixed, Main::New, {}, personRows(QStringLiteral("no個人, sz個人, sk担当, bo喪中, dy更新")));
    }

    // The statement a list window would run: the persons narrowed by the entry.
    QString narrowed(const QString &column, QString entry, std::int16_t mode, bool local, bool master = false)
    {
        // The CL: prefix is the only sign of the local route that the call gets, because localFlag
        // below starts as false. The expectation after the call therefore checks that the route
        // was read from the text itself.
        QString sql = (local ? QStringLiteral("CL:") : QString()) + QStringLiteral("Select no個人 From ms個人");
        bool localFlag = false;
        clt.Q_EntWhr(sql, column, entry, &localFlag, mode, master);
        EXPECT_EQ(localFlag, local);
        return sql;
    }

    // Statement, condition, order and the merged statement, merged one after another.
    using Merge = std::tuple<const char16_t *, const char16_t *, const char16_t *, const char16_t *>;
    // All rows go through the same clt object in the order listed, so a row also tests that
    // nothing carried over from the row before it leaks into its result.
    void expectMerged(std::initializer_list<Merge> merges)
    {
        for (const auto &[before, condition, order, after] : merges) {
            // Q_WhrOrd rewrites its first argument in place, so each row needs its own fresh
            // string.
            QString sql = QString::fromUtf16(before);
            clt.Q_WhrOrd(sql, QString::fromUtf16(condition), QString::fromUtf16(order));
            EXPECT_EQ(sql, QString::fromUtf16(after));
        }
    }

    // Runs it on the file of the persons, with the wildcards of its route.
    Keys keysOf(const QString &sql)
    {
        // Splits a prefix such as CL: from the SQL. The route decides how the database is opened,
        // and only routed.sql, without the prefix, is run.
        const platform::db::RoutedText routed = platform::db::routeOf(sql, platform::db::PrefixMatch::IgnoringCase);
        std::unique_ptr<platform::db::Database> database = folder.open(mainFile(), routed.route);
        std::optional<platform::db::ResultSet> result = database->query(routed.sql);
        // A statement that fails must be reported here: the empty set returned below would
        // otherwise look like a correct answer in the many cases that expect no rows. ADD_FAILURE
        // is used because the ASSERT macros cannot return from a function with a result.
        if (!result) {
            ADD_FAILURE() << "the statement does not run: " << routed.sql.toStdString() << "\n"
                          << database->lastError().message.toStdString();
            return {};
        }
        // Only column 0 is read, so the statement must select the key first. Being a set, the
        // result ignores row order and duplicates.
        Keys keys;
        for (qsizetype row = 0; row < result->rowCount(); ++row)
            keys.insert(core::CLng(result->value(row, 0)));
        return keys;
    }

    // The condition the entry made: the statement less its SELECT, or "" when none was added.
    static QString termOf(const QString &sql)
    {
        // The tests rely on findKeyword passing over text inside quotes; a typed "where" within a
        // literal must not be taken for the start of the condition.
        const qsizetype where = services::querytext::findKeyword(sql, QStringLiteral(" Where "));
        // 7 is the length of " Where " with both blanks, so " Where no個人 = 12" gives "no個人 = 12".
        return where < 0 ? QString() : sql.mid(where + 7);
    }
};

// The Part's worked conditions, as the one condition of an empty condition text.
TEST_F(Conditions, TheWorkedConditionsOfThePart)
{
    // One call of Q_EntWhr with the settings it depends on. The term is written without the
    // leading " Where ", which the comparison adds.
    struct Case {
        const char16_t *column;
        const char16_t *entry;
        std::int16_t mode;
        bool local;
        bool master;
        bool wordsByBlanks;
        std::int16_t database;
        const char16_t *term;
    };
    // The rows are best read in pairs that differ in one input. 山田 in mode 1 ends in % on the main
    // route and in * on the local one. A comma, or a blank when wordsByBlanks is set, splits the
    // entry into terms joined by And, each searched anywhere in the text. For a number column, 12*
    // becomes the range 120 to 129, and 12 in mode 2 becomes >= instead of =.
    const Case cases[] = {
        {u"sz名前", u"山田", 1, false, false, false, 2, u"sz名前 Like '山田%'"},
        {u"sz名前", u"山田", 1, true, false, false, 2, u"sz名前 Like '山田*'"},
        {u"sz名前", u"山田", 2, false, false, false, 2, u"sz名前 Like '%山田%'"},
        {u"sz名前", u"*山田", 1, false, false, false, 2, u"sz名前 Like '%山田%'"},
        {u"sz名前", u"山田,花子", 1, false, false, false, 2, u"( sz名前 Like '%山田%') And ( sz名前 Like '%花子%')"},
        {u"sz名前", u"山田 花子", 1, true, false, true, 2, u"( sz名前 Like '*山田*') And ( sz名前 Like '*花子*')"},
        {u"sk担当", u"01", 3, false, false, false, 2, u"sk担当 Like '01%'"},
        {u"sz名前", u"山田", 1, false, true, false, 2, u"sz名前>='山田'"},
        {u"sz名前", u"山田", 1, true, true, false, 2, u"sz名前>='山田'"},
        {u"no個人", u"12", 0, false, false, false, 2, u"no個人 = 12"},
        {u"no個人", u"12*", 0, false, false, false, 2, u"no個人 Between 120 And 129"},
        {u"dy登録", u"2010/11/15", 0, false, false, false, 2, u"dy登録 = #11/15/2010#"},
        {u"dy登録", u"2010/11/15", 0, false, false, false, 3, u"dy登録 = '2010/11/15'"},
        {u"bo喪中", u"1", 0, false, false, false, 2, u"bo喪中 = 1"},
        // Edge cases: "*" is text on the main route; doubled wildcards merge.
        {u"sz名前", u"山田*", 1, false, false, false, 2, u"sz名前 Like '山田*%'"},
        {u"sz名前", u"山田*", 2, true, false, false, 2, u"sz名前 Like '*山田*'"},
        {u"sz名前", u"山田", 4, false, false, false, 2, u"sz名前 Like '山田%'"},
        {u"sz名前", u"山田", 5, false, false, false, 2, u"sz名前 = '山田'"},
        {u"sz名前", u"*山田", 0, false, false, false, 2, u"sz名前 Like '*山田%'"},
        {u"no個人", u"12", 2, false, false, false, 2, u"no個人 >= 12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.entry).toStdString());
        // The database kind is global state and decides how dates are written, so it has to be set
        // before the call: kind 2 gives #11/15/2010#, kind 3 gives '2010/11/15'.
        Sys::iDbKnd = c.database;
        services.userSettings[QStringLiteral("bo空白仕切")] = c.wordsByBlanks ? 1 : 0;
        // The statement starts empty, so the result is exactly " Where " plus the term, with no
        // And and no extra brackets around it.
        QString sql, entry = QString::fromUtf16(c.entry);
        bool local = c.local;
        clt.Q_EntWhr(sql, QString::fromUtf16(c.column), entry, &local, c.mode, c.master);
        EXPECT_EQ(sql, QStringLiteral(" Where ") + QString::fromUtf16(c.term));
    }
}

TEST_F(Conditions, MergingAConditionIntoASelectAndIntoABareCondition)
{
    // The new condition must land between the existing one and the Order By, joined by And and put
    // in brackets so that an Or within it could not loosen the condition already there.
    QString sql = QStringLiteral("Select A.sz名前 From ms個人 A Where A.bo喪中 = 0 Order By A.sz名前");
    clt.Q_WhrOrd(sql, QStringLiteral("no個人 = 12"));
    EXPECT_EQ(sql, QStringLiteral("Select A.sz名前 From ms個人 A Where A.bo喪中 = 0 And (no個人 = 12) Order By A.sz名前"));

    // A Where with nothing after it counts as having no condition yet, so the term follows
    // directly, without And or brackets.
    sql = QStringLiteral(" Where ");
    clt.Q_WhrOrd(sql, QStringLiteral("no個人 = 12"));
    EXPECT_EQ(sql, QStringLiteral(" Where no個人 = 12"));
}

// Covers how Q_WhrOrd combines orders: new items follow the existing ones, a leading @ replaces
// them, and an item already present is not repeated, even in another letter case (a.y against
// A.y).
TEST_F(Conditions, MergingOrdersAndGroups)
{
    // In the first row the condition brings its own Order By: A.x=1 goes to the Where, A.y to the
    // order, and the first selected column A.z is added as last item. Further down, a condition is
    // placed before Group By, a surplus leading And or Where is dropped, and empty items as in
    // "A.x,, " vanish. Count(*) is not added as an order item.
    expectMerged({
        {u"Select A.z, A.x From t A", u"A.x=1 Order By A.y", u"",
         u"Select A.z, A.x From t A Where A.x=1 Order By A.y,A.z"},
        {u"Select A.x From t A Order By A.x", u"", u"@A.y", u"Select A.x From t A Order By A.y"},
        {u"Select A.x From t A Order By A.x", u"", u"A.y", u"Select A.x From t A Order By A.x,A.y"},
        {u"Select A.x From t A Order By A.x,A.y", u"", u"a.y", u"Select A.x From t A Order By A.x,A.y"},
        {u"Select A.x, Count(*) From t A Group By A.x Order By A.x", u"A.x > 1", u"",
         u"Select A.x, Count(*) From t A Where A.x > 1 Group By A.x Order By A.x"},
        {u"Select A.x From t A where", u" And A.x=1", u"", u"Select A.x From t A where A.x=1"},
        {u"Select Count(*) From t A", u"Where A.x=1", u"A.x,, ", u"Select Count(*) From t A Where A.x=1 Order By A.x"},
        {u"CL:Select A.x As y From t A", u"", u"A.x", u"CL:Select A.x As y From t A Order By A.x"},
        {u"Select Distinct A.x From t A", u"", u"A.x", u"Select Distinct A.x From t A Order By A.x"},
    });
}

// A grid asks with the same texts on every read; asked in a row, each change of any one of them
// must show in the result.
TEST_F(Conditions, MergingAgainFollowsEveryChangedInput)
{
    // Row two repeats row one; then only the condition changes, then only the order, then only the
    // statement, and the last row returns to the first inputs. A result reused although one input
    // differs would fail at the row that changed it.
    expectMerged({
        {u"Select A.x From t A", u"A.x=1", u"", u"Select A.x From t A Where A.x=1"},
        {u"Select A.x From t A", u"A.x=1", u"", u"Select A.x From t A Where A.x=1"},
        {u"Select A.x From t A", u"A.x=2", u"", u"Select A.x From t A Where A.x=2"},
        {u"Select A.x From t A", u"A.x=2", u"A.y", u"Select A.x From t A Where A.x=2 Order By A.y,A.x"},
        {u"Select A.y From t A", u"A.x=2", u"A.y", u"Select A.y From t A Where A.x=2 Order By A.y"},
        {u"Select A.x From t A", u"A.x=1", u"", u"Select A.x From t A Where A.x=1"},
    });
}

// The typed text holds every keyword that the merge looks for. Since it sits inside a literal, the
// second merge has to put its And and Order By after the closing quote instead of cutting at the
// words inside.
TEST_F(Conditions, AKeywordInsideAnEntryNeverCutsTheStatement)
{
    startWithPersons();
    QString sql = QStringLiteral("Select no個人 From ms個人");
    QString entry = QStringLiteral("where Order By x Group By");
    clt.Q_EntWhr(sql, QStringLiteral("sz個人"), entry, nullptr, 2);
    clt.Q_WhrOrd(sql, QStringLiteral("no個人 > 1"), QStringLiteral("no個人"));
    EXPECT_EQ(sql, QStringLiteral("Select no個人 From ms個人 Where sz個人 Like '%where Order By x Group By%' "
                                  "And (no個人 > 1) Order By no個人"));
    // No person has such a name, so the set is empty; running it still proves that the merged text
    // is valid SQL, because keysOf reports a statement that fails.
    EXPECT_EQ(keysOf(sql), Keys());
}

// Q_AddOrd orders by the first selected item, A.x for "Select A.x, A.y". It leaves the statement
// unchanged when that item is an aggregate or has an alias, or when an order already exists.
TEST_F(Conditions, AnOrderIsAddedOnTheFirstItemUnlessItCannotStandThere)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"Select A.x, A.y From t A", u"Select A.x, A.y From t A Order By A.x"},
        {u"Select Count(*) From t", u"Select Count(*) From t"},
        {u"Select A.x As y From t A", u"Select A.x As y From t A"},
        {u"Select A.x From t A Order By A.y", u"Select A.x From t A Order By A.y"},
    };
    for (const auto &[before, after] : cases) {
        QString sql = QString::fromUtf16(before);
        clt.Q_AddOrd(sql);
        EXPECT_EQ(sql, QString::fromUtf16(after));
    }
}

// QsVL chooses the literal form from the column name, not from the type of the value: the text
// 12abc becomes the bare number 12 for no個人, while 1200 is quoted for cs金額.
TEST_F(Conditions, LiteralsByTheColumnsStorageClass)
{
    struct Case {
        const char16_t *column;
        core::Variant value;
        bool list;
        bool server;
        std::int16_t database;
        const char16_t *literal;
    };
    // Number columns keep only the leading number, so "1 Or 1=1" yields 1 and "1,234" yields 1;
    // empty and null yield 0. Text doubles its apostrophes, and a list is split at commas first:
    // a','b gives the items a' and 'b, hence 'a''','''b'. For dates, empty or unreadable input
    // yields Null, and the time of day is dropped, so 40497.5 becomes #11/15/2010#. The server
    // flag forces the quoted form even for kind 2.
    const Case cases[] = {
        {u"no個人", QStringLiteral("12abc"), false, false, 2, u"12"},
        {u"no個人", QString(), false, false, 2, u"0"},
        {u"no個人", core::Variant::null(), false, false, 2, u"0"},
        {u"no個人", QStringLiteral("1 Or 1=1"), false, false, 2, u"1"},
        {u"gs並順", QStringLiteral("1.5"), false, false, 2, u"1.5"},
        {u"ns金額", QStringLiteral(" -3.25kg"), false, false, 2, u"-3.25"},
        {u"ns金額", 1e20, false, false, 2, u"100000000000000000000"},
        {u"ns金額", QStringLiteral("1,234"), false, false, 2, u"1"},
        {u"bo喪中", QStringLiteral("True"), false, false, 2, u"1"},
        {u"bo喪中", QStringLiteral("0"), false, false, 2, u"0"},
        {u"bo喪中", QStringLiteral("2"), false, false, 2, u"2"},
        {u"bo喪中", core::Variant::null(), false, false, 2, u"0"},
        {u"bo喪中", false, false, false, 2, u"0"},
        {u"bo喪中", true, false, false, 2, u"1"},
        {u"bo喪中", QStringLiteral("fALSE"), false, false, 2, u"0"},
        {u"bo喪中", QString(), false, false, 2, u"0"},
        {u"bo喪中", -1, false, false, 2, u"1"},
        {u"sz名前", QStringLiteral("a,b,c"), true, false, 2, u"'a','b','c'"},
        {u"sz名前", QStringLiteral("O'Brien"), false, false, 2, u"'O''Brien'"},
        {u"sz名前", QStringLiteral("a','b"), true, false, 2, u"'a''','''b'"},
        {u"sz名前", core::Variant::null(), false, false, 2, u"Null"},
        {u"cs金額", QStringLiteral("1200"), false, false, 2, u"'1200'"},
        {u"dy登録", QStringLiteral("2010/11/15"), false, false, 2, u"#11/15/2010#"},
        {u"dy登録", QStringLiteral("2010/5/1"), false, false, 0, u"#5/1/2010#"},
        {u"dy登録", QStringLiteral("2010/11/15"), false, false, 3, u"'2010/11/15'"},
        {u"dy登録", QStringLiteral("2010/11/15"), false, true, 2, u"'2010/11/15'"},
        {u"dy登録", core::Variant::date(40497.5), false, false, 2, u"#11/15/2010#"},
        {u"dy登録", QStringLiteral("Null"), false, false, 2, u"Null"},
        {u"dy登録", QString(), false, false, 2, u"Null"},
        {u"dy登録", core::Variant(), false, false, 2, u"Null"},
        {u"dy登録", QStringLiteral("2010/11/15' Or '1'='1"), false, false, 2, u"Null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(core::CStr(c.value).toStdString());
        Sys::iDbKnd = c.database;
        EXPECT_EQ(clt.QsVL(QString::fromUtf16(c.column), c.value, c.list, c.server), QString::fromUtf16(c.literal));
    }
    // Passed as a changeable Variant, the value itself is converted: the text comes back as the
    // date 40497, which is 2010/11/15.
    core::Variant typed = QStringLiteral("2010/11/15");
    clt.QsVL(QStringLiteral("dy登録"), typed);
    EXPECT_EQ(typed, core::Variant::date(40497));
}

// Unlike Q_EntWhr, QsEntWhr returns a finished clause with one term and merges nothing. In mode 0
// it compares dates and numbers with >=, where Q_EntWhr uses =.
TEST_F(Conditions, OneTermWhereClausesForLookupLists)
{
    Sys::iDbKnd = 2;
    // A lone ? survives as a placeholder: bare after a number column, inside the quotes for text.
    // Anything else is cleaned by column: "12 Or 1=1" becomes 12, an empty number becomes 0, and
    // 山'田[ loses both the apostrophe and the bracket.
    const std::tuple<const char16_t *, const char16_t *, std::int16_t, bool, const char16_t *> cases[] = {
        {u"dy登録", u" 2010/11/15 ", 0, false, u" Where dy登録 >= #11/15/2010#"},
        {u"sz名前", u"山田", 0, true, u" Where sz名前 Like '山田*' "},
        {u"sz名前", u"山'田[", 2, false, u" Where sz名前 Like '%山田%'"},
        {u"sk担当", u"0", 3, false, u" Where sk担当 Like '0%'"},
        {u"no個人", u"", 0, false, u" Where no個人 >= 0"},
        {u"no個人", u"?", 0, false, u" Where no個人 >= ?"},
        {u"no個人", u"12 Or 1=1", 0, false, u" Where no個人 >= 12"},
        {u"sz名前", u"?", 2, false, u" Where sz名前 Like '%?%'"},
    };
    for (const auto &[column, typed, mode, local, expected] : cases) {
        QString entry = QString::fromUtf16(typed);
        EXPECT_EQ(clt.QsEntWhr(QString::fromUtf16(column), entry, mode, local), QString::fromUtf16(expected));
        // The entry is changed by the call: it comes back trimmed, so " 2010/11/15 " loses its
        // outer blanks.
        EXPECT_EQ(entry, services::querytext::trimmed(QString::fromUtf16(typed)));
    }
}

TEST_F(Conditions, ALookupTemplateIsFilledSafely)
{
    startWithPersons();
    // With the entry ? the clause is a template: mode 2 gives Like '%?%', which fillPlaceholders
    // completes below.
    QString entry = QStringLiteral("?");
    QString sql = QStringLiteral("Select no個人 From ms個人") + clt.QsEntWhr(QStringLiteral("sz個人"), entry, 2);
    // The value lands inside an existing literal, so its apostrophe must be escaped there;
    // otherwise the quote in O'Brien would end the literal and the statement would not run.
    platform::db::fillPlaceholders(sql, {core::Variant(QStringLiteral("O'Brien"))});
    EXPECT_EQ(keysOf(sql), Keys{9001});

    // A bare placeholder takes a number only.
    const QString numeric = QStringLiteral("Select no個人 From ms個人") + clt.QsEntWhr(QStringLiteral("no個人"), entry);
    // fillPlaceholders writes into its argument, so both attempts start from a copy of the same
    // template.
    sql = numeric;
    // Outside quotes the text would become part of the SQL, so a value that is not purely a number
    // is refused with false instead of being cut down to 9005.
    EXPECT_FALSE(platform::db::fillPlaceholders(sql, {core::Variant(QStringLiteral("9005 Or 1=1"))}));
    sql = numeric;
    // The template compares with >=, so 9010 also selects 9011 and 9012.
    EXPECT_TRUE(platform::db::fillPlaceholders(sql, {core::Variant(9010)}));
    EXPECT_EQ(keysOf(sql), (Keys{9010, 9011, 9012}));
}

// An empty entry must add nothing at all, not even an empty Where.
TEST_F(Conditions, EmptyEntriesAndReplacementTextsAreLeftAlone)
{
    QString sql = QStringLiteral("Select A.x From t A"), entry;
    clt.Q_EntWhr(sql, QStringLiteral("sz名前"), entry);
    EXPECT_EQ(sql, QStringLiteral("Select A.x From t A"));
    // A text with ⇒ is not a statement to narrow, so it must come back unchanged although the
    // entry is not empty.
    sql = QStringLiteral("A.x⇒A.y");
    entry = QStringLiteral("山田");
    clt.Q_EntWhr(sql, QStringLiteral("sz名前"), entry);
    EXPECT_EQ(sql, QStringLiteral("A.x⇒A.y"));
}

TEST_F(Conditions, ALocalTextAlwaysGetsTheLocalWildcard)
{
    QString sql = QStringLiteral("cl:Select A.x From t A"), entry = QStringLiteral("山田");
    // Starts with the wrong answer on purpose: the prefix, here in lower case, must override the
    // caller's flag, and the pattern must then use * instead of %.
    bool local = false;
    clt.Q_EntWhr(sql, QStringLiteral("sz名前"), entry, &local, 2);
    EXPECT_TRUE(local);
    EXPECT_EQ(sql, QStringLiteral("cl:Select A.x From t A Where sz名前 Like '*山田*'"));
}

// What the merged statements select on the practice data.
TEST_F(Conditions, TypedEntriesSelectTheRightPersons)
{
    start(Naming::Prefixed, Main::LessonMode);
    // The order by key matters: keysWhere pairs these names with the keys by position, and the set
    // of keys iterates in ascending order.
    const QStringList names = texts(QStringLiteral("Select sz個人 From ms個人 Order By no個人"));
    const std::set<int> all = numbers(QStringLiteral("Select no個人 From ms個人"));
    ASSERT_EQ(all.size(), 420u);
    // Works out the expected keys in C++, without any SQL pattern, so that a mistake in the
    // generated Like or Between cannot hide in both sides of a comparison.
    const auto keysWhere = [&](const std::function<bool(int key, const QString &name)> &rule) {
        Keys keys;
        int index = 0;
        for (const int key : all) {
            if (rule(key, names[index++]))
                keys.insert(key);
        }
        return keys;
    };
    const Keys yamada = keysWhere([](int, const QString &name) { return name.startsWith(QStringLiteral("山田")); });
    // Fixes the size so that the comparisons below cannot pass with two empty sets.
    ASSERT_EQ(yamada.size(), 6u);

    // The same entry on both routes must find the same persons, although one statement uses % and
    // the other *.
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("山田"), 1, false)), yamada);
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("山田"), 1, true)), yamada);
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("田"), 2, false)),
              keysWhere([](int, const QString &name) { return name.contains(u'田'); }));
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("山,美"), 1, true)),
              keysWhere([](int, const QString &name) { return name.contains(u'山') && name.contains(u'美'); }));
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("no個人"), QStringLiteral("102*"), 0, false)),
              keysWhere([](int key, const QString &) { return key >= 1020 && key <= 1029; }));
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("no個人"), QStringLiteral("1400"), 2, false)),
              keysWhere([](int key, const QString &) { return key >= 1400; }));
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("no個人"), QStringLiteral("1019"), 0, true)), Keys{1019});

    // A list of codes.
    core::Variant codes = QStringLiteral("01,02");
    // The third argument makes QsVL treat the text as a list, so 01,02 becomes In ('01','02').
    EXPECT_EQ(keysOf(QStringLiteral("Select no個人 From ms個人 Where sk担当 In (") +
                     clt.QsVL(QStringLiteral("sk担当"), codes, true) + u')')
                  .size(),
              86u);
}

TEST_F(Conditions, DateAndNumberRangesSelectTheRowsBetweenTheirBounds)
{
    start(Naming::Prefixed, Main::LessonFile);
    const platform::db::ResultSet persons = rows(QStringLiteral("Select no個人, dy更新 From ms個人"));
    // The range is half open, from 2023/6/1 up to but not including 2024/1/1, so a row stamped at
    // any time on the last day of December still belongs to it.
    const double from = *core::DateSerial(2023, 6, 1);
    const double to = *core::DateSerial(2024, 1, 1);
    Keys expected;
    for (qsizetype row = 0; row < persons.rowCount(); ++row) {
        // Dates compare as day numbers with the time of day as the fraction, which matches how the
        // SQL compares the full column value.
        const double updated = core::CDbl(persons.value(row, 1));
        if (updated >= from && updated < to)
            expected.insert(core::CLng(persons.value(row, 0)));
    }
    // With nearly no rows or nearly all of them expected, a bound that had no effect could go
    // unnoticed.
    ASSERT_GT(expected.size(), 10u);
    ASSERT_LT(expected.size(), 410u);

    // Writes the upper bound once in the form of the current database kind and once with the
    // server flag; both literals must select the same rows.
    for (const bool serverForm : {false, true}) {
        QString sql = narrowed(QStringLiteral("dy更新"), QStringLiteral("2023/6/1"), 2, false);
        clt.Q_WhrOrd(sql, QStringLiteral("dy更新 < ") + clt.QsVL(QStringLiteral("dy更新"), QStringLiteral("2024/01/01"), false, serverForm));
        EXPECT_EQ(keysOf(sql), expected) << sql.toStdString();
    }

    // The bounds give 1100 to 1109, hence ten rows: mode 2 includes its bound and the merged
    // condition excludes 1110.
    QString sql = narrowed(QStringLiteral("no個人"), QStringLiteral("1100"), 2, false);
    clt.Q_WhrOrd(sql, QStringLiteral("no個人 < ") + clt.QsVL(QStringLiteral("no個人"), QStringLiteral("1110")));
    EXPECT_EQ(keysOf(sql).size(), 10u);
}

TEST_F(Conditions, WordsSeparatedByBlanksMustAllOccur)
{
    startWithPersons();
    services.userSettings[QStringLiteral("bo空白仕切")] = 1;
    // The name of 9008 has a full-width blank and the entry an ordinary one, so this matches only
    // if the words are searched separately. 9009 lacks 花子, and 9012 lacks 山田.
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("山田 花子"), 1, true)), Keys{9008});
    // The full-width blank separates words too, and their order does not matter.
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("花子　山田"), 1, false)), Keys{9008});
    services.userSettings[QStringLiteral("bo空白仕切")] = 0;
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("花子"), 2, false)), (Keys{9008, 9010, 9012}));
    // The comma splits words even with the setting off, so the result is the same as for blanks
    // above.
    EXPECT_EQ(keysOf(narrowed(QStringLiteral("sz個人"), QStringLiteral("山田,花子"), 1, false)), Keys{9008});
}

// Hostile entries give the right rows or no condition; the statement keeps its shape: one
// WHERE, no Or, no second statement outside the literals.
TEST_F(Conditions, HostileEntriesNeverChangeTheStatement)
{
    startWithPersons();
    struct Case {
        const char16_t *column;
        const char16_t *entry;
        std::int16_t mode;
        bool local;
        Keys keys;
        // Set where the entry is expected to add no Where at all. It tells such a case apart from
        // a condition that happens to match everyone, as % does.
        bool noCondition = false;
    };
    // The persons whose names start with 山 and have at least one more character.
    const Keys yamadaLike = {9003, 9008, 9009};
    // The result depends on mode and route. Modes 1 to 3 strip apostrophes, so "' Or '1'='1" in
    // mode 2 searches for Or 1=1 and finds 9011, while modes 4 and 5 keep it and find 9007. On the
    // main route _ stands for any character, so 山_ finds three names; locally it is plain text and
    // finds only 9003. Number columns keep the leading number: "9001 Or 1=1" means 9001, and %
    // means 0, which no person has.
    const Case cases[] = {
        {u"sz個人", u"O'Brien", 5, false, {9001}},
        {u"sz個人", u"O'Brien", 1, false, {}},  // modes 1 to 3 drop the apostrophe
        {u"sz個人", u"O'Brien", 4, false, {9001}},
        {u"sz個人", u"O'Brien", 4, true, {9001}},
        {u"sz個人", u"o'brien,bri", 1, false, {9001}},
        {u"sz個人", u"' Or '1'='1", 5, false, {9007}},
        {u"sz個人", u"' Or '1'='1", 1, false, {}},
        {u"sz個人", u"' Or '1'='1", 2, false, {9011}},
        {u"sz個人", u"' Or '1'='1", 4, false, {9007}},
        {u"sz個人", u"' Or '1'='1,x", 1, false, {}},
        {u"sz個人", u"'; Delete From ms個人; --", 5, false, {}},
        {u"sz個人", u"%", 1, false, kEveryone},  // the main route's wildcard
        {u"sz個人", u"%", 5, false, {}},
        {u"sz個人", u"100%", 1, true, {9002}},  // text on the local route
        {u"sz個人", u"100%", 1, false, {9002}},
        {u"sz個人", u"山_", 1, false, yamadaLike},
        {u"sz個人", u"山_", 1, true, {9003}},
        {u"sz個人", u"星*", 1, false, {9004}},
        {u"sz個人", u"*", 2, true, kEveryone},
        {u"sz個人", u"何?", 1, true, {9005}},
        {u"sz個人", u"何?", 1, false, {9005}},
        {u"sz個人", u"?", 5, false, {}},
        {u"sz個人", u"A;B", 5, false, {9006}},
        {u"sz個人", u"a;b", 3, false, {9006}},
        {u"sz個人", u"A;B; Delete From ms個人", 1, false, {}},
        {u"sz個人", u"[山", 1, false, yamadaLike},  // "[" is dropped too
        {u"sz個人", u"[山,田", 1, false, {}},       // and text in a word list
        {u"sz個人", u"[山,田", 1, true, {}},
        {u"no個人", u"1 Or 1=1", 0, false, {}},
        {u"no個人", u"9001 Or 1=1", 0, false, {9001}},
        {u"no個人", u"9001 Or 1=1", 2, false, kEveryone},
        {u"no個人", u"9 Or 1=1*", 0, false, kEveryone, true},
        {u"no個人", u"900*", 0, false, {9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009}},
        {u"no個人", u"901*", 0, true, {9010, 9011, 9012}},
        {u"no個人", u"%", 0, false, {}},
        {u"no個人", u"?", 0, false, {}},
        {u"no個人", u"1;Delete From ms個人", 0, false, {}},
        {u"dy更新", u"2023/01/01' Or '1'='1", 0, false, {}},
        {u"dy更新", u"2023/01/01' Or '1'='1", 2, false, {}},
        {u"dy更新", u"2023/07/01", 2, false, {9003, 9004, 9005}},
        {u"dy更新", u"2023*", 0, false, kEveryone, true},
        {u"bo喪中", u"1 Or 1=1", 0, false, {9008, 9010}},
        {u"sk担当", u"0' Or '1'='1", 3, false, {}},
        {u"sk担当", u"01", 3, true, {9001, 9002, 9003, 9004}},
    };
    for (const Case &c : cases) {
        const QString sql = narrowed(QString::fromUtf16(c.column), QString::fromUtf16(c.entry), c.mode, c.local);
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(keysOf(sql), c.keys);
        const QString term = termOf(sql);
        // Checked both ways: an expected condition that is missing fails here just as an
        // unexpected one does.
        EXPECT_EQ(term.isEmpty(), c.noCondition);
        using services::querytext::findKeyword;
        // These searches look outside quotes only. An entry such as '; Delete From ms個人; -- may
        // keep its text within the literal, but none of these marks may stand in the condition
        // itself.
        EXPECT_LT(findKeyword(term, QStringLiteral(" Or ")), 0);
        EXPECT_LT(findKeyword(term, QStringLiteral(";")), 0);
        EXPECT_LT(findKeyword(term, QStringLiteral("--")), 0);
        EXPECT_LT(findKeyword(term, QStringLiteral("Where")), 0);
    }
    // Reads the table again after all cases: every person must still be there, so no typed Delete
    // has run.
    EXPECT_EQ(numbers(QStringLiteral("Select no個人 From ms個人")), kEveryone);
}

// A typed "[" opens no character set in any search mode or route: the statement runs, and where
// the mode keeps the text (4, 5 and word lists) it finds the name that holds it.
TEST_F(Conditions, ATypedBracketIsTextInEverySearchMode)
{
    // The extra person is added only here, so kPersons and kEveryone stay valid for the other
    // tests.
    QStringList persons = personRows(QStringLiteral("no個人, sz個人, sk担当, bo喪中, dy更新"));
    persons << QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当, bo喪中, dy更新) "
                              "Values (9013, '角[括弧]', '03', 0, #03/03/2022#)");
    start(Naming::Prefixed, Main::New, {}, persons);
    struct Case {
        const char16_t *entry;
        std::int16_t mode;
        std::optional<Keys> keys;  // none: the mode drops the "[", any rows will do
    };
    // Taken as a character set, [!a] would match names starting with almost anything, and an
    // unclosed [a-z would be a faulty pattern. As text, [!a] finds nobody, while 角[ in mode 4 and
    // the word list [括弧],角 find 9013.
    const Case cases[] = {
        {u"[", 1, std::nullopt},  {u"[", 2, std::nullopt},    {u"[", 3, std::nullopt},
        {u"角[", 4, Keys{9013}},  {u"角[括弧]", 5, Keys{9013}}, {u"[括弧],角", 1, Keys{9013}},
        {u"[[", 4, Keys{}},       {u"[!a]", 4, Keys{}},         {u"[a-z", 1, std::nullopt},
        {u"角[", 2, std::nullopt}, {u"]", 4, Keys{}},            {u"[*", 4, Keys{}},
    };
    for (const Case &c : cases) {
        for (const bool local : {false, true}) {
            const QString sql = narrowed(QStringLiteral("sz個人"), QString::fromUtf16(c.entry), c.mode, local);
            SCOPED_TRACE(sql.toStdString());
            const Keys keys = keysOf(sql);
            // Rows without expected keys are still run: keysOf reports a failure if the bracket
            // makes the pattern invalid.
            if (c.keys) {
                EXPECT_EQ(keys, *c.keys);
            }
        }
    }
}

// These column names have no prefix such as no or sz to tell their type, yet the entries must
// yield the same kinds of condition as in prefixed mode: a number range for 901*, a lower bound
// for the date.
TEST_F(Conditions, PlainNamesGetTheConditionsOfTheirDomains)
{
    start(Naming::Plain, Main::New, {}, personRows(QStringLiteral("個人No, 氏名, 担当, 喪中, 更新")));
    // Passes nullptr for the local flag, which Q_EntWhr must accept; without a CL: prefix the
    // statements take the main route.
    const auto keys = [&](const QString &column, const QString &typed, std::int16_t mode) {
        QString sql = QStringLiteral("Select 個人No From ms個人"), entry = typed;
        clt.Q_EntWhr(sql, column, entry, nullptr, mode);
        return keysOf(sql);
    };
    EXPECT_EQ(keys(QStringLiteral("氏名"), QStringLiteral("山田"), 1), (Keys{9008, 9009}));
    EXPECT_EQ(keys(QStringLiteral("氏名"), QStringLiteral("O'Brien"), 5), Keys{9001});
    EXPECT_EQ(keys(QStringLiteral("個人No"), QStringLiteral("901*"), 0), (Keys{9010, 9011, 9012}));
    EXPECT_EQ(keys(QStringLiteral("個人No"), QStringLiteral("9001 Or 1=1"), 0), Keys{9001});
    EXPECT_EQ(keys(QStringLiteral("更新"), QStringLiteral("2023/07/01"), 2), (Keys{9003, 9004, 9005}));
    EXPECT_EQ(keys(QStringLiteral("喪中"), QStringLiteral("1"), 0), (Keys{9008, 9010}));
    EXPECT_EQ(keys(QStringLiteral("担当"), QStringLiteral("01"), 3), (Keys{9001, 9002, 9003, 9004}));
}

// Compares text only and runs nothing, so it needs no database and no call of start.
TEST_F(Conditions, TheServerDialectWritesDatesAsQuotedText)
{
    Sys::iDbKnd = 3;
    QString sql = QStringLiteral("Select no個人 From ms個人"), entry = QStringLiteral("2023/7/1");
    clt.Q_EntWhr(sql, QStringLiteral("dy更新"), entry, nullptr, 2);
    // The short entry 2023/7/1 is padded to 2023/07/01, so the quoted text has a fixed width.
    EXPECT_EQ(sql, QStringLiteral("Select no個人 From ms個人 Where dy更新 >= '2023/07/01'"));
    entry = QStringLiteral("山田");
    // Narrows the same statement a second time: the first term stays bare, and the new one follows
    // with And and brackets.
    clt.Q_EntWhr(sql, QStringLiteral("sz個人"), entry, nullptr, 1);
    EXPECT_EQ(sql, QStringLiteral("Select no個人 From ms個人 Where dy更新 >= '2023/07/01' And (sz個人 Like '山田%')"));
}

}  // namespace
