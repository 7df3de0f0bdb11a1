// Rich text and Word 2007 packages as an attacker or a broken disk may give them: each answers
// false with its reason, leaves the document as it was, and neither crashes nor hangs.
#include "OtherFormats.h"
#include "WordFixtures.h"
#include "platform/wordfile/OutsideLibraries.h"
#include "platform/wordfile/SizeBounds.h"
#include "platform/wordfile/ZipPackage.h"

#include <gtest/gtest.h>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Feeds damaged, oversized and merely odd input to the rich-text and Word 2007 readers and checks
// the result, the reason and the document. Input to be refused goes through one helper as a table
// of cases; readable input is compared by its plain text or by a one-line drawing of its blocks.
// Word 2007 cases are mostly put together from named parts and zipped directly, not by the
// document writer. The tests pick a reader by its place in otherFormats(), 0 for rich text and 1
// for Word 2007, so that order must hold.
struct Hostile {
    const char *name;
    QByteArray bytes;
    QString reason;  // a part of the reason given
};

void expectRefused(const Codec &codec, const std::vector<Hostile> &cases)
{
    // The checks are EXPECT and not ASSERT, so one case that fails does not keep the later ones
    // from running.
    for (const Hostile &c : cases) {
        // The document starts with text of its own: a reader that clears it before failing is
        // caught as well as one that leaves half of its result there.
        Document document = oneParagraph(u"元のまま"_s);
        const Document before = document;
        QString reason;
        EXPECT_FALSE(codec.read(c.bytes, document, &reason)) << c.name;
        EXPECT_TRUE(reason.contains(c.reason)) << c.name << ": " << reason.toStdString();
        EXPECT_EQ(document, before) << c.name;
    }
}

TEST(OtherFormatHostile, RichTextThatCannotBeReadSaysWhy)
{
    // Half of a valid file is used for the cut case, so the cut is the only thing wrong with it.
    // The deep case closes all its groups for the same reason: only the depth is left to object
    // to.
    const QByteArray good = RtfWriter::write(oneParagraph(u"本文"_s));
    expectRefused(otherFormats()[0], {
        {"not rich text", "plain words", u"not rich text"_s},
        {"empty", {}, u"not rich text"_s},
        {"cut short", good.left(good.size() / 2), u"cut short"_s},
        {"groups 10,000 deep", "{\\rtf1 " + QByteArray(10000, '{') + "x" + QByteArray(10000, '}') + "}", u"deeper"_s},
        {"binary data past the end", "{\\rtf1 {\\pict\\pngblip\\bin999999 abc}}", u"past the end"_s},
        {"a negative binary length", "{\\rtf1 {\\pict\\pngblip\\bin-5 abc}}", u"past the end"_s},
    });
}

TEST(OtherFormatHostile, RichTextOddButReadable)
{
    struct Case { const char *name; QByteArray bytes; QString text; };
    const std::vector<Case> cases = {
        {"a number of many digits", "{\\rtf1 \\fs99999999999999999999 x\\par}", u"x\n"_s},
        {"a \\u past the range", "{\\rtf1 \\u99999999 x\\par}", QString(QChar(char16_t(99999999 & 0xFFFF))) + u"\n"_s},
        {"a field without result", "{\\rtf1 {\\field{\\*\\fldinst PAGE}}x\\par}", u"x\n"_s},
        {"cells without a row", "{\\rtf1 \\intbl a\\cell b\\cell\\pard c\\par}", u"a\nb\nc\n"_s},
        {"a hex escape cut short", "{\\rtf1 a\\'8\\par}", u"a\n"_s},
        {"text after the last brace", "{\\rtf1 a\\par}trailing", u"a\n"_s},
    };
    for (const Case &c : cases) {
        Document document;
        QString reason;
        // ASSERT ends the whole test at the first case the reader refuses, since there would be no
        // text worth comparing.
        ASSERT_TRUE(RtfReader::read(c.bytes, document, &reason)) << c.name << ": " << reason.toStdString();
        EXPECT_EQ(document.body.plainText(), c.text) << c.name;
    }
}

// A package as another program may write it: the program's own writer refuses a bomb.
QByteArray package(const outside::Streams &parts)
{
    // The zip function is looked up by name and may come back null, so the pointer is tested
    // before the call. A failure is recorded with EXPECT because ASSERT cannot be used in a
    // function that returns a value; the caller then gets whatever bytes there are, possibly none.
    auto *const writeZip = outside::function<outside::WriteZip>("zeltaWriteZip");
    QByteArray bytes;
    EXPECT_TRUE(writeZip && writeZip(parts, bytes));
    return bytes;
}

// The way from the package to its main part: the target is relative to the package root. The case
// without a document part uses it too, so there the relationship points at a part that does not
// exist.
const QByteArray rootRelationships =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

