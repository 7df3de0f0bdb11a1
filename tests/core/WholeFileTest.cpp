// The one writer of the program: a file is written whole or left as it was, on a disk with no
// room, room for part of it, or a name that cannot take it; a symbolic link stays a link and the
// file it leads to is written; an append that fails leaves what the file held.
#include "core/WholeFile.h"

#include "tests/support/FullDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include <sys/stat.h>

namespace {

using core::FileAccess;
using namespace Qt::StringLiterals;
using Entries = std::map<std::string, std::string>;  // readable when a test fails

constexpr int kAnyMode = -1;

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// Every entry under the folder, hidden ones too: a file as its mode and bytes, a link as where
// it points, a folder as "/".
Entries everything(const QString &folder)
{
    Entries entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        ::lstat(local(path).constData(), &status);
        std::string entry;
        if (S_ISLNK(status.st_mode)) {
            char target[4096] = {};
            entry = "-> " + std::string(target, size_t(std::max<ssize_t>(0, ::readlink(local(path).constData(), target, sizeof target))));
        } else if (S_ISDIR(status.st_mode)) {
            entry = "/";
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            entry = std::to_string(status.st_mode & 07777) + ": " + file.readAll().toStdString();
        }
        entries[QDir(folder).relativeFilePath(path).toStdString()] = entry;
    }
    return entries;
}

void put(const QString &path, const QByteArray &bytes, int mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    ASSERT_EQ(::chmod(local(path).constData(), mode_t(mode)), 0);
}

void link(const QString &target, const QString &at)
{
    ASSERT_EQ(::symlink(local(target).constData(), local(at).constData()), 0) << at.toStdString();
}

std::string fileEntry(int mode, const QByteArray &bytes)
{
    return std::to_string(mode) + ": " + bytes.toStdString();
}

int newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(0666 & ~mask);
}

// A folder holding an earlier file, a file beside it and links of every kind.
class WholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(at(u"sub")));
        put(at(u"earlier.txt"), "the earlier bytes", 0640);
        put(at(u"other.txt"), "another file");
        link(u"earlier.txt"_s, at(u"link.txt"));
        link(u"../link.txt"_s, at(u"sub/chain.txt"));
        link(at(u"made.txt"), at(u"dangling.txt"));
        link(u"loop2"_s, at(u"loop1"));
        link(u"loop1"_s, at(u"loop2"));
        before = everything(dir.path());
    }

    QString at(QStringView name) const { return dir.filePath(name.toString()); }

    QTemporaryDir dir;
    Entries before;
};

// `lands` is the file that takes the bytes, relative to the folder; empty when nothing may change.
struct WriteCase {
    const char *name;
    const char16_t *path;  // relative to the folder
    std::optional<rlim_t> room;
    FileAccess access;
    const char *lands;
    int mode;  // of the file written; kAnyMode for the user's new-file mode
};

