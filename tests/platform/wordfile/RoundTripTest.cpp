// Model to bytes to model: what the writer stores, the reader gives back unchanged, one table of
// cases per feature.
#include "ModelPrinter.h"
#include "WordFixtures.h"
#include "platform/wordfile/WordFile.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;
using namespace wordtest;

// Saves and reloads through a fresh Document, so what comes back owes nothing to the input. A
// failed load is recorded by EXPECT_TRUE with the reader's reason, but the function still returns:
// a fatal ASSERT needs a void function. The caller's comparison then runs on whatever load left in
// back, so one bad file can report two failures.
Document roundTrip(const Document &document)
{
    const QByteArray bytes = WordFile::save(document);
    Document back;
    QString reason;
    EXPECT_TRUE(WordFile::load(bytes, back, &reason)) << reason.toStdString();
    return back;
}

TEST(WordRoundTrip, TextOfEveryScriptAndSpecialCharacter)
{
    // Surrogate pairs have to stay paired, half-width kana must not turn into full-width, and the
    // leading U+FEFF is text here, not an encoding mark to strip. The page literal is split in two
    // because a hex escape takes in each hex digit after it, so an unsplit \x0c would swallow the
    // b of break. The last entry makes one run much longer than a 512-byte page.
    const std::vector<QString> texts = {
        u"こんにちは、世界。"_s,
        u"ｱｲｳｴｵ ﾊﾟﾋﾟﾌﾟ ｶﾞｷﾞ"_s,
        u"ABC あいう 123 ｶﾅ 漢字 ①～髙"_s,
        u"line\x0bbreak"_s,
        u"page\x0c" u"break"_s,
        u"tab\there"_s,
        u"object\x01 and anchor\x08"_s,
        u"non\u2011breaking and soft\u00adhyphen"_s,
        u"surrogates 𠮷野家 😀"_s,
        u"\uFEFFa leading byte-order mark"_s,
        u"x"_s.repeated(5000),
    };
    for (const QString &text : texts) {
        const Document document = oneParagraph(text, msGothic());
        // Whole documents are compared, so formats, page and sections count as well as text. The
        // message is cut to 40 characters to keep the 5000-character case readable.
        EXPECT_EQ(roundTrip(document), document) << text.left(40).toStdString();
    }
}

TEST(WordRoundTrip, EachCharacterAttribute)
{
    // A case is a name for the failure message and a change applied to the msGothic() baseline, so
    // adding an attribute takes one row.
    struct Case { const char *name; std::function<void(CharFormat &)> set; };
    // The size is odd on purpose for the check: 37 half-points is 18.5 points, which a reader
    // working in whole points would lose. Colour 0 has to come back as a colour that was set,
    // distinct from a format in which no colour was given.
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
             f.bold = f.italic = f.underline = f.strike = true;
             f.color = 0x123456;
             f.background = 0xABCDEF;
             f.halfPoints = 9;
         }},
    };
    for (const Case &c : cases) {
        // The baseline is taken afresh for each case, so an attribute set by one case does not
        // reach the next.
        CharFormat format = msGothic();
        c.set(format);
        // Between two plain runs, so that a property leaking into its neighbour shows.
        Document document;
        Paragraph p;
        p.markFormat = msGothic();
        p.content = {TextRun{u"前"_s, msGothic()}, TextRun{u"属性"_s, format}, TextRun{u"後"_s, msGothic()}};
        // Tested by value, not by case name: a setter that leaves the format equal to msGothic(),
        // as plain does, gives three neighbouring runs with nothing to tell them apart. The
        // document then holds them as one run, so the comparison does not depend on a boundary
        // between equal formats.
        if (format == msGothic())
            p.content = {TextRun{u"前属性後"_s, msGothic()}};
        document.body.blocks.emplace_back(p);
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
}

