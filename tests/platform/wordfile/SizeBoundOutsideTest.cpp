// Documents LibreOffice made with large pictures, against the size bounds (lowered, so that the
// pictures are small): each reader takes the one within its bound and refuses the one past it;
// read under the usual bounds, each writer writes the first, which LibreOffice reads back with
// its picture, and refuses the second with the reason. One LibreOffice start per filter.
#include "BoundCodecs.h"
#include "OutsideTools.h"
#include "WordFixtures.h"
#include "platform/wordfile/SizeBounds.h"
#include "tests/support/LargePicture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace size_bound_outside {

using namespace platform::wordfile;
using namespace wordtest;
using namespace Qt::StringLiterals;

// 131072 bytes. The test expects the refusal to say 128 KiB, and the picture sizes in kScans are
// chosen to lie on either side, so a new value needs all three changed together.
constexpr qint64 kBound = 128 << 10;

// A PNG of noise, which no packer makes smaller: about three bytes a pixel.
QByteArray noisePng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // Seeded with the side length, so a given size yields the same picture on each run. Every
    // pixel is one 32-bit word, of which RGB32 keeps three colour bytes, and those are what the
    // PNG has to store.
    QRandomGenerator generator(side);
    for (int y = 0; y < side; ++y)
        generator.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), side);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A flat ODF text with the picture embedded between two paragraphs, as LibreOffice reads it.
QByteArray flatOdt(const QByteArray &png)
{
    // The picture is anchored as a character in a paragraph of its own, so it is read as one
    // character in the text flow. The two texts around it are what the test looks for at the end.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
           "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
           "<office:body><office:text><text:p>前</text:p><text:p>"
           "<draw:frame draw:name=\"scan\" text:anchor-type=\"as-char\" svg:width=\"3cm\" svg:height=\"3cm\">"
           "<draw:image><office:binary-data>" + png.toBase64() + "</office:binary-data></draw:image></draw:frame>"
           "</text:p><text:p>後</text:p></office:text></office:body></office:document>";
}

// The pictures: one well within the bound, one well past it.
const struct {
    const char *name;
    int side;
    // The expected answer for reader and writer alike. At three bytes a pixel, side 120 gives
    // about 43200 bytes and side 320 about 307200, far enough from 131072 that the overhead of a
    // format does not change the outcome.
    bool fits;
} kScans[] = {{"fits", 120, true}, {"past", 320, false}};

class SizeBoundOutside : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The directory comes first, as the sources are written into it and the conversions run
        // there. All conversions are queued before the single run below.
        s_dir = std::make_unique<QTemporaryDir>();
        s_made = std::make_unique<OfficeBatch>();
        for (const auto &scan : kScans) {
            const QString source = s_dir->filePath(QLatin1StringView(scan.name) + u".fodt"_s);
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(flatOdt(noisePng(scan.side)));
            file.close();
            for (const BoundCodec &format : kBoundCodecs)
                s_made->add(QLatin1StringView(format.name), source);
        }
        s_made->run(s_dir->path());
    }

    static void TearDownTestSuite()
    {
        // Released before the directory, the reverse of the order in which they were made.
        s_made.reset();
        s_dir.reset();
    }

    static QString path(const QString &name) { return s_dir->filePath(name); }
    // A file that cannot be opened gives empty bytes, which the test rejects before reading them.
    static QByteArray contents(const QString &name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<OfficeBatch> s_made;
};

TEST_F(SizeBoundOutside, LibreOfficesLargePicturesAreReadAndWrittenWithinTheBound)
{
    if (findProgram(u"soffice"_s).isEmpty())
        GTEST_SKIP() << "soffice is not installed (a test-only package of scripts/packages.txt)";
    OfficeBatch readBack;
    for (const BoundCodec &format : kBoundCodecs) {
        const QString extension = QLatin1StringView(format.name);
        ASSERT_TRUE(s_made->converted(extension)) << "LibreOffice did not make the ." << format.name << " files";
        for (const auto &scan : kScans) {
            SCOPED_TRACE(std::string(format.name) + ", the picture that " + (scan.fits ? "fits" : "is past the bound"));
            const QByteArray made = contents(QLatin1StringView(scan.name) + u'.' + extension);
            ASSERT_FALSE(made.isEmpty());
            Document document;
            QString reason;
            ASSERT_TRUE(format.read(made, document, &reason)) << reason.toStdString();
            ASSERT_EQ(document.body.plainText().count(QChar(1)), 1) << "LibreOffice's picture is read";
            // Set after the read above, which needs the usual bounds to obtain the large picture
            // for the writer to refuse. It ends with this pass of the loop, so the next file is
            // again read in full first.
            const ScopedSizeBounds bounds(testing_support::loweredBounds(kBound));
            // A separate document, so the lowered read leaves the complete one untouched for the
            // writer.
            Document bounded;
            EXPECT_EQ(format.read(made, bounded, &reason), scan.fits) << reason.toStdString();
            const QByteArray written = format.write(document, &reason);
            EXPECT_EQ(!written.isEmpty(), scan.fits) << reason.toStdString();
            if (!scan.fits) {
                EXPECT_TRUE(reason.contains(u"128 KiB"_s)) << reason.toStdString();
                continue;
            }
            // Both markers are filled by the one argument. Since just the fitting picture gets
            // this far, there is one file per format and no name is used twice.
            const QString ours = path(u"ours-%1.%1"_s.arg(extension));
            QFile file(ours);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(written);
            file.close();
            readBack.add(u"odt"_s, ours);
        }
    }
    readBack.run(s_dir->path());
    ASSERT_TRUE(readBack.converted(u"odt"_s));
    for (const BoundCodec &format : kBoundCodecs) {
        SCOPED_TRACE(format.name);
        const QString odt = path(u"ours-%1.odt"_s.arg(QLatin1StringView(format.name)));
        EXPECT_EQ(readOdtFrames(odt).size(), 1u);
        QStringList texts;
        // Blank paragraphs are passed over, since the picture's own paragraph has no text to
        // compare.
        for (const OdtParagraph &paragraph : readOdt(odt))
            if (!paragraph.text.trimmed().isEmpty())
                texts << paragraph.text.trimmed();
        EXPECT_EQ(texts, (QStringList{u"前"_s, u"後"_s}));
    }
}

}  // namespace size_bound_outside
