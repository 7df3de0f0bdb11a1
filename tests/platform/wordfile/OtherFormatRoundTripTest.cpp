// Model to bytes to model through the rich-text and Word 2007 codecs: what a writer stores, its
// reader gives back unchanged, one table of cases per feature for both formats.
#include "ModelPrinter.h"
#include "OtherFormats.h"
#include "WordFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;
using namespace wordtest;

// Runs each test body once for each codec that otherFormats() lists, the codec being a pair of
// write and read functions. A test builds a Document, sends it through roundTrip and compares what
// comes back with the original by the model's own equality, so a value that is lost, added or
// altered fails the case. Most bodies walk a table of cases: a lambda changes one thing on a plain
// base, and the case's name or text goes into the failure message. The tests share no state, and
// each builds its documents anew.
class OtherFormatRoundTrip : public testing::TestWithParam<Codec> {
protected:
    Document roundTrip(const Document &document) const
    {
        // Calling through the parameter is what keeps the test bodies free of any format's
        // details.
        const QByteArray bytes = GetParam().write(document);
        Document back;
        QString reason;
        // An EXPECT, because a fatal assertion cannot stand in a function that returns a value.
        // After a failed read the caller still compares whatever back holds. The message is put
        // together only on failure, after read has had its chance to fill in the reason.
        EXPECT_TRUE(GetParam().read(bytes, back, &reason)) << reason.toStdString();
        return back;
    }
};

TEST_P(OtherFormatRoundTrip, TextOfEveryScriptAndSpecialCharacter)
{
    // Braces and backslash are syntax in rich text, and <&> in XML, so they come back only if
    // escaped. The two characters beyond the basic plane take two UTF-16 units each, and a decoder
    // that strips a byte-order mark would lose the leading U+FEFF. The literals with \x0b and \x0c
    // are split because the b of "break" is a hex digit and would be taken into the escape.
    const std::vector<QString> texts = {
        u"こんにちは、世界。"_s,
        u"ｱｲｳｴｵ ﾊﾟﾋﾟﾌﾟ ｶﾞｷﾞ"_s,
        u"ABC あいう 123 ｶﾅ 漢字 ①～髙"_s,
        u"braces {} and \\ backslash <&> \"quotes\""_s,
        u"line\x0b" u"break"_s,
        u"page\x0c" u"break"_s,
        u"tab\there"_s,
        u"non\u2011breaking and\u00a0space"_s,
        u"surrogates 𠮷野家 😀 and é"_s,
        u"  leading and trailing blanks  "_s,
        u"\uFEFFa leading byte-order mark"_s,
        u"x"_s.repeated(5000),
    };
    for (const QString &text : texts) {
        // One text to a document, so a failure points to one string; the message is cut to 40
        // characters for the sake of the 5000-character case.
        const Document document = oneParagraph(text, msGothic());
        EXPECT_EQ(roundTrip(document), document) << text.left(40).toStdString();
    }
}

