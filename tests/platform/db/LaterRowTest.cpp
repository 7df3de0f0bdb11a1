// A query started at a later row gives the rows the whole query gives from there, in its order,
// also when the query has its own row limit.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::ResultSet;
using platform::db::Route;

QStringList rowsFrom(platform::db::Database &db, const QString &sql, qint64 firstRow)
{
    platform::db::Statement statement = db.prepare(sql, firstRow);
    EXPECT_TRUE(statement.isValid()) << db.lastError().message.toStdString();
    ResultSet rows = statement.emptyResult();
    EXPECT_TRUE(statement.fetch(rows));
    return db_test::rowsText(rows);
}

TEST(LaterRow, SkipsTheRowsBeforeItKeepingOrderAndLimit)
{
    db_test::TempDatabases temp;
    auto db = temp.roster(Route::Main);
    const QString queries[] = {
        QStringLiteral("Select no個人, sz個人 From ms個人 Order By sa個人 Desc, no個人"),
        QStringLiteral("Select Top 4 no個人 From ms個人 Order By no個人 Desc"),
        QStringLiteral("Select sk担当, Count(*) From ms個人 Group By sk担当 Order By sk担当"),
    };
    for (const QString &sql : queries) {
        const QStringList all = db_test::queryRows(*db, sql);
        ASSERT_GT(all.size(), 2) << sql.toStdString();
        for (const qint64 first : {qint64(0), qint64(1), qint64(2), qint64(all.size()), qint64(all.size()) + 5})
            EXPECT_EQ(rowsFrom(*db, sql, first), all.mid(first)) << sql.toStdString() << " from " << first;
    }
}

TEST(LaterRow, OnlyAQueryCanStartLater)
{
    db_test::TempDatabases temp;
    auto db = temp.roster(Route::Main);
    EXPECT_FALSE(db->prepare(QStringLiteral("Delete From ms個人"), 3).isValid());
    EXPECT_GT(db_test::queryRows(*db, QStringLiteral("Select Count(*) From ms個人")).value(0).toInt(), 0);
}

}  // namespace
