// Opening files: the program's databases are SQLite files under their ".mdb" names; a real
// Access file, or anything else, is refused by name before any statement runs, and a SQLite file
// whose header is broken is said to be damaged.
#include "tests/platform/db/DbTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::db::Database;
using platform::db::DbError;
using platform::db::OpenOptions;

// The first bytes of a file and the error code that opening it must give; name becomes the suffix
// of the test's name.
struct FileCase {
    const char *name;
    QByteArray head;
    DbError::Code code;
};

class RefusedFile : public testing::TestWithParam<FileCase> {};

TEST_P(RefusedFile, IsRefusedWithAMessageNamingIt)
{
    db_test::TempDatabases temp;
    const QString path = temp.path(QStringLiteral("Zelta.mdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The filler makes each file longer than a bare header, so the verdict rests on the head and
    // not on a short file.
    file.write(GetParam().head + QByteArray(4096, '\x01'));
    file.close();
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    Database database;
    OpenOptions options;
    // Even with leave to create, a file already there must not be replaced or written to; the byte
    // comparison at the end checks this.
    options.create = true;
    EXPECT_FALSE(database.open(path, options));
    EXPECT_FALSE(database.isOpen());
    EXPECT_EQ(database.lastError().code, GetParam().code);
    EXPECT_TRUE(database.lastError().message.contains(path)) << database.lastError().message.toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

// Heads with zero bytes state their length, because QByteArray would otherwise stop at the first
// zero: the Jet4 head would be empty instead of 24 bytes. DamagedSqlite has the right signature
// followed by wrong bytes, which separates Damaged from NotADatabase.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    testing::Values(
        FileCase{"Jet4", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24),
                 DbError::Code::AccessFile},
        FileCase{"Ace", QByteArray("\x00\x01\x00\x00Standard ACE DB\x00\x02\x00\x00\x00", 24),
                 DbError::Code::AccessFile},
        FileCase{"Text", QByteArray("[oledb]\r\n"), DbError::Code::NotADatabase},
        FileCase{"DamagedSqlite", QByteArray("SQLite format 3\x00\xff\xff", 18), DbError::Code::Damaged}),
    [](const testing::TestParamInfo<FileCase> &test) { return std::string(test.param.name); });

TEST(OpenFile, AMissingFileIsRefusedUnlessAsked)
{
    db_test::TempDatabases temp;
    const QString path = temp.path(QStringLiteral("uLocal.mdb"));
    Database database;
    EXPECT_FALSE(database.open(path, OpenOptions{}));
    EXPECT_EQ(database.lastError().code, DbError::Code::FileMissing);
    // The refused open must not leave an empty file behind, or the next open would find one.
    EXPECT_FALSE(QFile::exists(path));
    OpenOptions create;
    create.create = true;
    ASSERT_TRUE(database.open(path, create));
    database.close();
    EXPECT_TRUE(database.open(path, OpenOptions{}));
}

}  // namespace
