// Statements of one shape share a translation and a compiled statement; the values written in
// each text must still be the ones used, and a statement in use is never taken over.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Route;
using platform::db::Statement;

class Cache : public testing::Test {
protected:
    void SetUp() override { database = temp.roster(Route::Local); }

    db_test::TempDatabases temp;
    std::unique_ptr<platform::db::Database> database;
};

TEST_F(Cache, EachTextKeepsItsOwnValues)
{
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sz個人 From ms個人 Where no個人 = 1003")),
                  QStringList{QStringLiteral("O'Neil")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sz個人 From ms個人 Where no個人 = 1005")),
                  QStringList{QStringLiteral("田中")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Top 1 no個人 From ms個人 Where sz個人 Like '山田*' Order By no個人")),
                  QStringList{QStringLiteral("1001")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Top 2 no個人 From ms個人 Where sz個人 Like '*田*' Order By no個人")),
                  (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人 From ms個人 Where dy更新 = #11/15/2010#")),
                  QStringList{QStringLiteral("1001")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人 From ms個人 Where dy更新 = #12/31/1930#")),
                  QStringList{QStringLiteral("1003")});
    }
}

// Texts of one shape run in turn, each as the same QString every time: found again by their
// storage, each runs with its own values, whether few texts take turns or more than are kept.
TEST_F(Cache, TextsRunAgainInTurnEachKeepTheirOwnValues)
{
    for (const int turns : {3, 12}) {
        QStringList texts;
        for (int i = 0; i < turns; ++i)
            texts.append(QStringLiteral("Update ms個人 Set sa個人 = 'turn %1' Where no個人 = %2").arg(i).arg(1001 + i % 5));
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < turns; ++i) {
                qint64 changed = -1;
                ASSERT_TRUE(database->execute(texts[i], {}, &changed)) << database->lastError().message.toStdString();
                EXPECT_EQ(changed, 1);
                EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sa個人 From ms個人 Where no個人 = %1").arg(1001 + i % 5)),
                          QStringList{QStringLiteral("turn %1").arg(i)})
                    << turns << " texts, round " << round;
            }
        }
    }
}

// A save writes some of its statements out afresh each time: texts of the same characters in new
// storage are found again by their characters, each still with its own values; a text changed
// in place after it ran runs as changed; a kept statement follows a change of its table.
TEST_F(Cache, TextsWrittenAfreshOrChangedInPlaceRunAsTheyReadNow)
{
    const auto text = [](int i) {
        return QStringLiteral("Update ms個人 Set sa個人 = 'fresh %1' Where no個人 = %2").arg(i).arg(1001 + i % 5);
    };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20; ++i) {
            qint64 changed = -1;
            ASSERT_TRUE(database->execute(text(i), {}, &changed)) << database->lastError().message.toStdString();
            EXPECT_EQ(changed, 1);
            EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sa個人 From ms個人 Where no個人 = %1").arg(1001 + i % 5)),
                      QStringList{QStringLiteral("fresh %1").arg(i)})
                << "round " << round << ", text " << i;
        }
    }

    QString changing = QStringLiteral("Update ms個人 Set sa個人 = 'before' Where no個人 = 1002");
    for (int run = 0; run < 3; ++run)
        ASSERT_TRUE(database->execute(changing));
    changing.replace(QStringLiteral("before"), QStringLiteral("after!"));  // same length
    ASSERT_TRUE(database->execute(changing));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sa個人 From ms個人 Where no個人 = 1002")),
              QStringList{QStringLiteral("after!")});

    const auto staff = [] { return QStringLiteral("Select * From ms担当 Where sk担当 = ") + QStringLiteral("'A01'"); };
    const auto stamp = [] { return QStringLiteral("Update ms担当 Set sz担当 = ? Where sk担当 = ") + QStringLiteral("'A01'"); };
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(database->execute(stamp(), {QStringLiteral("佐藤")}));
        EXPECT_EQ(db_test::queryRows(*database, staff()), QStringList{QStringLiteral("A01|佐藤|1")});
    }
    auto other = temp.open(QStringLiteral("roster.mdb"), Route::Main);
    ASSERT_TRUE(other->execute(QStringLiteral("Alter Table ms担当 Add sz補足 Text(50)")));
    ASSERT_TRUE(database->execute(stamp(), {QStringLiteral("鈴木")}));
    EXPECT_EQ(db_test::queryRows(*database, staff()), QStringList{QStringLiteral("A01|鈴木|1|Null")});
    ASSERT_TRUE(database->execute(QStringLiteral("Alter Table ms担当 Add dy登録 DateTime")));
    ASSERT_TRUE(database->execute(stamp(), {QStringLiteral("高橋")}));
    EXPECT_EQ(db_test::queryRows(*database, staff()), QStringList{QStringLiteral("A01|高橋|1|Null|Null")});
}

