// Every kind of value the program stores travels to the server as a bound parameter and comes
// back exactly as it was written; a Null of each kind comes back as Null.
#include "tests/platform/odbc/OnPostgres.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include <QRandomGenerator>

#include <limits>

using odbc_test::OnPostgres;

namespace {

// One case: the column name is pasted into the statement text, while the value goes to the server
// as a parameter.
struct Written {
    const char *column;  // of table v
    core::Variant value;
};

// Builds a Date from calendar parts as a serial day number. Day 0 is 1899-12-30 and the fraction
// is the time of day, so at(1899, 12, 30) is 0.
core::Variant at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return core::Variant::date(core::toSerial(QDate(year, month, day), QTime(hour, minute, second)));
}

// A stored document: every byte value, then noise that no text conversion survives.
QByteArray document(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // The bound keeps a document shorter than 256 bytes inside its array. document(8001) gets the
    // bytes 0 to 255 in order, then 7,745 bytes of noise.
    for (qsizetype i = 0; i < qMin<qsizetype>(size, 256); ++i)
        bytes[i] = char(i);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator noise(85);
    for (qsizetype i = 256; i < size; ++i)
        bytes[i] = char(noise.bounded(256));
    return bytes;
}

// Table v has one column for each way a value is stored, and all but id may be Null, so a row
// needs just its id and the column under test.
class BoundValues : public OnPostgres {
protected:
    BoundValues()
        : OnPostgres(QStringLiteral("Create Table v (id int Primary Key, tx varchar(8000), lt text, nm int, "
                                    "sm smallint, db double precision, dt timestamp, ob bytea)"))
    {
    }
    // Writes the value into the column of a new row (lastId); what that column then reads.
    core::Variant writtenAndRead(const char *column, const core::Variant &value)
    {
        // Counted up before the insert, so a refused row uses up its number too and the next case
        // can't collide with the primary key. Callers read lastId afterwards to find the same row.
        ++lastId;
        const QString name = QLatin1String(column);
        // A column name can't be a bound parameter, so it is put into the text; the names come
        // from the literals in the cases below.
        if (!connection.execute(QStringLiteral("Insert Into v (id, %1) Values (?, ?)").arg(name), {lastId, value})) {
            // Recorded without ending the test, so the remaining cases still run.
            ADD_FAILURE() << connection.lastError().toStdString();
            return {};
        }
        return single(QStringLiteral("Select %1 From v Where id = ?").arg(name), {lastId});
    }

    std::int32_t lastId = 0;
};

TEST_F(BoundValues, EveryKindIsReadBackAsWritten)
{
    // Where the lengths matter: "髙①" repeated 2,000 times is 4,000 UTF-16 units. "𠮷" takes two
    // units, so the long text is 6,000 + 1 + 6,000 units; the x moves the later pairs to odd
    // offsets, and a cut at an even or an odd offset inside the text splits a pair in one half or
    // the other. 0.1 + 0.2 needs 17 digits to come back exactly.
    const std::vector<Written> cases = {
        {"tx", QStringLiteral("髙橋")},
        {"tx", QStringLiteral("①②③ ～ ㈱")},
        {"tx", QStringLiteral("O'Brien \"quoted\" \\ back")},
        {"tx", QStringLiteral("?")},
        {"tx", QStringLiteral("a ? b '?' c")},
        {"tx", QString()},
        {"tx", QStringLiteral("𠮷野家")},
        {"tx", QStringLiteral("髙①").repeated(2000)},  // 4,000 characters, the longest sent as plain text
        {"lt", QStringLiteral("a").repeated(4001)},
        // Read in pieces, one of which ends inside a surrogate pair.
        {"lt", QStringLiteral("𠮷").repeated(3000) + u'x' + QStringLiteral("𠮷").repeated(3000)},
        {"nm", std::numeric_limits<std::int32_t>::min()},
        {"nm", std::numeric_limits<std::int32_t>::max()},
        {"nm", 0},
        {"sm", std::int32_t(-32768)},
        {"sm", std::int32_t(32767)},
        {"db", 0.1},
        {"db", 0.1 + 0.2},
        {"db", 1.0 / 3},
        {"db", -123456789.123456789},
        {"db", std::numeric_limits<double>::max()},
        {"db", -std::numeric_limits<double>::max()},
        {"db", std::numeric_limits<double>::min()},
        {"db", std::numeric_limits<double>::denorm_min()},
        {"dt", at(2010, 11, 15, 9, 5, 3)},
        {"dt", at(1899, 12, 30)},
        {"dt", at(1900, 1, 1, 23, 59, 59)},
        {"dt", at(2024, 2, 29, 12)},
        {"dt", at(9999, 12, 31, 23, 59, 59)},
        {"dt", at(1753, 1, 1)},
        {"dt", at(1800, 1, 1, 12, 30)},  // before day 0 the time still counts forward
        {"ob", document(256)},
        {"ob", document(8001)},
        {"ob", document(300 * 1024)},
        {"ob", QByteArray("", 0)},
    };
    for (const Written &c : cases) {
        // The cases share one expectation, so the trace is what tells which of them failed.
        SCOPED_TRACE(testing::Message() << c.column << " " << testing::PrintToString(c.value));
        EXPECT_EQ(writtenAndRead(c.column, c.value), c.value);
    }
}

