// A picture is read only from a regular file within the picture bound: a device, a named pipe, a
// folder or a file past the bound is refused with its reason, at once. The reads run in a child
// of the test, so that one that never ends fails the test instead of hanging it.
#include "platform/wordfile/PictureFile.h"
#include "platform/wordfile/SizeBounds.h"
#include "tests/support/ChildTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace picture_file_test {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;

constexpr qint64 kBound = 4096;

struct Named {
    const char *name;
    QString path;
    QString reason;  // empty: read whole
};

// The table, over files in `folder` that makeFiles() made.
std::vector<Named> cases(const QString &folder)
{
    return {
        {"a regular file at the bound", folder + u"/fits.png"_s, {}},
        {"a link to a regular file", folder + u"/link.png"_s, {}},
        {"an empty file", folder + u"/empty.png"_s, {}},
        {"a regular file past the bound", folder + u"/past.png"_s, u"more than the 4 KiB"_s},
        {"/dev/zero", u"/dev/zero"_s, u"not a regular file"_s},
        {"a link to /dev/zero", folder + u"/zero.png"_s, u"not a regular file"_s},
        {"a named pipe no one writes to", folder + u"/pipe.png"_s, u"not a regular file"_s},
        {"a folder", folder, u"not a regular file"_s},
        {"a missing file", folder + u"/missing.png"_s, u"No such file"_s},
    };
}

void makeFiles(const QString &folder)
{
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    write(u"fits.png"_s, QByteArray(kBound, 'p'));
    write(u"past.png"_s, QByteArray(kBound + 1, 'p'));
    write(u"empty.png"_s, {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/pipe.png"_s).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + u"/fits.png"_s, folder + u"/link.png"_s));
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, folder + u"/zero.png"_s));
}

TEST(PictureFile, OnlyARegularFileWithinTheBoundIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    makeFiles(dir.path());
    QProcessEnvironment environment;
    environment.insert(u"ZELTA_PICTURE_FILES"_s, dir.path());
    const testing_support::ChildRun child = testing_support::runChildTest(u"PictureFileChild.*"_s, environment);
    ASSERT_TRUE(child.finished) << "a read never ended";
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

// Runs only as the child of the test above, over the files it made.
TEST(PictureFileChild, ReadsEachFile)
{
    const QString folder = qEnvironmentVariable("ZELTA_PICTURE_FILES");
    if (folder.isEmpty())
        GTEST_SKIP() << "the child of OnlyARegularFileWithinTheBoundIsRead";
    SizeBounds bounds;
    bounds.picture = kBound;
    const ScopedSizeBounds lowered(bounds);
    for (const Named &c : cases(folder)) {
        SCOPED_TRACE(c.name);
        QString reason;
        const std::optional<QByteArray> bytes = PictureFile::read(c.path, &reason);
        if (c.reason.isEmpty()) {
            ASSERT_TRUE(bytes) << reason.toStdString();
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(*bytes, file.readAll());
        } else {
            EXPECT_FALSE(bytes);
            EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
        }
    }
}

TEST(PictureFile, BytesFromAnAddressKeepToTheSameBound)
{
    SizeBounds bounds;
    bounds.picture = kBound;
    const ScopedSizeBounds lowered(bounds);
    EXPECT_TRUE(PictureFile::bounded(QByteArray(kBound, 'p')));
    QString reason;
    EXPECT_FALSE(PictureFile::bounded(QByteArray(kBound + 1, 'p'), &reason));
    EXPECT_TRUE(reason.contains(u"more than the 4 KiB"_s)) << reason.toStdString();
}

}  // namespace picture_file_test
