// The data folder's lock and identity: one copy of the program per folder, whatever becomes of the
// lock file, and a folder known by what a copy of it cannot carry along.
#include "shell/DataFolder.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

using FolderIdentity = shell::DataFolder::Identity;
using LockState = shell::DataFolder::State;

// Two folders are one where the machine and the file system's folder are: neither the path nor
// the computer's name decides, so a move or a renamed computer keeps the folder, and a copy (also
// one at the same path on another computer of the same name) is another.
TEST(DataFolderIdentity, IsTheMachineAndTheFileSystemsFolderNotTheirNames)
{
    const FolderIdentity kept{QStringLiteral("m1"), 10, 500, QStringLiteral("PC"), QStringLiteral("/home/a/Zelta")};
    const struct {
        const char *name;
        FolderIdentity now;
        bool same;
    } cases[] = {
        {"the same folder", kept, true},
        {"moved to another path on its computer", {QStringLiteral("m1"), 10, 500, QStringLiteral("PC"), QStringLiteral("/srv/Zelta")}, true},
        {"on its computer renamed", {QStringLiteral("m1"), 10, 500, QStringLiteral("PC2"), QStringLiteral("/home/a/Zelta")}, true},
        {"a copy at the same path on another computer of the same name",
         {QStringLiteral("m2"), 10, 500, QStringLiteral("PC"), QStringLiteral("/home/a/Zelta")}, false},
        {"a copy on its computer", {QStringLiteral("m1"), 10, 501, QStringLiteral("PC"), QStringLiteral("/home/a/Zelta")}, false},
        {"on another file system", {QStringLiteral("m1"), 11, 500, QStringLiteral("PC"), QStringLiteral("/home/a/Zelta")}, false},
        {"an identity never read", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kept.sameFolder(c.now), c.same);
        EXPECT_EQ(FolderIdentity::fromKey(kept.key(), kept.host, kept.path).sameFolder(c.now), c.same)
            << "as the folder keeps it";
    }
    EXPECT_FALSE(FolderIdentity::fromKey(QStringLiteral("m1/ten/500"), {}, {}).sameFolder(kept));
}

class DataFolderLocks : public testing::Test {
protected:
    const QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString lockFile = folder + QStringLiteral("Zelta.lock");
};

// The folder itself is locked: a second copy is kept out also after the running copy's lock file
// was deleted (a clean-up, a backup restored); once the first has ended the next takes it.
TEST_F(DataFolderLocks, HoldsTheFolderItselfSoThatDeletingTheLockFileFreesNothing)
{
    auto first = std::make_unique<shell::DataFolder>(folder, lockFile);
    ASSERT_EQ(first->acquire(), LockState::Held);
    struct stat own {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &own), 0);
    EXPECT_EQ(first->identity().inode, quint64(own.st_ino));
    EXPECT_EQ(first->identity().device, quint64(own.st_dev));
    ASSERT_TRUE(QFile::remove(lockFile));
    shell::DataFolder second(folder, lockFile);
    EXPECT_EQ(second.acquire(), LockState::HeldElsewhere);
    EXPECT_FALSE(QFile::exists(lockFile)) << "the refused copy makes no lock file";
    first.reset();
    shell::DataFolder third(folder, lockFile);
    EXPECT_EQ(third.acquire(), LockState::Held);
}

// A lock file left by a copy that no longer runs: taken over at once when this machine left it,
// whatever the computer was called then; left by another machine (or, in a file of an earlier
// version, under another computer's name), only when the user agrees.
TEST_F(DataFolderLocks, ALockLeftOnThisMachineIsTakenOverUnderAnyComputersName)
{
    const QByteArray machine = shell::DataFolder::machineId().toUtf8();
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char *name;
        QByteArray left;
        LockState state;
    } cases[] = {
        {"this machine, this name", "4242\nZelta\n" + host + '\n' + machine + '\n', LockState::Held},
        {"this machine before it was renamed", "4242\nZelta\nOLD-PC\n" + machine + '\n', LockState::Held},
        {"another machine of this name", "4242\nZelta\n" + host + "\nanother-machine\n", LockState::Left},
        {"an earlier version's, this name", "4242\nZelta\n" + host + '\n', LockState::Held},
        {"an earlier version's, another name", "4242\nZelta\nOLD-PC\n", LockState::Left},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(c.left) == c.left.size());
        file.close();
        shell::DataFolder lock(folder, lockFile);
        EXPECT_EQ(lock.acquire(), c.state);
    }
}

}  // namespace
