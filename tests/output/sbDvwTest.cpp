// The slip print preview on a real local database and printers that write PDF files: the row
// it keeps per job, printing at once once that row exists, zoom, layouts, margins, pages and
// the printed pages with their "n / m" footers.
#include "output/sbDvw.h"

#include "output/PrintSettings.h"
#include "output/SlipPreview.h"

#include "tests/data/DataTestSupport.h"
#include "tests/output/OutputTestSupport.h"
#include "tests/output/PrintFixtures.h"

#include "platform/slipgrid/SlipGrid.h"
#include "shell/MenuArray.h"

#include "core/Sys.h"

#include "tests/support/Waits.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using output_test::PdfPrinters;
using platform::slipgrid::SlipGrid;

// Detail rows: a title band of 20 pixels over a row band of 22.
const char kRows[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<slipLayout version="1" type="rows">
  <titleCells height="20">
    <cell name="t0" kind="3" x="0" y="0" w="20" h="20"/>
    <cell name="t1" kind="3" x="20" y="0" w="300" h="20" value="品名"/>
  </titleCells>
  <cells width="330" height="22">
    <cell name="vKey" x="0" y="0" w="20" h="22" tabStop="false" locked="true"/>
    <cell name="x" x="20" y="0" w="300" h="22"/>
    <cell name="dEnd" x="320" y="0" w="10" h="22"/>
  </cells>
</slipLayout>
)";

// Gives each test a local database, the PDF printers P1 and P2 and a preview window. Members are
// built in the order declared and destroyed in reverse, so the window goes first, while its grid,
// the printer list and the database folder still exist.
class SlipPrintPreview : public testing::Test {
protected:
    SlipPrintPreview()
    {
        // This body runs after the members are built, the window included, so database, job and
        // current printer are in place before the first load but not while the window is
        // constructed.
        folder.openLocal();
        Sys::sActJob = QStringLiteral("個人台帳");
        platform::win::setCurrentPrinter(QStringLiteral("P1"));
    }
    // The job name is static and would otherwise carry over into the next test.
    ~SlipPrintPreview() override { Sys::sActJob.clear(); }

    // Builds a slip of `rows` detail rows numbered from 0. A failed ASSERT leaves this helper and
    // not the calling test.
    void loadRows(int rows)
    {
        const QString path = dir.filePath(QStringLiteral("rows.tpl"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kRows);
        // Closing flushes the text, which LoadLayout then reads by path.
        file.close();
        ASSERT_TRUE(grid.LoadLayout(path, false));
        for (int r = 0; r < rows; ++r) {
            grid.AddRow(-1, true);
            // Three digits with leading zeros: row 7 becomes "item007", and the last of 120 rows
            // "item119", a text the printed pages can be searched for.
            grid.setCellValue(QStringLiteral("x"), r, core::Variant(QStringLiteral("item%1").arg(r, 3, 10, QChar(u'0'))));
        }
    }
    // Items of the page menu: 0 first page, 1 previous, 2 next, 3 last, the same numbers that
    // fnMenu(10, n) takes.
    bool pageItem(int item) const { return window.menuArray(QStringLiteral("mnPage"))->item(item)->isEnabled(); }

    data_test::DataFolder folder;
    PdfPrinters printers{{QStringLiteral("P1"), QStringLiteral("P2")}};
    QTemporaryDir dir;
    SlipGrid grid;
    output::sbDvw window;
};

// Walks one job through both states: no stored row, where load returns true and leaves the preview
// open, then a stored row, where the same call prints and returns false.
TEST_F(SlipPrintPreview, WithoutAStoredRowThePreviewShowsAndTheCloseCommandStoresItThenPrintingIsDirect)
{
    if (!output_test::havePdfTools())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    loadRows(120);
    EXPECT_TRUE(window.load(grid, false, 2, 2));
    EXPECT_FALSE(window.bStored);
    // P2 differs from the current printer P1, so the stored name shows that the choice made in the
    // preview is what gets kept.
    window.DpView->selectPrinter(QStringLiteral("P2"));
    window.fnMenu(2, 5);
    const auto stored = output::PrintSettings::read(output::PrintSettings::slipKey(Sys::sActJob));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->printer, QStringLiteral("P2"));
    EXPECT_EQ(stored->paper, QStringLiteral("A4 (210 × 297 mm)"));
    // Margins are in tenths of a millimetre, so 100 is 10 mm.
    EXPECT_EQ(stored->margins, QStringLiteral("100,100,100,100"));
    EXPECT_EQ(stored->orientation, 1);
    EXPECT_EQ(stored->adjust, 1);
    // The grid preview's row of the same job is another row.
    EXPECT_FALSE(output::PrintSettings::read(Sys::sActJob).has_value());

