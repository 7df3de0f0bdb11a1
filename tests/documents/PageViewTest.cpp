// The page view: paper codes, page keys, zoom placement and the background picture, printing
// through printers that write PDF files (each copy a job of its own), and the printer-settings
// files it reads and writes.
#include "PrintFixture.h"

#include "core/DiagnosticLog.h"
#include "documents/print/PaperCode.h"
#include "documents/print/PrnRecord.h"

#include <QAction>
#include <QImage>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

using documents::PrnRecord;
using documents::sbTvw;

// Checks how a document's pages are shown and printed, from matching a page size to a paper code
// up to the editor's own print commands. The view tests load a control into the page view, trigger
// its zoom and page actions and compare boxes in twips. The print tests replace the print dialog
// by a scripted answer and the printers by ones that write PDF files, then read those files back
// with poppler's tools. Settings files decide whether the dialog is asked at all, so several tests
// count how often it was.
TEST(PaperCodeTest, FirstPaperWithinTwoPercentOnBothSides)
{
    // 256 is the answer when no paper fits. 12000 × 17000 is about 0.8 % and 1 % off A4 and still
    // matches; 12500 is 5 % off on one side, and that is enough to fail. With orientation 1 the
    // sides are compared the other way round.
    const struct {
        double width, height;
        int orientation;
        int code;
    } cases[] = {
        {11906, 16838, 0, 9},   // A4
        {12000, 17000, 0, 9},   // both sides within 2 % of A4
        {12500, 16838, 0, 256}, // the short side 5 % off
        {16838, 11906, 1, 9},   // landscape A4
        {16838, 11906, 0, 256}, // the same sides read as portrait
        {8300, 11900, 0, 11},   // A5
        {10318, 14581, 0, 13},  // B5
        {5666, 8386, 0, 43},    // postcard
        {12240, 15840, 0, 1},   // letter
        {20000, 30000, 0, 256},
    };
    for (const auto &c : cases)
        EXPECT_EQ(documents::tvPpCode(c.width, c.height, c.orientation), c.code) << c.width << " x " << c.height;
}

class PageViewTest : public EditorEnvironment {
protected:
    PageViewTest()
    {
        // The window has a fixed size and is made the active form before a test loads the view.
        business.resize(900, 640);
        Sys::oActFrm = &business;
        control.resize(600, 400);
    }
    // The global pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    ~PageViewTest() override { Sys::oActFrm = nullptr; }

    // Fractions of a twip are cut off. An orientation of 0 is not passed on, so the control keeps
    // the one it has.
    void page(double width, double height, int orientation = 0)
    {
        control.setPageWidth(int(width));
        control.setPageHeight(int(height));
        if (orientation)
            control.setOrientation(orientation);
    }

    QWidget business;
    TxControl control;
    sbTvw view;
};

TEST_F(PageViewTest, PageKeysFollowThePageShown)
{
    // Going back past the first page stays on it: 3, 1, 1, 1 leads from page 3 to 2, to 1 and
    // again to 1. The "first" key stays enabled on each page, while "last" is off only on the last
    // page.
    const struct {
        int pages;
        std::vector<int> presses;  // 0 first, 1 previous, 2 next, 3 last
        int page;
        bool previous, next, last;
    } cases[] = {
        {1, {}, 1, false, false, false},
        {1, {2}, 1, false, false, false},
        {3, {}, 1, false, true, true},
        {3, {2}, 2, true, true, true},
        {3, {3}, 3, true, false, false},
        {3, {3, 2}, 3, true, false, false},  // next on the last page stays there
        {3, {3, 1, 1, 1}, 1, false, true, true},
        {3, {3, 0}, 1, false, true, true},
    };
    for (const auto &c : cases) {
        TxControl document;
        fillPages(document, c.pages);
        view.tvLoad(&document, QString(), QString());
        ASSERT_EQ(view.pageCount(), c.pages);
        for (int press : c.presses)
            view.pageItem(press)->trigger();
        EXPECT_EQ(view.currentPage(), c.page) << c.pages << " pages, " << c.presses.size() << " presses";
        EXPECT_TRUE(view.pageItem(0)->isEnabled());
        EXPECT_EQ(view.pageItem(1)->isEnabled(), c.previous);
        EXPECT_EQ(view.pageItem(2)->isEnabled(), c.next);
        EXPECT_EQ(view.pageItem(3)->isEnabled(), c.last);
        // The document belongs to this round of the loop and the view outlives it, so the view
        // lets go of its mode while the document still exists.
        view.tvRstMode();
    }
}

