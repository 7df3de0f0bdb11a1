// Pictures into documents: the bitmap rules, paste as picture, picture files by layout, the
// companion tools' pictures, metafiles and replacing a picture.
#include "EditorFixture.h"
#include "FakeCompanionTools.h"
#include "MetafileFixture.h"

#include "documents/pictures/WorkBitmap.h"
#include "documents/pictures/sbWmf.h"
#include "platform/richtext/TxTypes.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

using documents::WorkBitmap;
using platform::richtext::kEnumPictures;

// Bits per pixel and horizontal and vertical pixels per metre of a written bitmap file.
struct BitmapHeader {
    int bits = 0;
    int xPerMeter = 0;
    int yPerMeter = 0;
};
// Reads the first 54 bytes, a 14-byte file header and a 40-byte information header, and takes the
// fields at fixed offsets, for example the depth at 14 + 14 = 28. A missing, short or foreign file
// gives zeros, which match no expected depth, instead of a read past the data.
BitmapHeader header(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(54);
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    return {qFromLittleEndian<quint16>(data + 28), qFromLittleEndian<qint32>(data + 38),
            qFromLittleEndian<qint32>(data + 42)};
}

// 16 × 16 pixels of as many colours, so that an 8-bit copy needs a full colour table.
QImage sample(QImage::Format format)
{
    // Filled as ARGB32, where setPixel takes a colour, and converted only afterwards; in an
    // indexed image the same argument would be a table index.
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 16, 255 - x * 8));
    image = image.convertToFormat(format);
    // The two densities differ from each other and from 3780, so a writer that kept either of them
    // would be noticed.
    image.setDotsPerMeterX(5000);
    image.setDotsPerMeterY(2000);
    return image;
}

using FakeTools = FakeCompanionTools;

TEST(WorkBitmapTest, DepthsAreKeptOrMadeTwentyFourBitsAndWrittenAtNinetySixDotsPerInch)
{
    testing_support::TempDataFolder folder;
    // Without reduction the 1-bit and 8-bit images keep their depth and the 16-, 24- and 32-bit
    // ones become 24 bits. Reduction 1 gives 8 bits in colour and reduction 2 gives 8 bits in
    // grey, also for an image that already has 8.
    const struct {
        QImage::Format format;
        int reduction;
        int bits;
        bool grey;
    } cases[] = {
        {QImage::Format_ARGB32, 0, 24, false},   {QImage::Format_RGB32, 0, 24, false},
        {QImage::Format_RGB16, 0, 24, false},    {QImage::Format_RGB888, 0, 24, false},
        {QImage::Format_Indexed8, 0, 8, false},  {QImage::Format_Mono, 0, 1, false},
        {QImage::Format_Indexed8, 2, 8, true},   {QImage::Format_RGB32, 1, 8, false},
        {QImage::Format_ARGB32, 2, 8, true},
    };
    const QString path = folder.file(u"Wrk.bmp"_s);
    for (const auto &c : cases) {
        // The same path is written again for each case, so a failed write must stop the test here
        // before the earlier bitmap is measured.
        ASSERT_TRUE(WorkBitmap::write(sample(c.format), c.reduction, path)) << c.format;
        const BitmapHeader written = header(path);
        EXPECT_EQ(written.bits, c.bits) << c.format << ' ' << c.reduction;
        EXPECT_EQ(written.xPerMeter, 3780) << c.format;
        EXPECT_EQ(written.yPerMeter, 3780) << c.format;
        const QImage back(path);
        EXPECT_EQ(back.size(), QSize(16, 16));
        EXPECT_EQ(back.isGrayscale(), c.grey) << c.format << ' ' << c.reduction;
    }
    EXPECT_FALSE(WorkBitmap::write(QImage(), 0, path));
}

TEST(WorkBitmapTest, ScaleFollowsTheScreenResolution)
{
    // The scale is 100 × 96 / dpi rounded to a whole number, so 144 gives 66.7 and thus 67. A
    // resolution of 0 gives 100 instead of a division by zero.
    for (const auto &[dpi, scale] : {std::pair{96, 100}, {120, 80}, {144, 67}, {72, 133}, {0, 100}})
        EXPECT_EQ(WorkBitmap::scale(dpi), scale) << dpi;
}

