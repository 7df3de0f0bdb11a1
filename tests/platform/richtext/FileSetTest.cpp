// Files replaced as a set: all take their places, or none does and every earlier file is as it
// was; the set's own folder goes either way.
#include "platform/richtext/TxFileSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace richtext_test {
namespace {

using platform::richtext::TxFileSet;
using namespace Qt::StringLiterals;
using Entries = std::map<QString, QByteArray>;

// Every entry under the folder, hidden ones too: a file with its bytes, a folder as "/".
Entries everything(const QString &folder)
{
    Entries entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        entries[QDir(folder).relativeFilePath(file.fileName())] = file.open(QIODevice::ReadOnly) ? file.readAll() : "/";
    }
    return entries;
}

void put(const QString &folder, const Entries &entries)
{
    for (const auto &[name, bytes] : entries) {
        const QString path = folder + u'/' + name;
        if (bytes == "/") {
            ASSERT_TRUE(QDir().mkpath(path));
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
}

// Two pictures and a page over an earlier set, one picture of which goes; with a folder where a
// file of the set would go, the commit fails there, after some of the set has moved.
TEST(FileSet, AllTakeTheirPlacesOrNoneDoes)
{
    const Entries earlier{{u"page.htm"_s, "old page"}, {u"pictures"_s, "/"}, {u"pictures/image1.png"_s, "old 1"},
                          {u"pictures/image2.png"_s, "old 2"}};
    struct Case {
        const char *name;
        QString folderInTheWay;  // empty: none
        Entries after;
        QString failedFile;
    };
    const Case cases[] = {
        {"all placed", QString(),
         {{u"page.htm"_s, "new page"}, {u"pictures"_s, "/"}, {u"pictures/image1.png"_s, "new 1"},
          {u"new"_s, "/"}, {u"new/image.png"_s, "in a new folder"}},
         QString()},
        {"the page is a folder", u"page.htm"_s, {}, u"page.htm"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        put(dir.path(), earlier);
        Entries before = earlier;
        if (!c.folderInTheWay.isEmpty()) {
            ASSERT_TRUE(QFile::remove(dir.filePath(c.folderInTheWay)));
            before.erase(c.folderInTheWay);
            before[c.folderInTheWay] = "/";
            before[c.folderInTheWay + u"/kept"_s] = "mine";
            put(dir.path(), before);
        }
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(u"pictures/image1.png"_s), QFile::ReadOwner | QFile::WriteOwner));
        const QFile::Permissions chosen = QFile::permissions(dir.filePath(u"pictures/image1.png"_s));
        TxFileSet set(dir.path());
        ASSERT_TRUE(set.write(dir.filePath(u"pictures/image1.png"_s), "new 1"));
        ASSERT_TRUE(set.write(dir.filePath(u"new/image.png"_s), "in a new folder"));
        set.remove(dir.filePath(u"pictures/image2.png"_s));
        ASSERT_TRUE(set.write(dir.filePath(u"page.htm"_s), "new page"));
        Entries unchanged = everything(dir.path());
        std::erase_if(unchanged, [](const auto &entry) { return entry.first.startsWith(u".saving-"_s); });
        EXPECT_EQ(unchanged, before) << "nothing takes its place before the commit";

        EXPECT_EQ(set.commit(), c.failedFile.isEmpty());
        EXPECT_EQ(everything(dir.path()), c.failedFile.isEmpty() ? c.after : before);
        EXPECT_EQ(set.failure().file, c.failedFile.isEmpty() ? QString() : dir.filePath(c.failedFile));
        if (c.failedFile.isEmpty()) {
            EXPECT_EQ(QFile::permissions(dir.filePath(u"pictures/image1.png"_s)), chosen)
                << "a replaced file keeps its permissions";
        }
    }
}

}  // namespace
}  // namespace richtext_test