    // The arguments are those of the first call; the stored row alone makes the difference. Tests
    // that pass true as the second argument work on the preview even when a row exists.
    EXPECT_FALSE(window.load(grid, false, 2, 2)) << "printed at once";
    const QString pdf = printers.pdf(QStringLiteral("P2"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const int pages = window.DpView->pageCount();
    EXPECT_GE(pages, 3);
    // The page count known to the preview must match what pdfinfo finds in the file.
    EXPECT_EQ(output_test::pdfPages(pdf), pages);
    const QString text = output_test::pdfText(pdf);
    // The detail rows do not contain this heading, so its count equals the number of title bands
    // printed.
    EXPECT_EQ(text.count(QStringLiteral("品名")), pages) << "the title band heads every page";
    EXPECT_TRUE(text.contains(QStringLiteral("1 / %1").arg(pages))) << text.toStdString();
    // arg replaces both places: with 3 pages this looks for "3 / 3", the footer of the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("%1 / %1").arg(pages)));
    // The last row added, so nothing was cut off at the end.
    EXPECT_TRUE(text.contains(QStringLiteral("item119")));
}

// Counts real database updates with a trigger, because rereading the row could not tell an
// unchanged row from one rewritten with the same values.
TEST_F(SlipPrintPreview, TheCloseCommandWritesOnlyWhatChanged)
{
    if (!output_test::have(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 is not installed";
    loadRows(3);
    window.load(grid, true);
    // This first close creates the row. It has to come before the trigger, so that later closes
    // have a row to update.
    window.fnExit();
    const QString database = folder.path(QStringLiteral("Dbs/uLocal.mdb"));
    // The trigger adds a line to `hits` after each updated row of ka帳票, whichever connection made
    // the change.
    ASSERT_EQ(output_test::run(QStringLiteral("sqlite3"),
                               {database, QStringLiteral("Create Table hits (n); Create Trigger counted After Update On ka帳票 "
                                                         "Begin Insert Into hits Values (1); End;")}),
              0);
    const auto hits = [&] {
        QByteArray out;
        output_test::run(QStringLiteral("sqlite3"), {database, QStringLiteral("Select Count(*) From hits")}, &out);
        return out.trimmed().toInt();
    };
    window.load(grid, true);
    window.fnExit();
    // Opening and closing without a change sends no update.
    EXPECT_EQ(hits(), 0);
    window.load(grid, true);
    window.Text1[1]->setText(QStringLiteral("150"));
    // setText only fills the box; SetMargin hands its text to the preview.
    window.SetMargin(1);
    window.fnExit();
    // The count is cumulative: 0 after the unchanged close, 1 after the changed margin.
    EXPECT_EQ(hits(), 1);
    EXPECT_EQ(output::PrintSettings::read(output::PrintSettings::slipKey(Sys::sActJob))->margins,
              QStringLiteral("100,150,100,100"));
    // Read back into the control on the next opening.
    window.load(grid, true);
    EXPECT_EQ(window.DpView->margin(1), 150);
}

TEST_F(SlipPrintPreview, MarginBoxesShowWhatThePreviewAccepted)
{
    loadRows(3);
    window.load(grid, true);
    // Text that is no number and a negative value both end as 0, a fraction is dropped rather than
    // rounded (123.9 gives 123), and 9999 is brought down to 700, which is 70 mm.
    const struct {
        QString typed;
        QString shown;
    } cases[] = {{QStringLiteral("abc"), QStringLiteral("0")}, {QStringLiteral("123.9"), QStringLiteral("123")},
                 {QStringLiteral("-5"), QStringLiteral("0")}, {QStringLiteral("9999"), QStringLiteral("700")}};
    for (const auto &c : cases) {
        window.Text1[0]->setText(c.typed);
        window.SetMargin(0);
        // The box is read back, not the preview: it must stop showing what was typed once the
        // value has been corrected.
        EXPECT_EQ(window.Text1[0]->text(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(SlipPrintPreview, ZoomAndPageLayoutLists)
{
    loadRows(3);
    window.load(grid, true);
    window.show();
    QComboBox &zoom = *window.Combo1[1];
    zoom.setEditText(QStringLiteral("130"));
    // Changing a combo box by code does not emit its activated signal, so the handler is called by
    // hand, here and below.
    window.Combo1_Click(1);
    EXPECT_EQ(window.DpView->zoomMode(), output::SlipPreview::Percent);
    EXPECT_EQ(window.DpView->zoom(), 130);
    EXPECT_EQ(zoom.currentText(), QStringLiteral("130%"));
    zoom.setCurrentIndex(zoom.findText(QStringLiteral("ﾍﾟｰｼﾞ幅")));
    window.Combo1_Click(1);
    EXPECT_EQ(window.DpView->zoomMode(), output::SlipPreview::PageWidth);
    // After a fitting mode is chosen the box shows the percentage that came out of it, not the
    // entry's name.
    EXPECT_EQ(zoom.currentText(), QString::number(window.DpView->zoom()) + u'%');
    window.fnMenu(13, 0);
    EXPECT_EQ(window.DpView->zoom(), 150);
    window.rpAct(QStringLiteral("拡大"));
    // 150 × 1.414 is 212.1, hence 212.
    EXPECT_EQ(window.DpView->zoom(), 212) << "150 × 1.414 rounded";

    // Entries 3 and 4 show several pages together and lock the zoom list. Entry 0 comes last to
    // prove that the lock is lifted again.
    const struct {
        int entry;
        bool zoomEnabled;
        bool multi;
    } layouts[] = {{3, false, true}, {4, false, true}, {0, true, false}};
    for (const auto &layout : layouts) {
        window.Combo1[0]->setCurrentIndex(layout.entry);
        window.Combo1_Click(0);
        EXPECT_EQ(zoom.isEnabled(), layout.zoomEnabled) << layout.entry;
        EXPECT_EQ(window.DpView->multiPage(), layout.multi) << layout.entry;
    }
}

// "80" typed into the zoom list and Enter: 80 %, and the list keeps its entries.
TEST_F(SlipPrintPreview, AZoomTypedWithEnterIsThatPercentageAndNoNewEntry)
{
    loadRows(3);
    window.load(grid, true);
    window.show();
    QComboBox &zoom = *window.Combo1[1];
    // An editable QComboBox by default adds a text confirmed with Enter to its list, so the count
    // is taken before typing.
    const int entries = zoom.count();
    // A percent sign is accepted, and a number too large for a 32-bit int must still end at the
    // upper limit of 500 instead of being thrown away.
    const struct {
        QString typed;
        int percent;
    } cases[] = {{QStringLiteral("80"), 80}, {QStringLiteral("150%"), 150}, {QStringLiteral("99999999999"), 500}};
    for (const auto &c : cases) {
        // Selecting first makes the keys replace the shown percentage; otherwise "80" would be
        // typed into it.
        zoom.lineEdit()->selectAll();
        QTest::keyClicks(zoom.lineEdit(), c.typed);
        QTest::keyClick(zoom.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(window.DpView->zoomMode(), output::SlipPreview::Percent) << c.typed.toStdString();
        EXPECT_EQ(window.DpView->zoom(), c.percent) << c.typed.toStdString();
        EXPECT_EQ(zoom.count(), entries) << c.typed.toStdString();
        EXPECT_EQ(zoom.currentText(), QString::number(c.percent) + u'%');
    }
}

// Page Down and Page Up turn the page whatever control has the focus; the lists keep their
// choice.
TEST_F(SlipPrintPreview, PageKeysTurnThePageWhereverTheFocusIs)
{
    loadRows(120);
    window.load(grid, true);
    window.show();
    window.activateWindow();
    // Focus and key handling depend on the window being active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(testing_support::windowActive(&window));
    ASSERT_GE(window.DpView->pageCount(), 3);
    // The two lists matter most: a QComboBox steps through its own entries on Page Up and Page
    // Down, so the window has to act before the focused control does.
    for (QWidget *focus : std::initializer_list<QWidget *>{window.Combo1[1], window.Combo1[0], window.Text1[0], window.DpView}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // Every round starts from page 1: two Page Downs lead to 3 and one Page Up back to 2,
        // which is why at least three pages are required.
        window.DpView->setCurrentPage(1);
        const QString zoom = window.Combo1[1]->currentText();
        const int layout = window.Combo1[0]->currentIndex();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_PageDown);
        QTest::keyClick(focus, Qt::Key_PageDown);
        EXPECT_EQ(window.DpView->currentPage(), 3);
        QTest::keyClick(focus, Qt::Key_PageUp);
        EXPECT_EQ(window.DpView->currentPage(), 2);
        EXPECT_EQ(window.Combo1[1]->currentText(), zoom);
        EXPECT_EQ(window.Combo1[0]->currentIndex(), layout);
    }
}

// The printer set-up chooses a paper: one of the list is taken with its orientation and
// margins; another (Letter) is refused with a message and the page stays as it was.
TEST_F(SlipPrintPreview, APaperOutsideTheListIsRefusedWithAMessage)
{
    loadRows(3);
    window.load(grid, true);
    // Letter comes first, so "unchanged" means the preview's starting state: A4, orientation 1,
    // margins of 100. The accepted B5 then changes all three.
    const struct {
        QPageSize::PageSizeId size;
        QString paper;  // what the preview keeps
        int orientation;
        bool told;
    } cases[] = {{QPageSize::Letter, QStringLiteral("A4 (210 × 297 mm)"), 1, true},
                 {QPageSize::JisB5, QStringLiteral("B5 (182 × 257 mm)"), 2, false}};
    for (const auto &c : cases) {
        // Stands in for the printer dialog: it sets a landscape layout and returns true, as if the
        // user had confirmed.
        window.DpView->setPageSetupAsker([&c](QPrinter &printer, QWidget *) {
            printer.setPageLayout(QPageLayout(QPageSize(c.size), QPageLayout::Landscape, QMarginsF(12, 13, 14, 15),
                                              QPageLayout::Millimeter));
            return true;
        });
        // Messages pile up across rounds; clearing them lets the count below speak for this case
        // alone.
        folder.ui.messages.clear();
        window.rpAct(QStringLiteral("印刷指定"));
        EXPECT_EQ(window.DpView->paper(), c.paper);
        // Landscape is asked for in both cases. A refused paper keeps orientation 1, so the
        // refusal covers the whole layout and not just the paper.
        EXPECT_EQ(window.DpView->orientation(), c.orientation);
        // The accepted left margin of 12 mm is kept as 120 tenths.
        EXPECT_EQ(window.DpView->margin(0), c.told ? 100 : 120);
        ASSERT_EQ(folder.ui.messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_TRUE(folder.ui.messages[0].message.contains(QStringLiteral("使えません")));
        }
        EXPECT_TRUE(window.windowTitle().endsWith(c.paper));
    }
}

TEST_F(SlipPrintPreview, PageCommandsAndKeysFollowThePage)
{
    loadRows(150);
    window.load(grid, true);
    window.ShowPage();
    const int pages = window.DpView->pageCount();
    ASSERT_GE(pages, 3);
    // On the first page there is nothing to go back to, while the last page can be reached.
    EXPECT_FALSE(pageItem(0));
    EXPECT_TRUE(pageItem(3));
    window.fnMenu(10, 3);
    EXPECT_EQ(window.DpView->currentPage(), pages);
    EXPECT_TRUE(pageItem(0));
    EXPECT_FALSE(pageItem(2));
    // "Next" on the last page must stay there rather than run past the end.
    window.fnMenu(10, 2);
    EXPECT_EQ(window.DpView->currentPage(), pages);
    window.fnMenu(10, 1);
    EXPECT_EQ(window.DpView->currentPage(), pages - 1);
    window.fnMenu(10, 0);
    EXPECT_EQ(window.DpView->currentPage(), 1);

    // A slip of one page: every page command off, again on the next opening.
    SlipGrid single;
    // The layout comes from the folder named by ZELTA_APDATA; without that variable the load fails
    // and the test ends here.
    ASSERT_TRUE(single.LoadLayout(QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZELTA_APDATA"))
                                      + QStringLiteral("/個人.tpl"),
                                  false));
    single.AddRow(-1, true);
    for (int opening = 0; opening < 2; ++opening) {
        window.load(single, true);
        window.ShowPage();
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(pageItem(i)) << opening << i;
        // Leaves a wrongly enabled command behind, so the second opening has to switch it off
        // again instead of relying on the state left by the first.
        window.menuArray(QStringLiteral("mnPage"))->item(0)->setEnabled(true);
        window.close();
    }
}

TEST_F(SlipPrintPreview, AutomaticFittingShrinksAWideSlipToThePageWidth)
{
    QByteArray wide(kRows);
    // The three edits keep the cells joined: x now runs from 20 to 1920, where dEnd starts, and
    // dEnd's 10 pixels end at the new width of 1930. The title cell t1 widens along with x.
    wide.replace("w=\"300\"", "w=\"1900\"").replace("width=\"330\"", "width=\"1930\"").replace("x=\"320\"", "x=\"1920\"");
    const QString path = dir.filePath(QStringLiteral("wide.tpl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wide);
    file.close();
    ASSERT_TRUE(grid.LoadLayout(path, false));
    for (int r = 0; r < 200; ++r)
        grid.AddRow(-1, true);
    window.load(grid, true);
    ASSERT_TRUE(window.Check1->isChecked());
    // Fitting scales height as well as width, so more rows go on a page and the count is lower
    // than at natural size.
    const int fitted = window.DpView->pageCount();
    window.Check1->setChecked(false);
    // setChecked by code is followed by the handler by hand, which passes the new state to the
    // preview.
    window.Check1_Click();
    EXPECT_FALSE(window.DpView->autoFit());
    EXPECT_GT(window.DpView->pageCount(), fitted) << "at its natural size fewer rows fit a page";
    window.fnExit();
    // The unticked box is stored as 0, the counterpart of the 1 stored for a preview left as it
    // opened.
    EXPECT_EQ(output::PrintSettings::read(output::PrintSettings::slipKey(Sys::sActJob))->adjust, 0);
}

TEST_F(SlipPrintPreview, TheCaptionNamesJobPrinterAndPaper)
{
    loadRows(3);
    // Stored values in order: printer, paper, margins, orientation, fitting. Each differs from
    // what the preview starts with, so a value that was not read would show below.
    output::PrintSettings::write(output::PrintSettings::slipKey(Sys::sActJob),
                                 {QStringLiteral("P2"), QStringLiteral("B5 (182 × 257 mm)"), QStringLiteral("50,60"), 2, 0});
    window.load(grid, true);
    // The caption names the stored P2 although P1 is the current printer.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("個人台帳 ﾌﾟﾚﾋﾞｭ- P2  B5 (182 × 257 mm)"));
    EXPECT_EQ(window.DpView->orientation(), 2);
    EXPECT_FALSE(window.Check1->isChecked());
    EXPECT_EQ(window.DpView->margin(0), 50);
    EXPECT_EQ(window.DpView->margin(1), 60);
    EXPECT_EQ(window.DpView->margin(2), 100) << "a missing part leaves the margin as it was";
}

}  // namespace
