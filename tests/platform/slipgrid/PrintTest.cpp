// Slips printed to PDF and read back with pdftotext, as the print preview prints them.
#include "SlipFixtures.h"

#include "platform/slipgrid/SlipPage.h"
#include "tests/support/Waits.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace slipgridtest {
namespace {

using core::Variant;
using platform::slipgrid::SlipPage;

QString pdfText(const QString &pdf)
{
    QProcess tool;
    tool.start(QStandardPaths::findExecutable(u"pdftotext"_s), {u"-raw"_s, pdf, u"-"_s});
    EXPECT_TRUE(tool.waitForFinished(testing_support::waitCeilingMs()));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    QProcess tool;
    tool.start(QStandardPaths::findExecutable(u"pdfinfo"_s), {pdf});
    EXPECT_TRUE(tool.waitForFinished(testing_support::waitCeilingMs()));
    for (const QString &line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// A row's own word: letters and then digits, which the text layer must keep.
QString rowName(int row) { return u"item%1"_s.arg(row, 3, 10, QChar(u'0')); }

class Printing : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() || QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    }

    QString print(const SlipGrid &grid, int headerMode, int footerMode)
    {
        // A printer that writes a PDF file, as the program's PDF printers do.
        const QString path = m_dir.filePath(u"slip%1.pdf"_s.arg(++m_count));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        EXPECT_EQ(SlipPage(grid, headerMode, footerMode).print(printer).state, platform::win::PrintTarget::Ready);
        return path;
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

TEST_F(Printing, ARecordLayoutPrintsItsValuesAndItsPrintedOnlyCells)
{
    GridHost host(recordLayout(), 1);
    host.grid->setCellValue(u"a"_s, 0, Variant(u"Yamada Taro 3"_s));
    host.grid->setCellValue(u"b"_s, 0, Variant(std::int32_t(4711)));
    host.grid->PrintCells().Item(u"d発行"_s)->Value = Variant(u"2026/12/12"_s);
    const QString pdf = print(*host.grid, 2, 2);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"2026/12/12"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Yamada Taro 3"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"4711"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1 / 1"_s)) << text.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
}

TEST_F(Printing, JapaneseTextOfTheShippedPersonTemplateIsReadableInThePdf)
{
    GridHost host(QByteArray(), 0);
    ASSERT_TRUE(host.grid->LoadLayout(QProcessEnvironment::systemEnvironment().value(u"ZELTA_APDATA"_s) + u"/個人.tpl"_s, false));
    host.grid->AddRow(-1, true);
    host.grid->setCellValue(u"sz個人"_s, 0, Variant(u"山田太郎"_s));
    host.grid->setCellValue(u"sz住所1"_s, 0, Variant(u"東京都千代田区"_s));
    host.grid->PrintCells().Item(u"d発行"_s)->Value = Variant(u"2026/12/12"_s);
    const QString text = pdfText(print(*host.grid, 2, 2));
    for (const QString &expected : {u"山田太郎"_s, u"東京都千代田区"_s, u"お名前"_s, u"2026/12/12"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(Printing, RowsRunOverPagesAndTheTitleBandFollowsTheHeaderMode)
{
    GridHost host(rowsLayout(), 0);
    for (int row = 0; row < 200; ++row) {
        host.grid->AddRow(-1, true);
        host.grid->setCellValue(u"x"_s, row, Variant(rowName(row)));
    }
    // An A4 page at 1/96 inch per template pixel holds about 48 rows of 22 pixels.
    const QString everyPage = print(*host.grid, 1, 1);
    const int pages = pdfPages(everyPage);
    EXPECT_GE(pages, 4);
    EXPECT_LE(pages, 6);
    const QString text = pdfText(everyPage);
    EXPECT_EQ(text.count(u"品名"_s), pages);
    for (int row = 0; row < 200; ++row)
        ASSERT_TRUE(text.contains(rowName(row))) << row;
    EXPECT_EQ(pdfText(print(*host.grid, 0, 0)).count(u"品名"_s), 1);
}

// Paper is white whatever the screen's input backgrounds, and a value longer than its cell is
// drawn smaller so that it ends inside the cell instead of being cut mid-glyph.
TEST(PrintedPage, ShowsNoScreenBackgroundsAndFitsAValueTooLongForItsCell)
{
    GridHost host(recordLayout(), 1);
    host.grid->Cells().Item(u"b"_s)->BackColor = 0xCCF2FF;  // the screen's cream
    host.grid->setCellValue(u"a"_s, 0, Variant(u"札幌市中央区北一条西二丁目"_s));
    QImage page(800, 1100, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        SlipPage(*host.grid, 0, 0).render(painter, QRectF(0, 0, 800, 1100), 96, 0);
    }
    // The printed-only band is 20 high; cell b spans x 140..240, cell a x 40..140.
    EXPECT_EQ(page.pixelColor(190, 31), QColor(Qt::white));
    int rightmostInk = -1;
    for (int x = 40; x < 140; ++x)
        for (int y = 21; y < 41; ++y)
            if (qGray(page.pixel(x, y)) < 128)
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_GT(rightmostInk, 100) << "the value is drawn";
    EXPECT_LT(rightmostInk, 138) << "the value ends inside its cell";
}

}  // namespace
}  // namespace slipgridtest
