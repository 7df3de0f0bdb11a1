// Files replaced as a set: all take their places, or none does and every earlier file is as it
// was; the set's own folder goes either way.
#include "platform/richtext/TxFileSet.h"

#include "tests/support/FullDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace richtext_test {
namespace {

using platform::richtext::TxFileSet;
using namespace Qt::StringLiterals;
using Entries = std::map<std::string, std::string>;  // readable when a test fails

// Every entry under the folder, hidden ones too: a file with its bytes, a folder as "/".
Entries everything(const QString &folder)
{
    Entries entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        entries[QDir(folder).relativeFilePath(file.fileName()).toStdString()] =
            file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "/";
    }
    return entries;
}

void put(const QString &folder, const Entries &entries)
{
    for (const auto &[name, bytes] : entries) {
        const QString path = folder + u'/' + QString::fromStdString(name);
        if (bytes == "/") {
            ASSERT_TRUE(QDir().mkpath(path));
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()));
    }
}

// Two pictures and a page over an earlier set, one picture of which goes; with a folder where a
// file of the set would go, the commit fails there, after some of the set has moved.
TEST(FileSet, AllTakeTheirPlacesOrNoneDoes)
{
    const Entries earlier{{"page.htm", "old page"}, {"pictures", "/"}, {"pictures/image1.png", "old 1"},
                          {"pictures/image2.png", "old 2"}};
    struct Case {
        const char *name;
        std::string folderInTheWay;  // empty: none
        bool newPageGone;            // the page's new file is gone before the commit
        Entries after;
        QString failedFile;
    };
    const Case cases[] = {
        {"all placed", {}, false,
         {{"page.htm", "new page"}, {"pictures", "/"}, {"pictures/image1.png", "new 1"}, {"new", "/"},
          {"new/image.png", "in a new folder"}},
         QString()},
        {"the page is a folder", "page.htm", false, {}, u"page.htm"_s},
        {"the page's new file is gone", {}, true, {}, u"page.htm"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        put(dir.path(), earlier);
        Entries before = earlier;
        if (!c.folderInTheWay.empty()) {
            ASSERT_TRUE(QFile::remove(dir.filePath(QString::fromStdString(c.folderInTheWay))));
            before[c.folderInTheWay] = "/";
            before[c.folderInTheWay + "/kept"] = "mine";
            put(dir.path(), before);
        }
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(u"pictures/image1.png"_s), QFile::ReadOwner | QFile::WriteOwner));
        const QFile::Permissions chosen = QFile::permissions(dir.filePath(u"pictures/image1.png"_s));
        TxFileSet set;
        ASSERT_TRUE(set.write(dir.filePath(u"pictures/image1.png"_s), "new 1"));
        ASSERT_TRUE(set.write(dir.filePath(u"new/image.png"_s), "in a new folder"));
        set.remove(dir.filePath(u"pictures/image2.png"_s));
        ASSERT_TRUE(set.write(dir.filePath(u"page.htm"_s), "new page"));
        // Before the commit only the new files under their hidden names, and the folder one needs, are there.
        Entries unchanged = everything(dir.path());
        std::erase_if(unchanged, [](const auto &entry) {
            return entry.first == "new" || entry.first.find("/.") != std::string::npos || entry.first.starts_with('.');
        });
        EXPECT_EQ(unchanged, before);
        if (c.newPageGone) {
            const QStringList staged = QDir(dir.path()).entryList({u".page.htm.*"_s}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(staged.size(), 1);
            ASSERT_TRUE(QFile::remove(dir.filePath(staged.first())));
        }

        EXPECT_EQ(set.commit(), c.failedFile.isEmpty());
        EXPECT_EQ(everything(dir.path()), c.failedFile.isEmpty() ? c.after : before);
        EXPECT_EQ(set.failure().file, c.failedFile.isEmpty() ? QString() : dir.filePath(c.failedFile));
        if (c.failedFile.isEmpty()) {
            EXPECT_EQ(QFile::permissions(dir.filePath(u"pictures/image1.png"_s)), chosen)
                << "a replaced file keeps its permissions";
        }
    }
}

// A disk that fills up while the set is written: the set fails naming the file, and the earlier
// files and the folder stay as they were, with no hidden file left.
TEST(FileSet, AFullDiskLeavesEveryEarlierFileAsItWas)
{
    QTemporaryDir dir;
    const Entries earlier{{"page.htm", "old page"}, {"pictures", "/"}, {"pictures/image1.png", "old 1"}};
    put(dir.path(), earlier);
    {
        TxFileSet set;
        ASSERT_TRUE(set.write(dir.filePath(u"pictures/image1.png"_s), "new 1"));
        {
            testing_support::FullDisk full(64);
            EXPECT_FALSE(set.write(dir.filePath(u"page.htm"_s), QByteArray(4096, 'x')));
        }
        EXPECT_EQ(set.failure().file, dir.filePath(u"page.htm"_s));
        EXPECT_FALSE(set.failure().reason.isEmpty());
    }  // the set given up
    EXPECT_EQ(everything(dir.path()), earlier);
}

// A page the user named through a symbolic link stays a link and the file it leads to takes the
// page; a picture of the set's own folder that a link took the place of is replaced, and the
// file the link led to, outside the folder, keeps its bytes.
TEST(FileSet, ALinkTheUserNamedIsWrittenThroughAndOneInTheSetsOwnFolderIsReplaced)
{
    QTemporaryDir dir;
    put(dir.path(), {{"mine/page.htm", "old page"}, {"mine/photo.png", "the user's photo"}, {"pictures", "/"}});
    ASSERT_TRUE(QFile::link(dir.filePath(u"mine/page.htm"_s), dir.filePath(u"page.htm"_s)));
    ASSERT_TRUE(QFile::link(dir.filePath(u"mine/photo.png"_s), dir.filePath(u"pictures/image1.png"_s)));
    TxFileSet set;
    ASSERT_TRUE(set.write(dir.filePath(u"page.htm"_s), "new page"));
    ASSERT_TRUE(set.writeOwn(dir.filePath(u"pictures/image1.png"_s), "new picture"));
    ASSERT_TRUE(set.commit());
    EXPECT_TRUE(QFileInfo(dir.filePath(u"page.htm"_s)).isSymLink());
    EXPECT_FALSE(QFileInfo(dir.filePath(u"pictures/image1.png"_s)).isSymLink());
    Entries expected{{"mine", "/"}, {"mine/page.htm", "new page"}, {"mine/photo.png", "the user's photo"},
                     {"page.htm", "new page"}, {"pictures", "/"}, {"pictures/image1.png", "new picture"}};
    EXPECT_EQ(everything(dir.path()), expected);
}

}  // namespace
}  // namespace richtext_test
