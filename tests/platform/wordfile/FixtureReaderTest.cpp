// The reader on files another program wrote: documents the project authored as ODT and HTML
// (tests/fixtures/wordfile/source) and LibreOffice turned into .doc, read and compared with
// what the sources say.
#include "ModelPrinter.h"
#include "WordFixtures.h"
#include "platform/wordfile/WordFile.h"

#include "tests/support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Loads a fixture through the same entry point as any Word file. A failure is recorded but a
// document is still returned, perhaps an empty one, so tests check the block count before they
// rely on it.
Document fixture(const char *name)
{
    QFile file(testing_support::sourcePath(u"tests/fixtures/wordfile/"_s + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    Document document;
    QString reason;
    EXPECT_TRUE(WordFile::load(bytes, document, &reason)) << name << ": " << reason.toStdString();
    return document;
}

// Gives the body block at the index as a paragraph. An index past the end, or a table at that
// place, records a failure and yields an empty paragraph, so the test goes on instead of crashing.
// The result refers into the document, which must therefore be kept in a variable.
const Paragraph &paragraphAt(const Document &document, std::size_t index)
{
    static const Paragraph none;
    if (index >= document.body.blocks.size() || !std::holds_alternative<Paragraph>(document.body.blocks[index])) {
        ADD_FAILURE() << "no paragraph " << index;
        return none;
    }
    return std::get<Paragraph>(document.body.blocks[index]);
}

// Finds the first run whose whole text equals the one asked for. A run split or joined differently
// is not found, so each lookup also checks where the reader puts the boundaries between formats.
// Text inside fields is not searched.
const TextRun &runWithText(const Paragraph &paragraph, const QString &text)
{
    static const TextRun none;
    for (const Inline &piece : paragraph.content)
        if (const auto *run = std::get_if<TextRun>(&piece); run && run->text == text)
            return *run;
    ADD_FAILURE() << "no run " << text.toStdString();
    return none;
}

TEST(WordFixtureReader, StyledJapaneseDocumentReadsAsItsSourceSays)
{
    const Document document = fixture("styles.doc");
    // Stops here on a wrong count, with the document printed, instead of reporting every later
    // paragraph as different.
    ASSERT_EQ(document.body.blocks.size(), 6u) << describe(document);
    struct Expected {
        QString text;
        Alignment alignment;
        int left, right, first, before, after, line;
        bool pageBreak;
    };
    // One entry for each block, in document order. The \x0b in the last entry is a line break
    // inside a paragraph, so its two lines count as one block.
    const std::vector<Expected> expected = {
        {u"見出し一"_s, Alignment::Center, 160, 0, 0, 180, 160, 0, false},
        {u"本文の段落です。ｶﾀｶﾅ and ASCII."_s, Alignment::Justify, 400, 200, 200, 0, 120, 0, false},
        {u"右寄せ 斜体下線取消線"_s, Alignment::Right, 0, 0, 0, 0, 0, 0, false},
        {u"固定行間の段落"_s, Alignment::Left, 0, 0, 0, 0, 0, 360, false},
        {u"改頁後 Arial と明朝"_s, Alignment::Left, 0, 0, 0, 0, 0, 0, true},
        {u"一行目\x0b二行目\t" u"タブの後"_s, Alignment::Left, 0, 0, 0, 0, 0, 0, false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected &e = expected[i];
        const Paragraph &p = paragraphAt(document, i);
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_EQ(p.plainText(), e.text);
        EXPECT_EQ(p.format.alignment, e.alignment);
        EXPECT_EQ(p.format.leftIndent, e.left);
        EXPECT_EQ(p.format.rightIndent, e.right);
        EXPECT_EQ(p.format.firstLineIndent, e.first);
        EXPECT_EQ(p.format.spaceBefore, e.before);
        EXPECT_EQ(p.format.spaceAfter, e.after);
        EXPECT_EQ(p.format.exactLineSpacing, e.line);
        EXPECT_EQ(p.format.pageBreakBefore, e.pageBreak);
    }

    const TextRun &heading = runWithText(paragraphAt(document, 0), u"見出し一"_s);
    EXPECT_EQ(heading.format.font, u"ＭＳ Ｐゴシック"_s);
    // Sizes are in half points: 28 is 14 point, and the 21 and 24 below are 10.5 and 12 point.
    EXPECT_EQ(heading.format.halfPoints, 28);
    EXPECT_TRUE(heading.format.bold);
    // Colours are red, green, blue from the high byte down, so 0xFF0000 further on is red.
    EXPECT_EQ(heading.format.color, 0x855A50u);
    EXPECT_EQ(heading.format.language, LanguageJapanese);

    EXPECT_EQ(runWithText(paragraphAt(document, 1), u"本文の段落です。ｶﾀｶﾅ and ASCII."_s).format.halfPoints, 21);

    const CharFormat &marked = runWithText(paragraphAt(document, 2), u"斜体下線取消線"_s).format;
    EXPECT_TRUE(marked.italic && marked.underline && marked.strike && !marked.bold);
    EXPECT_EQ(marked.color, 0xFF0000u);
    // The yellow behind the text may arrive as a background colour or as highlight number 7;
    // either is a right reading.
    EXPECT_TRUE(marked.background == 0xFFFF00u || marked.highlight == 7) << describe(marked);
    // Its neighbour keeps none of it.
    const CharFormat &plain = runWithText(paragraphAt(document, 2), u"右寄せ "_s).format;
    // Formatting must end with its run; this one stands in the same paragraph as the marked one.
    EXPECT_FALSE(plain.italic || plain.underline || plain.strike || plain.color || plain.background);

    // One run carries two fonts, one for Latin letters and one for East Asian characters, so mixed
    // text need not be split at each change of script.
    const CharFormat &fonts = runWithText(paragraphAt(document, 4), u"Arial と明朝"_s).format;
    EXPECT_EQ(fonts.font, u"Arial"_s);
    EXPECT_EQ(fonts.eastAsianFont, u"ＭＳ 明朝"_s);
    EXPECT_EQ(fonts.halfPoints, 24);

    const PageSetup &page = document.page();
    // A4 in twips, 1440 to the inch: 210 mm is about 11906 and 297 mm about 16838. The tolerance
    // of 20, one point, allows for rounding in the writing program. The margins are exact: 1134 is
    // 20 mm, 850 is 15 mm and 567 is 10 mm.
    EXPECT_NEAR(page.width, 11900, 20);
    EXPECT_NEAR(page.height, 16838, 20);
    EXPECT_EQ(page.left, 1134);
    EXPECT_EQ(page.top, 850);
    EXPECT_EQ(page.right, 567);
    EXPECT_EQ(page.bottom, 567);
    EXPECT_FALSE(page.landscape);
}

TEST(WordFixtureReader, LandscapeB5PageReadsWithItsMargins)
{
    const Document document = fixture("landscape.doc");
    // plainText() ends each paragraph with a line feed, hence the one after the only line.
    EXPECT_EQ(document.body.plainText(), u"B5 横置きの頁\n"_s);
    const PageSetup &page = document.page();
    EXPECT_TRUE(page.landscape);
    // Width is the longer side here: a landscape page stores its sides already turned, and the
    // flag does not ask for swapping them again.
    EXPECT_NEAR(page.width, 14581, 20);
    EXPECT_NEAR(page.height, 10318, 20);
    EXPECT_EQ(page.left, 850);
    EXPECT_EQ(page.right, 567);
}

TEST(WordFixtureReader, HtmlTableLinkAndEmphasisRead)
{
    const Document document = fixture("table.doc");
    ASSERT_EQ(document.body.blocks.size(), 4u) << describe(document);
    EXPECT_EQ(paragraphAt(document, 0).plainText(), u"表の前の段落"_s);

    // Must stop the test when it fails, as std::get on a block of another kind throws.
    ASSERT_TRUE(std::holds_alternative<Table>(document.body.blocks[1]));
    const Table &table = std::get<Table>(document.body.blocks[1]);
    // The break in the last cell is a line break, so that cell still has a single paragraph, as
    // the loop requires of each.
    const std::vector<std::vector<QString>> cells = {{u"一"_s, u"二"_s}, {u"三"_s, u"四\x0b改行"_s}};
    ASSERT_EQ(table.rows.size(), cells.size());
    for (std::size_t r = 0; r < cells.size(); ++r) {
        ASSERT_EQ(table.rows[r].cells.size(), cells[r].size());
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            ASSERT_EQ(table.rows[r].cells[c].paragraphs.size(), 1u);
            EXPECT_EQ(table.rows[r].cells[c].paragraphs.front().plainText(), cells[r][c]);
            EXPECT_GT(table.rows[r].cells[c].width, 0);
        }
    }

    const Paragraph &link = paragraphAt(document, 2);
    // The text of a paragraph includes what a field shows but not its instruction, which is
    // checked on the field itself below.
    EXPECT_EQ(link.plainText(), u"リンク: 例のサイト の後"_s);
    const Field *field = nullptr;
    for (const Inline &piece : link.content)
        if (const auto *f = std::get_if<Field>(&piece))
            field = f;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->instruction, u"HYPERLINK \"http://example.com/\""_s);
    // The shown words come back as one run, which keeps them apart from the text before and after
    // the link.
    ASSERT_EQ(field->result.size(), 1u);
    EXPECT_EQ(field->result.front().text, u"例のサイト"_s);

    const Paragraph &emphasis = paragraphAt(document, 3);
    EXPECT_TRUE(runWithText(emphasis, u"太字"_s).format.bold);
    EXPECT_FALSE(runWithText(emphasis, u"と"_s).format.bold);
    EXPECT_EQ(runWithText(emphasis, u"青"_s).format.color, 0x0000FFu);
}

// The comparison is with the first reading, not with the source: it proves that saving loses
// nothing the reader found. Whether the reader found the right things is for the tests above.
TEST(WordFixtureReader, WhatWasReadSavesAndReadsBackUnchanged)
{
    for (const char *name : {"styles.doc", "landscape.doc", "table.doc"}) {
        const Document document = fixture(name);
        Document again;
        QString reason;
        ASSERT_TRUE(WordFile::load(WordFile::save(document), again, &reason)) << name << ": " << reason.toStdString();
        // Compares the whole model at once, so a new member that takes part in the comparison must
        // also survive saving.
        EXPECT_EQ(again, document) << name;
    }
}

}  // namespace