// A number in ORDER BY names a column, so it is part of the statement, not a value.
TEST_F(Cache, NumbersThatNameColumnsAreNotShared)
{
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人, ns金額 From ms個人 Where ns金額 > 100 Order By 1")),
              (QStringList{QStringLiteral("1001|1200"), QStringLiteral("1002|300"), QStringLiteral("1005|450")}));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人, ns金額 From ms個人 Where ns金額 > 100 Order By 2")),
              (QStringList{QStringLiteral("1002|300"), QStringLiteral("1005|450"), QStringLiteral("1001|1200")}));
}

TEST_F(Cache, AStatementBeingReadIsNotTakenOver)
{
    const QString sql = QStringLiteral("Select no個人 From ms個人 Where no個人 > ? Order By no個人");
    Statement outer = database->prepare(sql);
    ASSERT_TRUE(outer.bind({1002}));
    ASSERT_EQ(outer.step(), Statement::Step::Row);
    EXPECT_EQ(outer.value(0), core::Variant(1003));
    // The same text again while the first is between rows.
    const auto inner = database->query(sql, {1000});
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->rowCount(), 5);
    ASSERT_EQ(outer.step(), Statement::Step::Row);
    EXPECT_EQ(outer.value(0), core::Variant(1004));
}

TEST_F(Cache, AChangedTableIsReadWithItsNewColumns)
{
    const QString sql = QStringLiteral("Select * From ms担当 Where sk担当 = 'A01'");
    EXPECT_EQ(db_test::queryRows(*database, sql), QStringList{QStringLiteral("A01|佐藤|1")});
    ASSERT_TRUE(database->execute(QStringLiteral("Alter Table ms担当 Add sz補足 Text(50)")));
    EXPECT_EQ(db_test::queryRows(*database, sql), QStringList{QStringLiteral("A01|佐藤|1|Null")});
    // Also when another connection changed it.
    auto other = temp.open(QStringLiteral("roster.mdb"), Route::Main);
    ASSERT_TRUE(other->execute(QStringLiteral("Alter Table ms担当 Add dy登録 DateTime")));
    const auto rows = database->query(sql);
    ASSERT_TRUE(rows);
    EXPECT_EQ(db_test::rowsText(*rows), QStringList{QStringLiteral("A01|佐藤|1|Null|Null")});
    EXPECT_EQ(rows->columns().back().name, QStringLiteral("dy登録"));
    EXPECT_TRUE(rows->columns().back().date);
}

}  // namespace

