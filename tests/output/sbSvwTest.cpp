// The grid print preview on a real local database and printers that write PDF files: the
// settings a job opens with, the one row per job it stores (read back with sqlite3), the page
// keys, and the pages printed (read back with pdfinfo and pdftotext).
#include "output/sbSvw.h"

#include "output/GridPreview.h"
#include "output/PrintSettings.h"

#include "tests/data/DataTestSupport.h"
#include "tests/output/OutputTestSupport.h"
#include "tests/output/PrintFixtures.h"
#include "tests/support/FakeUiHost.h"

#include "platform/spread/SpreadGrid.h"
#include "shell/MenuArray.h"
#include "shell/uFky.h"

#include "core/Sys.h"

#include "tests/support/Waits.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using output_test::fillGrid;
using output_test::PdfPrinters;
using platform::spread::SpreadGrid;

// A printer name holding an apostrophe and double quotes. The apostrophe would end an SQL string
// literal early, so storing this name and getting it back shows that quoting works on the way to
// the database.
const QString kQuoted = QStringLiteral("O'Neil's \"A4\"");

// Fixture with one open local database, three PDF printers, a grid and the window under test. The
// job name, the title and the current printer are process-wide state, so they are set here for
// each test and not left to the order in which tests run.
class GridPrintPreview : public testing::Test {
protected:
    // The members are built before this body runs, so the window exists before the database is
    // open and before the job is named. Tests must therefore rely on load(), not on the window's
    // construction, to pick these up.
    GridPrintPreview()
    {
        folder.openLocal();
        Sys::sActJob = QStringLiteral("個人台帳");
        Sys::sAppTtl = QStringLiteral("名簿");
        platform::win::setCurrentPrinter(QStringLiteral("P1"));
    }
    ~GridPrintPreview() override
    {
        // The user settings, job name and title outlive the fixture; left in place they would
        // decide which printer or stored row a later test opens with. The current printer needs no
        // reset, because the constructor sets it again.
        output_test::setUserSettings(QString());
        Sys::sActJob.clear();
        Sys::sAppTtl.clear();
    }

    // A list of `rows` persons under a header.
    void persons(int rows)
    {
        QList<QStringList> cells{{QStringLiteral("氏名"), QStringLiteral("住所")}};
        // Numbers are padded to three digits, so row 7 is "person007". Without the padding a text
        // search for the first person would also find persons 10 to 19.
        for (int r = 1; r <= rows; ++r)
            cells << QStringList{QStringLiteral("person%1").arg(r, 3, 10, QChar(u'0')), QStringLiteral("東京都")};
        fillGrid(grid, cells);
    }
    // The texts in box order: box 0 feeds marginTop and box 1 marginBottom, as the settings test
    // at the end of the fixture's tests shows.
    QStringList margins() const
    {
        QStringList texts;
        for (const QLineEdit *box : window.txMrgn)
            texts << box->text();
        return texts;
    }
    // Enabled states of the four page items.
    QString pageItems() const
    {
        // One digit for each item in the order first, previous, next, last: "0011" on the first
        // page means that only next and last can be used.
        QString states;
        for (int i = 0; i < 4; ++i)
            states += window.menuArray(QStringLiteral("mnPage"))->item(i)->isEnabled() ? u'1' : u'0';
        return states;
    }
    // True if a label in the key bar shows exactly this text once surrounding blanks are removed;
    // a text that merely contains it does not count.
    bool statusShows(const QString &text) const
    {
        for (const QLabel *label : window.keyBar()->findChildren<QLabel *>()) {
            if (label->text().trimmed() == text)
                return true;
        }
        return false;
    }
    // Reads the table with the separate sqlite3 program, so a value that the window stores wrongly
    // and reads back wrongly in the same way is still noticed. The query has no Where clause: a
    // second row would appear as a second line and fail the comparison. s_path must be set first.
    static QString storedRows()
    {
        QByteArray out;
        output_test::run(QStringLiteral("sqlite3"),
                         {QStringLiteral("-separator"), QStringLiteral("|"), data_test_path(),
                          QStringLiteral("Select skJob, saPrin, sa用紙, sa余白, in方向, in調整 From ka帳票")},
                         &out);
        return QString::fromUtf8(out).trimmed();
    }
    static QString data_test_path() { return s_path; }

