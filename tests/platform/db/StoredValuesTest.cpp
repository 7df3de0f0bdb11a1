// Values as the files hold them: dates as "yyyy-mm-dd hh:mm:ss" text read back as dates, flags
// exactly as written, and values bound from the program in the same forms.
#include "tests/platform/db/DbTestSupport.h"

#include "platform/db/StoredDate.h"

#include <QStringEncoder>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using platform::db::Route;
namespace storeddate = platform::db::storeddate;

// Checks what the database layer puts into a file and gets back from it. Two tests insert through
// Database, then open the same file a second time with plain SQLite, read only, to see the stored
// text or bytes without the layer's own reading in between; the flags test stays with the layer
// and reads through query. The last two need no file and call the storeddate conversions directly,
// between literal, serial number and stored text. In the SQLite parts the statement is finalized
// before its connection is closed.
TEST(StoredValues, DatesAreTextOnDiskAndDatesInTheProgram)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral(
        "Create Table t (no Long Primary Key, dy登録 DateTime, 更新 DateTime, sd日付 Text(10));\n"));
    const core::Variant stamp = core::Variant::date(*storeddate::serialOf(2024, 2, 29, 23, 59, 59));
    // Both texts use slashes, but only the one for the DateTime column is rewritten: "2001/2/3
    // 4:05" becomes "2001-02-03 04:05:00", while "2010/11/15" in the Text column keeps its form.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (1, ?, ?, ?)"),
                                  {stamp, core::Variant("2001/2/3 4:05"), core::Variant("2010/11/15")}));
    // On disk: the text form, so that text order is date order.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(temp.path(QStringLiteral("t.mdb")).toUtf8().constData(), &raw,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT dy登録 || '|' || 更新 FROM t", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    // The pointer belongs to the statement and ends with it, so the comparison has to come before
    // the finalize.
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(read, 0)),
                 "2024-02-29 23:59:59|2001-02-03 04:05:00");
    sqlite3_finalize(read);
    sqlite3_close(raw);
    // Read back: dates by declared type, also without the "dy" prefix; text stays text.
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select dy登録, 更新, sd日付 From t")),
              QStringList{QStringLiteral("#2024-02-29 23:59:59#|#2001-02-03 04:05:00#|2010/11/15")});
    // A plain-named date column takes date texts in comparisons too.
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no From t Where 更新 = '2001/02/03 04:05'")),
              QStringList{QStringLiteral("1")});
}

TEST(StoredValues, FlagsAndNumbersAsWritten)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"),
                                QStringLiteral("Create Table t (no Long, bo Byte, ws Double, ob LongBinary);\n"));
    // A bound true comes back as -1 from the Byte column, whereas the 2 written in the next
    // statement comes back as 2: flags are not reduced to true and false.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (?, ?, ?, ?)"),
                                  {core::Variant(1), core::Variant(true), core::Variant(0.1), core::Variant::null()}));
    // 3000000000 is past the largest 32-bit integer, 2147483647, so it comes back right only if
    // the number is not narrowed on its way.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (2, 2, 3000000000, Null)")));
    const auto rows = database->query(QStringLiteral("Select no, bo, ws, ob From t Order By no"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->value(0, 1), core::Variant(-1));
    EXPECT_EQ(rows->value(0, 2), core::Variant(0.1));
    EXPECT_TRUE(rows->value(0, 3).isNull());
    EXPECT_EQ(rows->value(1, 1), core::Variant(2));
    EXPECT_EQ(rows->value(1, 2), core::Variant(3000000000.0));
}