TEST_F(PageViewTest, PageIsFittedAndCentredThenZoomedFromItsCorner)
{
    page(11906, 16838);
    fillPages(control, 2);
    view.tvLoad(&control, QString(), QString());
    const QSize area = view.areaTwips();
    // The page takes nine tenths of the area along the side that is tighter, and the same factor
    // serves both sides so that the proportions stay.
    const double factor = 0.9 * std::min(area.width() / 11906.0, area.height() / 16838.0);
    const QRect fitted = view.pageBoxTwips();
    const int pixel = 15;  // twips, what the widget's pixel grid allows
    EXPECT_NEAR(fitted.width(), 11906 * factor, pixel);
    EXPECT_NEAR(fitted.height(), 16838 * factor, pixel);
    EXPECT_NEAR(fitted.left(), (area.width() - fitted.width()) / 2.0, pixel);
    EXPECT_NEAR(fitted.top(), (area.height() - fitted.height()) / 2.0, pixel);
    const int fit = view.fitZoom();
    // The page height cancels out, so the expected zoom is the factor in percent: a factor of 0.5
    // would give 50.
    EXPECT_NEAR(fit, 16838 * factor * 100 / 16838, 1);
    EXPECT_EQ(control.printZoom(), fit);

    // At 50 % the page is narrower than the area and is centred across it; from 100 % up it starts
    // at the area's corner. 100 comes after 300 to show that a zoom does not depend on the one
    // before.
    const struct {
        int item;
        int zoom;
        bool atCorner;
    } cases[] = {{0, 50, false}, {4, 200, true}, {5, 300, true}, {2, 100, true}};
    for (const auto &c : cases) {
        view.zoomItem(c.item)->trigger();
        const QRect box = view.pageBoxTwips();
        // Sizes are scaled from the fitted box by the whole-number fit zoom: with a fit of 50, a
        // zoom of 200 would make the box four times as wide.
        EXPECT_NEAR(box.width(), double(c.zoom) / fit * fitted.width(), pixel) << c.zoom;
        EXPECT_NEAR(box.height(), double(c.zoom) / fit * fitted.height(), pixel) << c.zoom;
        if (c.atCorner)
            EXPECT_EQ(box.topLeft(), QPoint(0, 0)) << c.zoom;
        else
            EXPECT_NEAR(box.left(), (area.width() - box.width()) / 2.0, pixel) << c.zoom;
        EXPECT_EQ(control.printZoom(), c.zoom);
    }
    view.zoomItem(7)->trigger();  // ﾍﾟｰｼﾞ全体
    // Compared exactly, with no tolerance: returning to the whole page must not gather rounding
    // from the zooms in between.
    EXPECT_EQ(view.pageBoxTwips(), fitted);
    EXPECT_EQ(control.printZoom(), fit);
}

TEST_F(PageViewTest, BackgroundPictureCoversThePageBoxAtEveryZoom)
{
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    const QString file = folder.file(u"Wrk.bmp"_s);
    ASSERT_TRUE(picture.save(file, "BMP"));
    fillPages(control, 1);
    view.tvLoad(&control, file, QString());
    ASSERT_TRUE(view.backgroundLoaded());
    // The fitted page, then 50 % and 200 %, so the picture is tried both smaller and larger than
    // at first.
    for (int item : {7, 0, 4}) {
        view.zoomItem(item)->trigger();
        const QImage shown = view.pageBox()->grab().toImage();
        // The corners lie in the page's margins, where only the picture is drawn.
        EXPECT_EQ(shown.pixelColor(1, 1), QColor(0, 200, 0)) << item;
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(0, 200, 0)) << item;
    }
    // A file that cannot be loaded must also drop the picture of the load before, not just fail to
    // add one.
    view.tvLoad(&control, folder.file(u"missing.png"_s), QString());
    EXPECT_FALSE(view.backgroundLoaded());
}

