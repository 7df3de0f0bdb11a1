// The program's placeholders as bound parameters: the text they give, the values they take,
// and hostile values that find only their own rows.
#include "platform/db/BoundPlaceholders.h"

#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the SQL as the program writes it, the SQL expected after rewriting, and
// one kind for each placeholder in order of appearance.
struct BoundCase {
    const char *name;
    const char16_t *sql;
    const char16_t *bound;
    std::vector<platform::db::BoundPlaceholders::Kind> kinds;
};

using enum platform::db::BoundPlaceholders::Kind;

class Bound : public testing::TestWithParam<BoundCase> {};

TEST_P(Bound, PlaceholdersBecomeParametersAndQuotedOnesTakeText)
{
    const BoundCase &c = GetParam();
    const platform::db::BoundPlaceholders bound = platform::db::boundPlaceholders(QString::fromUtf16(c.sql));
    EXPECT_EQ(bound.sql, QString::fromUtf16(c.bound));
    EXPECT_EQ(bound.kinds, c.kinds);
}

// A placeholder that fills its quotes replaces them entirely. One with other text around it splits
// the literal into a sum, with the fixed parts still quoted: '?-?' becomes (? + '-' + ?). The last
// argument uses the case name as the test name, so names must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    SqlText, Bound,
    testing::Values(
        BoundCase{"BareAndQuoted", u"Where a = ? And b='?'", u"Where a = ? And b=?", {Bare, WholeText}},
        BoundCase{"InsideAPattern", u"Where sz Like '%?%'", u"Where sz Like ('%' + ? + '%')", {InText}},
        BoundCase{"DoubledQuoteKeptAroundIt", u"Where s = 'it''s ?' Or t = \"?\"",
                  u"Where s = ('it''s ' + ?) Or t = ?", {InText, WholeText}},
        BoundCase{"TwoInOneText", u"Where s = '?-?'", u"Where s = (? + '-' + ?)", {InText, InText}},
        BoundCase{"TextsWithoutPlaceholderUnchanged", u"Where s = 'Why' And t = 'a''b' And n = ?",
                  u"Where s = 'Why' And t = 'a''b' And n = ?", {Bare}},
        BoundCase{"NoPlaceholder", u"Select 1", u"Select 1", {}}),
    [](const testing::TestParamInfo<BoundCase> &c) { return std::string(c.param.name); });

TEST(Bound, ValuesFollowTheRecordByKind)
{
    // Five placeholders but only four values, to show what becomes of the one left over. The kinds
    // in order are Bare, WholeText, InText, WholeText, WholeText.
    const platform::db::BoundPlaceholders bound = platform::db::boundPlaceholders(
        QStringLiteral("Where a = ? And b = '?' And c Like '%?%' And d = '?' And e = '?'"));
    const std::vector<core::Variant> values =
        bound.values({core::Variant(7), core::Variant(12), core::Variant::null(), core::Variant::null()});
    // The size follows the placeholders, not the record; stopping here also keeps the indexing
    // below within bounds.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].type(), core::Variant::Type::Long) << "a bare placeholder keeps the value's type";
    EXPECT_EQ(values[1], core::Variant(QStringLiteral("12"))) << "a quoted one takes its text";
    EXPECT_EQ(values[2], core::Variant(QString())) << "Null inside a text: the empty text";
    EXPECT_TRUE(values[3].isNull()) << "Null as the whole text stays Null and matches no row";
    EXPECT_TRUE(values[4].isNull()) << "past the record's last value: Null";
}

// Hostile values reach the query only as bound parameters: they find their own rows and
// change nothing else.
TEST(Bound, TrickyValuesFindTheirOwnRows)
{
    // Quotes, question marks, a condition that is always true and a comment mark. The question
    // marks matter because a bound value must not be searched for placeholders again.
    const QStringList values{QStringLiteral("O'Neil's"), QStringLiteral("Why? ? '?'"),
                             QStringLiteral("x' Or 'a'='a"), QStringLiteral("\"q\" -- ; Drop Table t")};
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("m.mdb"),
                                QStringLiteral("Create Table t (no Long Primary Key, sz Text(100));\n"));
    // The row number equals the index in the list, so each query below should return exactly the
    // number i.
    for (qsizetype i = 0; i < values.size(); ++i)
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t (no, sz) Values (?, ?)"),
                                      {core::Variant(int(i)), core::Variant(values[i])}));
    // Mixes a quoted and a bare placeholder, so the values must be bound in the right order. The
    // condition no >= 0 holds for all rows and leaves the choice to sz.
    const platform::db::BoundPlaceholders exact =
        platform::db::boundPlaceholders(QStringLiteral("Select no From t Where sz = '?' And no >= ?"));
    // Covers the InText kind: '?.' becomes (? + '.'), so the stored text plus a dot is compared
    // with the value plus a dot.
    const platform::db::BoundPlaceholders pattern =
        platform::db::boundPlaceholders(QStringLiteral("Select no From t Where sz + '.' = '?.'"));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const std::optional<platform::db::ResultSet> rows =
            database->query(exact.sql, exact.values({core::Variant(values[i]), core::Variant(0)}));
        ASSERT_TRUE(rows) << database->lastError().message.toStdString();
        EXPECT_EQ(db_test::rowsText(*rows), QStringList{QString::number(i)}) << values[i].toStdString();
        const std::optional<platform::db::ResultSet> joined =
            database->query(pattern.sql, pattern.values({core::Variant(values[i])}));
        ASSERT_TRUE(joined) << database->lastError().message.toStdString();
        EXPECT_EQ(db_test::rowsText(*joined), QStringList{QString::number(i)}) << values[i].toStdString();
    }
}

}  // namespace
