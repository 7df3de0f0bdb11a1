// The platform's printer list: with no printer installed, one printer that writes a PDF file is
// offered, so that printing always has somewhere to go.
#include "platform/win/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

TEST(PrintersTest, PdfFilePrinterStandsInWhenNoneIsInstalled)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    const platform::win::PrinterList &list = platform::win::printerList();
    EXPECT_EQ(list.names(), QStringList{platform::win::pdfFilePrinterName()});
    EXPECT_EQ(list.defaultName(), platform::win::pdfFilePrinterName());
    EXPECT_EQ(platform::win::currentPrinter(), platform::win::pdfFilePrinterName());

    QPrinter printer;
    ASSERT_TRUE(list.select(printer, platform::win::pdfFilePrinterName()));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(printer.outputFileName().endsWith(QStringLiteral("/print.pdf"))) << printer.outputFileName().toStdString();

    // A file the user chose stays.
    printer.setOutputFileName(QStringLiteral("/tmp/chosen.pdf"));
    ASSERT_TRUE(list.select(printer, platform::win::pdfFilePrinterName()));
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/chosen.pdf"));
    EXPECT_FALSE(list.select(printer, QStringLiteral("no such printer")));
}

}  // namespace
