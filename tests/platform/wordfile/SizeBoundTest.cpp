// Every writer keeps within what its own reader takes: a document its reader would refuse is
// refused by the writer, with the reason, and whatever the writer writes reads back. The bounds
// are lowered (ScopedSizeBounds) so that a document past them is small.
#include "BoundCodecs.h"
#include "WordFixtures.h"
#include "platform/wordfile/OutsideLibraries.h"
#include "platform/wordfile/SizeBounds.h"
#include "platform/wordfile/ZipPackage.h"
#include "tests/support/LargePicture.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace size_bound_test {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Small, so that the documents around it are written and read quickly.
constexpr qint64 kBound = 128 << 10;

SizeBounds lowered(qint64 bound = kBound)
{
    return testing_support::loweredBounds(bound);
}

SizeBounds generous()
{
    return lowered(16 * kBound);
}

// Bytes no packer makes smaller, after a PNG signature: a scanned picture as the codecs see it.
QByteArray noisePicture(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    bytes.replace(0, 8, "\x89PNG\r\n\x1a\n");
    return bytes;
}

Document withPictures(const std::vector<qsizetype> &sizes)
{
    Document document = oneParagraph(u"前"_s);
    Paragraph pictures = para(u"画像"_s);
    for (qsizetype size : sizes)
        pictures.content.emplace_back(picture(u"png"_s, noisePicture(size), 1440, 1440));
    document.body.blocks.emplace_back(pictures);
    document.body.blocks.emplace_back(para(u"後"_s));
    return document;
}

std::vector<QByteArray> pictureData(const Document &document)
{
    std::vector<QByteArray> out;
    for (const Block &block : document.body.blocks)
        if (const auto *paragraph = std::get_if<Paragraph>(&block))
            for (const Inline &piece : paragraph->content)
                if (const auto *p = std::get_if<Picture>(&piece))
                    out.push_back(p->data);
    return out;
}

// Pictures a little under, at and over the bound, alone and together: the writer refuses a
// document exactly when its reader would refuse the same document written past the bound, and
// what it does write reads back with every picture whole.
TEST(SizeBound, EachWriterRefusesExactlyWhatItsReaderRefuses)
{
    std::vector<std::vector<qsizetype>> cases{{kBound / 2, kBound / 2 + 1}, {kBound + 1}, {kBound * 2}};
    // The file's own parts take some room: the last picture that fits lies a little under the bound.
    for (qsizetype size = kBound - 4096; size <= kBound + 512; size += 512)
        cases.push_back({size});
    for (const BoundCodec &codec : kBoundCodecs) {
        int written = 0, refused = 0;
        for (const std::vector<qsizetype> &sizes : cases) {
            SCOPED_TRACE(u"%1 with pictures of %2 bytes"_s.arg(QLatin1StringView(codec.name), QString::number(sizes.front())).toStdString());
            const Document document = withPictures(sizes);
            QByteArray pastBound;
            {
                const ScopedSizeBounds bounds(generous());
                pastBound = codec.write(document, nullptr);
                ASSERT_FALSE(pastBound.isEmpty());
            }
            const ScopedSizeBounds bounds(lowered());
            QString readReason, writeReason;
            Document read;
            const bool readerTakes = codec.read(pastBound, read, &readReason);
            const QByteArray bytes = codec.write(document, &writeReason);
            EXPECT_EQ(!bytes.isEmpty(), readerTakes) << readReason.toStdString() << " / " << writeReason.toStdString();
            if (bytes.isEmpty()) {
                ++refused;
                EXPECT_TRUE(writeReason.contains(u"128 KiB"_s)) << writeReason.toStdString();
                continue;
            }
            ++written;
            Document again;
            ASSERT_TRUE(codec.read(bytes, again, &readReason)) << readReason.toStdString();
            EXPECT_EQ(pictureData(again), pictureData(document));
            EXPECT_EQ(again.body.plainText(), document.body.plainText());
        }
        // The sizes reach both sides of the bound.
        EXPECT_GT(written, 0) << codec.name;
        EXPECT_GT(refused, 0) << codec.name;
    }
}

TEST(SizeBound, TheWordWriterNamesWhatTakesTheRoom)
{
    constexpr qint64 mebibyte = 1 << 20;
    const ScopedSizeBounds bounds(lowered(mebibyte));
    QString reason;
    EXPECT_TRUE(WordWriter::write(withPictures({mebibyte + mebibyte / 2}), &reason).isEmpty());
    EXPECT_EQ(reason, u"the document needs 1.5 MiB for its pictures, more than the 1 MiB a Word 97-2003 file has room for"_s);
    EXPECT_TRUE(WordWriter::write(oneParagraph(QString(int(mebibyte), u'字')), &reason).isEmpty());
    EXPECT_EQ(reason, u"the document needs 2 MiB for its text, more than the 1 MiB a Word 97-2003 file has room for"_s);
}

// A package's parts that pack past the ratio its reader allows (zeros, say) are refused as the
// reader would refuse them, also under the size bound; the package the reader takes is written.
TEST(SizeBound, APackageIsWrittenExactlyWhenItsReaderTakesIt)
{
    struct Case {
        const char *name;
        QByteArray part;
        bool taken;
    };
    const Case cases[] = {
        {"noise under the bound", noisePicture(kBound / 2), true},
        {"noise past the bound", noisePicture(kBound + 1), false},
        {"zeros that pack a thousandfold", QByteArray(17 * 1024 * 1024, '\0'), false},
    };
    auto *const writeZip = outside::function<outside::WriteZip>("zeltaWriteZip");
    ASSERT_TRUE(writeZip);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // zeros.bin packs; a part named as a picture is stored as it is.
        const QString name = c.part.startsWith("\x89PNG") ? u"word/media/image1.png"_s : u"word/zeros.bin"_s;
        QByteArray raw;
        ASSERT_TRUE(writeZip({{name, c.part}}, raw));
        const ScopedSizeBounds bounds(c.part.size() > 16 * kBound ? SizeBounds{} : lowered());
        ZipPackage reader;
        QString readReason;
        EXPECT_EQ(reader.open(raw, &readReason), c.taken) << readReason.toStdString();
        ZipPackage writer;
        writer.add(name, c.part);
        QString writeReason;
        const QByteArray written = writer.write(&writeReason);
        EXPECT_EQ(!written.isEmpty(), c.taken) << writeReason.toStdString();
        if (c.taken) {
            EXPECT_TRUE(reader.open(written, &readReason)) << readReason.toStdString();
        }
    }
}

}  // namespace size_bound_test