TEST_P(OtherFormatRoundTrip, EachCharacterAttribute)
{
    struct Case { const char *name; std::function<void(CharFormat &)> set; };
    // 37 half points are 18.5 points, a size that whole points would lose. A colour is optional,
    // so black (0x000000) is a set value and must not come back as no colour.
    const std::vector<Case> cases = {
        {"plain", [](CharFormat &) {}},
        {"latin font", [](CharFormat &f) { f.font = u"Arial"_s; }},
        {"east asian font", [](CharFormat &f) { f.font = u"Arial"_s; f.eastAsianFont = u"ＭＳ 明朝"_s; }},
        {"size", [](CharFormat &f) { f.halfPoints = 37; }},
        {"bold", [](CharFormat &f) { f.bold = true; }},
        {"italic", [](CharFormat &f) { f.italic = true; }},
        {"underline", [](CharFormat &f) { f.underline = true; }},
        {"strike", [](CharFormat &f) { f.strike = true; }},
        {"colour", [](CharFormat &f) { f.color = 0x855A50; }},
        {"black is not automatic", [](CharFormat &f) { f.color = 0x000000; }},
        {"background", [](CharFormat &f) { f.background = 0xFFFF00; }},
        {"highlight", [](CharFormat &f) { f.highlight = 7; }},
        {"language", [](CharFormat &f) { f.language = 0x0409; }},
        {"all at once", [](CharFormat &f) {
             // Everything in a single run, to show that one property neither ends nor overwrites
             // another.
             f.bold = f.italic = f.underline = f.strike = true;
             // The three bytes differ, so red and blue changing places would show; the same holds
             // for the background.
             f.color = 0x123456;
             f.background = 0xABCDEF;
             f.halfPoints = 9;
         }},
    };
    for (const Case &c : cases) {
        CharFormat format = msGothic();
        c.set(format);
        // Between two plain runs, so that a property leaking into its neighbour shows.
        Paragraph p;
        // The paragraph mark has a format of its own. Keeping it plain shows when the middle run's
        // format spreads to the end of the paragraph.
        p.markFormat = msGothic();
        p.content = {TextRun{u"前"_s, msGothic()}, TextRun{u"属性"_s, format}, TextRun{u"後"_s, msGothic()}};
        // In the plain case the three runs would have equal formats, with nothing in the text to
        // mark where one ends. The expected model is therefore a single run with the same text.
        if (format == msGothic())
            p.content = {TextRun{u"前属性後"_s, msGothic()}};
        Document document;
        document.body.blocks.emplace_back(p);
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
}

TEST_P(OtherFormatRoundTrip, EachParagraphAttribute)
{
    using From = TextFrame::From;
    struct Case { const char *name; std::function<void(ParaFormat &)> set; };
    // Lengths are in twips, twentieths of a point. A hanging indent is a negative first-line
    // indent: left 480 with first line -240 starts the first line at 240 and the others at 480.
    const std::vector<Case> cases = {
        {"centre", [](ParaFormat &f) { f.alignment = Alignment::Center; }},
        {"right", [](ParaFormat &f) { f.alignment = Alignment::Right; }},
        {"justify", [](ParaFormat &f) { f.alignment = Alignment::Justify; }},
        {"indents", [](ParaFormat &f) { f.leftIndent = 160; f.rightIndent = 300; f.firstLineIndent = 240; }},
        {"hanging", [](ParaFormat &f) { f.leftIndent = 480; f.firstLineIndent = -240; }},
        {"spacing", [](ParaFormat &f) { f.spaceBefore = 180; f.spaceAfter = 160; }},
        {"exact line", [](ParaFormat &f) { f.exactLineSpacing = 336; }},
        {"page break before", [](ParaFormat &f) { f.pageBreakBefore = true; }},
        {"borders", [](ParaFormat &f) {
             // Widths are in eighths of a point, so 12 is 1.5 points and 4 is half a point. Top,
             // bottom and the left-right pair differ in width and colour, so a mix-up between them
             // shows.
             f.borderTop = Border{12, 0x800000};
             f.borderLeft = f.borderRight = Border{3, 0x808080};
             f.borderBottom = Border{4, 0x000000};
         }},
        {"frame from the page", [](ParaFormat &f) {
             // The fifth number is the width. The sixth is negative here and positive in the next
             // case, so its sign has to survive as well.
             f.frame = TextFrame{2000, 3000, From::Page, From::Page, 4000, -1500, 180, 180, true};
         }},
        {"frame from the margin, not wrapped", [](ParaFormat &f) {
             f.frame = TextFrame{1440, 720, From::Margin, From::Margin, 3000, 800, 0, 0, false};
         }},
    };
    for (const Case &c : cases) {
        ParaFormat format;
        c.set(format);
        // A plain paragraph before and after, so that an attribute spreading to either neighbour
        // fails the comparison.
        Document document = oneParagraph(u"前の段落"_s);
        document.body.blocks.emplace_back(para(u"段落"_s, msGothic(), format));
        document.body.blocks.emplace_back(para(u"次の段落"_s));
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
}

TEST_P(OtherFormatRoundTrip, ThePresetFormatsAndAnEmptyParagraphsMark)
{
    // All presets go into one document, one after the other, so each paragraph's format has to
    // replace the one before it completely.
    Document document;
    for (const Preset &preset : presets())
        document.body.blocks.emplace_back(para(QString::fromUtf8(preset.name), preset.character(), preset.paragraph()));
    CharFormat large = msGothic();
    // A paragraph without text has only its mark to carry a size, so 48 half points (24 points)
    // come back only if the mark's format is written and read.
    large.halfPoints = 48;
    document.body.blocks.emplace_back(para(QString(), large));
    EXPECT_EQ(roundTrip(document), document);
}

TEST_P(OtherFormatRoundTrip, PagesAndSections)
{
    for (const Paper &paper : papers()) {
        for (bool landscape : {false, true}) {
            Document document = oneParagraph(u"頁"_s);
            document.page() = paper.page(landscape);
            // Only the page setup is compared here; the two-section document below is compared
            // whole.
            EXPECT_EQ(roundTrip(document).page(), document.page()) << paper.name << (landscape ? " landscape" : " portrait");
        }
    }
    Document sections = oneParagraph(u"一節"_s);
    sections.body.blocks.emplace_back(para(u"二節"_s));
    // The two sections take different entries of papers(), one upright and one turned, so a page
    // setup given to the wrong section shows.
    sections.sections = {Section{papers()[0].page(false), 1}, Section{papers()[1].page(true), 0}};
    EXPECT_EQ(roundTrip(sections), sections);
}

TEST_P(OtherFormatRoundTrip, FieldsKeepInstructionTypeDataAndResult)
{
    struct Case { int type; QString data; QString caption; };
    // Backslashes and quote marks mean something inside a field instruction, braces in rich text
    // and & in XML, so the data passes through more than one layer of escaping. The caption of two
    // blanks must not be trimmed away.
    const std::vector<Case> cases = {
        {1, u"http://example.com/a?b=1&c=2"_s, u"リンク"_s},
        {1, u"@"_s, u"[FD]"_s},
        {1, u"C:\\文書\\報告.doc"_s, u"  "_s},
        {1, u"say \"hi\" \\ there {x}"_s, u"引用"_s},
        {2, u"TG_12"_s, u"タグ"_s},
        {2, u"TP_ヒント \"引用\" と _ 下線"_s, u"ツールチップ"_s},
    };
    for (const Case &c : cases) {
        // The text before the field ends in a blank and the text after it begins with one, so
        // blanks at the field's edges are tested too.
        Paragraph p = para(u"前 "_s);
        p.content.emplace_back(markedField(c.type, c.data, {TextRun{c.caption, linkFormat()}}));
        p.content.emplace_back(TextRun{u" 後"_s, msGothic()});
        Document document;
        document.body.blocks.emplace_back(p);
        EXPECT_EQ(roundTrip(document), document) << c.data.toStdString();
    }
    Paragraph other = para(u"頁 "_s);
    // This replaces the content para() gave and keeps its other settings. The two fields touch, so
    // the end of one and the start of the next must be told apart with no text between them.
    other.content = {TextRun{u"頁 "_s, msGothic()}, otherField(u"PAGE"_s, {TextRun{u"3"_s, msGothic()}}),
                     otherField(u"MERGEFIELD 氏名 \\* MERGEFORMAT"_s, {TextRun{u"«氏名»"_s, msGothic()}})};
    Document document;
    document.body.blocks.emplace_back(other);
    EXPECT_EQ(roundTrip(document), document);
}

// Builds a table whose cells name their own place: prefix 内, row 1, column 0 gives 内1-0. Widths
// grow by 500 from 1000, so columns that change places show by width as well as by text. The
// prefix is filled in first, so it must not hold a marker such as %2, which the next arg() would
// replace.
Table smallTable(int rows, int columns, const QString &prefix)
{
    Table table;
    for (int r = 0; r < rows; ++r) {
        TableRow row;
        for (int k = 0; k < columns; ++k)
            row.cells.push_back(cell(para(u"%1%2-%3"_s.arg(prefix).arg(r).arg(k)), 1000 + 500 * k));
        table.rows.push_back(row);
    }
    return table;
}

TEST_P(OtherFormatRoundTrip, HeadersAndFootersEveryCombination)
{
    const std::map<int, QString> texts = {
        {HeaderEveryPage, u"ヘッダー 各頁"_s}, {HeaderFirstPage, u"ヘッダー 先頭頁"_s},
        {FooterEveryPage, u"フッター 各頁"_s}, {FooterFirstPage, u"フッター 先頭頁"_s}};
    // Counts through every subset of the four kinds, taking their values as bits that add up to
    // 15; 0 is a document with none of them.
    for (int flags = 0; flags <= 15; ++flags) {
        Document document = oneParagraph(u"本文"_s);
        for (const auto &[flag, text] : texts)
            if (flags & flag)
                document.headersFooters[flag].blocks.emplace_back(para(text));
        const Document back = roundTrip(document);
        // Checked apart from the whole document, so a kind that is lost or added shows as a plain
        // number.
        EXPECT_EQ(back.headerFooterFlags(), flags);
        EXPECT_EQ(back, document) << "flags " << flags;
    }
    Document document = oneParagraph(u"本文"_s);
    Paragraph page = para(u"頁 "_s);
    page.content.emplace_back(otherField(u"PAGE"_s, {TextRun{u"1"_s, msGothic()}}));
    // Headers hold blocks as the body does: here a table followed by a paragraph, with a page
    // field in the footer.
    document.headersFooters[HeaderEveryPage].blocks = {smallTable(1, 2, u"頭"_s), para(u"下"_s)};
    document.headersFooters[FooterEveryPage].blocks = {page};
    EXPECT_EQ(roundTrip(document), document);
}

TEST_P(OtherFormatRoundTrip, TablesRowsCellsAndTheirProperties)
{
    struct Case { const char *name; std::function<void(Table &)> set; };
    // Each case changes a table of two rows and three columns. A row height carries its rule in
    // its sign: 600 means at least 600 twips, -420 exactly 420. A shading of 0x000000 is black and
    // must not come back as no shading.
    const std::vector<Case> cases = {
        {"plain", [](Table &) {}},
        {"two paragraphs in a cell", [](Table &t) { t.rows[1].cells[2].paragraphs.push_back(para(u"二行目"_s)); }},
        {"shading", [](Table &t) { t.rows[0].cells[0].shading = 0xDDEEFF; t.rows[0].cells[2].shading = 0x000000; }},
        {"vertical alignment", [](Table &t) {
             t.rows[0].cells[0].verticalAlignment = VerticalAlignment::Center;
             t.rows[0].cells[1].verticalAlignment = VerticalAlignment::Bottom;
         }},
        {"borders", [](Table &t) {
             t.rows[0].cells[0].top = Border{4, 0x000000};
             t.rows[0].cells[0].left = Border{12, 0xFF0000};
             t.rows[0].cells[1].bottom = Border{24, 0x808080};
             t.rows[0].cells[2].right = Border{2, 0x0000FF};
         }},
        {"horizontal merge", [](Table &t) {
             // Merging removes no cell: the row still has three, the first marked as the start and
             // the second as its continuation.
             t.rows[0].cells[0].horizontalMerge = Merge::First;
             t.rows[0].cells[1].horizontalMerge = Merge::Continued;
             t.rows[0].cells[1].paragraphs = {Paragraph{}};  // a cell merged into another holds only its mark
         }},
        {"vertical merge", [](Table &t) {
             // A vertical merge joins cells of the same column in successive rows. Unlike the
             // horizontal case, the continued cell keeps its text here, and that must come back
             // too.
             t.rows[0].cells[2].verticalMerge = Merge::First;
             t.rows[1].cells[2].verticalMerge = Merge::Continued;
         }},
        {"row at least", [](Table &t) { t.rows[0].height = 600; }},
        {"row exactly", [](Table &t) { t.rows[1].height = -420; }},
        {"formatted cell text", [](Table &t) {
             ParaFormat centred;
             centred.alignment = Alignment::Center;
             CharFormat bold = msGothic();
             bold.bold = true;
             t.rows[1].cells[0].paragraphs = {para(u"中央"_s, bold, centred)};
         }},
        {"a table inside a cell", [](Table &t) { t.rows[0].cells[1].tables = {{0, smallTable(2, 2, u"内"_s)}}; }},
        {"tables between a cell's paragraphs", [](Table &t) {
             TableCell &c = t.rows[1].cells[0];
             c.paragraphs.push_back(para(u"中"_s));
             // The number beside a table counts the cell's paragraphs that come before it. This
             // cell reads 上, 1-0, 下, 中: one table ahead of the first paragraph, one ahead of the
             // second.
             c.tables = {{0, smallTable(1, 2, u"上"_s)}, {1, smallTable(2, 1, u"下"_s)}};
             t.rows[1].cells[2].tables = {{0, smallTable(1, 1, u"隣"_s)}};
         }},
        {"a table inside a table inside a cell", [](Table &t) {
             Table inner = smallTable(2, 2, u"内"_s);
             inner.rows[1].cells[1].tables = {{0, smallTable(1, 2, u"深"_s)}};
             t.rows[0].cells[0].tables = {{0, inner}};
         }},
        {"an inner table's own properties", [](Table &t) {
             Table inner = smallTable(2, 2, u"内"_s);
             // The outer table stays plain, so a property applied at the wrong depth shows as a
             // difference in both tables.
             inner.rows[0].height = -300;
             inner.rows[0].cells[0].shading = 0x336699;
             inner.rows[0].cells[1].top = Border{8, 0xFF0000};
             inner.rows[0].cells[0].verticalMerge = Merge::First;
             inner.rows[1].cells[0].verticalMerge = Merge::Continued;
             inner.rows[1].cells[1].verticalAlignment = VerticalAlignment::Center;
             t.rows[1].cells[1].tables = {{0, inner}};
         }},
    };
    for (const Case &c : cases) {
        Document document = oneParagraph(u"前"_s);
        Table table = smallTable(2, 3, QString());
        c.set(table);
        document.body.blocks.emplace_back(table);
        document.body.blocks.emplace_back(para(u"後"_s));
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
    // A table after a cell's last paragraph is kept; the files end the cell with an empty one.
    Document last = oneParagraph(u"前"_s);
    Table outer = smallTable(1, 2, QString());
    // The cell has one paragraph, so position 1 puts the table after the last one. The reader then
    // gives two paragraphs for one, which is why the parts are compared below instead of the whole
    // document.
    outer.rows[0].cells[0].tables = {{1, smallTable(1, 2, u"末"_s)}};
    last.body.blocks = {outer, para(u"後"_s)};
    const Document lastBack = roundTrip(last);
    // Fatal, since the next line takes block 0 and expects a table there.
    ASSERT_EQ(lastBack.body.blocks.size(), 2u);
    const TableCell &lastCell = std::get<Table>(lastBack.body.blocks[0]).rows.at(0).cells.at(0);
    EXPECT_EQ(lastCell.tables, outer.rows[0].cells[0].tables);
    ASSERT_EQ(lastCell.paragraphs.size(), 2u);
    EXPECT_EQ(lastCell.paragraphs[0], outer.rows[0].cells[0].paragraphs[0]);
    EXPECT_TRUE(lastCell.paragraphs[1].content.empty());
    Document adjacent;
    // The paragraph between the tables keeps their rows apart, and the tables differ in shape, so
    // a row counted to the wrong one shows.
    adjacent.body.blocks = {smallTable(1, 2, u"A"_s), para(u"間"_s), smallTable(2, 1, u"B"_s), para(QString())};
    EXPECT_EQ(roundTrip(adjacent), adjacent);
}

TEST_P(OtherFormatRoundTrip, PngAndJpegPicturesKeepTheirBytesAndSize)
{
    // The displayed size is independent of the image's own: 40 by 20 is shown at 1440 by 720
    // twips, one inch by half an inch. A size worked out from the image data would not match.
    for (const Picture &picture : {wordtest::picture(u"png"_s, encodedImage("PNG", 40, 20), 1440, 720),
                                   wordtest::picture(u"jpeg"_s, encodedImage("JPEG", 64, 48), 2880, 2160)}) {
        Paragraph p = para(u"前"_s);
        p.content.emplace_back(picture);
        p.content.emplace_back(TextRun{u"後"_s, msGothic()});
        Document document;
        document.body.blocks.emplace_back(p);
        EXPECT_EQ(roundTrip(document), document) << picture.kind.toStdString();
    }
}

TEST_P(OtherFormatRoundTrip, ManyParagraphs)
{
    Document document;
    for (int i = 0; i < 400; ++i) {
        CharFormat format = msGothic();
        // Size, bold and indent repeat every 20, 3 and 7 paragraphs, so a combination returns only
        // after 420, and all 400 paragraphs differ in format. Paragraph 50 gets 26 half points, no
        // bold and an indent of 60.
        format.halfPoints = 16 + i % 20;
        format.bold = i % 3 == 0;
        ParaFormat paragraph;
        paragraph.leftIndent = (i % 7) * 60;
        document.body.blocks.emplace_back(para(u"段落 %1"_s.arg(i), format, paragraph));
    }
    EXPECT_EQ(roundTrip(document), document);
}

// The codec's name becomes the end of the test's name, as in ManyParagraphs/rtf. GoogleTest
// accepts only letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Formats, OtherFormatRoundTrip, testing::ValuesIn(otherFormats()),
                         [](const testing::TestParamInfo<Codec> &param) { return std::string(param.param.name); });

}  // namespace
