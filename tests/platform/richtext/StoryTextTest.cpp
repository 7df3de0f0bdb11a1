// The story text counts one character per caret position, with the marks where the editor's
// position arithmetic expects them.
#include "RichTextFixture.h"

#include "platform/richtext/TxStoryText.h"

#include <QTextDocument>

namespace richtext_test {
namespace {

using platform::richtext::storyEnd;

// Each case builds its story through the caret, then checks the text against the expected marks
// and its length against storyEnd, so a mark that took no caret position, or two, would show.
TEST_F(RichTextTest, TextLengthEqualsTheLastCaretPositionWithEveryKindOfMark)
{
    struct Case {
        const char *name;
        std::function<void(RichTextTest &)> build;
        QString expected;
    };
    // A picture stands in the text as character 1, and a table's boundaries as character 7.
    const QString obj(QChar(1)), cell(QChar(7));
    const std::vector<Case> cases = {
        {"paragraphs", [](RichTextTest &t) { t.type(QStringLiteral("ab\ncd")); }, QStringLiteral("ab\ncd")},
        {"line break", [](RichTextTest &t) { t.type(QStringLiteral("ab") + QChar(11) + QStringLiteral("cd")); },
         QStringLiteral("ab") + QChar(11) + QStringLiteral("cd")},
        {"page break", [](RichTextTest &t) { t.type(QStringLiteral("ab") + QChar(12) + QStringLiteral("\ncd")); },
         QStringLiteral("ab") + QChar(12) + QStringLiteral("\ncd")},
        {"inline picture",
         [](RichTextTest &t) {
             t.type(QStringLiteral("a"));
             t.control.insertPictureInline(t.picture(), -1, 100, 100);
             t.type(QStringLiteral("b"));
         },
         QStringLiteral("a") + obj + QStringLiteral("b")},
        {"table of 2 x 2 after text",
         [](RichTextTest &t) {
             // The caret is in the first cell after insertTable, so X lands there. Four cells give
             // five marks, one before the first cell and one after each: 3 + 1 + 1 + 4 = 9
             // characters.
             t.type(QStringLiteral("ab\n"));
             t.control.insertTable(2, 2);
             t.type(QStringLiteral("X"));
         },
         QStringLiteral("ab\n") + cell + QStringLiteral("X") + cell + cell + cell + cell},
        {"Japanese", [](RichTextTest &t) { t.type(QStringLiteral("日本語\n")); }, QStringLiteral("日本語\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.clear();
        c.build(*this);
        EXPECT_EQ(control.text(), c.expected);
        EXPECT_EQ(control.text().size(), storyEnd(*control.currentStory()));
    }
}

TEST_F(RichTextTest, CharacterAtIndexIsTheOneAfterThatCaretPosition)
{
    type(QStringLiteral("ab\ncd") + QChar(11) + QStringLiteral("e"));
    const QString text = control.text();
    // The text has seven characters, so positions 0 to 6 are tried. The paragraph end at 2 and the
    // line break at 5 must each be selectable as one character, like a letter.
    for (int p = 0; p < text.size(); ++p) {
        caretTo(p);
        control.setSelLength(1);
        EXPECT_EQ(control.selText(), text.mid(p, 1)) << "position " << p;
    }
}

TEST_F(RichTextTest, SelectionStartClampsAndLengthMinusOneReachesTheEnd)
{
    type(QStringLiteral("hello\nworld"));
    struct Case {
        int start, length;
        int expectStart, expectLength;
    };
    // The story is 11 long. A start of -5 becomes 0 and 100 becomes 11, where nothing is left to
    // select. A length of -1 from 3 gives 11 - 3 = 8, and 100 from 6 is cut to 5.
    const Case cases[] = {{-5, 2, 0, 2}, {3, -1, 3, 8}, {0, -1, 0, 11}, {100, 1, 11, 0}, {6, 100, 6, 5}};
    for (const Case &c : cases) {
        control.setSelStart(c.start);
        control.setSelLength(c.length);
        EXPECT_EQ(control.selStart(), c.expectStart) << c.start << "," << c.length;
        EXPECT_EQ(control.selLength(), c.expectLength) << c.start << "," << c.length;
    }
}

TEST_F(RichTextTest, SettingSelectedTextReplacesItAndLeavesTheCaretAfter)
{
    type(QStringLiteral("one two three"));
    caretTo(4);
    control.setSelLength(3);
    control.setSelText(QStringLiteral("2\n"));
    EXPECT_EQ(control.text(), QStringLiteral("one 2\n three"));
    // The replacement began at 4 and is two characters long, its paragraph end included, so the
    // caret stands at 4 + 2 = 6.
    EXPECT_EQ(control.selStart(), 6);
    EXPECT_EQ(control.selLength(), 0);
}

TEST_F(RichTextTest, FontNameIsKeptAsRequestedNotAsResolved)
{
    type(QStringLiteral("見出し"));
    caretTo(0);
    control.setSelLength(-1);
    control.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    control.setFontSize(14);
    // Reading back a single character inside the formatted run shows that the name and size belong
    // to the text, not just to the selection they were set on.
    caretTo(1);
    control.setSelLength(1);
    EXPECT_EQ(control.fontName(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(control.fontSize(), 14);
}

TEST_F(RichTextTest, CaretPlaceCountsLinesFromOneAndColumnsFromZero)
{
    type(QStringLiteral("ab\ncde"));
    caretTo(0);
    EXPECT_EQ(control.caretPlace().line, 1);
    EXPECT_EQ(control.caretPlace().column, 0);
    caretTo(5);
    EXPECT_EQ(control.caretPlace().line, 2);
    EXPECT_EQ(control.caretPlace().column, 2);
    EXPECT_EQ(control.caretPlace().page, 1);
}

}  // namespace
}  // namespace richtext_test