    // Members are destroyed in reverse order, so the window goes first, while the grid it was
    // loaded with, the printers and the database folder still exist. Keep this order when adding
    // members.
    data_test::DataFolder folder;
    // The order matters: tests choose printers by index, where 0 is P1, 1 the quoted name and 2
    // P3.
    PdfPrinters printers{{QStringLiteral("P1"), kQuoted, QStringLiteral("P3")}};
    SpreadGrid grid;
    output::sbSvw window;
    // Static because storedRows() is static. Only the storing test fills it, so another test that
    // calls storedRows() has to set it to its own folder first.
    static inline QString s_path;
};

TEST_F(GridPrintPreview, AJobWithoutStoredSettingsOpensWithTheDefaults)
{
    struct Case {
        QString settings;
        QString printer;
        QString caption;
    };
    // The setting wins only if it names a listed printer: "P3" is taken, while "gone" and an empty
    // name both fall back to P1, which the constructor made current.
    const Case cases[] = {
        {QStringLiteral("saRepPrn:P3;"), QStringLiteral("P3"), QStringLiteral("名簿 [ P3 ]")},
        // The caption names the printer the print goes to, not a setting that found none.
        {QStringLiteral("saRepPrn:gone;"), QStringLiteral("P1"), QStringLiteral("名簿 [ P1 ]")},
        {QStringLiteral("saRepPrn:;"), QStringLiteral("P1"), QStringLiteral("名簿 [ P1 ]")},
    };
    persons(3);
    // The window is loaded again without being closed in between. Closing stores a row for the
    // job, and the next case would then no longer be a job without stored settings.
    for (const Case &c : cases) {
        output_test::setUserSettings(c.settings);
        window.load(grid);
        EXPECT_EQ(window.cbPrn[0]->currentText(), c.printer) << c.settings.toStdString();
        EXPECT_EQ(window.windowTitle(), c.caption);
        EXPECT_EQ(window.cbPrn[1]->currentText(), QStringLiteral("A4 (210 × 297 mm)"));
        EXPECT_EQ(margins(), (QStringList{QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("200")}));
        EXPECT_TRUE(window.opOren[1]->isChecked()) << "landscape when the hook sets no flag";
        EXPECT_EQ(window.cbPrn[2]->currentText(), QStringLiteral("自動"));
    }
}

