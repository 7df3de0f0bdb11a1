// The rich-text and Word 2007 readers on files another program wrote: LibreOffice turned the
// project's sources (tests/fixtures/wordfile/source) into .rtf and .docx as it did into .doc.
// What each reader gets must be what the Word 97-2003 reader gets of the same source, whose own
// tests compare it with the sources: the texts, fields, pictures, tables, headers and pages.
#include "ModelPrinter.h"
#include "OtherFormats.h"
#include "WordFixtures.h"
#include "platform/wordfile/WordFile.h"

#include "tests/support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

QByteArray fixtureBytes(const QString &name)
{
    QFile file(testing_support::sourcePath(u"tests/fixtures/wordfile/"_s + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

Document wordFixture(const QString &stem)
{
    Document document;
    QString reason;
    EXPECT_TRUE(WordFile::load(fixtureBytes(stem + u".doc"_s), document, &reason)) << reason.toStdString();
    return document;
}

struct Seen {
    QString text;
    std::vector<std::pair<int, QString>> fields;  // type and data
    std::vector<QString> fieldResults;
    std::vector<std::pair<QString, QSize>> pictures;  // kind and size, in tens of twips
    std::vector<QString> runs;  // text with bold, italic, underline, colour and size
    std::vector<QString> paragraphs;  // alignment, indents, spacing, page break

    bool operator==(const Seen &) const = default;
};

// A page break may come as the paragraph's property or as a character ending the one before,
// and writers differ in the empty paragraphs they put around tables: neither is compared.
QString withoutPageBreaks(QString text)
{
    return text.remove(QChar(12));
}

void see(const Paragraph &p, Seen &seen)
{
    const QString text = withoutPageBreaks(p.plainText());
    if (text.isEmpty())
        return;
    seen.text += text + u'\n';
    seen.paragraphs.push_back(u"%1 %2 %3 %4 %5 %6"_s.arg(int(p.format.alignment)).arg(p.format.leftIndent)
                                  .arg(p.format.rightIndent).arg(p.format.firstLineIndent).arg(p.format.spaceBefore)
                                  .arg(p.format.spaceAfter));
    auto runText = [&](const Run &run) {
        const QString shown = withoutPageBreaks(run.text);
        if (shown.trimmed().isEmpty())
            return;
        const CharFormat &f = run.format;
        seen.runs.push_back(u"%1 b%2 i%3 u%4 s%5 c%6 %7hp"_s.arg(shown).arg(f.bold).arg(f.italic).arg(f.underline)
                                .arg(f.strike).arg(f.color ? QString::number(*f.color, 16) : u"-"_s).arg(f.halfPoints));
    };
    for (const Inline &piece : p.content) {
        if (const auto *textRun = std::get_if<Run>(&piece)) {
            runText(*textRun);
        } else if (const auto *field = std::get_if<Field>(&piece)) {
            seen.fields.emplace_back(field->type, field->data);
            QString result;
            for (const Run &resultRun : field->result)
                result += resultRun.text;
            seen.fieldResults.push_back(result);
        } else {
            const Picture &picture = std::get<Picture>(piece);
            seen.pictures.emplace_back(picture.kind, QSize((picture.widthTwips + 5) / 10, (picture.heightTwips + 5) / 10));
        }
    }
}

Seen see(const Story &story)
{
    Seen seen;
    for (const Block &block : story.blocks) {
        if (const auto *p = std::get_if<Paragraph>(&block)) {
            see(*p, seen);
            continue;
        }
        for (const TableRow &row : std::get<Table>(block).rows)
            for (const TableCell &cell : row.cells)
                for (const Paragraph &p : cell.paragraphs)
                    see(p, seen);
    }
    return seen;
}

void PrintTo(const Seen &seen, std::ostream *os)
{
    *os << seen.text.toStdString() << "\n";
    for (const auto &[type, data] : seen.fields)
        *os << "field " << type << " " << data.toStdString() << "\n";
    for (const QString &result : seen.fieldResults)
        *os << "result " << result.toStdString() << "\n";
    for (const auto &[kind, size] : seen.pictures)
        *os << "picture " << kind.toStdString() << " " << size.width() << "x" << size.height() << "\n";
    for (const QString &run : seen.runs)
        *os << "run " << run.toStdString() << "\n";
    for (const QString &p : seen.paragraphs)
        *os << "paragraph " << p.toStdString() << "\n";
}

std::vector<int> tableShape(const Story &story)
{
    std::vector<int> shape;
    for (const Block &block : story.blocks)
        if (const auto *table = std::get_if<Table>(&block))
            for (const TableRow &row : table->rows)
                shape.push_back(int(row.cells.size()));
    return shape;
}

// Each table inside a cell: where it stands (outer row, cell, paragraph before) and its text
// by row, so that a reader flattening or misplacing it shows.
std::vector<QString> nestedTables(const Story &story)
{
    std::vector<QString> found;
    for (const Block &block : story.blocks) {
        const auto *table = std::get_if<Table>(&block);
        if (!table)
            continue;
        for (std::size_t r = 0; r < table->rows.size(); ++r)
            for (std::size_t c = 0; c < table->rows[r].cells.size(); ++c)
                for (const NestedTable &nested : table->rows[r].cells[c].tables) {
                    QString text = u"%1/%2 before %3:"_s.arg(r).arg(c).arg(nested.before);
                    for (const TableRow &row : nested.table.rows) {
                        text += u" |"_s;
                        for (const TableCell &cell : row.cells)
                            for (const Paragraph &p : cell.paragraphs)
                                text += u' ' + p.plainText();
                    }
                    found.push_back(text);
                }
    }
    return found;
}

class OtherFormatFixture : public testing::TestWithParam<Codec> {};

TEST_P(OtherFormatFixture, EachFixtureReadsAsTheWordFileOfTheSameSource)
{
    for (const QString &stem : {u"styles"_s, u"landscape"_s, u"sections"_s, u"headers"_s, u"table"_s, u"features"_s}) {
        SCOPED_TRACE(stem.toStdString());
        Document document;
        QString reason;
        ASSERT_TRUE(GetParam().read(fixtureBytes(stem + u'.' + QLatin1String(GetParam().name)), document, &reason))
            << reason.toStdString();
        const Document word = wordFixture(stem);
        EXPECT_EQ(see(document.body), see(word.body));
        EXPECT_EQ(tableShape(document.body), tableShape(word.body));
        EXPECT_EQ(nestedTables(document.body), nestedTables(word.body));
        if (stem == u"features"_s) {
            EXPECT_FALSE(nestedTables(word.body).empty()) << "the fixture has a table inside a cell";
        }
        ASSERT_EQ(document.sections.size(), word.sections.size());
        for (std::size_t s = 0; s < word.sections.size(); ++s) {
            // Each format stores the paper in a rounding of its own.
            const PageSetup &page = document.sections[s].page;
            const PageSetup &expected = word.sections[s].page;
            EXPECT_NEAR(page.width, expected.width, 20) << "section " << s;
            EXPECT_NEAR(page.height, expected.height, 20) << "section " << s;
            EXPECT_EQ(std::tie(page.left, page.top, page.right, page.bottom, page.landscape),
                      std::tie(expected.left, expected.top, expected.right, expected.bottom, expected.landscape))
                << "section " << s;
        }
        // LibreOffice keeps a first page's own header in .doc and .docx, not in rich text.
        const int everyPage = HeaderEveryPage | FooterEveryPage;
        EXPECT_EQ(document.headerFooterFlags() & everyPage, word.headerFooterFlags() & everyPage);
        if (QLatin1String(GetParam().name) == "docx") {
            EXPECT_EQ(document.headerFooterFlags(), word.headerFooterFlags());
        }
        for (const auto &[flag, story] : document.headersFooters)
            if (word.headersFooters.count(flag)) {
                EXPECT_EQ(story.plainText(), word.headersFooters.at(flag).plainText()) << "header or footer " << flag;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherFormatFixture, testing::ValuesIn(otherFormats()),
                         [](const testing::TestParamInfo<Codec> &param) { return std::string(param.param.name); });

}  // namespace