TEST(WordRoundTrip, EachParagraphAttribute)
{
    struct Case { const char *name; std::function<void(ParaFormat &)> set; };
    // In the hanging case the negative first-line indent counts from the left indent: 480 - 240
    // puts the first line at 240 and the rest at 480, so the sign has to survive. The border case
    // mixes two widths and colours, which shows a top and bottom that were swapped.
    const std::vector<Case> cases = {
        {"centre", [](ParaFormat &f) { f.alignment = Alignment::Center; }},
        {"right", [](ParaFormat &f) { f.alignment = Alignment::Right; }},
        {"justify", [](ParaFormat &f) { f.alignment = Alignment::Justify; }},
        {"left indent", [](ParaFormat &f) { f.leftIndent = 160; }},
        {"right indent", [](ParaFormat &f) { f.rightIndent = 300; }},
        {"first line", [](ParaFormat &f) { f.firstLineIndent = 240; }},
        {"hanging", [](ParaFormat &f) { f.leftIndent = 480; f.firstLineIndent = -240; }},
        {"space before", [](ParaFormat &f) { f.spaceBefore = 180; }},
        {"space after", [](ParaFormat &f) { f.spaceAfter = 160; }},
        {"exact line", [](ParaFormat &f) { f.exactLineSpacing = 336; }},
        {"page break before", [](ParaFormat &f) { f.pageBreakBefore = true; }},
        {"top and bottom border", [](ParaFormat &f) { f.borderTop = Border{12, 0x800000}; f.borderBottom = Border{4, 0x000000}; }},
        {"every border", [](ParaFormat &f) {
             f.borderTop = f.borderLeft = f.borderBottom = f.borderRight = Border{8, 0x808080};
         }},
    };
    for (const Case &c : cases) {
        ParaFormat format;
        c.set(format);
        // The paragraph under test stands between two with default paragraph format, so a property
        // that spreads backwards or forwards breaks the comparison as surely as one that is lost.
        Document document = oneParagraph(u"前の段落"_s, msGothic());
        Paragraph p;
        p.format = format;
        p.markFormat = msGothic();
        p.content = {TextRun{u"段落"_s, msGothic()}};
        document.body.blocks.emplace_back(p);
        document.body.blocks.emplace_back(para(u"次の段落"_s));
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
}

TEST(WordRoundTrip, ThePresetFormats)
{
    Document document;
    // The presets share one document, so consecutive paragraphs switch straight from one preset's
    // formats to the next one's. The text of a paragraph is its preset's name, which identifies it
    // in the printed difference.
    for (const Preset &preset : presets()) {
        Paragraph p;
        p.format = preset.paragraph();
        p.markFormat = preset.character();
        p.content = {TextRun{QString::fromUtf8(preset.name), preset.character()}};
        document.body.blocks.emplace_back(p);
    }
    EXPECT_EQ(roundTrip(document), document);
}

TEST(WordRoundTrip, PageSizesAndOrientations)
{
    for (const Paper &paper : papers()) {
        for (bool landscape : {false, true}) {
            Document document = oneParagraph(u"頁"_s, msGothic());
            // page() gives access to the document's own setup, so this assignment changes what is
            // saved. Just the page is compared below, which keeps a failure down to the paper and
            // orientation named in the message.
            document.page() = paper.page(landscape);
            EXPECT_EQ(roundTrip(document).page(), document.page()) << paper.name << (landscape ? " landscape" : " portrait");
        }
    }
}

TEST(WordRoundTrip, FractionalMarginsAreStoredAsWholeTwipsHalfToEven)
{
    struct Case { double twips; int stored; };
    // The two halves tell the rounding rules apart: 850.5 goes down to 850, where rounding half up
    // would give 851, and 851.5 goes up to 852, where cutting off the fraction would give 851. The
    // other rows check a whole number and the ordinary cases on either side of a half.
    for (const Case &c : std::vector<Case>{{850.5, 850}, {851.5, 852}, {567, 567}, {566.4, 566}, {566.6, 567}}) {
        Document document = oneParagraph(u"余白"_s, msGothic());
        // The rounding happens here, before saving. The trip through the file then has to keep the
        // whole number as it is, for a horizontal margin and a vertical one.
        document.page().left = PageSetup::wholeTwips(c.twips);
        document.page().top = PageSetup::wholeTwips(c.twips);
        const Document back = roundTrip(document);
        EXPECT_EQ(back.page().left, c.stored) << c.twips;
        EXPECT_EQ(back.page().top, c.stored) << c.twips;
    }
}

TEST(WordRoundTrip, OtherFieldsKeepInstructionAndResult)
{
    Document document;
    Paragraph p;
    p.markFormat = msGothic();
    // One field is followed by text and the other ends the paragraph, so both kinds of field end
    // are covered. The second instruction holds Japanese text and, once the C++ escape is undone,
    // a single backslash before the asterisk. The cached result is a separate run and must not be
    // mixed with the instruction.
    p.content = {TextRun{u"頁 "_s, msGothic()}, otherField(u"PAGE"_s, {TextRun{u"3"_s, msGothic()}}),
                 TextRun{u" 差込 "_s, msGothic()}, otherField(u"MERGEFIELD 氏名 \\* MERGEFORMAT"_s, {TextRun{u"«氏名»"_s, msGothic()}})};
    document.body.blocks.emplace_back(p);
    EXPECT_EQ(roundTrip(document), document);
}

TEST(WordRoundTrip, MarkedFieldsKeepTypeDataAndCaption)
{
    struct Case { int type; QString data; QString caption; };
    // Quotes and backslashes have a meaning of their own in Word field codes, so data holding them
    // shows whether they are escaped and unescaped symmetrically. Other rows hold what a reader
    // might tidy away: a caption of two spaces, a type 1 entry starting with a hash sign, a
    // lower-case prefix, and empty data, which must still come back as a marked field.
    const std::vector<Case> cases = {
        {1, u"http://example.com/a?b=1&c=2"_s, u"リンク"_s},
        {1, u"@"_s, u"[FD]"_s},
        {1, u"C:\\文書\\報告.doc"_s, u"  "_s},
        {1, u"say \"hi\" \\ there"_s, u"引用"_s},
        {1, u"#not_a_tag"_s, u"anchor-looking link"_s},
        {2, u"TG_12"_s, u"タグ"_s},
        {2, u"TG_A_15"_s, u"group tag"_s},
        {2, u"TP_ヒント \"引用\" と _ 下線"_s, u"ツールチップ"_s},
        {2, u"tp_lower"_s, u"x"_s},
        {2, u""_s, u"empty anchor"_s},
    };
    for (const Case &c : cases) {
        Document document;
        Paragraph p;
        p.markFormat = msGothic();
        // The runs on both sides carry spaces next to the field and a format other than the
        // caption's, so a field boundary that is off by one character changes a run.
        p.content = {TextRun{u"前 "_s, msGothic()}, markedField(c.type, c.data, {TextRun{c.caption, linkFormat()}}),
                     TextRun{u" 後"_s, msGothic()}};
        document.body.blocks.emplace_back(p);
        const Document back = roundTrip(document);
        EXPECT_EQ(back, document) << c.data.toStdString();
    }
}

TEST(WordRoundTrip, HeaderAndFooterFlagsOneToFifteen)
{
    const std::map<int, QString> texts = {
        {HeaderEveryPage, u"ヘッダー 各頁"_s}, {HeaderFirstPage, u"ヘッダー 先頭頁"_s},
        {FooterEveryPage, u"フッター 各頁"_s}, {FooterFirstPage, u"フッター 先頭頁"_s}};
    // The four flags are separate bits, so counting from 0 to 15 goes through each combination of
    // stories, including none. Neighbouring combinations matter because a story read into the
    // wrong slot changes the flags.
    for (int flags = 0; flags <= 15; ++flags) {
        Document document = oneParagraph(u"本文"_s);
        // Just the stories whose bit is set get a block. The others are left untouched, because
        // even an empty story counts as present and would raise its flag.
        for (const auto &[flag, text] : texts)
            if (flags & flag)
                document.headersFooters[flag].blocks.emplace_back(para(text));
        const Document back = roundTrip(document);
        // Checked before the full comparison, so that a missing or extra story shows as two small
        // numbers and not only as two printed documents.
        EXPECT_EQ(back.headerFooterFlags(), flags);
        EXPECT_EQ(back, document) << "flags " << flags;
    }
}

TEST(WordRoundTrip, HeadersHoldTablesFieldsAndEmptyStories)
{
    Document document = oneParagraph(u"本文"_s);
    Table table;
    TableRow row;
    for (int c = 0; c < 2; ++c) {
        // This local hides the fixture helper cell() inside the loop, so the cell is filled in by
        // hand.
        TableCell cell;
        cell.paragraphs.push_back(para(u"頭%1"_s.arg(c)));
        cell.width = 2000;
        row.cells.push_back(cell);
    }
    table.rows.push_back(row);
    // The table opens the header story and a paragraph closes it, so the story has text on the far
    // side of the last row's end.
    document.headersFooters[HeaderEveryPage].blocks = {table, para(u"下"_s)};
    Paragraph page;
    page.markFormat = msGothic();
    page.content = {TextRun{u"頁 "_s, msGothic()}, otherField(u"PAGE"_s, {TextRun{u"1"_s, msGothic()}})};
    document.headersFooters[FooterEveryPage].blocks = {page};
    // An empty story still counts: the user added it and typed nothing yet.
    document.headersFooters[FooterFirstPage].blocks = {para(QString())};
    EXPECT_EQ(roundTrip(document), document);
}

TEST(WordRoundTrip, TablesKeepRowsCellsAndParagraphs)
{
    Document document = oneParagraph(u"前"_s, msGothic());
    Table table;
    for (int r = 0; r < 2; ++r) {
        TableRow row;
        for (int c = 0; c < 3; ++c) {
            TableCell cell;
            cell.paragraphs.push_back(para(u"セル%1-%2"_s.arg(r).arg(c)));
            // Widths grow from 1000 through 1500 to 2000 along the row, so columns that come back
            // swapped or averaged do not compare equal. The second paragraph added below to the
            // last cell shows that a paragraph end inside a cell is not taken for the end of the
            // cell.
            cell.width = 1000 + 500 * c;
            if (r == 1 && c == 2)
                cell.paragraphs.push_back(para(u"二行目"_s));
            row.cells.push_back(cell);
        }
        table.rows.push_back(row);
    }
    document.body.blocks.emplace_back(table);
    document.body.blocks.emplace_back(para(u"後"_s));
    EXPECT_EQ(roundTrip(document), document);
}

TEST(WordRoundTrip, CellAndRowProperties)
{
    struct Case { const char *name; std::function<void(TableRow &)> set; };
    // Shading of 0x000000 next to an untouched cell keeps black distinct from no shading. The
    // border colours are all among Word's sixteen, as equality needs here. Row height carries its
    // rule in the sign: 600 is at least 600, and -420 is exactly 420.
    const std::vector<Case> cases = {
        {"shading", [](TableRow &r) { r.cells[0].shading = 0xDDEEFF; r.cells[2].shading = 0x000000; }},
        {"vertical alignment", [](TableRow &r) {
             r.cells[0].verticalAlignment = VerticalAlignment::Center;
             r.cells[1].verticalAlignment = VerticalAlignment::Bottom;
         }},
        {"borders", [](TableRow &r) {
             r.cells[0].top = Border{4, 0x000000};
             r.cells[0].left = Border{12, 0xFF0000};
             r.cells[1].bottom = Border{24, 0x808080};
             r.cells[2].right = Border{2, 0x0000FF};
         }},
        {"horizontal merge", [](TableRow &r) {
             r.cells[0].horizontalMerge = Merge::First;
             r.cells[1].horizontalMerge = Merge::Continued;
             r.cells[1].paragraphs = {Paragraph{}};  // a cell merged into another holds only its mark
         }},
        {"vertical merge", [](TableRow &r) { r.cells[2].verticalMerge = Merge::First; }},
        {"row at least", [](TableRow &r) { r.height = 600; }},
        {"row exactly", [](TableRow &r) { r.height = -420; }},
    };
    for (const Case &c : cases) {
        Document document = oneParagraph(u"前"_s);
        Table table;
        for (int r = 0; r < 2; ++r) {
            TableRow row;
            for (int k = 0; k < 3; ++k)
                row.cells.push_back(cell(para(u"%1-%2"_s.arg(r).arg(k)), 1500));
            // The case changes the first row, and the second stays plain to show a leak between
            // rows. Vertical merge is the exception: its second row has to continue what the first
            // began. It is picked out by the case's name, so renaming that case means changing the
            // string here too.
            if (r == 0)
                c.set(row);
            else if (std::string(c.name) == "vertical merge")
                row.cells[2].verticalMerge = Merge::Continued;
            table.rows.push_back(row);
        }
        document.body.blocks.emplace_back(table);
        document.body.blocks.emplace_back(para(u"後"_s));
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
}

TEST(WordRoundTrip, BorderColoursOutsideWordsSixteenTakeTheNearest)
{
    Document document;
    Table table;
    TableRow row{{cell(para(u"枠"_s), 2000)}, 0};
    // 0x101090 lies 16 away from dark blue 0x000080 in each channel, while plain blue 0x0000FF is
    // 111 away in its last one, so dark blue is the nearest. The width of 8 has to pass through
    // unchanged.
    row.cells[0].top = Border{8, 0x101090};
    table.rows.push_back(row);
    document.body.blocks.emplace_back(table);
    const Document back = roundTrip(document);
    // Fatal, because the next line indexes the block. The table is the whole body here, so this
    // also shows that reading adds no paragraph after it.
    ASSERT_EQ(back.body.blocks.size(), 1u);
    EXPECT_EQ(std::get<Table>(back.body.blocks[0]).rows[0].cells[0].top, (Border{8, 0x000080}));
}

// A WMF blip record as Word stores it: header, UID, metafile header, then the (here made-up)
// compressed metafile.
QByteArray wmfRecord()
{
    // The contents are 16 bytes of UID, 34 of metafile header and 25 of text, 75 in all. The
    // text's closing zero is not counted, since QByteArray takes a literal up to its terminator.
    QByteArray contents(16, '\x11');
    QByteArray metafileHeader(34, '\0');
    metafileHeader[0] = 40;
    contents += metafileHeader + QByteArray("compressed metafile bytes");
    QByteArray record;
    record += char(0x60);
    record += char(0x21);
    record += char(0x1B);
    record += char(0xF0);
    // The size counts what follows the 8-byte record header, not the header itself. It is written
    // lowest byte first: 75 becomes 4B 00 00 00, and the whole record is 83 bytes long.
    const auto size = static_cast<quint32>(contents.size());
    for (int shift : {0, 8, 16, 24})
        record += static_cast<char>((size >> shift) & 0xFF);
    return record + contents;
}

// The picture is taken by value, so the link is set on a copy. The parameter hides the fixture
// helper picture() within this function.
Picture linked(Picture picture, const QString &file)
{
    picture.linkedFile = file;
    return picture;
}

TEST(WordRoundTrip, InlinePicturesKeepTheirBytesKindAndSize)
{
    struct Case { const char *name; Picture picture; };
    // The broken record announces 0x7FFFFFFF bytes, lowest byte first, and has six. Its length of
    // 14 is passed explicitly because the data contains zero bytes, at the first of which a
    // QByteArray built from the bare literal would stop. The literal is split before broken
    // because b would otherwise be read as part of the hex escape.
    const std::vector<Case> cases = {
        {"png", picture(u"png"_s, encodedImage("PNG", 40, 20), 1440, 720)},
        {"jpeg", picture(u"jpeg"_s, encodedImage("JPEG", 64, 48), 2880, 2160)},
        {"kept wmf", picture(u"wmf"_s, wmfRecord(), 1000, 500)},
        // A drawing record longer than the picture: nothing can be made of it, yet it stays.
        {"undecodable", picture(u"blip"_s, QByteArray("\x0f\x00\x04\xf0\xff\xff\xff\x7f" "broken", 14), 300, 300)},
        {"linked png", linked(picture(u"png"_s, encodedImage("PNG", 8, 8), 120, 120), u"C:\\写真\\顔 1.png"_s)},
        {"linked undecodable", linked(picture(u"blip"_s, QByteArray("\x0f\x00\x04\xf0\xff\xff\xff\x7f" "broken", 14), 300, 300), u"/home/u/pic.emf"_s)},
    };
    for (const Case &c : cases) {
        Document document;
        Paragraph p = para(u"前"_s);
        // The picture sits between two runs of text and another paragraph follows, so its place
        // within the paragraph is checked along with its bytes.
        p.content.emplace_back(c.picture);
        p.content.emplace_back(TextRun{u"後"_s, msGothic()});
        document.body.blocks.emplace_back(p);
        document.body.blocks.emplace_back(para(u"次"_s));
        const Document back = roundTrip(document);
        EXPECT_EQ(back, document) << c.name;
        // And once more: what was read saves as it was.
        EXPECT_EQ(roundTrip(back), document) << c.name;
    }
}

TEST(WordRoundTrip, TextFramesKeepPositionSizeAndWrapping)
{
    using From = TextFrame::From;
    struct Case { const char *name; TextFrame frame; };
    // As with table rows, the sign of the height holds its rule: -1500 is an exact height and 800
    // a minimum. In the centred case the -4 stands for a kind of placement, not a distance, so it
    // must come back exactly and not be rounded or clamped to zero.
    const std::vector<Case> cases = {
        {"from the margin", {1440, 720, From::Margin, From::Margin, 3000, 0, 0, 0, true}},
        {"from the page, exact height", {2000, 3000, From::Page, From::Page, 4000, -1500, 180, 180, true}},
        {"from the column and paragraph, at least", {0, 120, From::Column, From::Paragraph, 2500, 800, 0, 0, false}},
        {"centred", {-4, 0, From::Margin, From::Page, 5000, 0, 100, 0, true}},
    };
    for (const Case &c : cases) {
        Document document = oneParagraph(u"前"_s);
        ParaFormat framed;
        // A frame has no object of its own in the body: it is a property of the paragraph format.
        // Two neighbouring paragraphs with equal frames therefore follow each other here, and the
        // unframed ones around them show where the frame starts and stops.
        framed.frame = c.frame;
        document.body.blocks.emplace_back(para(u"枠の一行目"_s, msGothic(), framed));
        document.body.blocks.emplace_back(para(u"枠の二行目"_s, msGothic(), framed));
        document.body.blocks.emplace_back(para(u"後"_s));
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
}

// Tables inside cells: before, between and after the cell's paragraphs, two deep, merged, and
// in a frame.
TEST(WordRoundTrip, NestedTablesKeepTheirPlaceInTheCell)
{
    // Builds two rows of two cells whose texts combine the given name, the row number and a side,
    // such as 内0左, so a misplaced cell can be recognised in the output. The format reaches all
    // four paragraphs, which is how a whole inner table is put in a frame.
    auto small = [](const QString &name, const ParaFormat &format = {}) {
        Table t;
        for (int r = 0; r < 2; ++r)
            t.rows.push_back(TableRow{{cell(para(u"%1%2左"_s.arg(name).arg(r), msGothic(), format), 900),
                                       cell(para(u"%1%2右"_s.arg(name).arg(r), msGothic(), format), 1100)}, 0});
        return t;
    };
    ParaFormat framed;
    framed.frame = TextFrame{1440, 720, TextFrame::From::Page, TextFrame::From::Page, 5000, 0, 0, 0, true};
    struct Case {
        const char *name;
        std::vector<NestedTable> tables;  // in the outer table's first cell, which has two paragraphs
        ParaFormat format;
    };
    Table twoDeep = small(u"中"_s);
    // The number in front of a nested table says how many of the cell's paragraphs come before it:
    // 0 puts it first, and 1 puts it after the first paragraph.
    twoDeep.rows[1].cells[1].tables.push_back({1, small(u"深"_s)});
    // Needed for equality: without a paragraph after the deepest table, that table would end its
    // cell, and the document read back would have an extra empty paragraph.
    twoDeep.rows[1].cells[1].paragraphs.push_back(para(u"深の後"_s));
    Table merged = small(u"併"_s);
    merged.rows[0].cells[0].horizontalMerge = Merge::First;
    merged.rows[0].cells[1].horizontalMerge = Merge::Continued;
    merged.rows[0].cells[1].paragraphs = {Paragraph{}};
    Table framedInner = small(u"枠"_s, framed);
    const Case cases[] = {
        {"first", {{0, small(u"内"_s)}}, {}},
        {"between", {{1, small(u"内"_s)}}, {}},
        {"two", {{0, small(u"甲"_s)}, {1, small(u"乙"_s)}}, {}},
        {"two deep", {{1, twoDeep}}, {}},
        {"merged", {{1, merged}}, {}},
        {"in a frame", {{1, framedInner}}, framed},
    };
    for (const Case &c : cases) {
        Document document = oneParagraph(u"前"_s);
        Table outer;
        // The outer first cell gets two paragraphs, so that position 0 is ahead of both and
        // position 1 between them. No case puts a table after the last one, which would change the
        // paragraph count on reading.
        TableCell first = cell(para(u"外一"_s, msGothic(), c.format), 3000);
        first.paragraphs.push_back(para(u"外二"_s, msGothic(), c.format));
        first.tables = c.tables;
        outer.rows.push_back(TableRow{{first, cell(para(u"外右"_s, msGothic(), c.format), 2000)}, 0});
        outer.rows.push_back(TableRow{{cell(para(u"下左"_s, msGothic(), c.format), 3000), cell(para(u"下右"_s, msGothic(), c.format), 2000)}, 0});
        document.body.blocks.emplace_back(outer);
        document.body.blocks.emplace_back(para(u"後"_s));
        EXPECT_EQ(roundTrip(document), document) << c.name;
    }
}

// A table ending a cell is followed there by the empty paragraph that ends the cell.
TEST(WordRoundTrip, ACellEndingWithATableGetsAnEmptyParagraph)
{
    Document document = oneParagraph(u"前"_s);
    Table inner;
    inner.rows.push_back(TableRow{{cell(para(u"内"_s), 1000)}, 0});
    TableCell outerCell = cell(para(u"外"_s), 3000);
    // Position 1 in a cell with a single paragraph makes the table the last thing in the cell. The
    // model read back then differs from the one saved, so the parts are checked one by one and not
    // by comparing documents.
    outerCell.tables.push_back({1, inner});
    Table outer;
    outer.rows.push_back(TableRow{{outerCell}, 0});
    document.body.blocks.emplace_back(outer);
    const Document back = roundTrip(document);
    // Block 0 is the leading paragraph, so the table is block 1. A missing block, row or cell
    // makes at() throw, and a block of another kind makes std::get throw, so the test fails
    // instead of reading past the end. The reference points into back, which must outlive it.
    const TableCell &read = std::get<Table>(back.body.blocks.at(1)).rows.at(0).cells.at(0);
    ASSERT_EQ(read.paragraphs.size(), 2u);
    EXPECT_EQ(read.paragraphs[1].plainText(), QString());
    ASSERT_EQ(read.tables.size(), 1u);
    EXPECT_EQ(read.tables[0].before, 1u);
    EXPECT_EQ(read.tables[0].table, inner);
}

TEST(WordRoundTrip, AFrameHoldsATable)
{
    ParaFormat framed;
    framed.frame = TextFrame{1440, 1440, TextFrame::From::Page, TextFrame::From::Page, 4000, 0, 0, 0, true};
    Document document = oneParagraph(u"表A"_s);
    Table table;
    for (int r = 0; r < 2; ++r)
        table.rows.push_back(TableRow{{cell(para(u"枠%1左"_s.arg(r), msGothic(), framed), 2000), cell(para(u"枠%1右"_s.arg(r), msGothic(), framed), 2000)}, 0});
    // The heading and the paragraphs in the table's cells have equal frames, so text and table
    // share one frame, and the plain paragraphs before and after bound it.
    document.body.blocks.emplace_back(para(u"枠の見出し"_s, msGothic(), framed));
    document.body.blocks.emplace_back(table);
    document.body.blocks.emplace_back(para(u"後"_s));
    EXPECT_EQ(roundTrip(document), document);
}

TEST(WordRoundTrip, ManyParagraphsSpanSeveralFormattedPages)
{
    Document document;
    for (int i = 0; i < 400; ++i) {
        CharFormat format = msGothic();
        // The four properties repeat after 20, 3, 7 and 5 paragraphs, so neighbours differ while
        // the same formats keep coming back. Paragraph 41, for example, has size 17, no bold,
        // indent 360 and space before 20.
        format.halfPoints = 16 + i % 20;
        format.bold = i % 3 == 0;
        ParaFormat paragraph;
        paragraph.leftIndent = (i % 7) * 60;
        paragraph.spaceBefore = i % 5 * 20;
        document.body.blocks.emplace_back(para(u"段落 %1"_s.arg(i), format, paragraph));
    }
    EXPECT_EQ(roundTrip(document), document);
}

// Formats that come back after another, and a paragraph whose mark and neighbours share its
// runs' format, keep every run where it was.
TEST(WordRoundTrip, RunsThatRepeatAFormatKeepTheirPlaces)
{
    CharFormat bold = msGothic();
    bold.bold = true;
    CharFormat large = msGothic();
    large.halfPoints = 32;
    Paragraph mixed = para(u"一"_s);
    mixed.content.emplace_back(TextRun{u"二\x0b改行"_s, bold});
    mixed.content.emplace_back(TextRun{u"三"_s, msGothic()});
    mixed.content.emplace_back(TextRun{u"四"_s, large});
    mixed.markFormat = bold;
    Paragraph next = para(u"五"_s, bold);
    next.content.emplace_back(TextRun{u"六"_s, msGothic()});
    Document document;
    // The bold mark of the first paragraph touches the bold run that opens the second, so equal
    // formatting continues across a paragraph end and still has to be divided there. The paragraph
    // without text has just its mark to carry the large size.
    document.body.blocks = {mixed, next, para(u"七"_s), para(QString(), large), para(u"八"_s, large)};
    EXPECT_EQ(roundTrip(document), document);
}

TEST(WordRoundTrip, AnEmptyDocumentIsOneEmptyParagraph)
{
    // The result is checked by its shape, not against the input: one block, whose plain text is
    // the single line feed that ends a paragraph.
    const Document back = roundTrip(Document{});
    ASSERT_EQ(back.body.blocks.size(), 1u);
    EXPECT_EQ(back.body.plainText(), u"\n"_s);
}

TEST(WordRoundTrip, AModelWithoutSectionsGetsTheDefaultPage)
{
    Document document = oneParagraph(u"節なし"_s);
    document.sections.clear();
    const Document back = roundTrip(document);
    // Fatal, so that the page is asked for once a section is known to exist. The document that was
    // saved has none left, and its own page is not asked for here.
    ASSERT_EQ(back.sections.size(), 1u);
    EXPECT_EQ(back.page(), PageSetup{});
}

}  // namespace