namespace {

TEST(WordFixtureReader, EverySectionIsReadAndTheFirstGivesThePage)
{
    const Document document = fixture("sections.doc");
    ASSERT_EQ(document.sections.size(), 2u) << describe(document);
    EXPECT_EQ(document.body.plainText(), u"第一節の一\n第一節の二\n第二節\n"_s);
    // The body holds the blocks of both sections in one row; a section only says how many of them
    // are its own. Here the first takes two of the three paragraphs.
    EXPECT_EQ(document.sections[0].blockCount, 2);
    const PageSetup &first = document.page();
    EXPECT_FALSE(first.landscape);
    EXPECT_NEAR(first.width, 11900, 20);
    EXPECT_EQ(first.left, 850);
    const PageSetup &second = document.sections[1].page;
    EXPECT_TRUE(second.landscape);
    // 11 by 8.5 inches at 1440 twips each, again with the longer side as the width.
    EXPECT_EQ(second.width, 15840);
    EXPECT_EQ(second.height, 12240);
    EXPECT_EQ(second.left, 1440);
    EXPECT_EQ(second.top, 720);
}

}  // namespace

namespace {

// Copies the fields standing directly in the paragraph, in reading order, so tests can address
// them by position.
std::vector<Field> fieldsOf(const Paragraph &paragraph)
{
    std::vector<Field> fields;
    for (const Inline &piece : paragraph.content)
        if (const auto *field = std::get_if<Field>(&piece))
            fields.push_back(*field);
    return fields;
}

TEST(WordFixtureReader, HeadersAndFootersOfEveryAndTheFirstPage)
{
    const Document document = fixture("headers.doc");
    // The first page has a header of its own, so LibreOffice gives it an empty footer of its own too.
    EXPECT_EQ(document.headerFooterFlags(), HeaderEveryPage | HeaderFirstPage | FooterEveryPage | FooterFirstPage);
    // A kind that is absent gives an empty string, while one that is present but blank gives a
    // single line feed. The two can thus be told apart, which the first page's footer below
    // depends on.
    auto text = [&](int flag) { return document.headersFooters.count(flag) ? document.headersFooters.at(flag).plainText() : QString(); };
    EXPECT_EQ(text(HeaderEveryPage), u"各頁のヘッダー\n"_s);
    EXPECT_EQ(text(HeaderFirstPage), u"先頭頁のヘッダー\n"_s);
    EXPECT_EQ(text(FooterEveryPage), u"各頁のフッター\n"_s);
    EXPECT_EQ(text(FooterFirstPage), u"\n"_s);
    // Header and footer texts are kept in stories of their own and must not leak into the body.
    EXPECT_EQ(document.body.plainText(), u"一頁目の本文\n"_s);
}

TEST(WordFixtureReader, LinksTagsTooltipsPictureListTextAndNestedTableText)
{
    const Document document = fixture("features.doc");
    SCOPED_TRACE(describe(document));
    const std::vector<Field> fields = fieldsOf(paragraphAt(document, 0));
    ASSERT_EQ(fields.size(), 3u);
    // Type 1 is a link to an address; type 2 is a tag or a tooltip, told apart by the TG_ or TP_
    // at the start of its data.
    EXPECT_EQ(std::make_pair(fields[0].type, fields[0].data), std::make_pair(1, u"http://example.com/名簿"_s));
    EXPECT_EQ(std::make_pair(fields[1].type, fields[1].data), std::make_pair(2, u"TG_12"_s));
    EXPECT_EQ(std::make_pair(fields[2].type, fields[2].data), std::make_pair(2, u"TP_ヒント"_s));
    EXPECT_EQ(fields[1].result.front().text, u"タグ見出し"_s);

    const Paragraph &pictured = paragraphAt(document, 1);
    const auto picture = std::find_if(pictured.content.begin(), pictured.content.end(),
                                      [](const Inline &piece) { return std::holds_alternative<Picture>(piece); });
    // Guards the dereference that follows; without a picture the iterator is the end.
    ASSERT_NE(picture, pictured.content.end());
    const Picture &png = std::get<Picture>(*picture);
    EXPECT_EQ(png.kind, u"png"_s);
    // The first bytes of every PNG file, so the picture data starts at the image itself with no
    // Word header before it.
    EXPECT_TRUE(png.data.startsWith("\x89PNG"));
    // 96 by 48 CSS pixels are 1440 by 720 twips.
    EXPECT_NEAR(png.widthTwips, 1440, 20);
    EXPECT_NEAR(png.heightTwips, 720, 20);
    // The list's items as bullet text.
    EXPECT_TRUE(document.body.plainText().contains(u"\u30FB一つ目\n\u30FB二つ目\n"_s));
    // A table inside a cell keeps its texts, in order, in the outer cell.
    const QString text = document.body.plainText();
    // Reading order: the outer cell's text comes first, then the inner table's cells one after the
    // other.
    EXPECT_LT(text.indexOf(u"外一"_s), text.indexOf(u"内一"_s));
    EXPECT_LT(text.indexOf(u"内一"_s), text.indexOf(u"内二"_s));
    // ... as a table of its own there.
    const NestedTable *nested = nullptr;
    // The pointer leads into `document`, which lives to the end of the test. Only the first table
    // of a cell is looked at.
    for (const Block &block : document.body.blocks)
        if (const auto *table = std::get_if<Table>(&block))
            for (const TableRow &row : table->rows)
                for (const TableCell &cell : row.cells)
                    if (!cell.tables.empty())
                        nested = &cell.tables.front();
    ASSERT_NE(nested, nullptr);
    // The nested table is copied into a story of its own to get its text alone; that it lacks the
    // outer cell's text shows the two were really separated.
    Story inner;
    inner.blocks.emplace_back(nested->table);
    EXPECT_TRUE(inner.plainText().contains(u"内一"_s));
    EXPECT_TRUE(inner.plainText().contains(u"内二"_s));
    EXPECT_FALSE(inner.plainText().contains(u"外一"_s));
}

}  // namespace

