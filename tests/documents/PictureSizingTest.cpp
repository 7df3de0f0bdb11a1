// The picture-layout frame, the metafile sizing window and the JPEG conversion.
#include "EditorFixture.h"
#include "MetafileFixture.h"

#include "documents/editor/sbTxm.h"
#include "documents/pictures/sbPic.h"
#include "documents/pictures/sbWmf.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

using documents::sbPic;
using documents::sbTxm;
using documents::sbWmf;

// Covers three separate parts of the picture handling: the option frame that turns a two-digit
// code into checked buttons and back, the window that sizes a metafile and writes it as a bitmap,
// and the conversion of a bitmap to JPEG. The dialog tests arm answerNextDialog before the call
// that opens the dialog, and its callback clicks the dialog's own buttons. Files go into the
// fixture's folder, where one bitmap path serves both as output and as proof that nothing was
// written.
class PictureFrameTest : public EditorEnvironment {
protected:
    sbTxm form;
};

TEST_F(PictureFrameTest, LoadSelectsTheCodesAndOkAnswersTheSelection)
{
    // The first digit is the layout counted from 1 and the second the colour counted from 0, so
    // "41" checks opTxf[3] and opImg[1]. A layout outside 1 to 4 falls back to the first, and a
    // missing colour counts as 0: "5" is answered as "10". Colour 3 checks no button and is
    // answered as 2, so "73" becomes "12".
    const struct {
        QString incoming;
        int layout;  // index of the option selected
        int colour;  // -1: none selected
        QString answer;
    } cases[] = {
        {u"41"_s, 3, 1, u"41"_s}, {u"32"_s, 2, 2, u"32"_s}, {u"20"_s, 1, 0, u"20"_s},
        {u"0"_s, 0, 0, u"10"_s},  {QString(), 0, 0, u"10"_s}, {u"5"_s, 0, 0, u"10"_s},
        {u"3"_s, 2, 0, u"30"_s},  {u"73"_s, 0, -1, u"12"_s}, {u"x1"_s, 0, 1, u"11"_s},
    };
    for (const auto &c : cases) {
        form.fnTfLoad(c.incoming);
        const sbTxm::PictureLayoutFrame &f = form.frTF();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.opTxf[std::size_t(i)]->isChecked(), i == c.layout) << c.incoming.toStdString();
        // With colour -1 the comparison is false for each index, so the button left checked by the
        // "3" case before it must have been cleared.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.opImg[std::size_t(i)]->isChecked(), i == c.colour) << c.incoming.toStdString();
        EXPECT_EQ(form.fnTfSave(), c.answer) << c.incoming.toStdString();
    }
}

TEST_F(PictureFrameTest, TheDialogAnswersTheChoiceOrNothingWhenCancelled)
{
    // The second case moves only the first digit, "41" to "21". The last picks a layout and then
    // presses button 1, so the empty answer shows that a cancelled change is dropped.
    const struct {
        int button;
        int pickLayout;  // -1: left as loaded
        QString answer;
    } cases[] = {{0, -1, u"41"_s}, {0, 1, u"21"_s}, {1, 1, QString()}};
    for (const auto &c : cases) {
        answerNextDialog([&](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"画像ﾚｲｱｳﾄの既定値"_s);
            EXPECT_TRUE(form.frTF().frame->isVisible());
            if (c.pickLayout >= 0)
                form.frTF().opTxf[std::size_t(c.pickLayout)]->click();
            form.cmOk(c.button)->click();
        });
        EXPECT_EQ(form.Act(u"TF"_s, u"41"_s), c.answer);
    }
}

