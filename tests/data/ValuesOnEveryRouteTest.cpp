// Every value reaches a statement bound, on a database file and on a server, whichever way the
// program writes or reads it: a text is stored exactly as it was given or refused with its
// reason, and no other row changes. Each route takes a value ending in half of a surrogate pair
// (which a driver reading it from the statement's text lets swallow the closing quote) followed
// by a value that would then run as SQL and change every row.
#include "tests/data/ServerMain.h"
#include "tests/support/QtPrinters.h"

#include "data/FieldRowArray.h"
#include "data/StoredRecords.h"
#include "data/tSQL.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace data_test;

namespace {

// Every route writes row kRow (updates) or kNew (inserts) among rows 1001 to 1003.
constexpr std::int32_t kRow = 1002;
// The number after 1003, where seed() leaves the counters. Some routes are handed it, while the
// synchronisation log is not and has to arrive at it by itself.
constexpr std::int32_t kNew = 1004;

// One way of writing, with what the test needs to check it from outside: the table, the row and
// the columns where the texts must turn up. What the route claims and what the table holds are
// then compared separately.
struct WriteRoute {
    const char *name;
    QString table;
    QString key;
    std::int32_t row;  // the row it writes
    QString valueColumn;
    int width;           // of the value's column: a longer text the server refuses
    QString tailColumn;  // written with the value, after it; empty when the route writes one value
    // True when the route says it stored the value.
    std::function<bool(const WriteRoute &route, const QString &value, const QString &tail)> write;
};

// One way of reading, reduced to the keys of the rows it found, so that readers with quite
// different results can be held to the same expectation.
struct ReadRoute {
    const char *name;
    // The rows whose st文書 of msMbx is the value, found by the route; nullopt when it failed.
    std::function<std::optional<QList<std::int32_t>>(const QString &value)> find;
};

enum class Main { File, Server };

// GoogleTest finds this by the type of its argument and uses it when it prints the parameter, so a
// failure names the kind of database instead of a bare number.
void PrintTo(Main main, std::ostream *os)
{
    *os << (main == Main::File ? "a database file" : "a server");
}

// On a server, or on the main database file (which stores any length a column is declared with).
class ValuesOnEveryRoute : public ::testing::TestWithParam<Main> {
protected:
    void SetUp() override
    {
        folder.openLocal();
        // The helper's own fatal failures would only leave the helper. The macro passes them on,
        // so the test does not run without its database.
        if (server)
            ASSERT_NO_FATAL_FAILURE(openServerMain(folder));
        else
            folder.openMain();
    }