namespace {

// A text box: its story's paragraphs become a frame of the box's place and size, standing before
// the paragraph that holds its anchor.
TEST(WordFixtureReader, TextBoxStoryIsAFrameBeforeItsAnchor)
{
    // Sorts the body's paragraphs into those with a frame and those without, then checks both
    // lists, the frame's size and the order of the texts.
    const Document document = fixture("textbox.doc");
    SCOPED_TRACE(describe(document));
    std::vector<QString> framed;
    std::vector<QString> plain;
    std::optional<TextFrame> frame;
    for (const Block &block : document.body.blocks) {
        const auto *p = std::get_if<Paragraph>(&block);
        if (!p)
            continue;
        QString text = p->plainText();
        // Character 8 marks a drawn object's place in Word text. It is taken out so that the
        // anchor's paragraph compares by its words.
        text.remove(QChar(8));
        if (p->format.frame) {
            framed.push_back(text);
            // Each framed paragraph overwrites the last, so the size checked below is that of the
            // box's final line.
            frame = p->format.frame;
        } else if (!text.isEmpty()) {
            // Empty paragraphs without a frame are passed over, so the expected list names only
            // those with words.
            plain.push_back(text);
        }
    }
    EXPECT_EQ(framed, (std::vector<QString>{u"箱の一行目"_s, u"箱の二行目"_s}));
    EXPECT_EQ(plain, (std::vector<QString>{u"本文の前"_s, u"箱の錨の段落"_s, u"本文の後"_s}));
    ASSERT_TRUE(frame);
    // 144 by 72 points.
    EXPECT_NEAR(frame->width, 2880, 40);
    // The sign is ignored and only the size compared: 72 points times 20 is 1440 twips.
    EXPECT_NEAR(std::abs(frame->height), 1440, 40);
    // The frame comes right before its anchor's paragraph.
    const QString text = document.body.plainText().remove(QChar(8));
    // Together the two checks place the whole box between the paragraph before it and the one
    // holding its anchor.
    EXPECT_LT(text.indexOf(u"本文の前"_s), text.indexOf(u"箱の一行目"_s));
    EXPECT_LT(text.indexOf(u"箱の二行目"_s), text.indexOf(u"箱の錨の段落"_s));
}

}  // namespace