TEST_F(BoundValues, WholeNumbersOfEveryWidthArriveAsTheirValue)
{
    const std::vector<Written> cases = {
        {"nm", true},
        {"nm", false},
        {"sm", true},
        {"sm", std::int16_t(-32768)},
        {"nm", std::int16_t(32767)},
    };
    for (const Written &c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << testing::PrintToString(c.value));
        // An int or smallint column can't tell that a Boolean or a 16-bit integer was written, so
        // the value read is compared with what CLng makes of the one sent.
        EXPECT_EQ(writtenAndRead(c.column, c.value), core::Variant(core::CLng(c.value)));
    }
}

// The server makes the timestamp from text here, so reading is checked apart from the layer's own
// writing of dates. Before day 0 the fraction still counts forward: -1.25 is day -1 plus a quarter
// of a day, 1899-12-29 06:00. Year 50 reads as Null and isn't an error.
TEST_F(BoundValues, DatesAreReadAsTheServerHoldsThem)
{
    const std::vector<std::pair<QString, core::Variant>> cases = {
        {QStringLiteral("1899-12-30 00:00:00"), at(1899, 12, 30)},
        {QStringLiteral("1899-12-29 06:00:00"), core::Variant::date(-1.25)},
        {QStringLiteral("1800-01-01 12:30:00"), at(1800, 1, 1, 12, 30)},
        {QStringLiteral("0100-01-01 23:59:59"), at(100, 1, 1, 23, 59, 59)},
        {QStringLiteral("9999-12-31 23:59:59"), at(9999, 12, 31, 23, 59, 59)},
        {QStringLiteral("0050-06-01 00:00:00"), core::Variant::null()},  // before the years a date can hold
    };
    for (const auto &[stored, read] : cases) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(single(QStringLiteral("Select Cast(? As timestamp)"), {stored}), read);
    }
}

TEST_F(BoundValues, ADateOutsideTheYearsAValueHoldsIsRefusedByItsPlace)
{
    // Both serials lie outside the range: 3,000,000 days after 1899-12-30 falls in the year 10113.
    // The message counts parameters from 1, so the date after the id is value 2.
    for (const double serial : {-1e7, 3e6}) {
        EXPECT_FALSE(connection.execute(QStringLiteral("Insert Into v (id, dt) Values (?, ?)"),
                                        {1, core::Variant::date(serial)}));
        EXPECT_EQ(connection.lastError(), QStringLiteral("value 2 is no date between the years 100 and 9999"));
    }
    // No row was stored by either attempt, which is also why both can use id 1.
    EXPECT_EQ(single(QStringLiteral("Select Count(*) From v")), core::Variant(0));
}

TEST_F(BoundValues, ANullOfEveryKindIsStoredAsNull)
{
    const char *const columns[] = {"tx", "lt", "nm", "sm", "db", "dt", "ob"};
    // An Empty value has no column type of its own and is stored as Null too.
    for (const core::Variant &nothing : {core::Variant::null(), core::Variant()}) {
        for (const char *column : columns) {
            SCOPED_TRACE(testing::Message() << column << " " << testing::PrintToString(nothing));
            EXPECT_TRUE(writtenAndRead(column, nothing).isNull());
            // The server is asked as well, so a stored 0 or empty string that was merely read back
            // as Null would be noticed.
            EXPECT_EQ(single(QStringLiteral("Select Count(*) From v Where id = ? And %1 Is Null").arg(QLatin1String(column)),
                             {lastId}),
                      core::Variant(1));
        }
    }
}

}  // namespace