QByteArray documentXml(const QByteArray &body)
{
    // The body is inserted as it is, without escaping, so a case can pass any markup. Only the
    // prefix w is declared here; a case that needs another one declares it itself, as the header
    // case does with r on its w:sectPr.
    return "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:body>" + body + "</w:body></w:document>";
}

TEST(OtherFormatHostile, Word2007PackagesThatCannotBeReadSayWhy)
{
    // A valid package, needed only to be cut in half below.
    const QByteArray good = DocxWriter::write(oneParagraph(u"本文"_s));
    // Zeros pack small: a part past the bound in a package of a few kilobytes.
    const QByteArray bomb = package({{u"_rels/.rels"_s, rootRelationships},
                                     {u"word/document.xml"_s, documentXml("<w:p/>")},
                                     {u"word/zeros.bin"_s, QByteArray(17 * 1024 * 1024, '\0')}});
    // Guards the premise of the case: the package has to be small for 17 MiB to be too much. The
    // bound is expected to be 16 MiB for a package of 1000 bytes but 100 MiB for one of 1 MiB, so
    // a package that packed badly would no longer test the refusal.
    ASSERT_LT(bomb.size(), 100 * 1024);
    // Each element is closed again, so the XML is well-formed and the depth is the only reason to
    // refuse it.
    const QByteArray deep = documentXml(QByteArray("<w:sdt>").repeated(10000) + QByteArray("</w:sdt>").repeated(10000));
    // The entity b stands for ten times a, and a for ten letters: 100 characters in all. That is
    // far too little for any size bound, so the refusal has to come from the DTD itself.
    const QByteArray entities = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                "<w:body><w:p><w:r><w:t>&b;</w:t></w:r></w:p></w:body></w:document>";
    // Each reason is matched by a fragment that tells the causes apart. The missing header must be
    // reported with its part name, which the reader can only know by following the relationship h
    // from the w:headerReference.
    expectRefused(otherFormats()[1], {
        {"not a zip", "plain words", u"not a zip"_s},
        {"a zip cut short", good.left(good.size() / 2), u"zip"_s},
        {"a zip bomb", bomb, u"unpacks to more than"_s},
        {"no document part", package({{u"_rels/.rels"_s, rootRelationships}}), u"no document part"_s},
        {"a missing header part",
         package({{u"_rels/.rels"_s, rootRelationships},
                  {u"word/_rels/document.xml.rels"_s,
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"h\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                   "Target=\"header1.xml\"/></Relationships>"},
                  {u"word/document.xml"_s,
                   documentXml("<w:p/><w:sectPr xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                               "<w:headerReference w:type=\"default\" r:id=\"h\"/></w:sectPr>")}}),
         u"header1.xml"_s},
        {"a document part that is no XML", package({{u"_rels/.rels"_s, rootRelationships}, {u"word/document.xml"_s, "<w:document"}}),
         u"not well-formed"_s},
        {"elements 10,000 deep", package({{u"_rels/.rels"_s, rootRelationships}, {u"word/document.xml"_s, deep}}), u"deeper"_s},
        {"entities in a DTD", package({{u"_rels/.rels"_s, rootRelationships}, {u"word/document.xml"_s, entities}}), u"DTD"_s},
    });
}

TEST(OtherFormatHostile, TheUnpackedBoundGrowsWithThePackageUpToItsCeiling)
{
    // The three sizes cover the floor, the growth and the ceiling. 1000 bytes get the floor of 16
    // MiB, and 1 MiB gets a hundred times its size. At that rate 10 MiB would be allowed 1000 MiB,
    // but the expected value is the fixed packageUnpacked.
    EXPECT_EQ(ZipPackage::unpackedLimit(1000), 16LL * 1024 * 1024);
    EXPECT_EQ(ZipPackage::unpackedLimit(1024 * 1024), 100LL * 1024 * 1024);
    EXPECT_EQ(ZipPackage::unpackedLimit(10LL * 1024 * 1024), sizeBounds().packageUnpacked);
}

// Paragraphs by ';', a table as [cells by '|', rows by '/'], each cell's paragraphs and tables in order.
QString shape(const std::vector<Block> &blocks)
{
    // A cell without blocks and a cell with one empty paragraph both come out as an empty string,
    // so the drawing cannot tell them apart. An empty paragraph beside another block does show, as
    // a ';' with nothing after or before it.
    QStringList parts;
    for (const Block &block : blocks) {
        if (const auto *p = std::get_if<Paragraph>(&block)) {
            parts.push_back(p->plainText());
            continue;
        }
        QStringList rows;
        for (const TableRow &row : std::get<Table>(block).rows) {
            QStringList cells;
            // The cell's content is drawn by the same function, so a nested table appears in
            // brackets at its place among the paragraphs. Thus "[A;[B|C];after|D]" is one row of
            // two cells, the first holding A, a table of B and C, and then "after".
            for (const TableCell &c : row.cells)
                cells.push_back(shape(cellContent(c)));
            rows.push_back(cells.join(u'|'));
        }
        parts.push_back(u'[' + rows.join(u'/') + u']');
    }
    return parts.join(u';');
}

