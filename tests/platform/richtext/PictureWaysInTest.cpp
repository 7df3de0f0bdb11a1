// Every way content comes in reads the pictures it names only from regular files within the
// picture bound: an address naming a device, a named pipe or a file past the bound brings no
// picture, the rest of the content comes in at once, and the control names each picture not read
// with its reason, once for the operation. Addresses a page hands Qt itself (a background, a style
// sheet) go the same way. The ways run in a child of the test, where a read that never ends shows
// as a child that never finishes.
#include "RichTextFixture.h"
#include "WaysIn.h"

#include "platform/richtext/TxTypes.h"
#include "tests/support/ChildTest.h"
#include "tests/support/LargePicture.h"

#include <QFile>
#include <QSignalSpy>
#include <QUrl>

#include <sys/stat.h>

#include <functional>

namespace richtext_test {
namespace picture_ways_in {

using namespace platform::richtext;
using namespace Qt::StringLiterals;

constexpr qint64 kPictureBound = 64 << 10;

// The pictures of the table, beside where a page lies: one that reads, one past the bound, a
// named pipe no one writes to.
void makePictures(const QString &folder)
{
    ASSERT_FALSE(testing_support::paddedPicture(folder + u"/good.png"_s, 0).isEmpty());
    ASSERT_FALSE(testing_support::paddedPicture(folder + u"/large.png"_s, kPictureBound).isEmpty());
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/pipe.png"_s).constData(), 0600), 0);
}

struct Named {
    QString address;
    QString reason;  // empty: the picture comes in
};

std::vector<Named> pictures(const QString &folder)
{
    const auto url = [&](const QString &name) { return QUrl::fromLocalFile(folder + u'/' + name).toString(); };
    return {
        {url(u"good.png"_s), {}},
        {u"file:///dev/zero"_s, u"not a regular file"_s},
        {url(u"pipe.png"_s), u"not a regular file"_s},
        {url(u"large.png"_s), u"more than the 64 KiB"_s},
    };
}

QString page(const QString &folder)
{
    QString html = u"<html><head><style>@import url(\"%1\");</style></head>"
                   "<body style=\"background-image: url(%1)\"><p>前</p><table background=\"%1\"><tr><td>表</td></tr></table><p>"_s
                       .arg(QUrl::fromLocalFile(folder + u"/pipe.png"_s).toString());
    for (const Named &picture : pictures(folder))
        html += u"<img src=\"%1\">"_s.arg(picture.address);
    return html + u"</p><p>後</p></body></html>"_s;
}

QString markdown(const QString &folder)
{
    QString text = u"前\n\n"_s;
    for (const Named &picture : pictures(folder))
        text += u"![図](%1) "_s.arg(picture.address);
    return text + u"\n\n表\n\n後\n"_s;
}

bool fromFile(RichTextTest &t, bool insert)
{
    QFile file(t.dir.filePath(u"page.htm"_s));
    return file.open(QIODevice::WriteOnly) && file.write(page(t.dir.path()).toUtf8()) > 0 && file.flush()
           && t.control.loadFile(file.fileName(), kFormatHtml, insert);
}

struct Way {
    const char *name;
    std::function<bool(RichTextTest &)> enter;
};

const Way kWays[] = {
    {"HTML file opened", [](RichTextTest &t) { return fromFile(t, false); }},
    {"HTML file inserted", [](RichTextTest &t) { return fromFile(t, true); }},
    {"HTML pasted", [](RichTextTest &t) { return pasted(t.control, mime(u"text/html"_s, page(t.dir.path()))); }},
    {"HTML dropped", [](RichTextTest &t) { return dropped(t.control, page(t.dir.path())); }},
    {"Qt's rich text pasted",
     [](RichTextTest &t) { return pasted(t.control, mime(u"application/x-qrichtext"_s, page(t.dir.path()))); }},
    {"Markdown pasted", [](RichTextTest &t) { return pasted(t.control, mime(u"text/markdown"_s, markdown(t.dir.path()))); }},
};

int pictureCount(const TxControl &control)
{
    int count = 0;
    for (int id = control.nextObject(0, kEnumPictures); id != 0; id = control.nextObject(id, kEnumPictures))
        ++count;
    return count;
}

TEST(PictureWaysIn, NoWayInReadsADeviceAPipeOrAPictureBeyondTheBound)
{
    QProcessEnvironment environment;
    environment.insert(u"ZELTA_PICTURE_WAYS"_s, u"1"_s);
    const testing_support::ChildRun child = testing_support::runChildTest(u"PictureWaysInChild.*"_s, environment);
    ASSERT_TRUE(child.finished) << "a way in never ended";
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

// Runs only as the child of the test above.
class PictureWaysInChild : public RichTextTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("ZELTA_PICTURE_WAYS").isEmpty())
            GTEST_SKIP() << "the child of NoWayInReadsADeviceAPipeOrAPictureBeyondTheBound";
        makePictures(dir.path());
    }
};

TEST_F(PictureWaysInChild, EachWayInTakesTheRestAndNamesThePicturesNotRead)
{
    const platform::wordfile::ScopedSizeBounds lowered(testing_support::loweredBounds(kPictureBound));
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        control.clear();
        QSignalSpy said(&control, &TxControl::notCarried);
        ASSERT_TRUE(way.enter(*this));
        EXPECT_TRUE(control.text().contains(u"前"_s) && control.text().contains(u"表"_s) && control.text().contains(u"後"_s))
            << control.text().toStdString();
        EXPECT_EQ(pictureCount(control), 1);
        ASSERT_EQ(said.count(), 1);
        const QStringList notRead = said.first().first().toStringList();
        QStringList expected;
        for (const Named &picture : pictures(dir.path()))
            if (!picture.reason.isEmpty())
                expected << picture.reason;
        ASSERT_EQ(notRead.size(), expected.size()) << notRead.join(u'\n').toStdString();
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(notRead[i].contains(expected[i])) << notRead[i].toStdString();
    }
}

TEST_F(PictureWaysInChild, APictureFileInsertedIsReadTheSameWay)
{
    const platform::wordfile::ScopedSizeBounds lowered(testing_support::loweredBounds(kPictureBound));
    for (const Named &picture : pictures(dir.path())) {
        SCOPED_TRACE(picture.address.toStdString());
        const QString path = QUrl(picture.address).toLocalFile();
        QSignalSpy said(&control, &TxControl::notCarried);
        const bool inline_ = control.insertPictureInline(path, -1, 100, 100) != 0;
        const bool positioned = control.insertPicturePositioned(path, -1, 1, 0, 0, 100, 100, 3, 320) != 0;
        EXPECT_EQ(inline_, picture.reason.isEmpty());
        EXPECT_EQ(positioned, picture.reason.isEmpty());
        ASSERT_EQ(said.count(), picture.reason.isEmpty() ? 0 : 2);
        for (const QList<QVariant> &signal : said)
            EXPECT_TRUE(signal.first().toStringList().value(0).contains(picture.reason));
    }
}

}  // namespace picture_ways_in
}  // namespace richtext_test
