// Word 97-2003 bytes through the engine: what the editor builds comes back from the bytes as it
// was, files made by another program load with their text and formats, and bytes that are no
// such file leave the document alone.
#include "RichTextFixture.h"

#include "tests/support/TestPaths.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"
#include "platform/wordfile/WordFile.h"

#include "core/DiagnosticLog.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QTextFormat>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace richtext_test {
namespace {

using namespace Qt::StringLiterals;
using platform::richtext::TxControl;
namespace TxWordFormat = platform::richtext::TxWordFormat;
namespace wf = platform::wordfile;

// The path is resolved against the source tree, so the tests do not depend on the working
// directory. A file that cannot be opened records a failure and the caller still gets an empty
// array, because a function returning a value cannot use ASSERT.
QByteArray fixture(const char *name)
{
    QFile file(testing_support::sourcePath(u"tests/fixtures/wordfile/"_s + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// How many character formats the main story holds: a story of one is written from its text.
long formatCount(TxControl &c, bool (QTextFormat::*is)() const)
{
    // The list comes from the document's format collection, not from a walk over the text, so a
    // format stays counted after its text has been deleted.
    // ATextOfOneFormatSavesAsItDoesBesideAnotherFormat depends on this.
    const QList<QTextFormat> formats = c.document().mainStory()->allFormats();
    return std::count_if(formats.begin(), formats.end(), [is](const QTextFormat &f) { return (f.*is)(); });
}

long charFormatCount(TxControl &c)
{
    return formatCount(c, &QTextFormat::isCharFormat);
}

// The control's document saved as Word bytes and loaded into a fresh control.
class WordFormatTest : public RichTextTest {
public:
    // Returns a reference to the shared member, so a second call replaces what the first one
    // returned. Read what is needed from one result before making the next.
    TxControl &roundTrip()
    {
        const QByteArray bytes = control.saveBytes(platform::richtext::kFormatWord);
        // These eight bytes are the signature that opens a compound file, the container of the
        // binary Word format. Checking them here tells a save under the wrong format apart from a
        // load that fails.
        EXPECT_TRUE(bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) << "no compound file";
        // Loading with insert false replaces the content, which lets the loops call this once per
        // case without clearing the other control.
        EXPECT_TRUE(other.loadBytes(bytes, platform::richtext::kFormatWord, false));
        return other;
    }

    // Selects the first occurrence of the text.
    void select(TxControl &c, const QString &text)
    {
        // The index in the text serves directly as the selection position. When the text is
        // missing, ASSERT leaves just this helper: the test goes on with the selection it had, so
        // later failures in the same trace may follow from this one.
        const int at = c.text().indexOf(text);
        ASSERT_GE(at, 0) << text.toStdString();
        c.setSelStart(at);
        c.setSelLength(int(text.size()));
    }

    // Made anew for each test but kept between the cases of a loop. After roundTrip it holds the
    // reloaded document and may be read by name.
    TxControl other;
};

// Each text is typed into a cleared control, saved, reloaded and compared as one string, so a lost
// or added paragraph end shows up as well as a changed character.
TEST_F(WordFormatTest, TextAndSpecialCharactersComeBackAsTyped)
{
    const QString cases[] = {
        u"山田太郎様、お世話になっております。"_s,
        u"ﾊﾝｶｸｶﾀｶﾅ ｱｲｳｴｵ ﾞﾟ"_s,
        u"Mixed 日本語 and ASCII 123 ｶﾅ！"_s,
        u"一行目\x0b二行目"_s,               // line break
        u"前の頁\x0c次の頁"_s,               // page break
        u"タブ\tの後\n次の段落\n\n空の後"_s,  // paragraph ends, an empty paragraph
        u"記号 ©®™€ “引用” — …"_s,
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        control.clear();
        type(text);
        // The comparison is with what the control holds, not with the literal, so anything the
        // control itself does to typed text is not counted against the file format.
        EXPECT_EQ(roundTrip().text(), control.text());
    }
}

// One attribute at a time is set on the middle words, sent through the bytes and read back, while
// the character in front shows whether the format spread beyond its run.
TEST_F(WordFormatTest, EachCharacterAttributeComesBack)
{
    type(u"前 対象の文字 後"_s);
    // Each case pairs a setter with the getter that reads the same attribute. QVariant lets one
    // table hold strings, integers and doubles, so the expected value must have the kind the
    // getter gives, such as 14.0 for a size.
    struct Case {
        const char *name;
        std::function<void(TxControl &)> set;
        std::function<QVariant(const TxControl &)> get;
        QVariant expected;
    };
    // Colours keep blue in the high byte and red in the low one. 0x505A85 has three different
    // bytes, so a file that swapped red and blue would come back as 0x855A50 and fail. The size
    // 10.5 is 21 half points, the finest step the file's unit allows.
    const std::vector<Case> cases = {
        {"font", [](TxControl &c) { c.setFontName(u"ＭＳ Ｐゴシック"_s); }, [](const TxControl &c) { return QVariant(c.fontName()); }, u"ＭＳ Ｐゴシック"_s},
        {"latin font", [](TxControl &c) { c.setFontName(u"Century"_s); }, [](const TxControl &c) { return QVariant(c.fontName()); }, u"Century"_s},
        {"size", [](TxControl &c) { c.setFontSize(14); }, [](const TxControl &c) { return QVariant(c.fontSize()); }, 14.0},
        {"half point size", [](TxControl &c) { c.setFontSize(10.5); }, [](const TxControl &c) { return QVariant(c.fontSize()); }, 10.5},
        {"bold", [](TxControl &c) { c.setBold(1); }, [](const TxControl &c) { return QVariant(c.bold()); }, 1},
        {"italic", [](TxControl &c) { c.setItalic(1); }, [](const TxControl &c) { return QVariant(c.italic()); }, 1},
        {"underline", [](TxControl &c) { c.setUnderline(1); }, [](const TxControl &c) { return QVariant(c.underline()); }, 1},
        {"strike", [](TxControl &c) { c.setStrikethrough(1); }, [](const TxControl &c) { return QVariant(c.strikethrough()); }, 1},
        {"colour", [](TxControl &c) { c.setForeColor(0x50'5A'85); }, [](const TxControl &c) { return QVariant(c.foreColor()); }, 0x50'5A'85},
        {"background", [](TxControl &c) { c.setBackColor(0x00'FF'FF); }, [](const TxControl &c) { return QVariant(c.backColor()); }, 0x00'FF'FF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same control serves each case, so the previous one is undone first, over the whole
        // text. The colours are not part of this reset: the text colour set by one case is still
        // there when the background case runs, which does no harm as each getter reads its own
        // attribute.
        control.setSelStart(0);
        control.setSelLength(-1);
        control.setFontName(u"ＭＳ 明朝"_s);
        control.setFontSize(10);
        // The four switches share one signature, so a list of member pointers turns them off in
        // one loop. A new on/off attribute in the table needs its setter here too, or it leaks
        // into the cases after it.
        for (auto off : {&TxControl::setBold, &TxControl::setItalic, &TxControl::setUnderline, &TxControl::setStrikethrough})
            (control.*off)(0);
        select(control, u"対象の文字"_s);
        c.set(control);
        // The reference is to the other control, so selecting in it leaves the selection in the
        // source control alone.
        TxControl &back = roundTrip();
        select(back, u"対象の文字"_s);
        EXPECT_EQ(c.get(back), c.expected);
        // The neighbours keep the plain format.
        back.setSelStart(0);
        // The first character lies outside the selected words, so it must still have the font and
        // size of the reset and none of the four switches.
        back.setSelLength(1);
        EXPECT_EQ(back.fontName(), u"ＭＳ 明朝"_s);
        EXPECT_EQ(back.fontSize(), 10.0);
        EXPECT_EQ(back.bold() + back.italic() + back.underline() + back.strikethrough(), 0);
    }
}

// The attribute goes on the middle of three paragraphs. The one after it is read back as well,
// since a paragraph format that ran on past its own mark would appear there.
TEST_F(WordFormatTest, EachParagraphAttributeComesBack)
{
    type(u"前の段落\n対象の段落\n後の段落"_s);
    struct Case {
        const char *name;
        int identifier;  // 16 alignment, else the indent identifier
        int value;
    };
    // First line and hanging share identifier 76 and differ by sign: 200 moves the first line in,
    // -300 moves it out. Both signs are needed, because an unsigned value in the file would pass
    // the first and fail the second.
    const Case cases[] = {
        {"right", 16, 1}, {"centre", 16, 2}, {"justify", 16, 3}, {"left indent", 75, 400},
        {"first line", 76, 200}, {"hanging", 76, -300}, {"right indent", 77, 567},
        {"space before", 78, 180}, {"space after", 79, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select(control, u"対象の段落"_s);
        // Alignment has its own setter, so 16 picks a branch here and is never passed on as an
        // indent identifier.
        if (c.identifier == 16)
            control.setAlignment(c.value);
        else
            control.setIndent(c.identifier, c.value);
        TxControl &back = roundTrip();
        select(back, u"対象の段落"_s);
        EXPECT_EQ(c.identifier == 16 ? back.alignment() : back.indent(c.identifier), c.value);
        select(back, u"後の段落"_s);
        EXPECT_EQ(back.alignment(), 0);
        // The alignment cases have no indent of their own to look at, so they check the left
        // indent, 75, which must be untouched as well.
        EXPECT_EQ(back.indent(c.identifier == 16 ? 75 : c.identifier), 0);
        // Undo the case for the next one.
        select(control, u"対象の段落"_s);
        // Both calls run whatever the case was. For an alignment case the indent call sets 75 to
        // the 0 it already has, and for an indent case the alignment is already 0.
        control.setAlignment(0);
        control.setIndent(c.identifier == 16 ? 75 : c.identifier, 0);
    }
}

// Attributes the control sets through its presets or that only files carry: exact line
// spacing, page break before, the East Asian font beside a Latin one, a highlight, a language.
TEST_F(WordFormatTest, FileOnlyAttributesSurviveTheEngine)
{
    // The model is built by hand and goes through the engine twice: model to bytes to control,
    // then to bytes, the other control, bytes and back to a model. An attribute the engine does
    // not hold on to is lost on the way.
    wf::Document model;
    wf::Paragraph p;
    p.format.exactLineSpacing = 360;
    p.format.pageBreakBefore = true;
    wf::CharFormat mixed;
    mixed.font = u"Arial"_s;
    mixed.eastAsianFont = u"ＭＳ 明朝"_s;
    mixed.halfPoints = 24;
    wf::CharFormat marked;
    marked.highlight = 7;
    marked.language = 0x0409;
    p.content = {wf::Run{u"Arial と明朝"_s, mixed}, wf::Run{u" 黄色"_s, marked}};
    model.body.blocks.emplace_back(p);
    ASSERT_TRUE(control.loadBytes(wf::WordFile::save(model), platform::richtext::kFormatWord, false));
    EXPECT_EQ(control.text(), u"Arial と明朝 黄色"_s);
    select(control, u"黄色"_s);
    EXPECT_EQ(control.backColor(), 0x00FFFF);  // the palette's yellow as the engine's colour

    wf::Document back;
    // roundTrip gives the second control, and that control is saved once more, so the model read
    // here comes from what the engine kept and not from the bytes first loaded.
    ASSERT_TRUE(wf::WordFile::load(roundTrip().saveBytes(platform::richtext::kFormatWord), back));
    const auto &paragraph = std::get<wf::Paragraph>(back.body.blocks.at(0));
    EXPECT_EQ(paragraph.format.exactLineSpacing, 360);
    EXPECT_TRUE(paragraph.format.pageBreakBefore);
    // Two pieces in, two pieces out: the runs must neither merge nor split, and the indexes below
    // rely on it.
    ASSERT_EQ(paragraph.content.size(), 2u);
    const wf::CharFormat &first = std::get<wf::Run>(paragraph.content[0]).format;
    EXPECT_EQ(first.font, u"Arial"_s);
    EXPECT_EQ(first.eastAsianFont, u"ＭＳ 明朝"_s);
    EXPECT_EQ(first.halfPoints, 24);
    const wf::CharFormat &second = std::get<wf::Run>(paragraph.content[1]).format;
    EXPECT_EQ(second.highlight, 7);
    // The control reports the highlight as a background colour, yet saving must write it as a
    // highlight again. A background here would mean the palette entry had been turned into a plain
    // colour.
    EXPECT_FALSE(second.background.has_value());
    EXPECT_EQ(second.language, 0x0409);
}

// Each paragraph's mark keeps its own format, whatever the mark before it or the text in it,
// after a table too.
TEST_F(WordFormatTest, ParagraphMarksKeepTheirOwnFormats)
{
    wf::Document model;
    // Neighbouring marks differ in size, so a mark that took over the format of the one before it
    // is caught. The first and fourth share 20, with others in between.
    const int sizes[] = {20, 28, 36, 20, 24};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        // The table stands between the third and fourth paragraphs, so the fourth mark is the
        // first one after a table. Its single cell holds an empty paragraph.
        if (i == 3) {
            wf::Table table;
            table.rows.emplace_back();
            table.rows.back().cells.emplace_back();
            table.rows.back().cells.back().paragraphs.emplace_back();
            model.body.blocks.emplace_back(table);
        }
        wf::Paragraph p;
        p.markFormat.halfPoints = sizes[i];
        wf::CharFormat text;
        // The text size 22 matches none of the mark sizes, so a mark that picked up the format of
        // its text cannot pass by chance. The third paragraph gets no text at all and its mark has
        // to stand by itself.
        text.halfPoints = 22;
        if (i != 2)
            p.content = {wf::Run{u"段落%1"_s.arg(i), text}};
        model.body.blocks.emplace_back(p);
    }
    ASSERT_TRUE(control.loadBytes(wf::WordFile::save(model), platform::richtext::kFormatWord, false));

    wf::Document back;
    ASSERT_TRUE(wf::WordFile::load(control.saveBytes(platform::richtext::kFormatWord), back));
    std::vector<int> marks;
    // The walk takes top-level paragraphs and passes over the table, whose cell paragraphs lie
    // inside the table block and do not shift the order of the marks.
    for (const wf::Block &block : back.body.blocks) {
        if (const auto *p = std::get_if<wf::Paragraph>(&block))
            marks.push_back(p->markFormat.halfPoints);
    }
    // More paragraphs than were put in are accepted, fewer are not. The lower bound also keeps the
    // range taken from the front of the list below valid.
    ASSERT_GE(marks.size(), std::size(sizes));
    EXPECT_EQ(std::vector<int>(marks.begin(), marks.begin() + std::size(sizes)),
              std::vector<int>(std::begin(sizes), std::end(sizes)));
}

// The attributes are set together on one paragraph, unlike the tests that set them singly, so this
// covers formats that could disturb each other when written side by side.
TEST_F(WordFormatTest, PresetFormatsComeBack)
{
    // Font, size, colours, bold, alignment, left indent and spacing of the default presets.
    struct Preset {
        const char *name;
        double size;
        int fore, bold, align, left, before, after;
    };
    const Preset presets[] = {
        {"heading 1", 14, 0x505A85, 1, 0, 160, 180, 160}, {"heading 2", 12, 0x4D6854, 1, 0, 160, 140, 120},
        {"heading 3", 11, 0x563F3A, 1, 0, 160, 100, 80},  {"body", 10, 0, 0, 0, 60, 0, 0},
        {"emphasis", 10, 0, 1, 0, 60, 0, 0},              {"supplement", 9, 0x808080, 0, 0, 60, 0, 0},
        {"header", 9, 0x563F3A, 0, 1, 0, 0, 0},
    };
    for (const Preset &preset : presets) {
        SCOPED_TRACE(preset.name);
        control.clear();
        // The line end gives the formatted paragraph a mark of its own, with an empty paragraph
        // after it.
        type(u"書式の段落\n"_s);
        select(control, u"書式の段落"_s);
        control.setFontName(u"ＭＳ Ｐゴシック"_s);
        control.setFontSize(preset.size);
        control.setForeColor(preset.fore);
        // White is set explicitly and must return as white, as a background that was set and not
        // as a missing one read as some other colour.
        control.setBackColor(0xFFFFFF);
        control.setBold(preset.bold);
        control.setAlignment(preset.align);
        control.setIndent(75, preset.left);
        control.setIndent(78, preset.before);
        control.setIndent(79, preset.after);
        TxControl &back = roundTrip();
        select(back, u"書式の段落"_s);
        EXPECT_EQ(back.fontName(), u"ＭＳ Ｐゴシック"_s);
        EXPECT_EQ(back.fontSize(), preset.size);
        EXPECT_EQ(back.foreColor(), preset.fore);
        EXPECT_EQ(back.backColor(), 0xFFFFFF);
        EXPECT_EQ(back.bold(), preset.bold);
        EXPECT_EQ(back.alignment(), preset.align);
        EXPECT_EQ(back.indent(75), preset.left);
        EXPECT_EQ(back.indent(78), preset.before);
        EXPECT_EQ(back.indent(79), preset.after);
    }
}

// The page is carried as width, height and orientation together. The landscape sizes are the
// portrait ones exchanged, so a reader that swapped the sides once more because of the orientation
// would fail.
TEST_F(WordFormatTest, PageSizesAndOrientationsComeBackInWholeTwips)
{
    struct Case {
        const char *name;
        int width, height;
        int orientation;
    };
    const Case cases[] = {
        {"A4", 11906, 16838, 0}, {"A4 landscape", 16838, 11906, 1}, {"Letter", 12240, 15840, 0},
        {"Letter landscape", 15840, 12240, 1}, {"B5", 10319, 14571, 0}, {"B5 landscape", 14571, 10319, 1},
    };
    type(u"頁"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.setPageWidth(c.width);
        control.setPageHeight(c.height);
        // The orientation is written straight into the document's page, after width and height, so
        // these three values are exactly the case's.
        control.document().page.orientation = c.orientation;
        control.setPageMargin(22, 850.5);  // the editor's default: the file holds whole twips
        control.setPageMargin(23, 1134);
        control.setPageMargin(24, 567.5);
        control.setPageMargin(25, 851.5);
        TxControl &back = roundTrip();
        EXPECT_EQ(back.pageWidth(), c.width);
        EXPECT_EQ(back.pageHeight(), c.height);
        EXPECT_EQ(back.orientation(), c.orientation);
        // Halves go to the even neighbour: 850.5 becomes 850 but 851.5 becomes 852. Rounding
        // halves up would break the first, cutting the fraction off would break the second.
        EXPECT_EQ(back.pageMargin(22), 850);
        // The page's own value is compared too, so that the loaded document really holds a whole
        // number and not a fraction the getter might round.
        EXPECT_EQ(back.document().page.marginLeft, 850.0);
        EXPECT_EQ(back.pageMargin(23), 1134);
        EXPECT_EQ(back.pageMargin(24), 568);  // half to even
        EXPECT_EQ(back.pageMargin(25), 852);
    }
}

// Three fields are made, listed from the control and listed again from the reloaded one. Positions
// are part of the list, so a field that came back one character too wide fails even with its data
// right.
TEST_F(WordFormatTest, MarkedFieldsComeBackWithTypeDataAndText)
{
    type(u"前 "_s);
    control.insertField(u"例のサイト"_s);
    control.setFieldType(1);
    // Quotes and backslashes have a meaning of their own inside a Word field instruction, so this
    // data comes back whole only if writer and reader agree on how to escape them.
    control.setFieldData(u"http://example.com/?q=\"引用\"\\x"_s);
    // The caret leaves the field before more is typed, so that the following text does not become
    // part of it. Type and data are set before this, while the new field is still the current one.
    caretToEnd();
    type(u" 中 "_s);
    control.insertField(u"タグ"_s);
    control.setFieldType(2);
    control.setFieldData(u"TG_3"_s);
    caretToEnd();
    control.insertField(QString());  // a template field without text
    control.setFieldType(1);
    control.setFieldData(u"@"_s);
    caretToEnd();
    type(u" 後"_s);

    // Every field as the enumeration gives it: type, data, text, start and end.
    auto fields = [](TxControl &c) {
        std::vector<std::tuple<int, QString, QString, int, int>> all;
        // Enumeration starts from 0 and ends when 0 comes back, so 0 is never the identifier of a
        // field. The getters read the current field, which is why each one is made current first;
        // the loop leaves the last field current.
        for (int id = c.nextField(0); id != 0; id = c.nextField(id)) {
            c.setCurrentField(id);
            all.emplace_back(c.fieldType(), c.fieldData(), c.fieldText(), c.fieldStart(), c.fieldEnd());
        }
        return all;
    };
    const auto expected = fields(control);
    // Without this count, two equally empty lists would compare as equal. It also guards the index
    // in the next check.
    ASSERT_EQ(expected.size(), 3u);
    // The source must hold the awkward data unchanged, or the final comparison could match two
    // values damaged in the same way.
    EXPECT_EQ(std::get<1>(expected[0]), u"http://example.com/?q=\"引用\"\\x"_s);
    TxControl &back = roundTrip();
    EXPECT_EQ(back.text(), control.text());
    EXPECT_EQ(fields(back), expected);
}

TEST_F(WordFormatTest, OutsideFieldsKeepTheirResultAsText)
{
    wf::Document model;
    // A page number field has no counterpart among the engine's fields. Its last result, 3, stays
    // as ordinary text between its neighbours, the instruction does not show, and the enumeration
    // finds no field.
    wf::Field page;
    page.instruction = u"PAGE"_s;
    page.result = {wf::Run{u"3"_s, {}}};
    wf::Paragraph p;
    p.content = {wf::Run{u"頁 "_s, {}}, page, wf::Run{u" 終"_s, {}}};
    model.body.blocks.emplace_back(p);
    ASSERT_TRUE(control.loadBytes(wf::WordFile::save(model), platform::richtext::kFormatWord, false));
    EXPECT_EQ(control.text(), u"頁 3 終"_s);
    EXPECT_EQ(control.nextField(0), 0);
}

// Word's own characters in a file's text: hyphens become Unicode's, an object mark whose
// object is not carried is dropped rather than left as a character with nothing behind it.
TEST_F(WordFormatTest, WordCharactersReadAsTheEnginesText)
{
    struct Case {
        QString file, engine;
    };
    // The first literal is split after \x1e because a hex escape takes in each hex digit that
    // follows, and the b of "breaking" is one. The h after \x1f is not, so that literal can stay
    // whole.
    const Case cases[] = {
        {u"non\x1e" u"breaking"_s, u"non\u2011breaking"_s},
        {u"optional\x1fhyphen"_s, u"optional\u00adhyphen"_s},
        {u"絵\x01の後"_s, u"絵の後"_s},
        {u"錨\x08の後"_s, u"錨の後"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        wf::Document model;
        wf::Paragraph p;
        p.content = {wf::Run{c.file, {}}};
        model.body.blocks = {p};
        ASSERT_TRUE(control.loadBytes(wf::WordFile::save(model), platform::richtext::kFormatWord, false));
        EXPECT_EQ(control.text(), c.engine);
    }
}

// The texts differ in kind: full width, half width, and one with a line end inside the cell. They
// sit in scattered cells, so text that slid into a neighbouring cell is noticed.
TEST_F(WordFormatTest, TablesComeBackWithCellTextAndTheTextAround)
{
    type(u"表の前\n"_s);
    ASSERT_TRUE(control.insertTable(2, 3));
    const int table = control.tableAtCaret();
    control.setCellText(table, 1, 1, u"氏名"_s);
    control.setCellText(table, 1, 3, u"ｶﾅ"_s);
    control.setCellText(table, 2, 2, u"一\r\n二"_s);
    caretToEnd();
    type(u"表の後"_s);

    TxControl &back = roundTrip();
    EXPECT_EQ(back.text(), control.text());
    // A table is found through the caret, so the caret is put into a cell first. The identifier is
    // asked for again because the one from the source control need not hold in the loaded one.
    back.setSelStart(back.text().indexOf(u"氏名"_s));
    const int backTable = back.tableAtCaret();
    ASSERT_NE(backTable, 0);
    EXPECT_EQ(back.rowCount(backTable), 2);
    EXPECT_EQ(back.columnCount(backTable), 3);
    // Rows and columns count from 1. The cells left empty are compared as well, and the two-line
    // cell is compared with what the control made of its line end.
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(back.cellText(backTable, row, column), control.cellText(table, row, column)) << row << "," << column;
}

// Text and block count are both compared after the round trip. The count catches an empty
// paragraph that might otherwise gather in front of the table with each save and load.
TEST_F(WordFormatTest, ATableOpeningTheDocumentAddsNoParagraph)
{
    ASSERT_TRUE(control.insertTable(1, 2));
    control.setCellText(control.tableAtCaret(), 1, 2, u"右"_s);
    const QString text = control.text();
    const wf::Document model = TxWordFormat::toModel(control.document());
    ASSERT_FALSE(model.body.blocks.empty());
    EXPECT_TRUE(std::holds_alternative<wf::Table>(model.body.blocks.front()));
    EXPECT_EQ(roundTrip().text(), text);
    // Reads the other control, which the roundTrip call on the line before has just filled. The
    // two checks must stay in this order.
    EXPECT_EQ(TxWordFormat::toModel(other.document()).body.blocks.size(), model.body.blocks.size());
}

TEST_F(WordFormatTest, ShortRowsSpanTheRestAndKeepTheirWidths)
{
    wf::Document model;
    wf::Table table;
    auto cell = [](const QString &text, int width) {
        wf::Paragraph p;
        p.content = {wf::Run{text, {}}};
        wf::TableCell out;
        out.paragraphs = {p};
        out.width = width;
        return out;
    };
    // The second row's single cell is 3000 wide, the sum of the 1000 and 2000 above it, so its
    // right edge meets the table's and it has to span both columns.
    table.rows = {wf::TableRow{{cell(u"左"_s, 1000), cell(u"右"_s, 2000)}}, wf::TableRow{{cell(u"全幅"_s, 3000)}}};
    // A paragraph follows the table because a Word text ends with a paragraph mark, which a table
    // alone would not supply.
    model.body.blocks = {table, wf::Paragraph{}};
    ASSERT_TRUE(control.loadBytes(wf::WordFile::save(model), platform::richtext::kFormatWord, false));
    control.setSelStart(int(control.text().indexOf(u"左"_s)));
    const int id = control.tableAtCaret();
    ASSERT_NE(id, 0);
    EXPECT_EQ(control.columnCount(id), 2);
    // The spanning cell is addressed by its first column.
    EXPECT_EQ(control.cellText(id, 2, 1), u"全幅"_s);

    const wf::Document back = TxWordFormat::toModel(roundTrip().document());
    const auto &rows = std::get<wf::Table>(back.body.blocks.at(0)).rows;
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].cells.size(), 2u);
    EXPECT_EQ(rows[0].cells[0].width, 1000);
    EXPECT_EQ(rows[0].cells[1].width, 2000);
    // The wide cell is the first of a merge across both columns, under each its width.
    ASSERT_EQ(rows[1].cells.size(), 2u);
    EXPECT_EQ(rows[1].cells[0].width, 1000);
    EXPECT_EQ(rows[1].cells[1].width, 2000);
    EXPECT_EQ(rows[1].cells[0].horizontalMerge, wf::Merge::First);
    EXPECT_EQ(rows[1].cells[1].horizontalMerge, wf::Merge::Continued);
    EXPECT_EQ(rows[1].cells[0].paragraphs.at(0).plainText(), u"全幅"_s);
}

// Inline pictures reach the model as stored, with their shown size; one placed on the page is a
// frame before its paragraph.
TEST_F(WordFormatTest, InlinePicturesReachTheModelAndPositionedOnesAsFrames)
{
    type(u"絵"_s);
    ASSERT_NE(control.insertPictureInline(picture(40, 20), -1, 100, 100), 0);
    // The position 100, 200 is what the frame must carry further down. This picture also differs
    // from the inline one in size and colour, so the two cannot be confused.
    ASSERT_NE(control.insertPicturePositioned(picture(10, 10, Qt::blue), -1, 3, 100, 200, 100, 100, 3, 320), 0);
    const wf::Document model = TxWordFormat::toModel(control.document());
    // Two blocks although one paragraph was typed: the placed picture gets a paragraph of its own,
    // and it comes first even though it was inserted last.
    ASSERT_EQ(model.body.blocks.size(), 2u);
    const auto &placed = std::get<wf::Paragraph>(model.body.blocks.at(0));
    // The frame is optional, so it is asserted before it is read through.
    ASSERT_TRUE(placed.format.frame);
    EXPECT_EQ(placed.format.frame->x, 100);
    EXPECT_EQ(placed.format.frame->y, 200);
    const auto &content = std::get<wf::Paragraph>(model.body.blocks.at(1)).content;
    std::vector<const wf::Picture *> pictures;
    for (const wf::Inline &piece : content)
        if (const auto *p = std::get_if<wf::Picture>(&piece))
            pictures.push_back(p);
    // Exactly one picture in the text's paragraph shows that the placed one was moved out and not
    // also left inline.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->kind, u"png"_s);
    // An inch is 1440 twips, so at 96 dots one pixel is 15 twips: 40 by 20 pixels give 600 by 300.
    EXPECT_EQ(pictures[0]->widthTwips, 600);  // 40 pixels at 96 dots per inch
    EXPECT_EQ(pictures[0]->heightTwips, 300);
    // The data must decode to the original pixel size, which shows that the picture was passed on
    // and not redrawn at its shown size.
    EXPECT_TRUE(QImage::fromData(pictures[0]->data).size() == QSize(40, 20));
}

// The Word bytes are written from the engine's stories as they are walked, without the model in
// between: they are the model's bytes exactly, whatever the stories hold.
TEST_F(WordFormatTest, SavedBytesAreTheBytesOfTheDocumentsModel)
{
    // The builders take the test object so that they can use its typing helpers. An ASSERT inside
    // one leaves that builder alone, and the comparison still runs on whatever was built up to
    // then.
    struct Case {
        QString name;
        std::function<void(WordFormatTest &)> build;
    };
    std::vector<Case> cases = {
        {u"empty"_s, [](WordFormatTest &) {}},
        {u"everything"_s, [](WordFormatTest &t) { buildRichDocument(t); }},
        {u"long note"_s,
         [](WordFormatTest &t) {
             for (int i = 0; i < 300; ++i)
                 t.type(u"打合せの記録。来月の会合に\t出席予定\x0b資料は事前に送付。\n"_s);
             // Making one word bold gives the story a second character format, so this long text
             // cannot be written from its blocks alone.
             t.select(t.control, u"来月"_s);
             t.control.setBold(1);
             t.caretToEnd();
             t.type(u"\x0c最後の頁"_s);
         }},
        {u"table first"_s,
         [](WordFormatTest &t) {
             ASSERT_TRUE(t.control.insertTable(2, 2));
             t.control.setCellText(t.control.tableAtCaret(), 2, 1, u"左下"_s);
         }},
        // Notes in one character format, in stretches of differing paragraph formats.
        {u"typed note"_s,
         [](WordFormatTest &t) {
             // The text starts with an empty paragraph and has another one inside, both places
             // where a stretch of equal paragraphs has no text to begin with. The repeated lines
             // form one long stretch before the formats change.
             t.control.setSelText(u"\n先頭が空の後\n\n"_s + u"打合せの記録。来月の会合に出席予定。\n"_s.repeated(40) +
                                  u"中央\n字下げ\n最後"_s);
             t.select(t.control, u"中央"_s);
             t.control.setAlignment(2);
             t.select(t.control, u"字下げ"_s);
             t.control.setIndent(75, 400);
             // Paragraph formats may differ, but the character format must still be a single one.
             // If this count grew, the case would quietly test the other way of writing.
             ASSERT_EQ(charFormatCount(t.control), 1);
         }},
        {u"typed note of one paragraph format"_s,
         [](WordFormatTest &t) {
             t.control.setSelText(u"\n先頭が空の後\n\n"_s + u"打合せの記録。\t来月の会合に出席予定。\n"_s.repeated(40) + u"最後\n"_s);
             ASSERT_EQ(charFormatCount(t.control), 1);
             // One paragraph format as well, so the whole note forms a single stretch with no
             // change of format to split it.
             ASSERT_EQ(formatCount(t.control, &QTextFormat::isBlockFormat), 1);
         }},
        {u"typed note with tabs and control characters"_s,
         [](WordFormatTest &t) {
             // In a Word file 0x07 ends a table cell, 0x01 stands for an object and 0x13 opens a
             // field. Here they are mere characters in a text, and both ways of writing must deal
             // with them alike. The last paragraph ends in a tab.
             t.control.setSelText(u"表\t見出し\n\x07鐘\x01\x13\n\n"_s.repeated(20) + u"終わり\t"_s);
             t.select(t.control, u"見出し"_s);
             t.control.setAlignment(1);
             ASSERT_EQ(charFormatCount(t.control), 1);
         }},
    };
    // The fixtures are read from three formats, so the stories compared are also ones that other
    // readers filled and not just what typing can produce.
    const struct {
        const char *file;
        int format;
    } fixtures[] = {
        {"features.doc", platform::richtext::kFormatWord},  {"features.rtf", platform::richtext::kFormatRtf},
        {"features.docx", platform::richtext::kFormatDocx}, {"headers.doc", platform::richtext::kFormatWord},
        {"headers.rtf", platform::richtext::kFormatRtf},    {"sections.docx", platform::richtext::kFormatDocx},
        {"styles.doc", platform::richtext::kFormatWord},    {"table.doc", platform::richtext::kFormatWord},
        {"table.docx", platform::richtext::kFormatDocx},    {"floating.doc", platform::richtext::kFormatWord},
        {"textbox.doc", platform::richtext::kFormatWord},   {"landscape.rtf", platform::richtext::kFormatRtf},
    };
    for (const auto &f : fixtures)
        cases.push_back({QString::fromLatin1(f.file), [f](WordFormatTest &t) {
                             // The entry is captured by value, so the stored builder does not
                             // refer to a loop variable that is gone by the time it runs.
                             ASSERT_TRUE(t.control.loadBytes(fixture(f.file), f.format, false));
                         }});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        control.clear();
        c.build(*this);
        // Both sides start from the same document: the left writes straight from the stories, the
        // right builds the model first. A change to what either one writes has to be made in both.
        EXPECT_EQ(TxWordFormat::save(control.document()), wf::WordFile::save(TxWordFormat::toModel(control.document())));
    }
}

// A story whose text all carries one format is read by its blocks alone; the same text in a
// story that also holds a second format (one whose text was deleted) is read fragment by
// fragment. Both give the same file.
TEST_F(WordFormatTest, ATextOfOneFormatSavesAsItDoesBesideAnotherFormat)
{
    // The texts cover empty paragraphs at the start, in the middle and at the end, tabs, a line
    // break, a control character, and a text long enough to hold many paragraphs.
    const QString cases[] = {
        u"山田太郎様、お世話になっております。"_s,
        u"一行目\x0b二行目\n\n空の後\t終わり"_s,
        u"\n先頭が空\n"_s,
        u"表\t見出し\n\n本文\x07\t続き\n"_s,
        u"打合せの記録。\n来月の会合に出席予定。\n資料は事前に送付。"_s.repeated(40),
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.left(20).toStdString());
        // Fresh controls for each text, because formats stay in a document's collection after
        // their text is gone. A reused plain control could bring in a second format from an
        // earlier case.
        TxControl plain, mixed;
        plain.setSelText(text);
        mixed.setSelText(text + u"太字"_s);
        // None of the texts contains these two characters, so the search finds the ones just
        // appended. They are made bold and then replaced by nothing, which leaves the format
        // without its text.
        select(mixed, u"太字"_s);
        mixed.setBold(1);
        mixed.setSelText(QString());
        ASSERT_EQ(mixed.text(), plain.text());
        // These two counts are what makes the comparison worth anything: one format sends the text
        // through the blocks, more than one sends it through the fragments.
        ASSERT_EQ(charFormatCount(plain), 1);
        ASSERT_GT(charFormatCount(mixed), 1);
        EXPECT_EQ(TxWordFormat::save(mixed.document()), TxWordFormat::save(plain.document()));
    }
}

TEST_F(WordFormatTest, InsertPutsTheTextAtTheCaretAndKeepsThePage)
{
    type(u"前後"_s);
    control.setPageWidth(11906);
    TxControl source;
    source.setSelText(u"挿入"_s);
    source.insertField(u"リンク"_s);
    source.setFieldType(1);
    source.setFieldData(u"x"_s);
    // A width unlike the receiving document's 11906, so a page taken over along with the text
    // would be seen.
    source.setPageWidth(15840);
    const QByteArray bytes = source.saveBytes(platform::richtext::kFormatWord);

    // The caret goes between the two characters of the text, so an insertion at the start or the
    // end gives a different string.
    caretTo(1);
    ASSERT_TRUE(control.loadBytes(bytes, platform::richtext::kFormatWord, true));
    EXPECT_EQ(control.text(), u"前挿入リンク後"_s);
    const int link = control.nextField(0);
    ASSERT_TRUE(control.setCurrentField(link));
    EXPECT_EQ(control.fieldData(), u"x"_s);
    // Positions of a field count from 1: one character before it and two inserted ones put its
    // start at the fourth.
    EXPECT_EQ(control.fieldStart(), 4);
    // Position 6 is 1 + 2 + 3 characters in, right behind the first inserted field. The second
    // copy must land after that field and not inside it.
    caretTo(6);
    ASSERT_TRUE(control.loadBytes(bytes, platform::richtext::kFormatWord, true));
    EXPECT_EQ(control.text(), u"前挿入リンク挿入リンク後"_s);
    EXPECT_EQ(control.pageWidth(), 11906);
    // Each insertion's field is a field of its own.
    const int first = control.nextField(0);
    const int second = control.nextField(first);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);

    // A header takes the bytes' text in place of its own.
    control.setHeaderFooterFlags(1);
    // From here until the call with 0, typing, loading and text all work on the header. That is
    // why a load with insert false replaces the header's text and leaves the body as it was.
    control.editHeaderFooter(1);
    type(u"古い"_s);
    ASSERT_TRUE(control.loadBytes(bytes, platform::richtext::kFormatWord, false));
    EXPECT_EQ(control.text(), u"挿入リンク"_s);
    control.editHeaderFooter(0);
    EXPECT_EQ(control.text(), u"前挿入リンク挿入リンク後"_s);
}

// Divides the state in two: what belongs to the document, such as the header flags, is reset by a
// load, while view mode and print zoom belong to the control and stay.
TEST_F(WordFormatTest, LoadReplacesTheContentButKeepsTheView)
{
    type(u"古い本文"_s);
    control.setHeaderFooterFlags(1);
    control.setViewMode(2);
    control.setPrintZoom(80);
    TxControl source;
    source.setSelText(u"新しい本文"_s);
    ASSERT_TRUE(control.loadBytes(source.saveBytes(platform::richtext::kFormatWord), platform::richtext::kFormatWord, false));
    EXPECT_EQ(control.text(), u"新しい本文"_s);
    EXPECT_EQ(control.headerFooterFlags(), 0);
    EXPECT_EQ(control.viewMode(), 2);
    EXPECT_EQ(control.printZoom(), 80);
    // The undo history goes with the old content, so its steps cannot be applied to text they were
    // not made for.
    EXPECT_FALSE(control.canUndo());
}

TEST_F(WordFormatTest, BytesThatAreNoWordFileLeaveTheDocumentAndSayWhy)
{
    type(u"そのまま"_s);
    QByteArray truncated = fixture("styles.doc");
    // A third of a real file still begins like one, so the refusal has to come from reading
    // further than the opening bytes.
    truncated.truncate(truncated.size() / 3);
    const QByteArray cases[] = {QByteArray(), QByteArray("plain text, not a document"), truncated,
                                control.saveBytes(3)};
    for (const QByteArray &bytes : cases) {
        // Both modes are tried because replacing must not clear the old text before the new bytes
        // have proved readable.
        for (bool insert : {false, true}) {
            // The cases have no names and may be binary, so the trace shows their first bytes in
            // hex; for the empty case it is blank.
            SCOPED_TRACE(bytes.left(16).toHex().toStdString());
            EXPECT_FALSE(control.loadBytes(bytes, platform::richtext::kFormatWord, insert));
            EXPECT_EQ(control.text(), u"そのまま"_s);
            // Guards the call to last, which must not be made on an empty list.
            ASSERT_FALSE(core::DiagnosticLog::recent().isEmpty());
            EXPECT_TRUE(core::DiagnosticLog::recent().last().contains(u"Word 97-2003 document not read"_s))
                << core::DiagnosticLog::recent().last().toStdString();
        }
    }
}

// Goes through files on disk instead of byte arrays, for saving, replacing and inserting. A path
// that does not exist must make the load return false.
TEST_F(WordFormatTest, FilesSaveLoadAndInsert)
{
    type(u"ファイルの本文"_s);
    const QString path = dir.filePath(u"doc.doc"_s);
    ASSERT_TRUE(control.saveFile(path, platform::richtext::kFormatWord));
    ASSERT_TRUE(other.loadFile(path, platform::richtext::kFormatWord, false));
    EXPECT_EQ(other.text(), u"ファイルの本文"_s);
    other.setSelStart(0);
    ASSERT_TRUE(other.loadFile(path, platform::richtext::kFormatWord, true));
    EXPECT_EQ(other.text(), u"ファイルの本文ファイルの本文"_s);
    EXPECT_FALSE(other.loadFile(dir.filePath(u"missing.doc"_s), platform::richtext::kFormatWord, false));
}

// Files LibreOffice wrote from the project's own sources (tests/fixtures/wordfile).
TEST_F(WordFormatTest, StyledFixtureLoadsWithItsTextFormatsAndPage)
{
    ASSERT_TRUE(control.loadBytes(fixture("styles.doc"), platform::richtext::kFormatWord, false));
    EXPECT_EQ(control.text(), u"見出し一\n本文の段落です。ｶﾀｶﾅ and ASCII.\n右寄せ 斜体下線取消線\n固定行間の段落\n"
                              u"改頁後 Arial と明朝\n一行目\x0b二行目\tタブの後"_s);
    // Each passage is found by its text, so these checks hold whatever positions the characters
    // have. The paragraph values read here belong to the paragraph the selection lies in.
    select(control, u"見出し一"_s);
    EXPECT_EQ(control.fontName(), u"ＭＳ Ｐゴシック"_s);
    EXPECT_EQ(control.fontSize(), 14.0);
    EXPECT_EQ(control.bold(), 1);
    EXPECT_EQ(control.foreColor(), 0x505A85);
    EXPECT_EQ(control.alignment(), 2);
    EXPECT_EQ(control.indent(75), 160);
    EXPECT_EQ(control.indent(78), 180);
    EXPECT_EQ(control.indent(79), 160);

    select(control, u"本文の段落"_s);
    EXPECT_EQ(control.fontSize(), 10.5);
    EXPECT_EQ(control.alignment(), 3);
    EXPECT_EQ(control.indent(76), 200);
    EXPECT_EQ(control.indent(77), 200);

    select(control, u"斜体下線取消線"_s);
    EXPECT_EQ(control.alignment(), 1);
    // Each of the three reports 1 when set, so the sum is 3. Bold is checked apart because it must
    // not have run on from the heading.
    EXPECT_EQ(control.italic() + control.underline() + control.strikethrough(), 3);
    EXPECT_EQ(control.bold(), 0);
    EXPECT_EQ(control.foreColor(), 0x0000FF);
    EXPECT_EQ(control.backColor(), 0x00FFFF);

    select(control, u"Arial と明朝"_s);
    EXPECT_EQ(control.fontName(), u"Arial"_s);
    EXPECT_EQ(control.fontSize(), 12.0);
    const wf::Document model = TxWordFormat::toModel(control.document());
    // Blocks count from 0, so 4 is the fifth paragraph, the one starting after the page break, and
    // 3 is the one with fixed line spacing.
    const auto &fonts = std::get<wf::Paragraph>(model.body.blocks.at(4));
    // The control reports one font name for a selection, so the pair of Latin and East Asian fonts
    // is looked up in the model. Any run may carry it, as the paragraph's division into runs is
    // not fixed here.
    EXPECT_TRUE(std::any_of(fonts.content.begin(), fonts.content.end(), [](const wf::Inline &piece) {
        const auto *run = std::get_if<wf::Run>(&piece);
        return run && run->format.font == u"Arial"_s && run->format.eastAsianFont == u"ＭＳ 明朝"_s;
    }));
    EXPECT_TRUE(fonts.format.pageBreakBefore);
    EXPECT_EQ(std::get<wf::Paragraph>(model.body.blocks.at(3)).format.exactLineSpacing, 360);

    // Twenty twips are one point, which leaves room for a page size the writing program rounded in
    // its own units.
    EXPECT_NEAR(control.pageWidth(), 11906, 20);
    EXPECT_NEAR(control.pageHeight(), 16838, 20);
    EXPECT_EQ(control.pageMargin(22), 1134);
    EXPECT_EQ(control.pageMargin(23), 850);
    EXPECT_EQ(control.orientation(), 0);
    // The line of fixed height and the page break lay out: the document has two pages.
    EXPECT_EQ(control.pageCount(), 2);
}

TEST_F(WordFormatTest, PageFixturesGiveTheFirstSectionsPage)
{
    struct Case {
        const char *file;
        QString text;
        int width, height, orientation;
    };
    // The second file has two sections. The text of both is loaded, joined by ordinary paragraph
    // ends, while the engine has one page to give and takes the first section's.
    const Case cases[] = {
        {"landscape.doc", u"B5 横置きの頁"_s, 14581, 10318, 1},
        {"sections.doc", u"第一節の一\n第一節の二\n第二節"_s, 11906, 16838, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(control.loadBytes(fixture(c.file), platform::richtext::kFormatWord, false));
        EXPECT_EQ(control.text(), c.text);
        EXPECT_NEAR(control.pageWidth(), c.width, 20);
        EXPECT_NEAR(control.pageHeight(), c.height, 20);
        EXPECT_EQ(control.orientation(), c.orientation);
    }
}

TEST_F(WordFormatTest, TableFixtureLoadsItsCellsAndLink)
{
    ASSERT_TRUE(control.loadBytes(fixture("table.doc"), platform::richtext::kFormatWord, false));
    const QString text = control.text();
    // In the control's text a table shows as 0x07 in front of its first cell, here directly after
    // the preceding paragraph with no line end between them.
    EXPECT_TRUE(text.startsWith(u"表の前の段落\x07一"_s)) << text.toStdString();
    // The paragraph before the table does not contain this character, so the first match is the
    // cell and the caret lands inside the table.
    control.setSelStart(int(text.indexOf(u"一"_s)));
    const int table = control.tableAtCaret();
    ASSERT_NE(table, 0);
    EXPECT_EQ(control.rowCount(table), 2);
    EXPECT_EQ(control.columnCount(table), 2);
    EXPECT_EQ(control.cellText(table, 1, 1), u"一"_s);
    EXPECT_EQ(control.cellText(table, 2, 2), u"四\x0b改行"_s);
    const int link = control.nextField(0);
    ASSERT_NE(link, 0);
    control.setCurrentField(link);
    EXPECT_EQ(control.fieldType(), 1);
    EXPECT_EQ(control.fieldData(), u"http://example.com/"_s);
    EXPECT_EQ(control.fieldText(), u"例のサイト"_s);
    select(control, u"太字"_s);
    EXPECT_EQ(control.bold(), 1);
    select(control, u"青"_s);
    // Blue is the high byte in the engine's colours, so pure blue is 0xFF0000.
    EXPECT_EQ(control.foreColor(), 0xFF0000);
}

// Loads the fixture, saves it as PDF and lets an outside tool read the text back, so the
// characters are checked as another program would extract them. Without that tool the test is
// skipped, not failed.
TEST_F(WordFormatTest, LoadedFixturePrintsToPdfWithItsJapaneseText)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    ASSERT_TRUE(control.loadBytes(fixture("styles.doc"), platform::richtext::kFormatWord, false));
    const QString path = dir.filePath(u"styles.pdf"_s);
    ASSERT_TRUE(control.saveFile(path, 12));
    QProcess process;
    // The dash sends the text to standard output, and the encoding asked for must match the
    // fromUtf8 call that reads it.
    process.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    ASSERT_TRUE(process.waitForFinished(testing_support::waitCeilingMs()));
    // Every character reads as itself: no Kangxi radical stands for an ideograph.
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // A Kangxi radical can look the same as an ideograph yet has another code point, so these
    // comparisons fail on it even where the printed page looks right.
    for (const QString &expected : {u"見出し一"_s, u"本文の段落です。"_s, u"固定行間の段落"_s, u"改頁後"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    // pdftotext closes each page with a form feed, the last one included, so the count equals the
    // number of pages.
    EXPECT_EQ(text.count(QChar(u'\f')), 2);  // two pages
}

}  // namespace
}  // namespace richtext_test