TEST(OtherFormatHostile, ListsAndTablesInsideCellsAsOtherWritersPutThem)
{
    struct Case { const char *name; int codec; QByteArray bytes; QString shape; };
    // List items are expected with their mark as text, "・", and list number 0 means no list in
    // both formats. In the nested rich-text case the \par inside \nonesttables is meant for
    // readers without nested tables; if it were read, an empty paragraph would stand before
    // "after". In "[A;[B|];|];end" the ';' after the inner table is the empty paragraph that
    // closes the cell.
    const std::vector<Case> cases = {
        {"list items until \\pard or list 0", 0,
         "{\\rtf1 \\pard\\ls1 one\\par \\ls2 two\\par\\pard three\\par\\pard\\ls0 four\\par}", u"・one;・two;three;four"_s},
        {"a nested row defined after its group and an outer one before its cells", 0,
         "{\\rtf1 \\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\par\\pard\\intbl\\itap2 B\\nestcell C\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000}\\nestrow{\\nonesttables\\par}"
         "\\pard\\intbl after\\cell\\pard\\intbl D\\cell\\row\\pard end\\par}",
         u"[A;[B|C];after|D];end"_s},
        {"list numbers and list 0", 1,
         "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>"
         "<w:p><w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr><w:r><w:t>two</w:t></w:r></w:p>"
         "<w:p><w:r><w:t>three</w:t></w:r></w:p>",
         u"・one;two;three"_s},
        {"a table ending a cell and a cell without paragraphs", 1,
         "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A</w:t></w:r></w:p>"
         "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>B</w:t></w:r></w:p></w:tc><w:tc/></w:tr></w:tbl></w:tc>"
         "<w:tc/></w:tr></w:tbl><w:p><w:r><w:t>end</w:t></w:r></w:p>",
         u"[A;[B|];|];end"_s},
    };
    for (const Case &c : cases) {
        // Rich-text cases are whole files already; the Word 2007 ones are only the body's markup
        // and need the document part and package around them.
        const QByteArray bytes = c.codec == 0 ? c.bytes
                                              : package({{u"_rels/.rels"_s, rootRelationships}, {u"word/document.xml"_s, documentXml(c.bytes)}});
        Document document;
        QString reason;
        ASSERT_TRUE(otherFormats()[std::size_t(c.codec)].read(bytes, document, &reason)) << c.name << ": " << reason.toStdString();
        EXPECT_EQ(shape(document.body.blocks), c.shape) << c.name;
    }
}

TEST(OtherFormatHostile, OutsideFeaturesAreDroppedAndTheirTextKeptWhereTheyHaveOne)
{
    // Inserted text counts as text and deleted text does not. The marks of a comment go while the
    // words between them stay, and a content control gives up its inner runs.
    const QByteArray body =
        "<w:p><w:r><w:t>残る</w:t></w:r>"
        "<w:ins><w:r><w:t>挿入</w:t></w:r></w:ins>"
        "<w:del><w:r><w:delText>削除</w:delText></w:r></w:del>"
        "<w:r><w:footnoteReference w:id=\"1\"/></w:r>"
        "<w:commentRangeStart w:id=\"0\"/><w:r><w:t>注釈付き</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
        "<w:r><w:commentReference w:id=\"0\"/></w:r>"
        "<w:sdt><w:sdtContent><w:r><w:t>内容</w:t></w:r></w:sdtContent></w:sdt></w:p>";
    Document document;
    QString reason;
    ASSERT_TRUE(DocxReader::read(package({{u"_rels/.rels"_s, rootRelationships}, {u"word/document.xml"_s, documentXml(body)}}),
                                 document, &reason)) << reason.toStdString();
    // A footnote is kept at its reference, marked: this package has no text for it.
    EXPECT_EQ(document.body.plainText(), u"残る挿入〔注1：〕注釈付き内容\n"_s);

    // The group \annotation has no \* before it, so the general rule of skipping unknown starred
    // groups does not cover it: the reader has to know it by name or "comment" would land in the
    // text.
    const QByteArray rtf = "{\\rtf1 a{\\footnote note}b{\\*\\atnid x}{\\annotation comment}c{\\*\\unknown skipped}d\\par}";
    // The document still holds the Word 2007 result here. The text expected below is that of the
    // rich text alone, so reading must replace the content and not add to it, and the footnote is
    // numbered from 1 again.
    ASSERT_TRUE(RtfReader::read(rtf, document, &reason)) << reason.toStdString();
    EXPECT_EQ(document.body.plainText(), u"a〔注1：note〕bcd\n"_s);
}

}  // namespace
