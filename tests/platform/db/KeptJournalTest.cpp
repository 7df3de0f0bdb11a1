// The journal a connection keeps beside its file for files shared on a network folder: it stays
// between transactions with its header cleared, so that another terminal neither takes it for a
// crashed writer's nor misses a committed write, and a large transaction leaves no large file.
#include "tests/platform/db/DbTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::db::Database;
using platform::db::Route;

QString journalOf(const QString &database)
{
    return database + QStringLiteral("-journal");
}

// A journal a connection would replay starts with its magic number; a cleared one with zeros.
bool headerCleared(const QString &journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(8);
    return header.size() == 8 && header.count('\0') == 8;
}

class KeptJournal : public testing::TestWithParam<Route> {
protected:
    db_test::TempDatabases temp;
};

TEST_P(KeptJournal, StaysClearedAfterEachCommitAndOthersReadTheWrite)
{
    const std::unique_ptr<Database> database = temp.roster(GetParam());
    const QString file = temp.path(QStringLiteral("roster.mdb"));
    for (const QString &name : {QStringLiteral("kept"), QStringLiteral("again")}) {
        ASSERT_TRUE(database->beginTransaction());
        ASSERT_TRUE(database->execute(QStringLiteral("Update ms個人 Set sz個人 = '%1' Where no個人 = 1005").arg(name)));
        ASSERT_TRUE(database->commitTransaction()) << database->lastError().message.toStdString();
        EXPECT_TRUE(QFileInfo::exists(journalOf(file))) << "the journal stays beside the file";
        EXPECT_TRUE(headerCleared(journalOf(file)));
        const std::unique_ptr<Database> other = temp.open(QStringLiteral("roster.mdb"), GetParam());
        EXPECT_EQ(db_test::queryRows(*other, QStringLiteral("Select sz個人 From ms個人 Where no個人 = 1005")),
                  QStringList{name});
    }
}

TEST_P(KeptJournal, ARolledBackTransactionLeavesTheRowsAsTheyWere)
{
    const std::unique_ptr<Database> database = temp.roster(GetParam());
    ASSERT_TRUE(database->beginTransaction());
    ASSERT_TRUE(database->execute(QStringLiteral("Delete From ms個人")));
    ASSERT_TRUE(database->rollbackTransaction());
    const std::unique_ptr<Database> other = temp.open(QStringLiteral("roster.mdb"), GetParam());
    EXPECT_EQ(db_test::queryRows(*other, QStringLiteral("Select Count(*) From ms個人")), QStringList{QStringLiteral("5")});
    EXPECT_TRUE(headerCleared(journalOf(temp.path(QStringLiteral("roster.mdb")))));
}

TEST_P(KeptJournal, ALargeTransactionIsCutBackAfterItsCommit)
{
    const std::unique_ptr<Database> database = temp.roster(GetParam());
    const QString remark = QString(2000, QChar(u'備'));
    ASSERT_TRUE(database->beginTransaction());
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into ms個人 (no個人, st備考) Values (?, ?)"),
                                      {core::Variant(2000 + i), core::Variant(remark)}))
            << database->lastError().message.toStdString();
    ASSERT_TRUE(database->commitTransaction());
    ASSERT_TRUE(database->beginTransaction());
    ASSERT_TRUE(database->execute(QStringLiteral("Update ms個人 Set st備考 = 'short'")));
    ASSERT_TRUE(database->commitTransaction());
    const QFileInfo journal(journalOf(temp.path(QStringLiteral("roster.mdb"))));
    EXPECT_TRUE(journal.exists());
    EXPECT_LE(journal.size(), 4 * 1024 * 1024) << "the journal held every changed page: larger than the limit";
}

INSTANTIATE_TEST_SUITE_P(BothRoutes, KeptJournal, testing::Values(Route::Main, Route::Local),
                         [](const testing::TestParamInfo<Route> &route) {
                             return std::string(route.param == Route::Main ? "Main" : "Local");
                         });

}  // namespace