TEST_F(PageViewTest, ViewModeIsSwitchedForTheViewAndRestoredAfter)
{
    fillPages(control, 2);
    control.setViewMode(0);
    view.tvLoad(&control, QString(), QString());
    EXPECT_EQ(control.viewMode(), 2);
    view.tvRstMode();
    EXPECT_EQ(control.viewMode(), 0);
    EXPECT_TRUE(control.text().contains(u"Page B"_s));

    // Here the control is already in mode 2 before the load, so there is no switch to undo and the
    // reset must leave it alone.
    control.setViewMode(2);
    view.tvLoad(&control, QString(), QString());
    view.tvRstMode();
    EXPECT_EQ(control.viewMode(), 2) << "a view mode the page view did not switch stays";
}

class PrintTest : public PageViewTest {
protected:
    // A skip in SetUp keeps the test body from running. PrinterSetupTest inherits this and is
    // skipped with the rest.
    void SetUp() override
    {
        if (!havePdfTools())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    }
    // An answer holds acceptance, printer, first page, last page and copies; an empty one cancels.
    // Each request is added to asked, which the tests read to see whether the dialog came up.
    ScriptedPrintDialog dialog;
};

TEST_F(PrintTest, TwoCopiesOfPagesTwoToThreeAreTwoJobs)
{
    JobPdfPrinters printers({u"P1"_s});
    page(11906, 16838);
    fillPages(control, 4);
    dialog.answer = {true, u"P1"_s, 2, 3, 2};
    view.cPrint(&control, false);
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_FALSE(dialog.asked[0].setup);
    EXPECT_EQ(dialog.asked[0].pageCount, 4);
    const QStringList jobs = printers.jobs();
    ASSERT_EQ(jobs.size(), 2);
    // Each copy must be complete in itself: pages B and C with the header, and nothing of A or D.
    // One job with four pages would fail the count above.
    for (const QString &job : jobs) {
        EXPECT_EQ(pdfPages(job), 2);
        const QString text = pdfText(job);
        EXPECT_TRUE(text.contains(u"Header ABC"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Page B"_s) && text.contains(u"Page C"_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"Page A"_s) || text.contains(u"Page D"_s)) << text.toStdString();
    }
    EXPECT_EQ(control.printZoom(), 100) << "printing puts back the print zoom it found";
}

// pdftotext finds the printed kanji as themselves, not the Kangxi radicals that share their
// glyphs ("⼭" for "山").
TEST_F(PrintTest, APrintedPageCarriesTheTextOfItsKanji)
{
    JobPdfPrinters printers({u"P1"_s});
    page(11906, 16838);
    fillPages(control, 1, u"山田一郎 氏名 東京都"_s);
    dialog.answer = {true, u"P1"_s, 1, 1, 1};
    view.cPrint(&control, false);
    ASSERT_EQ(printers.jobs().size(), 1);
    const QString text = pdfText(printers.jobs().first());
    EXPECT_TRUE(text.contains(u"山田一郎 氏名 東京都"_s)) << text.toStdString();
}

TEST_F(PrintTest, PrinterGetsTheDocumentsPaper)
{
    JobPdfPrinters printers({u"P1"_s});
    // A point is 20 twips, so 11906 × 16838 gives 595 × 842. Landscape is given with the upright
    // sides and orientation 1, and the paper comes out turned.
    const struct {
        double width, height;
        int orientation;
        QSize points;
    } cases[] = {
        {11906, 16838, 0, {595, 842}},  // A4
        {5666, 8386, 0, {284, 419}},    // postcard, as Qt rounds it
        {11906, 16838, 1, {842, 595}},  // landscape A4
        {12500, 16838, 0, {625, 842}},  // a size of its own
    };
    dialog.answer = {true, u"P1"_s, 1, 1, 1};
    for (const auto &c : cases) {
        TxControl document;
        document.setPageWidth(int(c.width));
        document.setPageHeight(int(c.height));
        if (c.orientation)
            document.setOrientation(c.orientation);
        fillPages(document, 1);
        // The printers last for the whole loop and their jobs add up, so each case expects one
        // more than before and looks at the newest.
        const qsizetype before = printers.jobs().size();
        view.cPrint(&document, false);
        const QStringList jobs = printers.jobs();
        ASSERT_EQ(jobs.size(), before + 1) << c.width;
        EXPECT_EQ(pdfPageSize(jobs.last()), c.points) << c.width << " x " << c.height;
    }
}

TEST_F(PrintTest, SavedSettingsPrintWithoutTheDialog)
{
    JobPdfPrinters printers({u"P1"_s});
    fillPages(control, 3);
    const QString job = folder.file(u"個人台帳.prndt"_s);

    // No settings file yet: the dialog asks, and a cancelled dialog prints nothing.
    dialog.answer = {};
    // With saved settings asked for but no file at the path, the view falls back to the dialog.
    view.cPrint(&control, true, job);
    EXPECT_EQ(dialog.asked.size(), 1u);
    EXPECT_TRUE(printers.jobs().isEmpty());

    PrnRecord record;
    record.setDeviceName(u"P1"_s);
    // Five copies are stored on purpose: the run below must still give a single job of three
    // pages.
    record.setI16(PrnRecord::Copies, 5);
    core::WriteFailure failure;
    ASSERT_TRUE(record.writeFile(job, failure));
    view.cPrint(&control, true, job);
    EXPECT_EQ(dialog.asked.size(), 1u) << "saved settings print without the dialog";
    ASSERT_EQ(printers.jobs().size(), 1) << "all pages once, whatever copies the record holds";
    EXPECT_EQ(pdfPages(printers.jobs().first()), 3);
}

TEST_F(PrintTest, DeviceNameChoosesThePrinterByItsBeginning)
{
    // The stored name is compared with the beginning of each printer's name, ignoring case. In the
    // second case both printers begin with it, and the current one wins although the other is
    // listed first.
    const struct {
        QString stored;
        QStringList installed;
        QString current;
        QString chosen;
    } cases[] = {
        {u"ABC"_s, {u"ABD"_s, u"abc printer"_s}, u"ABD"_s, u"abc printer"_s},
        {u"ABC"_s, {u"abc printer"_s, u"ABC 2"_s}, u"ABC 2"_s, u"ABC 2"_s},  // the current one begins with it
        {u"XYZ"_s, {u"ABD"_s, u"abc printer"_s}, u"ABD"_s, u"ABD"_s},        // none: the current stays
    };
    fillPages(control, 1);
    const QString job = folder.file(u"job.prndt"_s);
    for (const auto &c : cases) {
        // Built anew for each case, so the installed names, the current printer and the empty job
        // list do not carry over.
        JobPdfPrinters printers(c.installed, c.current);
        PrnRecord record;
        record.setDeviceName(c.stored);
        core::WriteFailure failure;
        ASSERT_TRUE(record.writeFile(job, failure));
        view.cPrint(&control, true, job);
        EXPECT_EQ(platform::win::currentPrinter(), c.chosen) << c.stored.toStdString();
        ASSERT_EQ(printers.jobs().size(), 1);
        // The dash after the name makes sure that the whole printer name stands in the job's path
        // and not just its beginning.
        EXPECT_TRUE(printers.jobs().first().contains(c.chosen + u'-')) << printers.jobs().first().toStdString();
    }
}

TEST_F(PrintTest, ShortSettingsFileIsIgnoredAndNoted)
{
    JobPdfPrinters printers({u"P1"_s});
    fillPages(control, 1);
    const QString job = folder.file(u"short.prndt"_s);
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 100 bytes are not the size of a record, so the file is refused; the log must name the size
    // it found.
    file.write(QByteArray(100, 'A'));
    file.close();
    dialog.answer = {};
    view.cPrint(&control, true, job);
    EXPECT_EQ(dialog.asked.size(), 1u) << "a record that is not one leaves the dialog to ask";
    const QStringList log = core::DiagnosticLog::recent();
    EXPECT_TRUE(!log.isEmpty() && log.last().contains(u"100 bytes"_s)) << log.join(u'\n').toStdString();
}

class PrinterSetupTest : public PrintTest {
protected:
    // A file that cannot be opened reads as empty, so two missing files would compare equal. The
    // tests check a size or a device name first to rule that out.
    QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString defaultFile() const { return folder.file(u"Page.prndt"_s); }
};

TEST_F(PrinterSetupTest, JobFileAlsoMakesAMissingDefault)
{
    fillPages(control, 1);
    const QString job = folder.file(u"個人台帳.prndt"_s);
    dialog.answer = {true, u"P1"_s, 1, 1, 1};
    {
        // The inner block removes these printers before the second set with P2 is installed.
        JobPdfPrinters printers({u"P1"_s});
        view.cSetPrn(&control, job);
    }
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_TRUE(dialog.asked[0].setup);
    // The size check has to come first, since it proves that the job's file was written before the
    // two files are compared.
    EXPECT_EQ(bytes(job).size(), PrnRecord::kSize);
    EXPECT_EQ(bytes(defaultFile()), bytes(job));

    // With the default present only the job's file is written.
    const QByteArray before = bytes(defaultFile());
    JobPdfPrinters printers({u"P2"_s});
    // Only the name changes; the answer is still an accepted one. The job's file then names P2,
    // while the default keeps the bytes written for P1.
    dialog.answer.deviceName = u"P2"_s;
    view.cSetPrn(&control, job);
    EXPECT_EQ(PrnRecord::fromBytes(bytes(job))->deviceName(), u"P2"_s);
    EXPECT_EQ(bytes(defaultFile()), before);
}

TEST_F(PrinterSetupTest, CancelledSetupKeepsTheStoredSettings)
{
    fillPages(control, 1);
    const QString job = folder.file(u"job.prndt"_s);
    dialog.answer = {};
    {
        JobPdfPrinters printers({u"P1"_s});
        // No file yet: the first one is written with the current printer's settings.
        view.cSetPrn(&control, job);
        EXPECT_EQ(PrnRecord::fromBytes(bytes(job))->deviceName(), u"P1"_s);
    }
    // A different printer is current now, so a file rewritten in spite of the cancel would name P2
    // and differ from the stored bytes.
    JobPdfPrinters printers({u"P2"_s});
    const QByteArray stored = bytes(job);
    view.cSetPrn(&control, job);
    EXPECT_EQ(bytes(job), stored);
}

}  // namespace
}  // namespace documents_test