    // The route's table holds rows 1001 to 1003 and nothing else; the counters start at 1003.
    static void seed(const WriteRoute &route)
    {
        // The emptying and the refilling are committed together at the end, so the table is not
        // left committed half filled.
        data::ConnectionTransaction transaction(*zSvr::instance().connection());
        onMain(QStringLiteral("Delete From ") + route.table);
        // The whole counter table is emptied, then the two counters that the log routes depend on
        // are put back at 1003, which makes 1004 the next number.
        onMain(QStringLiteral("Delete From ka伝票"));
        onMain(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('km更新', 1003)"));
        onMain(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('km同期', 1003)"));
        // A route with a second text gives "noMbx,st文書,sz表題" with three places; the change log,
        // which has none, gives "no更新,sk登録" with two.
        const QString columns = route.key + u',' + route.valueColumn + (route.tailColumn.isEmpty() ? QString() : u',' + route.tailColumn);
        const QString places = route.tailColumn.isEmpty() ? QStringLiteral("?, ?") : QStringLiteral("?, ?, ?");
        for (std::int32_t key = 1001; key <= 1003; ++key) {
            // The texts contain the key, as in "before 1001" and "kept 1001". No two rows are
            // alike, so a statement that changed or mixed up the neighbours shows in the
            // comparison.
            std::vector<core::Variant> values{key, QStringLiteral("before %1").arg(key)};
            if (!route.tailColumn.isEmpty())
                values.emplace_back(QStringLiteral("kept %1").arg(key));
            onMain(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(route.table, columns, places), values);
        }
        ASSERT_TRUE(transaction.commit());
    }

    // Reads one column of the route's row straight from the connection, with the key bound, so the
    // check does not rely on the route under test. A failed read, a missing row or more than one
    // row gives an empty Variant.
    static core::Variant stored(const WriteRoute &route, const QString &column)
    {
        const std::unique_ptr<data::Cursor> cursor = zSvr::instance().connection()->open(
            QStringLiteral("Select %1 From %2 Where %3 = ?").arg(column, route.table, route.key), {route.row});
        platform::db::ResultSet rows;
        // The order matters: the cursor must exist before it is fetched from, and the rows are
        // filled only by the fetch.
        if (!cursor || !cursor->fetch(rows) || rows.rowCount() != 1)
            return core::Variant();
        return rows.value(0, 0);
    }

    // Leaves out the row the route writes. The key is the first text of each row. For an insert
    // the row is not there beforehand, so all three seeded rows stay in the comparison.
    static std::vector<QStringList> otherRows(const std::vector<QStringList> &rows, std::int32_t row)
    {
        std::vector<QStringList> others;
        for (const QStringList &texts : rows) {
            if (texts.value(0) != QString::number(row))
                others.push_back(texts);
        }
        return others;
    }

    // Seeds the table, takes a picture of it, lets the route write and takes another. The route's
    // answer and the difference between the pictures must both agree with what this database can
    // hold. The second text is the one that would change every row if it ever ran as SQL.
    void expectStoredOrRefused(const WriteRoute &route, const AwkwardText &value)
    {
        SCOPED_TRACE(testing::Message() << route.name << ", " << value.name);
        ASSERT_NO_FATAL_FAILURE(seed(route));
        const std::vector<QStringList> before = mainRows(route.table, route.key);
        const bool said = route.write(route, value.text, everyRowTail());
        const std::vector<QStringList> after = mainRows(route.table, route.key);
        // Two grounds for a refusal: the database cannot carry the text at all, or, on a server
        // only, the text is longer than its column. With a width of 50, a text of 51 is refused by
        // the server but stored in the file. The size counts UTF-16 units, so a character made of
        // a surrogate pair counts as two.
        const bool fits = value.carried(server) && (!server || value.text.size() <= route.width);
        // Checks both directions: a route may neither claim a text that was refused nor report a
        // failure for one that fits.
        EXPECT_EQ(said, fits);
        EXPECT_EQ(otherRows(after, route.row), otherRows(before, route.row));
        if (!fits) {
            // After a refusal the route's own row must be untouched as well: no row 1004 after an
            // insert, and still "before 1002" after an update. There is then no stored text to
            // look at.
            EXPECT_EQ(after, before);
            return;
        }
        EXPECT_EQ(stored(route, route.valueColumn), core::Variant(value.text));
        if (!route.tailColumn.isEmpty()) {
            // The second text must arrive as plain data too, which shows that the first one did
            // not disturb the value after it.
            EXPECT_EQ(stored(route, route.tailColumn), core::Variant(everyRowTail()));
        }
    }

    // Declared before the other members' use in SetUp, and usable here because GoogleTest sets the
    // parameter before it constructs the fixture.
    const bool server = GetParam() == Main::Server;
    DataFolder folder;
};

// Runs the statement gathered so far and turns the builder's failure flag into the answer a route
// gives. The flag starts as true, so a builder that leaves it alone counts as failed.
bool builderSaid(tSQL &builder)
{
    bool failed = true;
    builder.Execute(failed);
    return !failed;
}

// The builder is a shared instance, so the calls have an order: INS names the table and begins the
// statement, VLU adds one column at a time, and Execute comes last. The key is written as a column
// like the others.
bool builderInsert(const WriteRoute &route, const QString &value, const QString &tail)
{
    tSQL &builder = tSQL::instance();
    builder.INS(route.table);
    builder.VLU(route.key, route.row);
    builder.VLU(route.valueColumn, value);
    builder.VLU(route.tailColumn, tail);
    return builderSaid(builder);
}

// Here the key goes into the condition through WHR and is not among the written columns. The same
// function serves ms個人, and nothing in it asks for the lock named in that route's description.
bool builderUpdate(const WriteRoute &route, const QString &value, const QString &tail)
{
    tSQL &builder = tSQL::instance();
    builder.UDT(route.table);
    builder.VLU(route.valueColumn, value);
    builder.VLU(route.tailColumn, tail);
    builder.WHR(route.key, route.row);
    return builderSaid(builder);
}

// Success needs exactly one changed row. A statement that ran but matched none, or that reached
// all three seeded rows, does not count as a write.
bool filledSaid(const QString &sql, const std::vector<platform::db::SqlArgument> &values)
{
    bool failed = true;
    std::int32_t changed = 0;
    zSvr::instance().D_ExeSqFilled(sql, values, &failed, &changed);
    return !failed && changed == 1;
}

// A template to be filled: the quotes around the places for texts belong to it, while the number's
// place has none. The routes that bind their values directly use bare question marks instead.
const QString kFilledUpdate = QStringLiteral("Update msMbx Set st文書='?', sz表題='?' Where noMbx=?");

// The list is built on the first call and kept. Each function is handed its own route, so the
// builder functions can serve several tables, while the lambdas name their table themselves. A
// width of 1 << 30 stands for a column whose length is not meant to cause a refusal.
const std::vector<WriteRoute> &writeRoutes()
{
    static const std::vector<WriteRoute> routes = {
        {"the builder's insert (a new record of a slip, a card or a table)", QStringLiteral("msMbx"),
         QStringLiteral("noMbx"), kNew, QStringLiteral("st文書"), 1 << 30, QStringLiteral("sz表題"), builderInsert},
        {"the builder's update by key (a save of a slip, a card or a table's rows)", QStringLiteral("msMbx"),
         QStringLiteral("noMbx"), kRow, QStringLiteral("st文書"), 1 << 30, QStringLiteral("sz表題"), builderUpdate},
        {"the builder's update of a record others may hold (its lock in the condition)", QStringLiteral("ms個人"),
         QStringLiteral("no個人"), kRow, QStringLiteral("sz補足"), 100, QStringLiteral("sz住所1"), builderUpdate},
        {"the builder's update found by a text", QStringLiteral("msMbx"), QStringLiteral("noMbx"), kRow,
         QStringLiteral("st文書"), 1 << 30, QStringLiteral("sz表題"),
         [](const WriteRoute &, const QString &value, const QString &tail) {
             // Stored beforehand where it can be.
             zSvr::instance().connection()->execute(QStringLiteral("Update msMbx Set st文書 = ? Where noMbx = ?"), {value, kRow});
             // This route tests the value in the condition, not among the written columns. The row
             // was given the value directly just before, so the builder has to find it again by
             // that text.
             tSQL &builder = tSQL::instance();
             builder.UDT(QStringLiteral("msMbx"));
             builder.VLU(QStringLiteral("sz表題"), tail);
             builder.WHR(QStringLiteral("st文書"), value);
             // The other builder routes name their row by its key and do without this call; here
             // the condition is a text that is not the key.
             builder.setBased();
             bool failed = true;
             std::int32_t changed = 0;
             builder.Execute(failed, &changed);
             // The neighbours hold "before 1001" and "before 1003", so a condition that kept the
             // text intact matches row 1002 alone. If the text could not be stored beforehand, the
             // route must not report a change.
             return !failed && changed == 1;
         }},
        {"a filled template (counters, logs, batch jobs)", QStringLiteral("msMbx"), QStringLiteral("noMbx"), kRow,
         QStringLiteral("st文書"), 1 << 30, QStringLiteral("sz表題"),
         [](const WriteRoute &, const QString &value, const QString &tail) {
             // Template and values travel separately in this call, unlike the next route, where
             // the values are already part of the text.
             return filledSaid(kFilledUpdate, {core::Variant(value), core::Variant(tail), core::Variant(kRow)});
         }},
        {"a text filled in the safe form, then run", QStringLiteral("msMbx"), QStringLiteral("noMbx"), kRow,
         QStringLiteral("st文書"), 1 << 30, QStringLiteral("sz表題"),
         [](const WriteRoute &, const QString &value, const QString &tail) {
             // A copy of the template, because the filling rewrites the string it is given.
             QString sql = kFilledUpdate;
             zSvr::instance().T_CnvSq(sql, {core::Variant(value), core::Variant(tail), core::Variant(kRow)});
             bool failed = true;
             std::int32_t changed = 0;
             // The statement arrives here as text alone, with no values beside it, so whatever the
             // filling wrote must be enough to bring back the exact texts.
             zSvr::instance().D_ExeSq(sql, &failed, &changed);
             return !failed && changed == 1;
         }},
        {"a statement with its values beside it (messages, settings)", QStringLiteral("msMbx"), QStringLiteral("noMbx"),
         kRow, QStringLiteral("st文書"), 1 << 30, QStringLiteral("sz表題"),
         [](const WriteRoute &, const QString &value, const QString &tail) {
             bool failed = true;
             std::int32_t changed = 0;
             // Bare places with the values listed in their order: the text, the second text, then
             // the key for the condition.
             zSvr::instance().D_ExeSq(QStringLiteral("Update msMbx Set st文書=?, sz表題=? Where noMbx=?"),
                                      {value, tail, kRow}, &failed, &changed);
             return !failed && changed == 1;
         }},
        {"a write of a stored record by its key (the message page, the memo), its lock in the condition",
         QStringLiteral("ms個人"), QStringLiteral("no個人"), kRow, QStringLiteral("sz補足"), 100, QStringLiteral("sz住所1"),
         [](const WriteRoute &route, const QString &value, const QString &tail) {
             // The key is given twice: as the last value of the statement, for its own condition,
             // and in the description of the record, next to the table and the name of its key
             // column.
             return data::StoredRecords::instance().write(QStringLiteral("Update ms個人 Set sz補足=?, sz住所1=? Where no個人=?"),
                                                           {value, tail, kRow}, {route.table, {route.key}, {kRow}, std::nullopt});
         }},
        {"the change log", QStringLiteral("km更新"), QStringLiteral("no更新"), kNew, QStringLiteral("sk登録"), 50, QString(),
         [](const WriteRoute &, const QString &value, const QString &) {
             QString change = QStringLiteral("修正");
             // The number of the log row is supplied by the caller here. The text is written as
             // the key of the changed record, and there is no second text to check.
             return zSvr::instance().D_MsUdt(QStringLiteral("ms区分1"), change, value, kNew);
         }},
        {"the synchronisation log", QStringLiteral("km同期"), QStringLiteral("no同期"), kNew, QStringLiteral("sk登録"), 50,
         QStringLiteral("sa更新"),
         [](const WriteRoute &, const QString &value, const QString &tail) {
             bool failed = true;
             core::Variant kept(tail);
             // No number is passed, so the new row is found at 1004 only if the log takes the one
             // after the counter's 1003. The second text goes in through the pointer.
             zSvr::instance().D_Douki(QStringLiteral("修正"), QStringLiteral("ms個人"), value, failed, &kept);
             return !failed;
         }},
    };
    return routes;
}

// The array is addressed by field first and row second, so the key is field 0 of each row. A count
// of 0 or below gives an empty list, the result expected of a refused read.
std::optional<QList<std::int32_t>> keysOf(const data::FieldRowArray &rows, std::int32_t count)
{
    QList<std::int32_t> keys;
    for (std::int32_t r = 0; r < count; ++r)
        keys << core::CLng(rows(0, r));
    return keys;
}

// The select of the rows holding the value, filled in the safe form.
QString selectOf(const QString &value)
{
    // The selected column is the key that the readers' results are reduced to. The filling
    // replaces the place inside the quotes, and the readers then get a finished text without
    // separate values.
    QString sql = QStringLiteral("Select noMbx From msMbx Where st文書='?' Order By noMbx");
    zSvr::instance().T_CnvSq(sql, {core::Variant(value)});
    return sql;
}

const std::vector<ReadRoute> &readRoutes()
{
    static const std::vector<ReadRoute> routes = {
        {"the array reader (searches, the related persons)",
         [](const QString &value) -> std::optional<QList<std::int32_t>> {
             QString sql = selectOf(value);
             data::FieldRowArray rows;
             std::int32_t count = -1;
             zSvr::instance().R_Ary(sql, rows, count);
             return keysOf(rows, count);
         }},
        {"the single-row reader",
         [](const QString &value) -> std::optional<QList<std::int32_t>> {
             core::Variant key;
             zSvr::instance().R_PAry(selectOf(value), key);
             // The reader hands back a bare value and not a list, so an empty or null key is taken
             // as no row found.
             return key.isEmpty() || key.isNull() ? QList<std::int32_t>() : QList<std::int32_t>{core::CLng(key)};
         }},
        {"the paged cursor (lists and their saved filters)",
         [](const QString &value) -> std::optional<QList<std::int32_t>> {
             QString sql = selectOf(value);
             data::FieldRowArray rows;
             std::int32_t count = -1;
             std::int16_t more = 0;
             // Whether more rows follow is not looked at, since at most one row is expected to
             // match.
             zSvr::instance().B_Ary(sql, rows, count, false, more);
             return keysOf(rows, count);
         }},
        {"the row count",
         [](const QString &value) -> std::optional<QList<std::int32_t>> {
             const std::int32_t count = zSvr::instance().RnSqlRc(selectOf(value));
             // A count names no row, so exactly 1 is read as row 1002. Any other number gives an
             // empty list, and a condition that matched all three rows would therefore fail where
             // the row should be found.
             return count == 1 ? QList<std::int32_t>{kRow} : QList<std::int32_t>();
         }},
    };
    return routes;
}

// Runs every pairing of route and text. The table is seeded anew for each, so one pairing cannot
// affect the next, and a fatal failure ends only its own pairing.
TEST_P(ValuesOnEveryRoute, AWrittenTextIsStoredExactlyOrRefusedAndNoOtherRowChanges)
{
    for (const WriteRoute &route : writeRoutes()) {
        for (const AwkwardText &value : awkwardTexts())
            expectStoredOrRefused(route, value);
    }
}

// A refused read says why: the half of a pair or the NUL, never a syntax error or rows of
// another condition.
TEST_P(ValuesOnEveryRoute, ATextSearchedForFindsItsRowOrIsRefusedWithItsReason)
{
    // The rows are inserted once for all the readers, which needs the keys 1001 to 1003 to be
    // free. The neighbours keep 'other' throughout, so only row 1002 can match.
    for (std::int32_t key = 1001; key <= 1003; ++key)
        onMain(QStringLiteral("Insert Into msMbx (noMbx, st文書) Values (?, 'other')"), {key});
    for (const ReadRoute &route : readRoutes()) {
        for (const AwkwardText &value : awkwardTexts()) {
            SCOPED_TRACE(testing::Message() << route.name << ", " << value.name);
            // A text the database cannot carry is not stored, and row 1002 then keeps the last one
            // that was. The search must still come back empty and not return that row.
            if (value.carried(server))
                onMain(QStringLiteral("Update msMbx Set st文書 = ? Where noMbx = ?"), {value.text, kRow});
            // Taken after the update, so the lines counted from here on come from the search
            // alone.
            const qsizetype logged = logLines().size();
            const std::optional<QList<std::int32_t>> found = route.find(value.text);
            if (value.carried(server)) {
                EXPECT_EQ(found, QList<std::int32_t>{kRow});
                // Finding the right row is not enough: a text that can be carried must not cause a
                // log line either.
                EXPECT_EQ(logLines().size(), logged);
                continue;
            }
            EXPECT_EQ(found, QList<std::int32_t>());
            // Only the lines added by this search are joined, so a reason logged for an earlier
            // text cannot satisfy the check.
            const QString reason = logLines().mid(logged).join(u'\n');
            EXPECT_TRUE(reason.contains(QStringLiteral("surrogate")) || reason.contains(QStringLiteral("NUL")))
                << reason.toStdString();
        }
    }
}

// Runs each test of the suite twice, once with a database file and once with a server as the main
// database.
INSTANTIATE_TEST_SUITE_P(OnEachMain, ValuesOnEveryRoute, ::testing::Values(Main::File, Main::Server),
                         [](const ::testing::TestParamInfo<Main> &main) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // suffixes, so the phrases with spaces from PrintTo could not be used
                             // here.
                             return main.param == Main::File ? "File" : "Server";
                         });

}  // namespace
