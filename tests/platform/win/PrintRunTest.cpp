// A print to a PDF file is whole or it says why: written beside the user's file, checked whole,
// and only then given its name. A disk that fills up part-way (a file-size limit), a folder that
// is gone or a file that cannot be replaced end in a reason naming the file; the user's earlier
// file stays as it was and nothing half-written is left in the folder.
#include "platform/win/PrintRun.h"

#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using platform::win::PrintRun;
using platform::win::PrintTarget;

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class PrintRunTest : public testing::Test {
protected:
    // Pages of text printed to `path` through a run, as every print of the program does.
    PrintTarget print(const QString &path, int pages = 3)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrintRun run(printer);
        QPainter painter;
        if (!run.begin(painter))
            return run.outcome();
        painter.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 12));
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                printer.newPage();
            for (int line = 1; line <= 40; ++line)
                painter.drawText(200, line * 250, QStringLiteral("年賀状 %1-%2 山田太郎 東京都千代田区").arg(page).arg(line));
        }
        const PrintTarget done = run.end(painter);
        EXPECT_EQ(printer.outputFileName(), path) << "the printer names the user's file again";
        return done;
    }
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(PrintRunTest, AWholePrintTakesTheNameAndReplacesTheEarlierFile)
{
    const QString path = dir.filePath(QStringLiteral("nenga.pdf"));
    ASSERT_TRUE(writeFile(path, "earlier"));
    const PrintTarget done = print(path);
    EXPECT_EQ(done.state, PrintTarget::Ready);
    EXPECT_EQ(done.file, path);
    const QByteArray pdf = contentOf(path);
    EXPECT_TRUE(platform::win::isWholePdf(pdf));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("nenga.pdf")});
}

// The disk fills up while the pages are written: the print fails, naming the file, and the
// earlier file (or none) is what remains.
TEST_F(PrintRunTest, APrintCutShortFailsAndLeavesTheEarlierFileAsItWas)
{
    const QString path = dir.filePath(QStringLiteral("nenga.pdf"));
    for (const QByteArray &earlier : {QByteArray(), QByteArray("earlier print")}) {
        SCOPED_TRACE(earlier.isEmpty() ? "no earlier file" : "an earlier file");
        QFile::remove(path);
        if (!earlier.isEmpty()) {
            ASSERT_TRUE(writeFile(path, earlier));
        }
        PrintTarget done;
        {
            testing_support::FullDisk full(8 * 1024);
            done = print(path);
        }
        EXPECT_EQ(done.state, PrintTarget::Failed);
        EXPECT_TRUE(done.why.contains(path)) << done.why.toStdString();
        EXPECT_TRUE(done.why.contains(QStringLiteral("最後まで書き込めませんでした"))) << done.why.toStdString();
        EXPECT_EQ(QFile::exists(path), !earlier.isEmpty());
        EXPECT_EQ(contentOf(path), earlier);
        EXPECT_EQ(filesInFolder(), earlier.isEmpty() ? QStringList() : QStringList{QStringLiteral("nenga.pdf")});
    }
}

TEST_F(PrintRunTest, APrintThatCannotStartSaysWhyNamingTheFile)
{
    const QString gone = dir.filePath(QStringLiteral("gone/list.pdf"));
    PrintTarget done = print(gone);
    EXPECT_EQ(done.state, PrintTarget::Failed);
    EXPECT_EQ(done.why, QStringLiteral("ﾌｫﾙﾀﾞ \"%1\" がありません").arg(dir.filePath(QStringLiteral("gone"))));

    // Root writes past permission bits.
    if (geteuid() == 0)
        return;
    const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(writeFile(locked, "earlier"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
    done = print(locked);
    EXPECT_EQ(done.state, PrintTarget::Failed);
    EXPECT_EQ(done.why, QStringLiteral("ﾌｧｲﾙ \"%1\" に書き込めません").arg(locked));
    EXPECT_EQ(contentOf(locked), QByteArray("earlier"));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("locked.pdf")});
}

// What a write that stopped part-way leaves: the file cut anywhere, or a piece missing from its
// middle (the objects after it are then not where the table says).
TEST_F(PrintRunTest, APdfIsWholeOnlyWithItsEndAndEveryObjectWhereTheTableSays)
{
    const QString path = dir.filePath(QStringLiteral("whole.pdf"));
    ASSERT_EQ(print(path).state, PrintTarget::Ready);
    const QByteArray pdf = contentOf(path);
    ASSERT_TRUE(platform::win::isWholePdf(pdf));
    const qsizetype table = pdf.lastIndexOf("\nxref\n");
    ASSERT_GT(table, 0);
    const struct {
        const char *what;
        QByteArray bytes;
    } cuts[] = {
        {"nothing", QByteArray()},
        {"the header only", pdf.left(9)},
        {"half the file", pdf.left(pdf.size() / 2)},
        {"up to the table", pdf.left(table)},
        {"all but the end", pdf.left(pdf.size() - 6)},
        {"a piece of the middle missing", pdf.left(pdf.size() / 2) + pdf.mid(pdf.size() / 2 + 100)},
        {"not a PDF", QByteArray("%%EOF\n")},
    };
    for (const auto &cut : cuts)
        EXPECT_FALSE(platform::win::isWholePdf(cut.bytes)) << cut.what;
}

}  // namespace