class PicturesTest : public EditorTest {
protected:
    // The view with picture layout `layout` (the frame's first digit).
    void startWithLayout(std::int16_t iTy, int layout)
    {
        view.reset();  // a view going away writes its own options
        writeSettings({{u"TX_USR"_s, u"TX_FLW"_s, QString::number(layout)}});
        start(iTy);
    }
    // Walks the control's pictures by handing each id back to nextObject; 0 asks for the first
    // and, as a result, ends the walk.
    int pictureCount()
    {
        int count = 0;
        for (int id = control().nextObject(0, kEnumPictures); id != 0; id = control().nextObject(id, kEnumPictures))
            ++count;
        return count;
    }
    // QImage::save picks the file type from the name's extension and creates no folder, so a
    // subfolder in the name must exist already.
    QString pictureFile(const QString &name, QImage::Format format = QImage::Format_RGB32, int dotsPerMeter = 3780)
    {
        QImage image = sample(format);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const QString path = folder.file(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    void clipboardImage(QImage::Format format)
    {
        // The clipboard takes ownership in setMimeData, so the object is not deleted here.
        auto *mime = new QMimeData;
        mime->setImageData(sample(format));
        QApplication::clipboard()->setMimeData(mime);
    }
    void pastePicture()
    {
        focusControl();
        view->rtAct(15, u"PIC"_s);
    }
};

TEST_F(PicturesTest, PastedPicturesSitByTheLayoutOption)
{
    // Layouts 0 and 1 both sit inline; from 2 on the flow is the layout less 1, so layout 4 gives
    // flow 3.
    const struct {
        int layout;
        int flow;  // 0: inline
        int distance;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 320}, {3, 2, 320}, {4, 3, 320}};
    for (const auto &c : cases) {
        startWithLayout(1, c.layout);
        clipboardImage(QImage::Format_ARGB32);
        pastePicture();
        ASSERT_EQ(pictureCount(), 1) << c.layout;
        ASSERT_NE(control().currentObject(), 0);
        EXPECT_EQ(control().objectFlow(), c.flow) << c.layout;
        if (c.flow != 0) {
            EXPECT_EQ(control().sideDistances(), (std::array<int, 4>{320, 320, 320, 320})) << c.layout;
        }
        // 1 stands for a picture kept in the document, as against 0 for one linked to its file.
        EXPECT_EQ(control().objectStorage(), 1);
        // The work bitmap: 24 bits at 96 dots per inch.
        EXPECT_EQ(header(Sys::sWrkFld + u"Wrk.bmp"_s).bits, 24);
        EXPECT_EQ(header(Sys::sWrkFld + u"Wrk.bmp"_s).xPerMeter, 3780);
        EXPECT_TRUE(view->bDcEdt());
    }
}

TEST_F(PicturesTest, PasteKeepsEightBitsAndReducesByTheColourOption)
{
    // Both passes give 8 bits, so only the grey check tells reduction 2 from none.
    for (const auto &[reduction, grey] : {std::pair{0, false}, {2, true}}) {
        view.reset();
        writeSettings({{u"TX_USR"_s, u"PC_CLR"_s, QString::number(reduction)}});
        start(1);
        clipboardImage(QImage::Format_Indexed8);
        pastePicture();
        EXPECT_EQ(pictureCount(), 1);
        EXPECT_EQ(header(Sys::sWrkFld + u"Wrk.bmp"_s).bits, 8);
        EXPECT_EQ(QImage(Sys::sWrkFld + u"Wrk.bmp"_s).isGrayscale(), grey);
    }
}

TEST_F(PicturesTest, CtrlBPastesAsPictureAndCtrlTAsTextWhereverTheFocusIsInTheView)
{
    start(1);
    focusControl();
    clipboardImage(QImage::Format_ARGB32);
    // The key goes to the inner editor rather than the view, so the shortcut has to work from the
    // child that holds the focus.
    QTest::keyClick(control().editor(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(pictureCount(), 1);
    EXPECT_TRUE(view->bDcEdt());
    QApplication::clipboard()->setText(u"文字"_s);
    QTest::keyClick(control().editor(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(control().text().contains(u"文字"_s));
    EXPECT_EQ(pictureCount(), 1);
}

TEST_F(PicturesTest, AClipboardWithoutAPicturePastesNothingAsAPicture)
{
    start(1);
    QApplication::clipboard()->setText(u"文字だけ"_s);
    pastePicture();
    EXPECT_EQ(pictureCount(), 0);
    // The absent work bitmap shows that the paste gave up before it wrote a file.
    EXPECT_FALSE(QFile::exists(Sys::sWrkFld + u"Wrk.bmp"_s));
    EXPECT_EQ(control().text(), QString());
}

TEST_F(PicturesTest, DocumentTypeThreeLinksThePictureToItsFile)
{
    // Layout 3 is set for both types. Type 1 follows it with flow 2 and embeds the picture, while
    // type 3 ignores it, places the picture inline and keeps the path.
    for (const std::int16_t iTy : {std::int16_t(3), std::int16_t(1)}) {
        startWithLayout(iTy, 3);
        const QString path = pictureFile(u"link.png"_s);
        view->txInsPic(path);
        ASSERT_EQ(pictureCount(), 1);
        EXPECT_EQ(control().objectStorage(), iTy == 3 ? 0 : 1);
        EXPECT_EQ(control().objectFlow(), iTy == 3 ? 0 : 2);
        if (iTy == 3) {
            EXPECT_EQ(control().objectFileName(), path);
        }
    }
}

TEST_F(PicturesTest, AnInsertedPictureSurvivesItsFileBeingDeleted)
{
    start(1);
    QDir().mkpath(Sys::sWrkFld);
    const QString path = pictureFile(u"Wrk/shot.png"_s);
    view->txInsPic(path);
    // With the file gone before the save, the picture can reach the saved bytes only from the
    // document itself, and the fresh control below can find it only in those bytes.
    ASSERT_TRUE(QFile::remove(path));
    const QByteArray saved = control().saveBytes(platform::richtext::kFormatWord);
    ASSERT_FALSE(saved.isEmpty());
    TxControl reread;
    ASSERT_TRUE(reread.loadBytes(saved, platform::richtext::kFormatWord, false));
    EXPECT_NE(reread.nextObject(0, kEnumPictures), 0);
}

TEST_F(PicturesTest, ToolPicturesAreInsertedOnlyWhenDelivered)
{
    // The tool's file starts at 11811 dots per metre, 300 per inch. Jobs 42 and 43 bring it down
    // to 3780 in the file itself once it is delivered, job 33 leaves it alone, and a refused
    // delivery changes neither file nor document.
    const struct {
        int job;
        bool delivered;
        QString asked;
        int dotsPerMeter;  // of the inserted file afterwards
    } cases[] = {
        {33, true, u"pic 1 0x0"_s, 11811},  // the picture tool's file is taken as it is
        {42, true, u"graph"_s, 3780},       {43, true, u"chart"_s, 3780},
        {33, false, u"pic 1 0x0"_s, 11811}, {42, false, u"graph"_s, 11811},
    };
    for (const auto &c : cases) {
        start(1);
        // Lives for one pass, so none is left for the last check after the loop.
        FakeTools tools;
        tools.ok = c.delivered;
        tools.file = pictureFile(u"tool.png"_s, QImage::Format_RGB32, 11811);
        view->rtAct(c.job);
        EXPECT_EQ(tools.asked, QStringList{c.asked}) << c.job;
        EXPECT_EQ(pictureCount(), c.delivered ? 1 : 0) << c.job;
        EXPECT_EQ(view->bDcEdt(), c.delivered) << c.job;
        EXPECT_EQ(QImage(tools.file).dotsPerMeterX(), c.dotsPerMeter) << c.job;
    }
    start(1);
    view->rtAct(33);  // no tools installed
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_FALSE(view->bDcEdt());
}

TEST_F(PicturesTest, RectangleModeStartsWithTheCrossPointer)
{
    start(1);
    view->rtAct(34);
    EXPECT_TRUE(view->pictureRectangleMode());
    EXPECT_EQ(control().mousePointer(), 2);
}

TEST_F(PicturesTest, EditingReplacesThePictureWhenTheToolDeliversOne)
{
    for (const bool delivered : {true, false}) {
        start(1);
        FakeTools tools;
        view->txInsPic(pictureFile(u"old.png"_s));
        // Ids tell the pictures apart: a delivered replacement has a new id while the count stays
        // 1, and without a delivery the old id remains.
        const int old = control().nextObject(0, kEnumPictures);
        ASSERT_NE(old, 0);
        tools.ok = delivered;
        tools.file = pictureFile(u"new.png"_s);
        view->txPicEdit(old);
        const int now = control().nextObject(0, kEnumPictures);
        EXPECT_EQ(pictureCount(), 1);
        EXPECT_EQ(now == old, !delivered);
        EXPECT_TRUE(view->bDcEdt());
    }
}

TEST_F(PicturesTest, MetafilesAreSizedInsertedAndRememberTheirFolder)
{
    start(1);
    const QString wmf = folder.file(u"clips/box.wmf"_s);
    QDir().mkpath(folder.file(u"clips"_s));
    QFile file(wmf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(metafile(1500, 750));
    file.close();

    // Cancelling the file dialog changes nothing.
    answerNextDialog();
    view->rtAct(35);
    EXPECT_EQ(view->metafileFolder(), QString());
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_FALSE(view->bDcEdt());

    // The sizing window opens after the file dialog, so its answer is armed from within the first
    // callback and is then meant for the next dialog to come.
    answerNextDialog([&](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(wmf);
        answerNextDialog([](QDialog &sizing) { static_cast<documents::sbWmf &>(sizing).cmRet(0)->click(); });
    });
    view->rtAct(35);
    // The folder is kept with its closing slash and without the file name.
    EXPECT_EQ(view->metafileFolder(), folder.file(u"clips/"_s));
    EXPECT_EQ(pictureCount(), 1);
    EXPECT_TRUE(view->bDcEdt());
}

}  // namespace
}  // namespace documents_test