// A copy keeps the writer's rule: every case holds for the bytes given, for a file copied and
// for one copied in a set.
TEST_F(WholeFile, IsWrittenOrCopiedWholeOrTheEarlierFileStaysAsItWas)
{
    const QByteArray bytes = QByteArray("the new bytes ").repeated(300);  // past what a first write may buffer
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(u"source.bin"_s);
    put(source, bytes, 0400);  // a template installed read-only
    const QString empty = elsewhere.filePath(u"empty.bin"_s);
    put(empty, QByteArray());
    const struct {
        const char *name;
        std::function<bool(const QString &path, core::WriteFailure &failure, FileAccess access)> write;
    } ways[] = {
        {"written", [&](const QString &path, core::WriteFailure &failure, FileAccess access) {
             return core::writeWholeFile(path, bytes, failure, access);
         }},
        {"copied", [&](const QString &path, core::WriteFailure &failure, FileAccess access) {
             return core::copyWholeFile(source, path, failure, access);
         }},
        // Beside a copy that always succeeds: it takes its name only with the file under test.
        {"copied in a set", [&](const QString &path, core::WriteFailure &failure, FileAccess access) {
             const QString partner = dir.filePath(u"partner.txt"_s);
             core::CopySet set(access);
             const bool copied = set.add(empty, partner, failure) && set.add(source, path, failure) && set.finish(failure);
             EXPECT_EQ(QFileInfo::exists(partner), copied);
             QFile::remove(partner);
             return copied;
         }},
    };
    const WriteCase cases[] = {
        {"a new file", u"new.txt", std::nullopt, FileAccess::Shared, "new.txt", kAnyMode},
        {"a new file on a full disk", u"new.txt", 0, FileAccess::Shared, "", 0},
        {"a file replaced keeps its mode", u"earlier.txt", std::nullopt, FileAccess::Shared, "earlier.txt", 0640},
        {"no room", u"earlier.txt", 0, FileAccess::Shared, "", 0},
        {"room for part", u"earlier.txt", 64, FileAccess::Shared, "", 0},
        {"room for most", u"earlier.txt", rlim_t(bytes.size() - 1), FileAccess::Shared, "", 0},
        {"a link stays a link", u"link.txt", std::nullopt, FileAccess::Shared, "earlier.txt", 0640},
        {"a link on a full disk", u"link.txt", 64, FileAccess::Shared, "", 0},
        {"a chain of links", u"sub/chain.txt", std::nullopt, FileAccess::Shared, "earlier.txt", 0640},
        {"a link to a file not yet made", u"dangling.txt", std::nullopt, FileAccess::Shared, "made.txt", kAnyMode},
        {"a loop of links", u"loop1", std::nullopt, FileAccess::Shared, "", 0},
        {"a folder", u"sub", std::nullopt, FileAccess::Shared, "", 0},
        {"a missing folder", u"gone/new.txt", std::nullopt, FileAccess::Shared, "", 0},
        {"owner-only over a shared file", u"other.txt", std::nullopt, FileAccess::OwnerOnly, "other.txt", 0600},
        {"owner-only, new", u"secret.txt", std::nullopt, FileAccess::OwnerOnly, "secret.txt", 0600},
    };
    for (const auto &way : ways) {
        for (const WriteCase &c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.name);
            SetUp();
            const QString path = at(c.path);
            core::WriteFailure failure;
            bool written = false;
            {
                std::optional<testing_support::FullDisk> full;
                if (c.room)
                    full.emplace(*c.room);
                written = way.write(path, failure, c.access);
            }
            const std::string lands = c.lands;
            EXPECT_EQ(written, !lands.empty());
            Entries expected = before;
            if (!lands.empty()) {
                expected[lands] = fileEntry(c.mode == kAnyMode ? newFileMode() : c.mode, bytes);
                EXPECT_TRUE(failure.file.isEmpty());
            } else {
                EXPECT_EQ(failure.file, path) << "the failure names the file as the caller did";
                EXPECT_FALSE(failure.reason.isEmpty());
                EXPECT_TRUE(failure.message().contains(path)) << failure.message().toStdString();
            }
            EXPECT_EQ(everything(dir.path()), expected) << "nothing else changed, and no file was left aside";
        }
    }
}

// A copy from a file that cannot be read changes nothing and names that file in its reason.
TEST_F(WholeFile, ACopyFromAMissingFileChangesNothingAndNamesIt)
{
    core::WriteFailure failure;
    EXPECT_FALSE(core::copyWholeFile(at(u"missing.bin"), at(u"earlier.txt"), failure));
    EXPECT_EQ(failure.file, at(u"earlier.txt"));
    EXPECT_TRUE(failure.reason.startsWith(at(u"missing.bin"))) << failure.reason.toStdString();
    EXPECT_EQ(everything(dir.path()), before);
}