// Texts bound from the program reach the file as the UTF-8 Qt's encoder writes for them: every
// character of the Basic Multilingual Plane and characters beyond it. A lone or reversed half of
// a surrogate pair, which the encoder would store as another character, is refused by its place,
// bound or written in the statement, and nothing is stored.
TEST(StoredValues, BoundTextsAreStoredAsQtsUtf8)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral("Create Table t (no Long, sa Memo);\n"));
    std::vector<QString> texts;
    // Sixteen texts of one 0x1000 block each. The block from 0xD000 loses its upper half, 0xD800
    // to 0xDFFF, because those units are surrogates and no characters by themselves.
    for (char32_t first = 0; first < 0x10000; first += 0x1000) {
        QString text = QStringLiteral("a");
        for (char32_t code = first; code < first + 0x1000; ++code) {
            if (!QChar::isSurrogate(code))
                text += QChar(char16_t(code));
        }
        texts.push_back(text + u'z');
    }
    for (const char16_t *odd : {u"\U0001F600 and \U00029E3D", u""})
        texts.push_back(QString::fromUtf16(odd));
    platform::db::Statement insert = database->prepare(QStringLiteral("Insert Into t Values (?, ?)"));
    // The index serves as the row's number, so that Order By no later returns the rows in the
    // order of the list.
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(insert.execute({core::Variant(std::int32_t(i)), core::Variant(texts[i])}));
    // The four ways a half can stand: a high one alone, a low one at the end, a pair in reversed
    // order, and a high one followed by an ordinary letter.
    for (const char16_t *half : {u"\xD83D", u"ab\xDE00", u"\xDE00\xD83D", u"x\xD83Dy"}) {
        const QString text = QString::fromUtf16(half);
        SCOPED_TRACE(text.toUcs4().size());
        EXPECT_FALSE(insert.execute({core::Variant(-1), core::Variant(text)}));
        EXPECT_EQ(insert.error().code, platform::db::DbError::Code::Parameters);
        EXPECT_EQ(insert.error().message, QStringLiteral("value 2 holds half of a surrogate pair, which cannot be stored as it is"));
        EXPECT_FALSE(database->execute(QStringLiteral("Insert Into t Values (-1, '") + text + QStringLiteral("')")));
        EXPECT_TRUE(database->lastError().message.contains(QStringLiteral("a text of the statement holds half of a surrogate pair")));
    }
    // Lets go of the prepared insert before the second connection reads the file.
    insert = platform::db::Statement();
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(temp.path(QStringLiteral("t.mdb")).toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *read = nullptr;
    // The cast hands over the stored bytes as they are, with no text conversion by SQLite.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT CAST(sa AS BLOB) FROM t ORDER BY no", -1, &read, nullptr), SQLITE_OK);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        // The length is given because the first text holds U+0000 and would end there if read up
        // to a terminator. QByteArray copies the bytes, which the next step would invalidate.
        const QByteArray stored(static_cast<const char *>(sqlite3_column_blob(read, 0)), sqlite3_column_bytes(read, 0));
        EXPECT_EQ(stored, QByteArray(QStringEncoder(QStringEncoder::Utf8).encode(texts[i])));
    }
    // No row may be left over. A refused insert that got through would carry the number -1 and
    // also sort ahead of the first text.
    EXPECT_EQ(sqlite3_step(read), SQLITE_DONE);
    sqlite3_finalize(read);
    sqlite3_close(raw);
}

struct JetDateCase {
    const char16_t *literal;
    const char16_t *stored;  // nullptr: not a date
};

TEST(StoredValues, JetDateLiteralsReadMonthFirstOrYearFirst)
{
    // Two-digit years turn between 29 and 30: 29 is 2029, 30 is 1930. A time without a date falls
    // on day zero, 1899-12-30. "15/11/2010" has no month 15 and is refused, not reread with the
    // day first.
    const JetDateCase cases[] = {
        {u"11/15/10", u"2010-11-15 00:00:00"},  {u"11/15/2010", u"2010-11-15 00:00:00"},
        {u"1/5/29", u"2029-01-05 00:00:00"},    {u"1/5/30", u"1930-01-05 00:00:00"},
        {u"2010/11/15", u"2010-11-15 00:00:00"}, {u"2010-11-15 9:05", u"2010-11-15 09:05:00"},
        {u"12/31/1899 12:00:00 PM", u"1899-12-31 12:00:00"}, {u"12:30 AM", u"1899-12-30 00:30:00"},
        {u"2/29/2023", nullptr}, {u"15/11/2010", nullptr}, {u"11/15/2010 25:00", nullptr}, {u"soon", nullptr},
    };
    for (const JetDateCase &c : cases) {
        const std::optional<double> serial = storeddate::fromJetLiteral(QString::fromUtf16(c.literal));
        // A literal that gives no serial skips the formatting, so a refused literal ends as an
        // empty optional.
        const std::optional<QString> stored = serial ? storeddate::fromSerial(*serial) : std::nullopt;
        if (c.stored)
            EXPECT_EQ(stored, std::optional(QString::fromUtf16(c.stored))) << QString::fromUtf16(c.literal).toStdString();
        else
            EXPECT_FALSE(stored) << QString::fromUtf16(c.literal).toStdString();
    }
}

TEST(StoredValues, DayCountsBeforeDayZeroCountTheirTimeForward)
{
    // -1.25 is 1899-12-29 06:00.
    EXPECT_EQ(storeddate::fromSerial(-1.25), std::optional(QStringLiteral("1899-12-29 06:00:00")));
    // The whole part counts days and the fraction adds its size as time of day: -1 is 29 December,
    // .25 is six hours. Plain addition on the number line would give 28 December 18:00.
    EXPECT_EQ(storeddate::toSerial(QStringLiteral("1899-12-29 06:00:00")), std::optional(-1.25));
    // A stored date without a time means midnight, the same serial as serialOf gives without a
    // time.
    EXPECT_EQ(storeddate::toSerial(QStringLiteral("2010-11-15")), storeddate::serialOf(2010, 11, 15));
    EXPECT_FALSE(storeddate::toSerial(QStringLiteral("2010-02-30 00:00:00")));
}

}  // namespace
