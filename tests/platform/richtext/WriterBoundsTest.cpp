// Nothing the control saves is past what its reader takes: a document past a format's bound is
// refused before the file is touched, with the reason, and one within it reads back. The bounds
// are lowered so that such a document is small.
#include "RichTextFixture.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxTypes.h"
#include "tests/support/LargePicture.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace richtext_test {
namespace writer_bounds {

namespace wf = platform::wordfile;
using namespace platform::richtext;
using namespace Qt::StringLiterals;

constexpr qint64 kBound = 64 << 10;

int pictureCount(const TxControl &control)
{
    int count = 0;
    for (int id = control.nextObject(0, kEnumPictures); id != 0; id = control.nextObject(id, kEnumPictures))
        ++count;
    return count;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saved as .doc, .docx and an HTML page (whose pictures are read back through the picture
// bound): past the bound the earlier file stays as it was and no pictures folder is made.
TEST_F(RichTextTest, EachFormatRefusesADocumentPastItsReadersBoundBeforeWriting)
{
    struct Format {
        const char *name;
        int code;
        const char *extension;
    };
    const Format formats[] = {{"Word 97-2003", kFormatWord, "doc"}, {"Word 2007", kFormatDocx, "docx"}, {"HTML", kFormatHtml, "htm"}};
    const QString small = testing_support::paddedPicture(dir.filePath(u"small.png"_s), kBound / 2);
    const QString large = testing_support::paddedPicture(dir.filePath(u"large.png"_s), kBound + 1);
    for (const Format &format : formats) {
        for (const QString &picture : {small, large}) {
            const bool fits = picture == small;
            SCOPED_TRACE(std::string(format.name) + (fits ? ", a picture that fits" : ", a picture past the bound"));
            control.clear();
            type(u"前\n"_s);
            ASSERT_NE(control.insertPictureInline(picture, -1, 100, 100), 0);
            type(u"\n後"_s);
            const wf::ScopedSizeBounds bounds(testing_support::loweredBounds(kBound));
            const QString path = dir.filePath(u"saved-%1.%2"_s.arg(fits ? u"small"_s : u"large"_s, QLatin1StringView(format.extension)));
            const QByteArray earlier = "the earlier file";
            QFile::remove(path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
            file.close();
            const bool saved = control.saveFile(path, format.code);
            EXPECT_EQ(saved, fits) << control.saveFailure().reason.toStdString();
            if (!fits) {
                EXPECT_TRUE(control.saveFailure().reason.contains(u"64 KiB"_s)) << control.saveFailure().reason.toStdString();
                EXPECT_EQ(contents(path), earlier);
                EXPECT_FALSE(QDir(dir.filePath(u"saved-large_images"_s)).exists());
                continue;
            }
            TxControl again;
            ASSERT_TRUE(again.loadFile(path, format.code, false));
            EXPECT_EQ(pictureCount(again), 1);
            EXPECT_TRUE(again.text().contains(u"後"_s));
        }
    }
}

TEST_F(RichTextTest, TheDocumentValueNamesWhyItCannotBeMade)
{
    ASSERT_NE(control.insertPictureInline(testing_support::paddedPicture(dir.filePath(u"large.png"_s), kBound + 1), -1, 100, 100), 0);
    const wf::ScopedSizeBounds bounds(testing_support::loweredBounds(kBound));
    EXPECT_TRUE(control.saveBytes(kFormatWord).isEmpty());
    EXPECT_TRUE(control.saveFailure().reason.contains(u"for its pictures"_s)) << control.saveFailure().reason.toStdString();
    control.clear();
    EXPECT_FALSE(control.saveBytes(kFormatWord).isEmpty());
    EXPECT_TRUE(control.saveFailure().reason.isEmpty());
}

// The internal form's reader takes tables of up to 16,384 rows: its writer writes no larger one.
TEST(InternalFormatBound, TheWriterKeepsToTheTablesItsReaderTakes)
{
    constexpr int kMaxTableSide = 1 << 14;
    for (const int rows : {kMaxTableSide, kMaxTableSide + 1}) {
        SCOPED_TRACE(rows);
        TxDocument document;
        document.mainStory()->setPageSize(QSizeF(0, 0));  // never laid out
        QTextCursor(document.mainStory()).insertTable(rows, 1);
        QString reason;
        const QByteArray bytes = TxInternalFormat::save(document, &reason);
        if (rows > kMaxTableSide) {
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_TRUE(reason.contains(u"16384 rows"_s)) << reason.toStdString();
            continue;
        }
        TxDocument again;
        ASSERT_TRUE(TxInternalFormat::load(again, bytes));
        const auto *table = qobject_cast<QTextTable *>(again.mainStory()->rootFrame()->childFrames().value(0));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rows(), rows);
    }
}

// Laid out, a Qt picture would open whatever file it names: the engine's form holding one is no
// document of the engine's.
TEST(InternalFormatBound, BytesHoldingAQtPictureAreRefused)
{
    TxDocument document;
    document.mainStory()->setPageSize(QSizeF(0, 0));  // never laid out
    QTextImageFormat picture;
    picture.setName(u"/nonexistent/picture.png"_s);
    QTextCursor(document.mainStory()).insertImage(picture);
    TxDocument again;
    EXPECT_FALSE(TxInternalFormat::load(again, TxInternalFormat::save(document)));
}

}  // namespace writer_bounds
}  // namespace richtext_test
