// Documents of shapes no one writes by hand, generated: tables of 1 to 300 columns and of 1 to
// 10,000 rows, tables nested 1 to 64 deep (and an HTML page of 1,000), cells holding long
// paragraphs, lists and pictures, rows wider than the page. Each comes in as a file of one format,
// is written in every format the engine writes and read back in every format it reads, in a child
// process (a hang shows as a child that never finishes). Every cell's text survives each way, or
// its loss is said; whatever comes in meets the engine's bounds.
#include "PageShapes.h"
#include "RichTextFixture.h"
#include "StoryShape.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxFileFormat.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTextFile.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfWriter.h"
#include "platform/wordfile/WordWriter.h"
#include "tests/platform/wordfile/NestedTables.h"
#include "tests/platform/wordfile/WordFixtures.h"
#include "tests/support/ChildTest.h"

#include "core/DiagnosticLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <functional>

namespace richtext_test {
namespace {

namespace wf = platform::wordfile;
using namespace platform::richtext;
using namespace Qt::StringLiterals;

// ---- shapes ----

// Rows of cells "r<row>c<column>", each `width` twips wide.
wf::Document grid(int columns, int rows, int width = 600)
{
    wf::Table table;
    for (int r = 1; r <= rows; ++r) {
        wf::TableRow row;
        for (int c = 1; c <= columns; ++c)
            row.cells.push_back(wordtest::cell(wordtest::para(u"r%1c%2"_s.arg(r).arg(c)), width));
        table.rows.push_back(std::move(row));
    }
    wf::Document document = wordtest::oneParagraph(u"before"_s);
    document.body.blocks.emplace_back(std::move(table));
    document.body.blocks.emplace_back(wordtest::para(u"after"_s));
    return document;
}

// A grid whose cells hold what `fill` gives them, by row and column.
wf::Document filledGrid(int columns, int rows, const std::function<void(wf::TableCell &, int, int)> &fill)
{
    wf::Document document = grid(columns, rows, 2000);
    auto &table = std::get<wf::Table>(document.body.blocks[1]);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            fill(table.rows[std::size_t(r)].cells[std::size_t(c)], r + 1, c + 1);
    return document;
}

// Paragraphs of some 2,000 characters each.
wf::Document longParagraphs()
{
    return filledGrid(3, 4, [](wf::TableCell &cell, int r, int c) {
        for (int p = 1; p <= 3; ++p) {
            QStringList words;
            for (int w = 1; w <= 250; ++w)
                words << u"w%1x%2p%3n%4"_s.arg(r).arg(c).arg(p).arg(w);
            cell.paragraphs.push_back(wordtest::para(words.join(u' ')));
        }
    });
}

// Items "item<row>x<column>n<k>", made list items once loaded (the files carry lists as text).
wf::Document listItems()
{
    return filledGrid(3, 3, [](wf::TableCell &cell, int r, int c) {
        for (int k = 1; k <= 3; ++k)
            cell.paragraphs.push_back(wordtest::para(u"item%1x%2n%3"_s.arg(r).arg(c).arg(k)));
    });
}

wf::Document pictures()
{
    return filledGrid(3, 3, [](wf::TableCell &cell, int r, int c) {
        wf::Paragraph shown = wordtest::para(u"pic%1x%2"_s.arg(r).arg(c));
        shown.content.emplace_back(wordtest::picture(u"png"_s, wordtest::encodedImage("PNG", 8 * c, 6 * r), 120 * c, 90 * r));
        cell.paragraphs.push_back(shown);
    });
}

QStringList wordsOf(const wf::Document &document)
{
    return words(wordtest::paragraphTexts(document).join(u' '));
}

struct Source {
    QByteArray bytes;
    QStringList words;
};

Source fromModel(QByteArray (*write)(const wf::Document &), const wf::Document &document)
{
    return {write(document), wordsOf(document)};
}

QByteArray doc(const wf::Document &document) { return wf::WordWriter::write(document); }

struct Shape {
    const char *name;
    int format;  // the form it comes in
    std::function<Source()> source;
    int ceilings = 1;  // the child's ceiling in waits: the larger shapes do much more work
    bool lists = false;
};

const Shape kShapes[] = {
    {"one cell", kFormatWord, [] { return fromModel(&doc, grid(1, 1)); }},
    {"22 columns", kFormatWord, [] { return fromModel(&doc, grid(22, 3)); }},
    {"63 columns", kFormatDocx, [] { return fromModel(&wf::DocxWriter::write, grid(63, 2)); }},
    {"64 columns", kFormatRtf, [] { return fromModel(&wf::RtfWriter::write, grid(64, 2)); }},
    {"300 columns", kFormatRtf, [] { return fromModel(&wf::RtfWriter::write, grid(300, 2)); }},
    {"10,000 rows", kFormatRtf, [] { return fromModel(&wf::RtfWriter::write, grid(1, 10000)); }, 5},
    {"2 deep", kFormatWord, [] { return fromModel(&doc, wordtest::nestedDocument(2)); }},
    {"7 deep", kFormatDocx, [] { return fromModel(&wf::DocxWriter::write, wordtest::nestedDocument(7)); }},
    {"64 deep", kFormatRtf, [] { return fromModel(&wf::RtfWriter::write, wordtest::nestedDocument(64)); }},
    {"1,000 deep (HTML)", kFormatHtml, [] {
         const PageShape page = nestedPage(1000);
         return Source{page.html.toUtf8(), page.words};
     }, 5},
    {"long paragraphs", kFormatWord, [] { return fromModel(&doc, longParagraphs()); }},
    {"lists", kFormatWord, [] { return fromModel(&doc, listItems()); }, 1, true},
    {"pictures", kFormatDocx, [] { return fromModel(&wf::DocxWriter::write, pictures()); }},
    {"wider than the page", kFormatWord, [] { return fromModel(&doc, grid(30, 3, 3000)); }},
};

// The formats the engine writes, by code and extension; PDF is not read back.
struct Format {
    int code;
    const char *extension;
};
const Format kFormats[] = {{kFormatWord, "doc"},  {kFormatRtf, "rtf"},       {kFormatDocx, "docx"}, {kFormatHtml, "htm"},
                           {kFormatText, "txt"},  {kFormatInternal, "bin"}, {kFormatPdf, "pdf"}};

// ---- the child: one shape in, every format out and back ----

// One line of the child's answer: how a form of the shape was taken.
struct Seen {
    QString form;
    QString state;  // "read", "said" (the loss was told) or "written" (PDF)
    int depth = 0;
    int widest = 0;
    QStringList words;  // for "said": the reason
};

QString line(const Seen &seen)
{
    return QStringList{seen.form, seen.state, QString::number(seen.depth), QString::number(seen.widest), seen.words.join(u' ')}.join(u'\t');
}

Seen parse(const QString &text)
{
    const QStringList fields = text.split(u'\t');
    if (fields.size() != 5)
        return {text, u"garbled"_s, 0, 0, {}};
    return {fields[0], fields[1], fields[2].toInt(), fields[3].toInt(), fields[4].split(u' ', Qt::SkipEmptyParts)};
}

// The main story as the engine holds it.
Seen held(const QString &form, const TxDocument &document)
{
    const QTextDocument &story = *document.mainStory();
    return {form, u"read"_s, deepestTable(*story.rootFrame()), widestTable(*story.rootFrame()), words(storyText(story))};
}

Seen said(const QString &form)
{
    const QStringList log = core::DiagnosticLog::recent();
    return {form, u"said"_s, 0, 0, {log.isEmpty() ? u"(no reason)"_s : log.last()}};
}

bool save(TxControl &control, const QString &path, int format)
{
    if (format != kFormatInternal)
        return control.saveFile(path, format);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(control.saveBytes(format)) > 0;
}

// A written file read back by the engine's reader of its format into a document no view shows:
// what the editor would open, without laying it out for a view.
Seen readBack(const QString &form, const QString &path, int format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return said(form);
    const QByteArray bytes = file.readAll();
    if (format == kFormatText)
        return {form, u"read"_s, 0, 0, words(TxTextFile::decode(bytes))};
    TxDocument document;
    wf::Document model;
    bool read = false;
    if (format == kFormatInternal)
        read = TxInternalFormat::load(document, bytes);
    else if (format == kFormatWord)
        read = TxWordFormat::load(document, bytes);
    else if ((read = TxFileFormat::readModel(format, bytes, QFileInfo(path).absolutePath(), model)))
        TxWordFormat::load(document, model);
    return read ? held(form, document) : said(form);
}

// The list items of the shape made list items of the engine, as the list command makes them.
void makeListItems(TxControl &control)
{
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            for (int k = 1; k <= 3; ++k) {
                ASSERT_GE(control.find(u"item%1x%2n%3"_s.arg(r).arg(c).arg(k), 0, 16), 0);
                control.setListKind(2);
                EXPECT_EQ(control.listKind(), 2);
            }
        }
    }
}