// Changes each kind of setting, closes, and checks the result twice: in the raw row and in the
// window when it is loaded again.
TEST_F(GridPrintPreview, ClosingStoresOneRowPerJobThatReadsBackAsTyped)
{
    if (!output_test::have(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 is not installed";
    s_path = folder.path(QStringLiteral("Dbs/uLocal.mdb"));
    persons(3);
    // The second round opens on the row stored by the first and closes again. It must replace that
    // row, not add another for the same job.
    for (int opening = 0; opening < 2; ++opening) {
        window.load(grid);
        window.cbPrn[0]->setCurrentIndex(1);
        window.cbPrn[1]->setCurrentIndex(3);
        window.opOren[0]->setChecked(true);
        window.cbPrn[2]->setCurrentIndex(2);
        // Box 2 is the third margin, so only the third number of the stored list changes:
        // 500,200,500,200 becomes 500,200,720,200.
        window.txMrgn[2]->setText(QStringLiteral("720"));
        window.close();  // the close box stores as the close command does
    }
    // The orientation is stored as 0 for portrait, the button at index 0, and the last field is
    // the index chosen in the third list. Printer and paper are stored by their text, not by
    // index.
    EXPECT_EQ(storedRows(), QStringLiteral("個人台帳|O'Neil's \"A4\"|B4 (257 × 364 mm)|500,200,720,200|0|2"));
    window.load(grid);
    EXPECT_EQ(window.cbPrn[0]->currentText(), kQuoted);
    EXPECT_EQ(window.cbPrn[1]->currentText(), QStringLiteral("B4 (257 × 364 mm)"));
    EXPECT_TRUE(window.opOren[0]->isChecked());
    EXPECT_EQ(window.cbPrn[2]->currentIndex(), 2);
    EXPECT_EQ(window.txMrgn[2]->text(), QStringLiteral("720"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("名簿 [ ") + kQuoted + QStringLiteral(" ]"));
}

// The rows are written directly through PrintSettings, since closing the window could not produce
// such incomplete ones as easily.
TEST_F(GridPrintPreview, AStoredRowMissingPaperOrMarginsGivesDefaultsButKeepsItsPrinter)
{
    persons(3);
    struct Case {
        output::PrintSettingsRow row;
        QString paper;
        QString left;
        bool portrait;
    };
    // An empty paper discards the margins and orientation too: left is 500, not 3, and the page is
    // landscape although the row says 0. With a paper given, "1,2,3" still yields its third number
    // and 0 gives portrait. An unlisted paper such as "Letter" becomes A4 but the margins are
    // kept, with 99999 cut to 32767, the largest signed 16-bit value.
    const Case cases[] = {
        {{QStringLiteral("P3"), QString(), QStringLiteral("1,2,3,4"), 0, 1}, QStringLiteral("A4 (210 × 297 mm)"), QStringLiteral("500"), false},
        {{QStringLiteral("P3"), QStringLiteral("A5 (148 × 210 mm)"), QStringLiteral("1,2,3"), 0, 1}, QStringLiteral("A5 (148 × 210 mm)"), QStringLiteral("3"), true},
        {{QStringLiteral("P3"), QStringLiteral("Letter"), QStringLiteral("1,2,99999,4"), 1, 0}, QStringLiteral("A4 (210 × 297 mm)"), QStringLiteral("32767"), false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(output::PrintSettings::write(Sys::sActJob, c.row));
        window.load(grid);
        EXPECT_EQ(window.cbPrn[0]->currentText(), QStringLiteral("P3"));
        EXPECT_EQ(window.cbPrn[1]->currentText(), c.paper) << c.row.margins.toStdString();
        EXPECT_EQ(window.txMrgn[2]->text(), c.left) << c.row.margins.toStdString();
        EXPECT_EQ(window.opOren[0]->isChecked(), c.portrait) << c.row.margins.toStdString();
    }
}

// If the job's printer is already current, load() sets the preview up at once; otherwise that
// waits until the window is shown, and until then the page count stays 0.
TEST_F(GridPrintPreview, ThePreviewIsSetUpBeforeShowingOnlyForTheCurrentPrinter)
{
    persons(3);
    output_test::setUserSettings(QStringLiteral("saRepPrn:P1;"));
    const struct {
        QString current;
        bool before;
    } cases[] = {{QStringLiteral("P1"), true}, {QStringLiteral("P3"), false}};
    for (const auto &c : cases) {
        platform::win::setCurrentPrinter(c.current);
        // A new window for each case, because bDcDone and iPgCnt would otherwise carry over from
        // the case before. Closing the first one stores a row with P1, the same printer the
        // setting names, so the second case still asks for P1.
        output::sbSvw fresh;
        fresh.load(grid);
        EXPECT_EQ(fresh.bDcDone, c.before) << c.current.toStdString();
        EXPECT_EQ(fresh.iPgCnt, c.before ? 1 : 0) << c.current.toStdString();
        fresh.show();
        EXPECT_TRUE(fresh.bDcDone);
        EXPECT_EQ(fresh.iPgCnt, 1);
        EXPECT_EQ(platform::win::currentPrinter(), QStringLiteral("P1")) << "applying makes the chosen printer current";
        fresh.close();
    }
}

TEST_F(GridPrintPreview, PageCommandsStayInsideThePagesAndSetThePageKeys)
{
    persons(300);
    window.load(grid);
    window.SetDc();
    ASSERT_GT(window.iPgCnt, 2);
    EXPECT_EQ(window.iPage, 1);
    EXPECT_EQ(pageItems(), QStringLiteral("0011"));
    EXPECT_TRUE(statusShows(QStringLiteral("最初の頁です")));
    // The steps run on from one another: previous on page 1 stays there, next goes to 2, last goes
    // to the end, next stays at the end, and first returns to 1. Only page 2 has pages on both
    // sides, hence "1111".
    const struct {
        int item;
        int page;
        const char16_t *keys;
    } steps[] = {{1, 1, u"0011"}, {2, 2, u"1111"}, {3, window.iPgCnt, u"1100"}, {2, window.iPgCnt, u"1100"}, {0, 1, u"0011"}};
    for (const auto &step : steps) {
        window.fnMenu(10, step.item);
        EXPECT_EQ(window.iPage, step.page) << step.item;
        EXPECT_EQ(window.vPreview->page(), step.page);
        EXPECT_EQ(pageItems(), QString::fromUtf16(step.keys)) << step.item;
    }
    // The steps ended on page 1, so go to the last page again before looking for its message.
    window.fnMenu(10, 3);
    EXPECT_TRUE(statusShows(QStringLiteral("最後の頁です")));

    // With a single page there is nowhere to go, so all four items are off, unlike the first page
    // of several.
    SpreadGrid small;
    fillGrid(small, {{QStringLiteral("a")}, {QStringLiteral("1")}});
    output::sbSvw single;
    single.load(small);
    single.SetDc();
    EXPECT_EQ(single.iPgCnt, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(single.menuArray(QStringLiteral("mnPage"))->item(i)->isEnabled());
}

// A margin the paper cannot hold (A4 is 16838 twips high) is refused with a warning: the page
// keeps the margins in force and its pages, never one page per row.
TEST_F(GridPrintPreview, MarginsThePaperCannotHoldAreRefused)
{
    persons(60);
    window.load(grid);
    window.SetDc();
    // Page count and margins under the defaults, against which each refusal is compared.
    const int pages = window.iPgCnt;
    const QStringList before = margins();
    const struct {
        int box;
        QString typed;
    } cases[] = {{0, QStringLiteral("20000")}, {1, QStringLiteral("16838")}, {2, QStringLiteral("99999")}};
    // A4 is 11906 by 16838 twips, so none of these margins fits in either orientation.
    for (const auto &c : cases) {
        window.txMrgn[size_t(c.box)]->setText(c.typed);
        window.SetDc();
        EXPECT_EQ(window.iPgCnt, pages) << c.typed.toStdString();
        // SetDc() also puts the refused box back to its former text, so each case starts from the
        // same margins and tests one bad value alone.
        EXPECT_EQ(margins(), before);
        EXPECT_TRUE(statusShows(QStringLiteral("余白が用紙に収まりません")));
    }
    // On landscape A4, 11906 twips high, a top margin of 8000 and a bottom of 200 leave at most
    // 3706 twips for rows instead of 11206, so the same 60 persons need more pages.
    window.txMrgn[0]->setText(QStringLiteral("8000"));
    window.SetDc();
    EXPECT_EQ(margins()[0], QStringLiteral("8000")) << "a margin that leaves room is taken";
    EXPECT_GT(window.iPgCnt, pages);
}

// With the focus on the printer list (or any other control), Page Down and Page Up turn the
// page; the printer, paper and page order stay as chosen.
TEST_F(GridPrintPreview, PageKeysTurnThePageAndNeverChangeThePrinter)
{
    persons(300);
    window.load(grid);
    window.show();
    window.activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, so without this the loop
    // would not test what it claims to.
    ASSERT_TRUE(testing_support::windowActive(&window));
    window.SetDc();
    ASSERT_GT(window.iPgCnt, 2);
    // The list's type is spelled out because the elements are pointers to different widget
    // classes, from which no common type can be deduced.
    for (QWidget *focus : std::initializer_list<QWidget *>{window.cbPrn[0], window.cbPrn[1], window.cbPrn[2],
                                                           window.txMrgn[0], window.vPreview}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // Back to the first page, so that each control sees the same path: 1 to 2 to 3, then back
        // to 2.
        window.fnMenu(10, 0);
        const QString printer = window.cbPrn[0]->currentText();
        const QString paper = window.cbPrn[1]->currentText();
        focus->setFocus();
        // A combo box left to itself answers Page Down by selecting another entry, which here
        // would silently change the printer or the paper.
        QTest::keyClick(focus, Qt::Key_PageDown);
        QTest::keyClick(focus, Qt::Key_PageDown);
        EXPECT_EQ(window.vPreview->page(), 3);
        QTest::keyClick(focus, Qt::Key_PageUp);
        EXPECT_EQ(window.vPreview->page(), 2);
        EXPECT_EQ(window.iPage, 2);
        EXPECT_EQ(window.cbPrn[0]->currentText(), printer);
        EXPECT_EQ(window.cbPrn[1]->currentText(), paper);
        EXPECT_EQ(platform::win::currentPrinter(), printer) << "the next print goes to the printer chosen";
    }
}

TEST_F(GridPrintPreview, PrintsThePreviewsPagesOnThePaperChosen)
{
    if (!output_test::havePdfTools())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    persons(120);
    // Sizes are in points of 1/72 inch, width first: A4 is 210 mm / 25.4 * 72 = 595 by 842. The
    // last case repeats A4 in landscape, with the two numbers swapped.
    const struct {
        int paper;
        bool portrait;
        QSize points;
    } cases[] = {
        {0, true, {595, 842}}, {1, true, {842, 1191}}, {2, true, {420, 595}},
        {3, true, {729, 1032}}, {4, true, {516, 729}}, {0, false, {842, 595}},
    };
    for (const auto &c : cases) {
        // Closing at the end of each case stores its choices, so this load opens with the previous
        // paper and orientation. That is why both are set explicitly each time.
        window.load(grid, QStringLiteral("会員名簿"));
        window.cbPrn[1]->setCurrentIndex(c.paper);
        window.opOren[c.portrait ? 0 : 1]->setChecked(true);
        // Applies the choices before printing, so that iPgCnt counts pages of the paper chosen and
        // can be compared with the PDF.
        window.SetDc();
        window.fnMenu(2, 0);
        const QString pdf = printers.pdf(QStringLiteral("P1"));
        EXPECT_EQ(output_test::pdfPages(pdf), window.iPgCnt) << c.paper;
        EXPECT_EQ(output_test::pdfPageSize(pdf), c.points) << c.paper;
        window.close();
    }
    // The text comes from the file left by the last case, A4 landscape.
    const QString text = output_test::pdfText(printers.pdf(QStringLiteral("P1")));
    EXPECT_TRUE(text.contains(QStringLiteral("会員名簿"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Print Out : "))) << text.toStdString();
    // Kanji whose glyphs Kangxi radicals share ("氏", "東") read as themselves.
    EXPECT_TRUE(text.contains(QStringLiteral("氏名")) && text.contains(QStringLiteral("東京都"))) << text.toStdString();
}

TEST_F(GridPrintPreview, PrintingTheCurrentPagePrintsThePageShown)
{
    if (!output_test::havePdfTools())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    persons(200);
    window.load(grid);
    window.SetDc();
    ASSERT_GE(window.iPgCnt, 3);
    // Item 2 moves on to page 2; the print command with item 1 then prints that page only, where
    // item 0 prints them all.
    window.fnMenu(10, 2);
    window.fnMenu(2, 1);
    const QString pdf = printers.pdf(QStringLiteral("P1"));
    EXPECT_EQ(output_test::pdfPages(pdf), 1);
    const QString text = output_test::pdfText(pdf);
    // person001 stands on page 1, so its absence shows that the first page was not printed in
    // place of the second. The prefix "person0" covers persons 1 to 99, where the second page
    // still begins.
    EXPECT_FALSE(text.contains(QStringLiteral("person001")));
    EXPECT_TRUE(text.contains(QStringLiteral("person0"))) << text.toStdString();
    EXPECT_EQ(grid.property("printRange").toInt(), 3);
}

TEST_F(GridPrintPreview, ThePrintSettingsStayOnTheCallersGrid)
{
    persons(3);
    window.load(grid, QStringLiteral("見出し"));
    window.SetDc();
    window.close();
    EXPECT_EQ(grid.property("printJobName").toString(), QStringLiteral("ｽﾌﾟﾚｯﾄﾞｼｰﾄ"));
    EXPECT_EQ(grid.property("printHeader").toString(), QStringLiteral("見出し"));
    EXPECT_EQ(grid.property("printColors").toList(), (QVariantList{-1, -1, 14213340, -1}));
    EXPECT_EQ(grid.property("printMargins").toList(), (QVariantList{500, 200, 500, 200}));
    // A margin the grid cannot take keeps its value.
    window.load(grid);
    // One SetDc() gets a text that is not a number and a good one: the top margin stays at 500
    // while the bottom becomes 300, so a bad box does not hold back the others.
    window.txMrgn[0]->setText(QStringLiteral("x1"));
    window.txMrgn[1]->setText(QStringLiteral("300"));
    window.SetDc();
    EXPECT_EQ(window.printOptions().marginTop, 500);
    EXPECT_EQ(window.printOptions().marginBottom, 300);
    // The date and time as a Japanese office writes them, whatever the desktop's language.
    const QString footer = grid.property("printFooter").toString();
    // The pattern is anchored at both ends, so nothing may follow the seconds. The hour may have
    // one digit: 9:03:05 passes as well as 19:03:05.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Print Out : \\d{4}/\\d{2}/\\d{2}\\.\\. \\d{1,2}:\\d{2}:\\d{2}$")).match(footer).hasMatch())
        << footer.toStdString();
}

// No printer installed: the print goes to the PDF file the user names, the status line says
// where, and a file that cannot be written is refused with the reason.
TEST_F(GridPrintPreview, APrintToThePdfFilePrinterGoesWhereTheUserSays)
{
    // The test needs the machine's own printer list to be empty, since it puts the fixture's
    // printers aside.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    platform::win::setPrinterList(nullptr);
    platform::win::setCurrentPrinter(platform::win::pdfFilePrinterName());
    testing_support::FakeUiHost ui;
    QTemporaryDir dir;
    QString answer;
    QStringList suggestions;
    // The asker stands in for the file dialog. It holds references to answer and suggestions, so
    // each case can change the reply without installing it again.
    platform::win::setPdfFileAsker([&](const QString &suggested, QWidget *) {
        suggestions << suggested;
        return answer;
    });
    persons(3);
    window.load(grid, QStringLiteral("会員名簿"));
    window.SetDc();
    ASSERT_EQ(window.cbPrn[0]->currentText(), platform::win::pdfFilePrinterName());
    // A writable path, an empty answer that means the user cancelled, and a path in a folder that
    // does not exist. Only the last brings up a message; cancelling is told in the status line
    // alone.
    const struct {
        QString file;
        QString status;
        bool written;
        QString reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("list.pdf")), dir.filePath(QStringLiteral("list.pdf")) + QStringLiteral(" に印刷しました"), true, {}},
        {QString(), QStringLiteral("印刷を取り消しました"), false, {}},
        {dir.filePath(QStringLiteral("gone/list.pdf")), QStringLiteral("印刷できません"), false, QStringLiteral("ﾌｫﾙﾀﾞ")},
    };
    for (const auto &c : cases) {
        answer = c.file;
        // Cleared for each case so that the count below covers this print only.
        ui.messages.clear();
        window.fnMenu(2, 0);
        EXPECT_TRUE(statusShows(c.status)) << c.status.toStdString();
        EXPECT_EQ(QFile::exists(c.file), c.written) << c.file.toStdString();
        ASSERT_EQ(ui.messages.size(), c.reason.isEmpty() ? 0u : 1u) << c.file.toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(ui.messages.front().message.contains(c.reason)) << ui.messages.front().message.toStdString();
        }
    }
    ASSERT_EQ(suggestions.size(), 3) << "every print asks";
    // The suggested file name starts with the job name set in the constructor.
    EXPECT_TRUE(QFileInfo(suggestions.first()).fileName().startsWith(QStringLiteral("個人台帳_"))) << suggestions.first().toStdString();
    // The asker refers to local variables, so it must be removed before they go out of scope.
    platform::win::setPdfFileAsker(nullptr);
}

}  // namespace