namespace {

// A statement bound again starts afresh wherever its last run stopped: after its first row, at
// its end, or at a failure.
TEST_F(Cache, AStatementBoundAgainStartsAfreshWhereverItsRunStopped)
{
    Statement select = database->prepare(QStringLiteral("Select sz個人 From ms個人 Where no個人 >= ? Order By no個人"));
    ASSERT_TRUE(select.isValid());
    const auto firstFrom = [&select](std::int32_t number) {
        EXPECT_TRUE(select.bind({core::Variant(number)}));
        return select.step() == Statement::Step::Row ? select.value(0) : core::Variant();
    };
    EXPECT_EQ(firstFrom(1003), core::Variant(QStringLiteral("O'Neil")));
    EXPECT_EQ(firstFrom(1005), core::Variant(QStringLiteral("田中")));
    while (select.step() == Statement::Step::Row) {
    }
    EXPECT_EQ(firstFrom(1003), core::Variant(QStringLiteral("O'Neil")));

    Statement insert = database->prepare(QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (?, ?)"));
    EXPECT_FALSE(insert.execute({std::int32_t(1003), QStringLiteral("again")}));  // a number taken
    EXPECT_EQ(insert.execute({std::int32_t(2001), QStringLiteral("new")}), 1);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sz個人 From ms個人 Where no個人 = 2001")),
              QStringList{QStringLiteral("new")});
}

// A statement run row after row keeps what SQLite holds bound and binds only what changed: each
// run still writes exactly the values it was given, whether they are the ones of the run before
// (the same texts, or equal ones in other storage), changed, changed in place by the caller since,
// of another type, or follow a run whose values could not be bound.
TEST_F(Cache, EachRunWritesTheValuesItWasGiven)
{
    Statement update = database->prepare(
        QStringLiteral("Update ms個人 Set sz個人 = ?, sa個人 = ?, dy更新 = ?, st備考 = 'literal' Where no個人 = ?"));
    ASSERT_TRUE(update.isValid());
    QString name = QStringLiteral("甲");
    const QString kana = QStringLiteral("ｺｳ");
    const core::Variant day = core::Variant::date(40000.5);
    const QString row = QStringLiteral("Select sz個人, sa個人, dy更新, st備考 From ms個人 Where no個人 = %1");
    const auto expectRun = [&](std::vector<core::Variant> values, const QString &stored) {
        const std::int32_t number = values.back().longValue();
        EXPECT_EQ(update.execute(values), 1) << update.error().message.toStdString();
        EXPECT_EQ(db_test::queryRows(*database, row.arg(number)), QStringList{stored}) << number;
    };
    const QString first = QStringLiteral("甲|ｺｳ|#2009-07-06 12:00:00#|literal");
    expectRun({name, kana, day, std::int32_t(1001)}, first);
    expectRun({name, kana, day, std::int32_t(1002)}, first);
    expectRun({QStringLiteral("甲"), QString(kana), core::Variant::date(40000.5), std::int32_t(1003)}, first);
    name[0] = u'乙';
    expectRun({name, kana, day, std::int32_t(1004)}, QStringLiteral("乙|ｺｳ|#2009-07-06 12:00:00#|literal"));
    expectRun({std::int32_t(7), core::Variant::null(), QStringLiteral("2001/02/03"), std::int32_t(1005)},
              QStringLiteral("7|Null|#2001-02-03 00:00:00#|literal"));
    const QString halfAPair(1, QChar(0xD800));
    EXPECT_FALSE(update.execute({halfAPair, kana, day, std::int32_t(1001)}));
    expectRun({name, kana, day, std::int32_t(1005)}, QStringLiteral("乙|ｺｳ|#2009-07-06 12:00:00#|literal"));
    EXPECT_EQ(db_test::queryRows(*database, row.arg(1001)), QStringList{first});
}

class CachedInsert : public Cache {
protected:
    QStringList written()
    {
        return db_test::queryRows(
            *database, QStringLiteral("Select no個人, sz個人, dy更新 From ms個人 Where no個人 > 2000 Order By no個人"));
    }
};

// Every text below has one shape: one prepared statement writes them all, each with the values
// written in its own text, quotes, "?" and dates included.
TEST_F(CachedInsert, EachRowOfOneShapeKeepsItsOwnValues)
{
    struct Case {
        const char *values;
        const char *row;
    };
    const Case cases[] = {
        {"2001, 'a', #1/2/2003#", "2001|a|#2003-01-02 00:00:00#"},
        {"2002, 'O''Brien ?', #12/31/1999 11:59:59 PM#", "2002|O'Brien ?|#1999-12-31 23:59:59#"},
        {"2003, '?', #2/29/2000#", "2003|?|#2000-02-29 00:00:00#"},
        {"2004, '''', #1/2/2003#", "2004|'|#2003-01-02 00:00:00#"},
        {"2005, '', #1/1/100#", "2005||#0100-01-01 00:00:00#"},
        {"2006, '?'' ?', #1/2/2003 1:02:03#", "2006|?' ?|#2003-01-02 01:02:03#"},
    };
    QStringList expected;
    for (const Case &c : cases) {
        const QString sql = QStringLiteral("Insert Into ms個人 (no個人, sz個人, dy更新) Values (%1)")
                                .arg(QString::fromUtf8(c.values));
        qint64 changed = 0;
        ASSERT_TRUE(database->execute(sql, {}, &changed)) << database->lastError().message.toStdString();
        EXPECT_EQ(changed, 1);
        expected << QString::fromUtf8(c.row);
    }
    EXPECT_EQ(written(), expected);
}

// Null is a word of the text, not a value: rows with and without it each get their own.
TEST_F(CachedInsert, NullsAndValuesInTheSameColumnEachLandAsWritten)
{
    const QString sql = QStringLiteral("Insert Into ms個人 (no個人, sz個人, dy更新) Values (%1, %2, %3)");
    ASSERT_TRUE(database->execute(sql.arg(2001).arg(QStringLiteral("'x'"), QStringLiteral("#1/2/2003#"))));
    ASSERT_TRUE(database->execute(sql.arg(2002).arg(QStringLiteral("Null"), QStringLiteral("Null"))));
    ASSERT_TRUE(database->execute(sql.arg(2003).arg(QStringLiteral("'y'"), QStringLiteral("#1/3/2003#"))));
    ASSERT_TRUE(database->execute(sql.arg(2004).arg(QStringLiteral("Null"), QStringLiteral("#1/4/2003#"))));
    EXPECT_EQ(written(), (QStringList{QStringLiteral("2001|x|#2003-01-02 00:00:00#"), QStringLiteral("2002|Null|Null"),
                                      QStringLiteral("2003|y|#2003-01-03 00:00:00#"),
                                      QStringLiteral("2004|Null|#2003-01-04 00:00:00#")}));
}

// Another connection makes the table again with its columns in another order; the statement
// kept from before is compiled again by SQLite and still writes each value to its column.
TEST_F(CachedInsert, ATableMadeAgainByAnotherConnectionIsWrittenByColumnName)
{
    const QString sql = QStringLiteral("Insert Into ms担当 (sk担当, sz担当, gs並順) Values ('%1', '%2', %3)");
    ASSERT_TRUE(database->execute(sql.arg(QStringLiteral("X01"), QStringLiteral("前"), QStringLiteral("7"))));
    auto other = temp.open(QStringLiteral("roster.mdb"), Route::Main);
    ASSERT_TRUE(other->execute(QStringLiteral("Drop Table ms担当")));
    ASSERT_TRUE(other->execute(
        QStringLiteral("Create Table ms担当 (gs並順 Double, sz補足 Text(10), sz担当 Text(50), sk担当 Text(10))")));
    ASSERT_TRUE(database->execute(sql.arg(QStringLiteral("X02"), QStringLiteral("後"), QStringLiteral("8"))))
        << database->lastError().message.toStdString();
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sk担当, sz担当, gs並順, sz補足 From ms担当")),
              QStringList{QStringLiteral("X02|後|8|Null")});
    // A column the statement names that is gone fails the statement, and says so.
    ASSERT_TRUE(other->execute(QStringLiteral("Drop Table ms担当")));
    ASSERT_TRUE(other->execute(QStringLiteral("Create Table ms担当 (sk担当 Text(10), gs並順 Double)")));
    EXPECT_FALSE(database->execute(sql.arg(QStringLiteral("X03"), QStringLiteral("無"), QStringLiteral("9"))));
    EXPECT_TRUE(database->lastError().message.contains(QStringLiteral("sz担当")))
        << database->lastError().message.toStdString();
}

}  // namespace
