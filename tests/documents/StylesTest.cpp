// Applying the paragraph styles: what a heading makes of its line, what body text makes of
// several paragraphs, where a style is refused, and what a quiet application leaves alone.
#include "EditorFixture.h"

#include "documents/editor/Frmt.h"
#include "platform/richtext/TxTextEdit.h"

#include <QTest>

namespace documents_test {
namespace {

namespace Frmt = documents::Frmt;

using StyleTest = EditorTest;

TEST_F(StyleTest, AHeadingMakesTheCaretsLineAParagraphOfItsOwn)
{
    // Position 5 lies inside "two", which fills positions 4 to 6. The line breaks on both sides of
    // it become paragraph ends, while the one between "three" and "four" stays a break.
    startWith(QStringLiteral("one↵two↵three↵four"));
    style(Frmt::Heading2, 5);
    EXPECT_EQ(shown(), QStringLiteral("one¶two¶three↵four"));
    caretTo(5);
    EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Heading2).fontSize);
    EXPECT_EQ(control().indent(75), 160);
    EXPECT_EQ(control().indent(78), 140) << "space before";
    EXPECT_EQ(control().indent(79), 120) << "space after";
    // Position 10 is inside "three", now the start of the next paragraph, and must not have taken
    // the heading's indent.
    caretTo(10);
    EXPECT_EQ(control().indent(75), 0) << "the lines after it are untouched";
    caretTo(1);
    EXPECT_EQ(control().indent(75), 0);
}

TEST_F(StyleTest, BodyTextJoinsSelectedParagraphsExceptInLists)
{
    startWith(QStringLiteral("one\ntwo\nthree\nfour"));
    // Thirteen characters reach to the end of "three" but not over its paragraph end, so "four"
    // stays a paragraph of its own.
    style(Frmt::Body, 0, 13);
    EXPECT_EQ(shown(), QStringLiteral("one↵two↵three¶four"));
    caretTo(2);
    EXPECT_EQ(control().lineSpacing(), 240) << "10 points × 20 × 1.2";
    EXPECT_EQ(control().indent(75), 60);

    startWith(QStringLiteral("one\ntwo\nthree"));
    caretTo(0, 7);
    control().setListKind(2);
    view->rtAct(60, std::int16_t(Frmt::Body));
    EXPECT_EQ(shown(), QStringLiteral("one¶two¶three")) << "list paragraphs keep their ends";
}

TEST_F(StyleTest, HeadingsAreRefusedInHostDocumentsAndOnLists)
{
    // For these three document kinds the heading is refused silently: text and size stay, and no
    // message appears.
    for (const std::int16_t iTy : {std::int16_t(-1), std::int16_t(-2), std::int16_t(0)}) {
        startWith(QStringLiteral("one↵two"), iTy);
        const double size = control().fontSize();
        style(Frmt::Heading1, 1);
        EXPECT_EQ(shown(), QStringLiteral("one↵two")) << iTy;
        caretTo(1);
        EXPECT_EQ(control().fontSize(), size) << iTy;
        EXPECT_TRUE(ui.messages.empty());
    }

    // Only the second paragraph is a list, and the selection of five characters just touches it;
    // that is enough to refuse the whole range. A negative style number asks for the same action
    // quietly, so the refusal brings no message.
    for (const bool quiet : {false, true}) {
        ui.messages.clear();
        startWith(QStringLiteral("one\ntwo"));
        caretTo(4);
        control().setListKind(2);
        caretTo(0, 5);
        view->rtAct(60, std::int16_t(quiet ? -Frmt::Heading2 : Frmt::Heading2));
        EXPECT_EQ(shown(), QStringLiteral("one¶two"));
        ASSERT_EQ(ui.messages.size(), quiet ? 0u : 1u);
        if (!quiet) {
            EXPECT_EQ(ui.messages[0].message, QStringLiteral("ﾘｽﾄを含む範囲に対しては､見出しのｽﾀｲﾙは設定できません"));
        }
    }
}

TEST_F(StyleTest, EmphasisAtTheCaretChangesWhatIsTypedNext)
{
    startWith(QStringLiteral("abcd"));
    // Without a selection there is nothing to format, so text and caret stay put and the style
    // waits for the next keys. Position 3 then lies between the typed X and Y, position 1 in the
    // old text.
    style(Frmt::Emphasis, 2);
    EXPECT_EQ(shown(), QStringLiteral("abcd"));
    EXPECT_EQ(control().selStart(), 2);
    QTest::keyClicks(control().editor(), QStringLiteral("XY"));
    EXPECT_EQ(shown(), QStringLiteral("abXYcd"));
    caretTo(3);
    EXPECT_EQ(control().bold(), 1);
    EXPECT_EQ(control().fontName(), Frmt::preset(Frmt::Emphasis).fontName);
    caretTo(1);
    EXPECT_EQ(control().bold(), 0);
}

TEST_F(StyleTest, QuietBodyInsideALineChangesOnlyTheCharacters)
{
    // Inside the line, at column 2, the paragraph keeps its indent of 400 and its line spacing. At
    // column 0 the quiet style formats the paragraph too, giving 60 and 240.
    for (const int column : {2, 0}) {
        startWith(QStringLiteral("abcd"));
        caretTo(0);
        control().setIndent(75, 400);
        caretTo(column);
        view->rtAct(60, std::int16_t(-Frmt::Body));
        caretTo(0, 4);
        control().setSelText(control().selText());  // typing takes the caret's format
        caretTo(column);
        EXPECT_EQ(control().indent(75), column == 0 ? 60 : 400) << column;
        EXPECT_EQ(control().lineSpacing(), column == 0 ? 240 : 0) << column;
    }
}

TEST_F(StyleTest, TagLookPaintsTheWordWithoutMakingAField)
{
    startWith(QStringLiteral("see this"));
    style(7, 4, 4);
    caretTo(6);
    // The colour is red + 256 × green + 65536 × blue, here 0, 128 and 128.
    EXPECT_EQ(control().foreColor(), 0 + 256 * 128 + 65536 * 128);
    EXPECT_EQ(control().underline(), 1);
    // The look alone is applied: the search from the start finds no field.
    EXPECT_EQ(control().nextField(0), 0);
    caretTo(1);
    EXPECT_EQ(control().underline(), 0);
}

}  // namespace
}  // namespace documents_test
