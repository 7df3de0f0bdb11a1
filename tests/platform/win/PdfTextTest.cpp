// The text maps of the PDF files the program writes: a kanji whose glyph a Kangxi radical shares,
// and a code-page character whose glyph a look-alike shares, read as typed in pdftotext, and the
// file stays one PDF readers open.
#include "platform/win/PdfText.h"
#include "platform/win/PrintRun.h"
#include "core/Codepage.h"
#include "tests/support/Waits.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Kanji whose glyphs the fonts share with a radical: a Kangxi one (山, 大, 見, 言 …) or one of
// the supplement (長, 青, 西, 食).
const QString kKanji = QStringLiteral("山田一二人 大木 火水 東京都 部長 青木 西田 見本 言葉 食品 Abc");

QByteArray kanjiPdf()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(20);
    painter.setFont(font);
    painter.drawText(300, 600, kKanji);
    painter.end();
    return pdf;
}

// pdftotext's reading of the PDF, and pdfinfo's exit code; empty and -1 without poppler.
QString pdfText(const QString &path, int *infoExit = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    tool.waitForFinished(testing_support::waitCeilingMs());
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    if (infoExit) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished(testing_support::waitCeilingMs());
        *infoExit = info.exitStatus() == QProcess::NormalExit ? info.exitCode() : -1;
    }
    return text;
}

bool holdsRadical(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF; });
}

// Every printable character of the Japanese code page, forty to a line.
QStringList codePageLines()
{
    QString all;
    QSet<QChar> seen;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char bytes[] = {char(lead), char(trail)};
            bool ok = false;
            const QString text = core::cp932::decode(QByteArray(bytes, 2), &ok);
            if (ok && text.size() == 1 && text[0].isPrint() && !text[0].isSpace() && !seen.contains(text[0])) {
                seen.insert(text[0]);
                all += text;
            }
        }
    }
    QStringList lines;
    for (qsizetype at = 0; at < all.size(); at += 40)
        lines += all.mid(at, 40);
    return lines;
}

class PdfText : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    }

    // pdftotext's reading of the lines printed to a PDF file and mended as the program's printers
    // mend theirs, a page after another as they fill.
    QString printedAndRead(const QStringList &lines, int pointSize)
    {
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        platform::win::PrintRun run(printer);
        QPainter painter;
        EXPECT_TRUE(run.begin(painter));
        painter.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), pointSize));
        const int lineHeight = painter.fontMetrics().height() * 3 / 2;
        const int perPage = printer.pageLayout().paintRectPixels(printer.resolution()).height() / lineHeight - 1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0 && i % perPage == 0)
                printer.newPage();
            painter.drawText(0, int(i % perPage + 1) * lineHeight, lines[i]);
        }
        EXPECT_EQ(run.end(painter).state, platform::win::PrintTarget::Ready);
        return pdfText(path);
    }

    QTemporaryDir dir;
};

TEST_F(PdfText, EveryKanjiReadsAsItselfAndTheFileStaysWhole)
{
    const QString path = dir.filePath(QStringLiteral("kanji.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::win::PdfText::withIdeographs(kanjiPdf()));
    file.close();
    int info = -1;
    const QString text = pdfText(path, &info);
    EXPECT_EQ(info, 0);
    EXPECT_TRUE(text.contains(kKanji)) << text.toStdString();
    EXPECT_FALSE(holdsRadical(text)) << text.toStdString();
}

TEST_F(PdfText, APrinterWritingAFileHasItMended)
{
    const QString text = printedAndRead({kKanji}, 20);
    EXPECT_TRUE(text.contains(kKanji)) << text.toStdString();
}

// A character whose glyph the font shares with a lower code point outside the code page ("・"
// with the hyphenation point U+2027, "～" with the wave dash, a kanji with its radical) reads as
// typed.
TEST_F(PdfText, EveryCharacterOfTheJapaneseCodePageReadsAsTyped)
{
    const QStringList lines = codePageLines();
    ASSERT_GT(lines.size(), 150);
    const QString text = printedAndRead(lines, 9);
    QString missing;
    for (const QString &line : lines) {
        for (const QChar c : line) {
            if (!text.contains(c))
                missing += c;
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
    EXPECT_FALSE(holdsRadical(text));
}

// Consecutive radicals in one range of the map: the ideographs are not consecutive, so the
// range becomes a list, and every offset after it moves with the longer map.
TEST(PdfTextMap, ARangeOfRadicalsBecomesAListOfTheirIdeographs)
{
    const QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                           "/CMapName /Adobe-Identity-UCS def\n2 beginbfrange\n<0000> <0000> <0000>\n"
                           "<0001> <0003> <2F00>\nendbfrange\n3 beginbfchar\n<0004> <2F2D>\n<0005> <2ED1>\n<0006> <2E87>\n"
                           "endbfchar\nendcmap\n";
    const QByteArray head = "%PDF-1.4\n";
    const QByteArray object = "1 0 obj\n<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map
                              + "endstream\nendobj\n";
    const QByteArray tail = "2 0 obj\n<< >>\nendobj\n";
    const qsizetype second = head.size() + object.size();
    const QByteArray pdf = head + object + tail + "xref\n0 3\n0000000000 65535 f \n"
                           + QByteArray::number(head.size()).rightJustified(10, '0') + " 00000 n \n"
                           + QByteArray::number(second).rightJustified(10, '0') + " 00000 n \n"
                           + "trailer\n<< /Size 3 >>\nstartxref\n" + QByteArray::number(second + tail.size()) + "\n%%EOF\n";
    const QByteArray mended = platform::win::PdfText::withIdeographs(pdf);
    EXPECT_TRUE(mended.contains("<0001> <0003> [<4E00> <4E28> <4E36> ]\n")) << mended.toStdString();
    EXPECT_TRUE(mended.contains("<0004> <5C71>\n")) << mended.toStdString();
    EXPECT_TRUE(mended.contains("<0005> <9577>\n")) << mended.toStdString();
    // An ideograph outside the basic plane is named by its surrogate pair.
    EXPECT_TRUE(mended.contains("<0006> <D841DE28>\n")) << mended.toStdString();
    const qsizetype moved = mended.size() - pdf.size();
    EXPECT_TRUE(mended.contains("/Length " + QByteArray::number(map.size() + moved) + " >>"));
    EXPECT_TRUE(mended.contains(QByteArray::number(second + moved).rightJustified(10, '0') + " 00000 n \n"));
    EXPECT_EQ(mended.indexOf("2 0 obj"), second + moved);
    EXPECT_EQ(mended.indexOf("xref\n"), mended.mid(mended.lastIndexOf("startxref\n") + 10).trimmed().split('\n').first().toLongLong());
}

}  // namespace
