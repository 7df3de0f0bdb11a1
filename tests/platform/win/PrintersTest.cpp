// The platform's printer list: with no printer installed, one printer that writes a PDF file is
// offered, so that printing always has somewhere to go, and each print asks for its file.
#include "platform/win/Printers.h"

#include "tests/support/FakeUiHost.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::win::PrintTarget;

// Stands in for the file dialog. The asker notes each suggestion and returns whatever the test has
// put in `answer`, so a test decides what the user "typed" and can count how often a print asked.
// An empty answer plays the user closing the dialog.
class PdfFileAsked : public testing::Test {
protected:
    PdfFileAsked()
    {
        // The function holds a pointer to this fixture, so it must not stay installed after the
        // fixture is gone; the destructor takes it out again.
        platform::win::setPdfFileAsker([this](const QString &suggested, QWidget *) {
            suggestions << suggested;
            return answer;
        });
    }
    ~PdfFileAsked() override { platform::win::setPdfFileAsker(nullptr); }

    QStringList suggestions;
    // Empty until a test sets it, which the tests below expect to end a print as Cancelled.
    QString answer;
};

TEST(PrintersTest, PdfFilePrinterStandsInWhenNoneIsInstalled)
{
    // The names expected below hold only for a machine without printers, so elsewhere the test is
    // skipped instead of failing.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    const platform::win::PrinterList &list = platform::win::printerList();
    EXPECT_EQ(list.names(), QStringList{platform::win::pdfFilePrinterName()});
    EXPECT_EQ(list.defaultName(), platform::win::pdfFilePrinterName());
    EXPECT_EQ(platform::win::currentPrinter(), platform::win::pdfFilePrinterName());

    QPrinter printer;
    // Selecting sets the PDF format but gives no file name; the name comes later, when the print
    // asks for it.
    ASSERT_TRUE(list.select(printer, platform::win::pdfFilePrinterName()));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(printer.outputFileName().isEmpty()) << "no file is written without the user naming it";
    // An unknown name is refused through the return value instead of falling back to the PDF
    // printer.
    EXPECT_FALSE(list.select(printer, QStringLiteral("no such printer")));
}

TEST_F(PdfFileAsked, EveryPrintToThePdfPrinterAsksSuggestingTheJobAndTheDate)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    QTemporaryDir dir;
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Each case gives a job name and the user's answer, then the state, the suggestion and the
    // file they must lead to. In "../x" the slash becomes an underscore and "print" goes in front,
    // so the suggestion starts with "print.._x_" and not with a dot. An empty job leaves just
    // "print" before the date.
    const struct {
        QString job;
        QString answer;
        PrintTarget::State state;
        QString suggestedName;
        QString file;
    } cases[] = {
        {QStringLiteral("宛名印刷"), dir.filePath(QStringLiteral("宛名.pdf")), PrintTarget::Ready,
         QStringLiteral("宛名印刷_") + date + QStringLiteral(".pdf"), dir.filePath(QStringLiteral("宛名.pdf"))},
        // A name typed without its extension gets it; a separator in the job's name stays in the name.
        {QStringLiteral("A/B"), dir.filePath(QStringLiteral("list")), PrintTarget::Ready,
         QStringLiteral("A_B_") + date + QStringLiteral(".pdf"), dir.filePath(QStringLiteral("list.pdf"))},
        {QStringLiteral("../x"), QString(), PrintTarget::Cancelled, QStringLiteral("print.._x_") + date + QStringLiteral(".pdf"),
         QString()},
        {QString(), QString(), PrintTarget::Cancelled, QStringLiteral("print_") + date + QStringLiteral(".pdf"), QString()},
    };
    for (const auto &c : cases) {
        // The list belongs to the fixture and is shared by the cases; without clearing it the
        // count of one below would fail from the second case on.
        suggestions.clear();
        answer = c.answer;
        QPrinter printer;
        const PrintTarget target = platform::win::aimPrinter(printer, platform::win::pdfFilePrinterName(), c.job, nullptr);
        EXPECT_EQ(target.state, c.state) << c.job.toStdString();
        EXPECT_EQ(target.file, c.file) << c.job.toStdString();
        // Exactly one question for each print. This must stop the test when it fails, because
        // first() on an empty list is not allowed.
        ASSERT_EQ(suggestions.size(), 1) << c.job.toStdString();
        // Name and folder are checked apart: the name is known exactly, while the folder depends
        // on the machine and need only exist.
        const QFileInfo suggested(suggestions.first());
        EXPECT_EQ(suggested.fileName(), c.suggestedName);
        EXPECT_TRUE(suggested.absoluteDir().exists()) << "the suggestion is in a folder that exists";
        if (c.state == PrintTarget::Ready) {
            EXPECT_EQ(printer.outputFileName(), c.file);
        }
    }
}