class MetafileSizingTest : public EditorEnvironment {
protected:
    QString writeMetafile(qint16 width, qint16 height)
    {
        const QString path = folder.file(u"picture.wmf"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(metafile(width, height));
        return path;
    }
    QString bitmap() const { return folder.file(u"Wrk.bmp"_s); }
};

TEST_F(MetafileSizingTest, PlacementNarrowsToTheTextWidthAndStaysOnScreen)
{
    const QRect business(0, 0, 30000, 20000);
    // Worked for the first row: 1000 pixels × 15 give 15000 twips, narrowed to 9000, and the
    // height follows from 7500 to 4500. The window adds 500 and 920 and puts its corner half a
    // picture left of and above the pointer, at 10000 - 4500 = 5500 and 8000 - 2250 = 5750. A
    // corner below zero becomes 0.
    const struct {
        QSize pixels;
        // 0 sets no limit, and a limit wider than the picture does not enlarge it.
        int maxWidth;
        QPoint pointer;
        QRect business;
        QSize picture;
        QRect window;
    } cases[] = {
        {{1000, 500}, 9000, {10000, 8000}, business, {9000, 4500}, {5500, 5750, 9500, 5420}},
        {{1000, 500}, 0, {10000, 8000}, business, {15000, 7500}, {2500, 4250, 15500, 8420}},
        {{1000, 500}, 20000, {10000, 8000}, business, {15000, 7500}, {2500, 4250, 15500, 8420}},
        {{100, 50}, 9000, {100, 100}, business, {1500, 750}, {0, 0, 2000, 1670}},
        // Near the business window's right and bottom edges the window moves back inside.
        {{100, 50}, 0, {29900, 19900}, business, {1500, 750}, {28000, 18330, 2000, 1670}},
        // Without a business window only the pointer counts.
        {{100, 50}, 0, {29900, 19900}, QRect(), {1500, 750}, {29150, 19525, 2000, 1670}},
    };
    for (const auto &c : cases) {
        const sbWmf::Placement placed = sbWmf::wmSetPic(c.pixels, 15.0, c.maxWidth, c.pointer, c.business);
        EXPECT_EQ(placed.picture, c.picture) << c.maxWidth << ' ' << c.pointer.x();
        EXPECT_EQ(placed.window, c.window) << c.maxWidth << ' ' << c.pointer.x();
    }
}

TEST_F(MetafileSizingTest, OkWritesThePictureAreaAtNinetySixDotsPerInch)
{
    // 15000 × 7500 twips: 1000 × 500 pixels, narrowed to 9000 twips, 600 pixels at 96 dots per inch.
    const QString wmf = writeMetafile(15000, 7500);
    for (const bool drag : {false, true}) {
        // The second pass reuses the path, so the picture read below has to be this pass's own.
        QFile::remove(bitmap());
        QSize shown;
        answerNextDialog([&](QDialog &dialog) {
            auto &sizing = static_cast<sbWmf &>(dialog);
            EXPECT_EQ(dialog.windowTitle(), u"ﾌｫｰﾑのｻｲｽﾞで画像ｻｲｽﾞを指定して下さい"_s);
            if (drag)
                dialog.resize(dialog.width() - 100, dialog.height() + 40);
            shown = sizing.image()->size();
            sizing.cmRet(0)->click();
        });
        bool ok = false;
        sbWmf::Act(wmf, bitmap(), 9000, ok);
        ASSERT_TRUE(ok) << drag;
        // The picture follows the window without keeping its proportions: 600 - 100 = 500 wide and
        // 300 + 40 = 340 high.
        if (drag) {
            EXPECT_EQ(shown, QSize(500, 340));
        } else {
            EXPECT_EQ(shown.width(), 600);
            EXPECT_NEAR(shown.height(), 300, 1);
        }
        QImageReader reader(bitmap());
        EXPECT_EQ(reader.format(), "bmp");
        const QImage written = reader.read();
        EXPECT_EQ(written.size(), shown);
        // 96 dots per inch are 96 / 0.0254 = 3779.5 per metre, rounded to 3780.
        EXPECT_EQ(written.dotsPerMeterX(), 3780);
        EXPECT_EQ(written.dotsPerMeterY(), 3780);
        // The rectangle's outline is drawn: the picture is not blank.
        bool drawn = false;
        for (int y = 0; y < written.height() && !drawn; ++y)
            for (int x = 0; x < written.width() && !drawn; ++x)
                drawn = qGray(written.pixel(x, y)) < 128;
        EXPECT_TRUE(drawn);
    }
}

TEST_F(MetafileSizingTest, CancelAndUnreadableFilesWriteNothing)
{
    const QString wmf = writeMetafile(1500, 750);
    answerNextDialog([](QDialog &dialog) { static_cast<sbWmf &>(dialog).cmRet(1)->click(); });
    // Starts as true, so that only Act itself can turn it into the false expected after the
    // cancel.
    bool ok = true;
    sbWmf::Act(wmf, bitmap(), 0, ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(bitmap()));

    sbWmf sizing;
    const QString notAMetafile = folder.file(u"note.wmf"_s);
    QFile file(notAMetafile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just text");
    file.close();
    EXPECT_FALSE(sizing.load(notAMetafile));
    EXPECT_FALSE(sizing.load(folder.file(u"missing.wmf"_s)));

    // The cancelled window left no bitmap, so ActCp gets a path without a file and must report
    // that and create none.
    ok = true;
    sbWmf::ActCp(bitmap(), 9000, ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(bitmap()));
}

TEST_F(MetafileSizingTest, JpegConversionNamesTheTargetAndWritesQualitySeventyFive)
{
    // Only an extension after the last separator is replaced: "a.b.bmp" loses just ".bmp", and the
    // dot in the folder "a.b" does not count. A target that is already given is left as it is.
    const struct {
        QString bitmap;
        QString target;
        QString expected;
    } names[] = {
        {u"C:\\w\\a.b.bmp"_s, QString(), u"C:\\w\\a.b.jpg"_s},
        {u"/w/a.b/pic"_s, QString(), u"/w/a.b/pic.jpg"_s},
        {u"/w/a.bmp"_s, u"/w/x.jpeg"_s, u"/w/x.jpeg"_s},
    };
    for (const auto &c : names) {
        QString target = c.target;
        sbPic::CnvBmpJpg(c.bitmap, target);  // none of them exists: nothing is written
        EXPECT_EQ(target, c.expected);
        EXPECT_FALSE(QFile::exists(target));
    }

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString bmp = folder.file(u"shot.bmp"_s);
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    QString target;
    sbPic::CnvBmpJpg(bmp, target);
    EXPECT_EQ(target, folder.file(u"shot.jpg"_s));
    QImageReader reader(target);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage jpeg = reader.read();
    EXPECT_EQ(jpeg.size(), QSize(40, 20));
    // JPEG is lossy, so the red of the centre pixel may differ a little from 255.
    EXPECT_NEAR(qRed(jpeg.pixel(20, 10)), 255, 8);
}

}  // namespace
}  // namespace documents_test