TEST_F(WholeFile, AFullDiskIsSaidInTheSystemsWords)
{
    core::WriteFailure failure;
    {
        testing_support::FullDisk full(64);
        EXPECT_FALSE(core::writeWholeFile(at(u"earlier.txt"), QByteArray(4096, 'x'), failure));
    }
    EXPECT_EQ(failure.reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(failure.message(), u"ﾌｧｲﾙ \""_s + at(u"earlier.txt") + u"\" に書き込めません: "_s + failure.reason);
}

// Files staged for a set go to the disk together; one gone by then is the one the failure names.
TEST_F(WholeFile, FilesStagedForASetAreFlushedTogetherOrTheFailureNamesTheFirstThatCannotBe)
{
    core::WriteFailure failure;
    QString first, second;
    ASSERT_TRUE(core::stageBeside(at(u"earlier.txt"), "one", FileAccess::Shared, first, failure, core::Flush::WithTheSet));
    ASSERT_TRUE(core::stageBeside(at(u"other.txt"), "two", FileAccess::Shared, second, failure, core::Flush::WithTheSet));
    EXPECT_TRUE(core::flushTogether({first, second}, failure));
    EXPECT_TRUE(failure.file.isEmpty());
    ASSERT_TRUE(QFile::remove(second));
    EXPECT_FALSE(core::flushTogether({first, second}, failure));
    EXPECT_EQ(failure.file, second);
    EXPECT_EQ(failure.reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// A set's copies take their names only once all are on the disk: until then the targets are as
// they were. A set that fails or is given up leaves nothing staged beside them, and the failure
// names the target, not the staged file.
TEST_F(WholeFile, CopiesInASetTakeTheirNamesTogetherOrLeaveNothingStaged)
{
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(u"source.bin"_s);
    put(source, "the copied bytes");
    const auto staged = [this] {
        QStringList hidden;
        for (const auto &[name, entry] : everything(dir.path()))
            if (QFileInfo(QString::fromStdString(name)).fileName().startsWith(u'.'))
                hidden << at(QString::fromStdString(name));
        return hidden;
    };
    const auto stagedFor = [&](const QString &target) {
        for (const QString &file : staged())
            if (QFileInfo(file).fileName().startsWith(u'.' + QFileInfo(target).fileName() + u'.'))
                return file;
        return QString();
    };
    const struct {
        const char *name;
        std::function<void()> meanwhile;  // between staging and finishing
        bool finish;
        const char *failed;               // the target the failure names; empty when none
        std::vector<const char *> placed;
        int reason;
    } cases[] = {
        {"finished", [] {}, true, "", {"earlier.txt", "sub/new.txt"}, 0},
        {"a staged copy gone before the flush", [&] { QFile::remove(stagedFor(at(u"sub/new.txt"))); }, true,
         "sub/new.txt", {}, ENOENT},
        // The first keeps its copy: it is whole and on the disk.
        {"a folder in the second's place before its name", [&] { QDir().mkdir(at(u"sub/new.txt")); }, true,
         "sub/new.txt", {"earlier.txt"}, EISDIR},
        {"given up", [] {}, false, "", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        core::WriteFailure failure;
        {
            core::CopySet set;
            ASSERT_TRUE(set.add(source, at(u"earlier.txt"), failure) && set.add(source, at(u"sub/new.txt"), failure));
            EXPECT_EQ(staged().size(), 2);
            c.meanwhile();
            Entries unchanged = everything(dir.path());
            for (const QString &file : staged())
                unchanged.erase(QDir(dir.path()).relativeFilePath(file).toStdString());
            Entries expected = unchanged;
            if (c.finish) {
                const std::string failed = c.failed;
                EXPECT_EQ(set.finish(failure), failed.empty());
                EXPECT_EQ(failure.file, failed.empty() ? QString() : at(QString::fromStdString(failed)));
                if (c.reason != 0)
                    EXPECT_EQ(failure.reason, QString::fromLocal8Bit(std::strerror(c.reason)));
                for (const char *name : c.placed)
                    expected[name] = fileEntry(name == std::string("earlier.txt") ? 0640 : newFileMode(), "the copied bytes");
                EXPECT_EQ(everything(dir.path()), expected);
            }
        }
        EXPECT_TRUE(staged().isEmpty());
        if (!c.finish)
            EXPECT_EQ(everything(dir.path()), before) << "a set given up changes nothing";
    }
}

struct AppendCase {
    const char *name;
    const char16_t *path;
    std::optional<rlim_t> room;
    FileAccess access;
    const char *lands;  // the file that grows; empty when nothing may change
    int mode;
};

TEST_F(WholeFile, AnAppendThatFailsLeavesWhatTheFileHeld)
{
    const QByteArray bytes = QByteArray(" and more").repeated(30);
    const QByteArray earlier = "the earlier bytes";
    const rlim_t part = rlim_t(earlier.size() + 10);
    const AppendCase cases[] = {
        {"an append", u"earlier.txt", std::nullopt, FileAccess::Shared, "earlier.txt", 0640},
        {"no room", u"earlier.txt", 0, FileAccess::Shared, "", 0},
        {"room for part", u"earlier.txt", part, FileAccess::Shared, "", 0},
        {"a new file on a full disk", u"new.txt", 0, FileAccess::Shared, "", 0},
        {"through a link", u"link.txt", std::nullopt, FileAccess::Shared, "earlier.txt", 0640},
        {"owner-only takes the others' rights", u"earlier.txt", std::nullopt, FileAccess::OwnerOnly, "earlier.txt", 0600},
    };
    for (const AppendCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        core::WriteFailure failure;
        bool written = false;
        {
            std::optional<testing_support::FullDisk> full;
            if (c.room)
                full.emplace(*c.room);
            written = core::appendToFile(at(c.path), bytes, failure, c.access);
        }
        const std::string lands = c.lands;
        EXPECT_EQ(written, !lands.empty());
        Entries expected = before;
        if (!lands.empty())
            expected[lands] = fileEntry(c.mode, earlier + bytes);
        else
            EXPECT_EQ(failure.file, at(c.path));
        EXPECT_EQ(everything(dir.path()), expected);
    }
}

}  // namespace