// Two ways to end without asking: a printer that already has a file name keeps it and is Ready,
// and a printer name that is not in the list fails with a reason holding that name.
TEST_F(PdfFileAsked, AFileChosenBeforeStaysAndAMissingPrinterSaysWhy)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/tmp/chosen.pdf"));
    const PrintTarget chosen = platform::win::chooseOutputFile(printer, QStringLiteral("job"), nullptr);
    EXPECT_EQ(chosen.state, PrintTarget::Ready);
    EXPECT_EQ(chosen.file, QStringLiteral("/tmp/chosen.pdf"));
    EXPECT_TRUE(suggestions.isEmpty());

    const PrintTarget missing = platform::win::aimPrinter(printer, QStringLiteral("no such printer"), QStringLiteral("job"), nullptr);
    EXPECT_EQ(missing.state, PrintTarget::Failed);
    EXPECT_TRUE(missing.why.contains(QStringLiteral("no such printer"))) << missing.why.toStdString();
}

// "nenga" typed over an existing nenga.pdf: the dialog asked about "nenga", so the program asks
// again about the file it will write; a refusal cancels the print and the file stays.
TEST_F(PdfFileAsked, ANameGivenWithoutItsExtensionAsksBeforeReplacingTheFileOfThatName)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("nenga.pdf"));
    // Opening for writing creates an empty file. Only its existence matters here, not what is in
    // it.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // `refuse` is how the user would answer a question and `questions` how many must come. It is
    // true in the last two cases although none is expected: a needless question would then be
    // refused and show up as Cancelled too.
    const struct {
        QString answer;
        bool refuse;
        PrintTarget::State state;
        int questions;
        QString file;  // what the printer then writes
    } cases[] = {
        {dir.filePath(QStringLiteral("nenga")), true, PrintTarget::Cancelled, 1, QString()},
        {dir.filePath(QStringLiteral("nenga")), false, PrintTarget::Ready, 1, existing},
        // The dialog itself asked about a name given whole.
        {existing, true, PrintTarget::Ready, 0, existing},
        {dir.filePath(QStringLiteral("new")), true, PrintTarget::Ready, 0, dir.filePath(QStringLiteral("new.pdf"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // A new host for each case, so that its messages are counted from none.
        testing_support::FakeUiHost ui;
        ui.refuse = c.refuse;
        answer = c.answer;
        QPrinter printer;
        // No printer is selected by name in this test, so the PDF format is set by hand before the
        // file is chosen.
        printer.setOutputFormat(QPrinter::PdfFormat);
        const PrintTarget target = platform::win::chooseOutputFile(printer, QStringLiteral("job"), nullptr);
        EXPECT_EQ(target.state, c.state);
        // After a refusal the name must still be empty, so the printer is not left aimed at the
        // file the user wanted to keep.
        EXPECT_EQ(printer.outputFileName(), c.file);
        ASSERT_EQ(int(ui.messages.size()), c.questions);
        if (c.questions > 0) {
            EXPECT_TRUE(ui.messages[0].question);
            EXPECT_TRUE(ui.messages[0].message.contains(QStringLiteral("nenga.pdf"))) << ui.messages[0].message.toStdString();
        }
    }
}

}  // namespace
