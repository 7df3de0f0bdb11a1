// Cells merged across columns and down rows in files LibreOffice wrote (tests/fixtures/wordfile/
// merged.*, from source/merged.fodt): each reader puts every cell under its column, and what each
// writer makes of the table LibreOffice reads back the same.
#include "OutsideTools.h"
#include "WordFixtures.h"
#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfReader.h"
#include "platform/wordfile/RtfWriter.h"
#include "platform/wordfile/WordFile.h"
#include "platform/wordfile/WordWriter.h"

#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Plain function pointers let one loop serve all formats. A lambda fits as well, provided it
// captures nothing.
struct MergeCodec {
    const char *extension;
    QByteArray (*write)(const Document &);
    bool (*read)(const QByteArray &, Document &, QString *);
};

// The order matters: the LibreOffice test picks the docx entry by its index, 1, to read the
// converted files.
const MergeCodec kMergeCodecs[] = {
    {"doc", [](const Document &d) { return WordWriter::write(d); }, &WordFile::load},
    {"docx", &DocxWriter::write, &DocxReader::read},
    {"rtf", &RtfWriter::write, &RtfReader::read},
};

// A row a line: a cell's text, "<" for a cell merged into the one on its left, "^" for one merged
// into the one above.
const QStringList kMergedGrid = {u"氏名 < 所属"_s, u"姓A 名A 営業"_s, u"姓B 名B ^"_s};

// Draws the first table standing in the body and ignores later ones. Without a table it returns a
// line saying so, which makes the failed comparison readable.
QStringList mergedGrid(const Document &document)
{
    for (const Block &block : document.body.blocks) {
        const auto *table = std::get_if<Table>(&block);
        if (!table)
            continue;
        QStringList rows;
        for (const TableRow &row : table->rows) {
            QStringList cells;
            for (const TableCell &cell : row.cells) {
                // The vertical merge is tested first, so a cell continued in both directions shows
                // as "^". The text of a continued cell is not shown. In the first row the middle
                // cell continues the one on its left, which gives "氏名 < 所属".
                if (cell.verticalMerge == Merge::Continued)
                    cells << u"^"_s;
                else if (cell.horizontalMerge == Merge::Continued)
                    cells << u"<"_s;
                else
                    cells << (cell.paragraphs.empty() ? QString() : cell.paragraphs.front().plainText());
            }
            rows << cells.join(u' ');
        }
        return rows;
    }
    return {u"no table"_s};
}

// Failures are recorded without stopping, and the caller's comparison of the grid then fails as
// well.
Document readFile(const MergeCodec &format, const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    Document document;
    QString reason;
    EXPECT_TRUE(format.read(file.readAll(), document, &reason)) << reason.toStdString();
    return document;
}

TEST(MergedCells, EveryReaderPutsEachCellOfAnotherProgramsFileUnderItsColumn)
{
    for (const MergeCodec &format : kMergeCodecs) {
        SCOPED_TRACE(format.extension);
        const Document read = readFile(format, testing_support::sourcePath(u"tests/fixtures/wordfile/merged."_s + QLatin1String(format.extension)));
        EXPECT_EQ(mergedGrid(read), kMergedGrid);
        // The merged cells keep the widths of the columns they cover.
        const Table &table = std::get<Table>(read.body.blocks.at(1));
        // A merged cell still counts as a cell, so each row has three, even where fewer are
        // visible. The tolerance accepts widths from 2385 to 2415.
        for (const TableRow &row : table.rows) {
            ASSERT_EQ(row.cells.size(), 3u);
            for (const TableCell &cell : row.cells)
                EXPECT_NEAR(cell.width, 2400, 15);
        }
    }
}

TEST(MergedCells, LibreOfficeReadsEachWritersMergesBack)
{
    if (findProgram(u"soffice"_s).isEmpty())
        GTEST_SKIP() << "soffice is not installed (a test-only package of scripts/packages.txt)";
    const QTemporaryDir dir;
    QStringList written;
    // Every reader is paired with every writer: three inputs and three outputs make nine files.
    for (const MergeCodec &in : kMergeCodecs) {
        const Document read = readFile(in, testing_support::sourcePath(u"tests/fixtures/wordfile/merged."_s + QLatin1String(in.extension)));
        for (const MergeCodec &out : kMergeCodecs) {
            // The second argument is used twice, giving names such as doc-rtf.rtf. Both formats
            // must be in the base name, because all results become .docx in one folder and would
            // otherwise overwrite each other.
            const QString path = dir.filePath(u"%1-%2.%2"_s.arg(QLatin1String(in.extension), QLatin1String(out.extension)));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(out.write(read)) > 0);
            written << path;
        }
    }
    // A separate folder keeps the results apart from the inputs: doc-docx.docx would otherwise be
    // converted onto itself.
    const QString back = dir.filePath(u"back"_s);
    ASSERT_TRUE(QDir().mkpath(back));
    ASSERT_TRUE(sofficeConvert(written, u"docx:MS Word 2007 XML"_s, back));
    // The results are found by base name, so doc-rtf.rtf is read back as back/doc-rtf.docx and
    // must still show the fixture's grid.
    for (const QString &path : written) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        EXPECT_EQ(mergedGrid(readFile(kMergeCodecs[1], back + u'/' + QFileInfo(path).completeBaseName() + u".docx"_s)), kMergedGrid);
    }
}

}  // namespace