TEST(GeneratedShapesChild, TakesTheShapeAndWritesAndReadsItInEveryFormat)
{
    const QString result = qEnvironmentVariable("ZELTA_SHAPE_RESULT");
    if (result.isEmpty())
        GTEST_SKIP() << "the child of EveryShapeKeepsEveryCellsTextInEveryFormat";
    const Shape &shape = kShapes[qEnvironmentVariableIntValue("ZELTA_SHAPE")];
    const QTemporaryDir dir;
    const QString input = dir.filePath(u"input"_s);
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(shape.source().bytes) > 0);
    file.close();
    // The shape opened as the editor opens a file, and laid out in its view.
    TxControl control;
    control.resize(900, 700);
    control.show();
    QStringList lines;
    if (!control.loadFile(input, shape.format, false)) {
        lines << line(said(u"in"_s));
    } else {
        if (shape.lists)
            makeListItems(control);
        lines << line(held(u"in"_s, control.document()));
        for (const Format &format : kFormats) {
            const QString form = QString::fromLatin1(format.extension);
            const QString path = dir.filePath(u"written."_s + form);
            if (!save(control, path, format.code)) {
                lines << line(said(form));
                continue;
            }
            if (format.code == kFormatPdf) {
                QFile pdf(path);
                lines << line({form, pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-" ? u"written"_s : u"not a PDF"_s, 0, 0, {}});
                continue;
            }
            lines << line(readBack(form, path, format.code));
        }
    }
    QFile out(result);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lines.join(u'\n').toUtf8());
}