namespace documents_test {
namespace {

// Goes through the editor's command numbers instead of calling the page view directly, to show
// that the commands arrive there with the editor's own text.
class EditorPrintJobsTest : public EditorTest {
protected:
    void SetUp() override
    {
        if (!havePdfTools())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    }
    ScriptedPrintDialog dialog;
};

TEST_F(EditorPrintJobsTest, PrintPreviewAndPrinterSetupJobsReachThePageView)
{
    JobPdfPrinters printers({u"P1"_s});
    start(1);
    setText(u"会員名簿\nPage A"_s);

    // 7: the page view of the view's control, shown modally until closed.
    bool shown = false;
    // Runs while the command below is still showing the window, so what it finds is kept in a flag
    // and checked afterwards. Without reject the modal window would stay open.
    answerNextDialog([&](QDialog &window) {
        shown = window.objectName() == u"sbTvw"_s && sbTvw::instance().pageCount() == 1;
        window.reject();
    });
    view->rtAct(7);
    EXPECT_TRUE(shown);

    // 6: printing through the dialog, without a settings file.
    dialog.answer = {true, u"P1"_s, 1, 1, 1};
    view->rtAct(6);
    ASSERT_EQ(printers.jobs().size(), 1);
    const QString printed = pdfText(printers.jobs().first());
    EXPECT_TRUE(printed.contains(u"Page A"_s)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(u'¶')) << "the editing view's formatting marks are not printed";

    // 69: the printer setup writes the default settings file.
    view->rtAct(69);
    // The first request came from printing and the setup adds at least one more, so the last one
    // must be a setup request. The accepted answer from above still applies.
    ASSERT_GE(dialog.asked.size(), 2u);
    EXPECT_TRUE(dialog.asked.back().setup);
    EXPECT_EQ(QFileInfo(folder.file(u"Page.prndt"_s)).size(), PrnRecord::kSize);
}

}  // namespace
}  // namespace documents_test
