// Select ... Into ... In: the copy of a main-database query into a new table of another file,
// which the local copies of reference tables rely on. The file's path comes inside the text
// and is bound, never spliced, so any path works.
#include "tests/platform/db/DbTestSupport.h"

#include "platform/db/SqlText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::db::DbError;
using platform::db::Route;

class SelectInto : public testing::Test {
protected:
    // The local file lives in a folder whose name holds an apostrophe and Japanese.
    QString localPath()
    {
        // Only the folder is made here, not the file. A test that copies into it has to create the
        // database first, since a missing file is refused.
        const QString folder = temp.path(QStringLiteral("O'Brien's データ"));
        QDir().mkpath(folder);
        return folder + QStringLiteral("/uLocal.mdb");
    }

    // Puts the Into and In parts before the first From, in any case: "Select a From t" becomes
    // "Select a  Into x In '?' From t", and then the mark is replaced by the path. The search is
    // for plain text, so select must hold a From and no earlier name may contain those letters.
    QString intoText(const QString &select, const QString &table, const QString &path)
    {
        const qsizetype from = select.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
        QString sql = select.left(from) + QStringLiteral(" Into ") + table + QStringLiteral(" In '?' ") +
                      select.mid(from);
        EXPECT_TRUE(platform::db::fillPlaceholders(sql, {core::Variant(path)}));
        return sql;
    }

    db_test::TempDatabases temp;
};

TEST_F(SelectInto, CopiesIntoANewTableOfAFileWhosePathHoldsQuotesAndJapanese)
{
    auto main = temp.roster(Route::Main);
    const QString path = localPath();
    {
        // With true in the options, open makes the file. The block closes this connection before
        // the copy starts, so the copy finds an existing, empty database that nobody holds open.
        auto local = std::make_unique<platform::db::Database>();
        ASSERT_TRUE(local->open(path, {Route::Local, true, 30}));
    }
    qint64 copied = 0;
    // The spaces at both ends and the commas without spaces are part of the test: the statement
    // has to be taken as loosely as it is written.
    const QString sql = intoText(QStringLiteral(" Select sk担当,sz担当,gs並順 From ms担当 "),
                                 QStringLiteral("ms担当"), path);
    ASSERT_TRUE(main->execute(sql, {}, &copied)) << main->lastError().message.toStdString();
    EXPECT_EQ(copied, 3);
    EXPECT_FALSE(main->hasTable(QStringLiteral("jet_into")));

    // A fresh connection, opened without leave to create, reads the rows from the file itself
    // rather than through the one that wrote them.
    platform::db::Database local;
    ASSERT_TRUE(local.open(path, {Route::Local, false, 30}));
    EXPECT_EQ(db_test::queryRows(local, QStringLiteral("Select sk担当, sz担当, gs並順 From ms担当 Order By sk担当")),
              (QStringList{QStringLiteral("A01|佐藤|1"), QStringLiteral("b02|O'Brien|2"),
                           QStringLiteral("C03|１００%?|3")}));
    // Text columns of the copy compare as text and default to the empty text, as the
    // synchronisation expects of them.
    EXPECT_EQ(db_test::queryRows(local, QStringLiteral("Select sz担当 From ms担当 Where sk担当 = 'B02'")),
              QStringList{QStringLiteral("O'Brien")});
    // Both text columns are left out. Had either defaulted to Null, the joined value below would
    // be Null and print as such, so the empty string proves both defaults at once.
    ASSERT_TRUE(local.execute(QStringLiteral("Insert Into ms担当 (gs並順) Values (9)")));
    EXPECT_EQ(db_test::queryRows(local, QStringLiteral("Select sk担当 + sz担当 From ms担当 Where gs並順 = 9")),
              QStringList{QString()});
}

TEST_F(SelectInto, KeepsDatesAndNumbersOfTheSource)
{
    auto main = temp.roster(Route::Main);
    const QString path = localPath();
    { platform::db::Database create; ASSERT_TRUE(create.open(path, {Route::Local, true, 30})); }
    // The last column is an expression, so its name in the new table comes from the As, and its
    // type has to come from the value: the result is still a number, 1201 for the first row.
    ASSERT_TRUE(main->execute(intoText(QStringLiteral("Select no個人, dy更新, ns金額 + 1 As ns次 From ms個人 Where no個人 < 1003"),
                                       QStringLiteral("wk個人"), path)))
        << main->lastError().message.toStdString();
    platform::db::Database local;
    ASSERT_TRUE(local.open(path, {Route::Local, false, 30}));
    EXPECT_EQ(db_test::queryRows(local, QStringLiteral("Select * From wk個人 Order By no個人")),
              (QStringList{QStringLiteral("1001|#2010-11-15 00:00:00#|1201"),
                           QStringLiteral("1002|#2029-01-05 21:05:03#|301")}));
}

TEST_F(SelectInto, WithoutInMakesTheTableInTheSameFile)
{
    auto main = temp.roster(Route::Main);
    qint64 copied = 0;
    ASSERT_TRUE(main->execute(QStringLiteral("Select no個人, sz個人 Into wk一覧 From ms個人 Where bo年賀 <> 0"), {}, &copied));
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(db_test::queryRows(*main, QStringLiteral("Select Count(*) From wk一覧 Where sz個人 Like '山田%'")),
              QStringList{QStringLiteral("2")});
}

TEST_F(SelectInto, RefusesAMissingFileAndAnAccessFile)
{
    auto main = temp.roster(Route::Main);
    EXPECT_FALSE(main->execute(intoText(QStringLiteral("Select sk担当 From ms担当"), QStringLiteral("x"),
                                        temp.path(QStringLiteral("none.mdb")))));
    EXPECT_EQ(main->lastError().code, DbError::Code::FileMissing);
    // SQLite by default creates a file it is asked to open, so the refusal must come before that,
    // leaving nothing behind.
    EXPECT_FALSE(QFile::exists(temp.path(QStringLiteral("none.mdb"))));

    QFile access(temp.path(QStringLiteral("real.mdb")));
    ASSERT_TRUE(access.open(QIODevice::WriteOnly));
    // The length is given because the text holds zero bytes, which would otherwise cut it short:
    // 20 bytes and 2028 zeros make 2048.
    access.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\0'));
    // Closing writes the buffered bytes out, so the statement below finds them on disk.
    access.close();
    EXPECT_FALSE(main->execute(intoText(QStringLiteral("Select sk担当 From ms担当"), QStringLiteral("x"),
                                        access.fileName())));
    EXPECT_EQ(main->lastError().code, DbError::Code::AccessFile);
    EXPECT_TRUE(main->lastError().message.contains(access.fileName()));
}

TEST_F(SelectInto, AnExistingTableIsLeftAsItWas)
{
    auto main = temp.roster(Route::Main);
    // Source and target are the same table. A target dropped or emptied before the check would
    // lose the rows, so the count below must still be 3.
    EXPECT_FALSE(main->execute(QStringLiteral("Select sk担当 Into ms担当 From ms担当")));
    EXPECT_EQ(db_test::queryRows(*main, QStringLiteral("Select Count(*) From ms担当")),
              QStringList{QStringLiteral("3")});
}

}  // namespace
