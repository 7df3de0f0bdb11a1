// Values set together, a paragraph end that makes its new paragraph in given values, and
// reading the format at another position without moving the caret.
#include "RichTextFixture.h"

#include "platform/richtext/TxFormatChange.h"

#include <QSignalSpy>

namespace richtext_test {
namespace {

using platform::richtext::TxFormatChange;

// Every value a style sets, as the setters and as one change.
void setOneByOne(TxControl &c)
{
    c.setListKind(1);
    c.setAlignment(2);
    c.setFrameValue(19, 7936);
    c.setIndent(75, 160);
    c.setIndent(78, 180);
    c.setLineSpacing(336);
    c.setParagraphAttribute(48, 5);
    c.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    c.setFontSize(14);
    c.setBold(1);
    c.setForeColor(0x505A85);
    c.setBackColor(0xFFFFFF);
    c.setUnderline(0);
    c.setCharAttribute47(0);
}

TxFormatChange allTogether()
{
    TxFormatChange change;
    change.noList().alignment(2).frameValue(19, 7936).indent(75, 160).indent(78, 180).lineSpacing(336);
    change.paragraphAttribute(48, 5).fontName(QStringLiteral("ＭＳ Ｐゴシック")).fontSize(14).bold(1);
    change.foreColor(0x505A85).backColor(0xFFFFFF).underline(0).charAttribute47(0);
    return change;
}

TEST_F(RichTextTest, ValuesSetTogetherGiveTheDocumentTheSettersGiveOneByOne)
{
    struct Case {
        const char *name;
        int start;
        int length;
    };
    // Within a paragraph, over a paragraph end and the list item after it, and at the caret
    // (the values then go to the paragraph and to what is typed next).
    const Case cases[] = {{"one word", 0, 3}, {"two paragraphs", 2, 7}, {"caret", 5, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TxControl together;
        for (TxControl *each : {&control, &together}) {
            each->clear();
            each->setSelText(QStringLiteral("one\ntwo\nthree"));
            each->setSelStart(8);
            each->setListKind(3);
            each->setSelStart(c.start);
            each->setSelLength(c.length);
        }
        setOneByOne(control);
        together.applyFormat(allTogether());
        for (TxControl *each : {&control, &together})
            each->setSelText(QStringLiteral("x"));
        EXPECT_EQ(together.saveBytes(3), control.saveBytes(3));
    }
}

TEST_F(RichTextTest, AParagraphEndMakesItsNewParagraphInTheValuesGiven)
{
    type(QStringLiteral("Title\nbody"));
    caretTo(0);
    control.setSelLength(5);
    control.applyFormat(allTogether());
    control.setListKind(2);
    caretTo(5);
    const QByteArray before = control.saveBytes(3);

    TxFormatChange body;
    body.noList().alignment(0).indent(75, 60).lineSpacing(240).fontSize(10).bold(0);
    control.insertParagraphEnd(body);
    EXPECT_EQ(control.text(), QStringLiteral("Title\n\nbody"));
    EXPECT_EQ(control.selStart(), 6);
    EXPECT_EQ(control.listKind(), 1);
    EXPECT_EQ(control.indent(75), 60);
    EXPECT_EQ(control.lineSpacing(), 240);
    EXPECT_EQ(control.indent(78), 180);  // what the change leaves alone comes from the paragraph before
    type(QStringLiteral("x"));
    caretTo(7);
    EXPECT_EQ(control.fontSize(), 10);
    EXPECT_EQ(control.bold(), 0);
    EXPECT_EQ(control.fontName(), QStringLiteral("ＭＳ Ｐゴシック"));

    // The paragraphs before and after keep their own values.
    caretTo(3);
    EXPECT_EQ(control.listKind(), 2);
    EXPECT_EQ(control.indent(75), 160);
    EXPECT_EQ(control.bold(), 1);
    caretTo(10);
    EXPECT_EQ(control.indent(75), 0);
    EXPECT_EQ(control.lineSpacing(), 0);

    // One undo takes the whole step back (the typing first).
    control.undo();
    control.undo();
    EXPECT_EQ(control.saveBytes(3), before);

    // The empty paragraph shows its values when the caret comes back to it.
    caretTo(5);
    control.insertParagraphEnd(body);
    caretTo(0);
    caretTo(6);
    EXPECT_EQ(control.fontSize(), 10);
    EXPECT_EQ(control.indent(75), 60);
    control.undo();

    // A selection is replaced.
    caretTo(1);
    control.setSelLength(3);
    control.insertParagraphEnd(body);
    EXPECT_EQ(control.text(), QStringLiteral("T\ne\nbody"));
    control.undo();
    EXPECT_EQ(control.saveBytes(3), before);
}

TEST_F(RichTextTest, ReadingAtAnotherPositionLeavesTheCaretWhereItIsAndTellsNothing)
{
    type(QStringLiteral("Big\nsmall"));
    caretTo(0);
    control.setSelLength(3);
    control.applyFormat(TxFormatChange().fontSize(20).bold(1).indent(75, 300));
    caretTo(5);
    control.setSelLength(2);
    QSignalSpy caret(&control, &TxControl::caretMoved);
    QSignalSpy status(&control, &TxControl::statusChanged);
    {
        const TxControl::ReadAt at(control, 2);
        EXPECT_EQ(control.fontSize(), 20);
        EXPECT_EQ(control.bold(), 1);
        EXPECT_EQ(control.indent(75), 300);
        EXPECT_EQ(control.selStart(), 2);
        EXPECT_EQ(control.selLength(), 0);
    }
    {
        const TxControl::ReadAt outside(control, -5);  // clamped, as a caret move would be
        EXPECT_EQ(control.selStart(), 0);
    }
    EXPECT_EQ(caret.count(), 0);
    EXPECT_EQ(status.count(), 0);
    EXPECT_EQ(control.selStart(), 5);
    EXPECT_EQ(control.selLength(), 2);
    EXPECT_EQ(control.bold(), 0);
}

}  // namespace
}  // namespace richtext_test
