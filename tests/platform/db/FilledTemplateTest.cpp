// The filled execute: a text with "?" placeholders and its values run with the values bound as
// the literals the filled text would hold. Every step runs on one file through executeFilled and
// on another through fillPlaceholders and execute; both must answer alike and end with the same
// rows, on the first run of a text (filled) and on the runs after it (bound), whether each run
// hands over a new text or the same QString again (found by its storage).
#include "platform/db/SqlText.h"

#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::db::Database;
using platform::db::DbError;
using platform::db::fillPlaceholders;
using platform::db::SqlArgument;
using platform::db::SqlFragment;

const QString kFilledScript = QStringLiteral(
    "Create Table t (no Long Primary Key, sz Text(50), dy DateTime, gs Double);\n"
    "Insert Into t (no, sz, gs) Values (1, 'Apple', 1.5);\n"
    "Insert Into t (no, sz, gs) Values (2, 'apricot', 2);\n");

struct FilledStep {
    const char16_t *sql;
    std::vector<SqlArgument> values;
};

// Runs the steps on both files and compares each answer and the rows at the end: once with a
// new QString for every run, once with one QString for each text.
void expectSameAsFilled(const std::vector<FilledStep> &steps)
{
    for (const bool sameTexts : {false, true}) {
        SCOPED_TRACE(sameTexts ? "one QString for each text" : "a new QString for every run");
        db_test::TempDatabases temp;
        auto bound = temp.create(QStringLiteral("bound.mdb"), kFilledScript);
        auto filled = temp.create(QStringLiteral("filled.mdb"), kFilledScript);
        std::map<const char16_t *, QString> texts;
        for (const FilledStep &step : steps) {
            const QString sql = sameTexts ? texts.try_emplace(step.sql, QString::fromUtf16(step.sql)).first->second
                                          : QString::fromUtf16(step.sql);
            qint64 boundChanged = -1, filledChanged = -1;
            const bool boundOk = bound->executeFilled(sql, step.values, &boundChanged);
            QString text = sql;
            const bool filledOk = fillPlaceholders(text, step.values) && filled->execute(text, {}, &filledChanged);
            EXPECT_EQ(boundOk, filledOk) << text.toStdString() << ": " << bound->lastError().message.toStdString();
            EXPECT_EQ(boundChanged, filledOk ? filledChanged : 0) << text.toStdString();
        }
        const QString all = QStringLiteral("Select no, sz, dy, gs From t Order By no");
        EXPECT_EQ(db_test::queryRows(*bound, all), db_test::queryRows(*filled, all));
    }
}

TEST(FilledExecute, InsertsAsTheFilledTextDoesOnEveryRun)
{
    const char16_t *insert = u"Insert Into t (no, sz, dy, gs) Values (?, '?', '?', ?)";
    expectSameAsFilled({
        {insert, {core::Variant(10), core::Variant("O'Brien 商会"), core::Variant("2010/11/15"), core::Variant(3)}},
        {insert, {core::Variant(11), core::Variant("Why? '?' \"x\""), core::Variant("11/15/2010 10:20:30"), core::Variant(0)}},
        {insert, {core::Variant(std::int16_t(12)), core::Variant(), core::Variant("not a date"), core::Variant(7)}},
        // Bare values that are not plain digits, and a text that is wholly a number.
        {insert, {core::Variant(13), core::Variant("x"), core::Variant(""), core::Variant(-4)}},
        {insert, {core::Variant(14), core::Variant("y"), core::Variant(""), core::Variant(2.25)}},
        {insert, {core::Variant(15), core::Variant("z"), core::Variant(""), core::Variant(" 42 ")}},
        {insert, {core::Variant(16), core::Variant(17), core::Variant(""), core::Variant(1)}},
        // A key taken twice fails on both.
        {insert, {core::Variant(10), core::Variant("again"), core::Variant(""), core::Variant(1)}},
    });
}

TEST(FilledExecute, PiecesAroundAPlaceholderAndConditionsMatchAsFilled)
{
    const char16_t *update = u"Update t Set gs = gs + ? Where sz Like '?%' Or sz = \"?-?\"";
    expectSameAsFilled({
        {update, {core::Variant(1), core::Variant("ap"), core::Variant("a"), core::Variant("b")}},
        {update, {core::Variant(2), core::Variant("A"), core::Variant("a"), core::Variant("b")}},
        {update, {core::Variant(3), core::Variant("%"), core::Variant("Apple"), core::Variant("")}},
        {update, {core::Variant(4), core::Variant("zz"), core::Variant("App"), core::Variant("le")}},
        {u"Delete From t Where no = ? And sz = '?'", {core::Variant(2), core::Variant("apricot")}},
        {u"Delete From t Where no = ? And sz = '?'", {core::Variant(1), core::Variant("apple")}},
    });
}