// ---- the test ----

TEST(GeneratedShapes, EveryShapeKeepsEveryCellsTextInEveryFormat)
{
    const QTemporaryDir dir;
    for (const Shape &shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const QString result = dir.filePath(u"%1.result"_s.arg(&shape - kShapes));
        QProcessEnvironment environment;
        environment.insert(u"ZELTA_SHAPE"_s, QString::number(&shape - kShapes));
        environment.insert(u"ZELTA_SHAPE_RESULT"_s, result);
        const testing_support::ChildRun child =
            testing_support::runChildTest(u"GeneratedShapesChild.*"_s, environment, shape.ceilings);
        EXPECT_TRUE(child.finished) << "the shape was never taken, written and read back";
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        QFile file(result);
        if (!child.finished || !file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no answer from the child";
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        const QStringList expected = shape.source().words;
        for (const QString &text : lines) {
            const Seen seen = parse(text);
            SCOPED_TRACE(seen.form.toStdString());
            if (seen.state == u"said"_s) {
                std::printf("%s, %s: the loss was said: %s\n", shape.name, qPrintable(seen.form), qPrintable(seen.words.join(u' ')));
            } else if (seen.form == u"pdf"_s) {
                EXPECT_EQ(seen.state, u"written"_s);
            } else {
                EXPECT_EQ(seen.state, u"read"_s);
                EXPECT_LE(seen.depth, int(wf::MaxTableDepth));
                EXPECT_LE(seen.widest, int(wf::MaxRowCells));
                EXPECT_EQ(seen.words, expected);
            }
        }
        // A shape that came in went out and back in every format.
        if (parse(lines.value(0)).state == u"read"_s) {
            EXPECT_EQ(lines.size(), 1 + int(std::size(kFormats)));
        }
    }
}

}  // namespace
}  // namespace richtext_test