TEST(FilledExecute, FragmentsExtraValuesAndLeftOverPlaceholdersAsFilled)
{
    expectSameAsFilled({
        {u"Update t Set gs = ? Where no = ?", {SqlFragment{QStringLiteral("gs * 2")}, core::Variant(1)}},
        {u"Update t Set gs = ? Where no = ?", {core::Variant(5), core::Variant(1), core::Variant(9)}},
        {u"Update t Set gs = ? Where no = ?", {core::Variant(6), core::Variant(2)}},
        {u"Update t Set sz = '?' Where no = ?", {SqlFragment{QStringLiteral("a'b")}, core::Variant(2)}},
        {u"Update t Set gs = ? Where no = ?", {core::Variant(7)}},
    });
}

TEST(FilledExecute, ARefusedValueRunsNothing)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("refused.mdb"), kFilledScript);
    const QString remove = QStringLiteral("Delete From t Where no = ?");
    ASSERT_TRUE(database->executeFilled(remove, {core::Variant(3)}));
    EXPECT_FALSE(database->executeFilled(remove, {core::Variant("1 Or 1=1")}));
    EXPECT_EQ(database->lastError().code, DbError::Code::Parameters);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*) From t")), QStringList{QStringLiteral("2")});
}

TEST(FilledExecute, AFailedBoundRunReportsTheTextAsFilled)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("report.mdb"), kFilledScript);
    const QString insert = QStringLiteral("Insert Into t (no, sz) Values (?, '?')");
    ASSERT_TRUE(database->executeFilled(insert, {core::Variant(5), core::Variant("first")}));
    ASSERT_TRUE(database->executeFilled(insert, {core::Variant(6), core::Variant("second")}));
    EXPECT_FALSE(database->executeFilled(insert, {core::Variant(5), core::Variant("it's taken")}));
    EXPECT_EQ(database->lastError().code, DbError::Code::Constraint);
    EXPECT_EQ(database->lastError().statement, QStringLiteral("Insert Into t (no, sz) Values (5, 'it''s taken')"));
}

// A text run before and then changed where it stands is read again, not taken for what it was;
// both ways of running a text with placeholders.
TEST(FilledExecute, ATextChangedInPlaceIsReadAgain)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("changed.mdb"), kFilledScript);
    QString remove = QString::fromUtf16(u"Delete From t Where no = ?");
    for (const int missing : {3, 4})
        ASSERT_TRUE(database->executeFilled(remove, {core::Variant(missing)}));
    remove.replace(remove.indexOf(u"no"), 2, QStringLiteral("gs"));
    qint64 changed = -1;
    ASSERT_TRUE(database->executeFilled(remove, {core::Variant(1)}, &changed));
    EXPECT_EQ(changed, 0);  // no gs is 1; row 1 has no = 1

    QString select = QString::fromUtf16(u"Select sz From t Where no = 1");
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(db_test::queryRows(*database, select), QStringList{QStringLiteral("Apple")});
    select[select.size() - 1] = u'2';
    EXPECT_EQ(db_test::queryRows(*database, select), QStringList{QStringLiteral("apricot")});
}

// What a text compiled to is forgotten when the schema changes: a text column that was a date
// column stores a date text as typed.
TEST(FilledExecute, ASchemaChangeIsSeenByTheTextsRunBefore)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("schema.mdb"), kFilledScript);
    const QString filledInsert = QStringLiteral("Insert Into t (no, dy) Values (?, '?')");
    const QString boundInsert = QStringLiteral("Insert Into t (no, dy) Values (?, ?)");
    const auto insert = [&](int no) {
        EXPECT_TRUE(database->executeFilled(filledInsert, {core::Variant(no), core::Variant("2010/11/15")}));
        EXPECT_TRUE(database->execute(boundInsert, {core::Variant(no + 1), core::Variant("2010/11/15")}));
    };
    insert(10);
    insert(20);
    const QString dates = QStringLiteral("Select no, dy From t Where no >= 10 Order By no");
    EXPECT_EQ(db_test::queryRows(*database, dates),
              QStringList({QStringLiteral("10|#2010-11-15 00:00:00#"), QStringLiteral("11|#2010-11-15 00:00:00#"),
                           QStringLiteral("20|#2010-11-15 00:00:00#"), QStringLiteral("21|#2010-11-15 00:00:00#")}));
    ASSERT_TRUE(database->execute(QStringLiteral("Drop Table t")));
    ASSERT_TRUE(database->execute(QStringLiteral("Create Table t (no Long Primary Key, dy Text(20))")));
    insert(30);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no, dy From t Order By no")),
              QStringList({QStringLiteral("30|2010/11/15"), QStringLiteral("31|2010/11/15")}));
}

}  // namespace
