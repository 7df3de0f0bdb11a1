// The key rules with their automatic styles, link clicks, the status panel, the title box, the
// picture rectangle, the colour lists and the tool bar.
#include "EditorFixture.h"

#include "documents/editor/Frmt.h"
#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace documents_test {
namespace {

namespace Frmt = documents::Frmt;

// Shares the shortcuts of the key tests. Key strokes go to the editor widget inside the control,
// so they pass through the view's key rules before the text changes, and each test then compares
// the text, the caret and the style the view reports.
class KeyTest : public EditorTest {
protected:
    // Takes the position first and the level second, the reverse of style(). Level 0 is the top
    // heading, the one compared with Frmt::Heading1 below.
    void heading(int position, int level = 0) { style(level, position); }
    // keyClick sends both the press and the release, so rules tied to either half run. A test that
    // needs the release alone calls QTest::keyRelease itself.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(control().editor(), k, modifiers);
    }
};

// The heading is tried both as the last paragraph and with text after it, because a new paragraph
// at the very end has nothing below it to take a style from. Only the first six characters are
// compared, so one expectation fits both texts: "Title¶" and "Title¶¶body".
TEST_F(KeyTest, EnterAtTheEndOfAHeadingContinuesInBodyText)
{
    for (const QString &text : {QStringLiteral("Title"), QStringLiteral("Title\nbody")}) {
        startWith(text);
        heading(0);
        caretTo(5);
        key(Qt::Key_Return);
        EXPECT_EQ(shown().left(6), QStringLiteral("Title¶")) << text.toStdString();
        EXPECT_EQ(control().selStart(), 6);
        EXPECT_EQ(view->currentStyle(), Frmt::Body);
        EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Body).fontSize);
        EXPECT_TRUE(view->bDcEdt());
    }
}

// The paragraph Enter makes after a heading is a body paragraph in its own right: empty, it
// still shows the body style when the caret comes back to it, and typing there is body text.
TEST_F(KeyTest, TheEmptyParagraphAfterAHeadingStaysInTheBodyStyle)
{
    // Enter at 5 gives "Title¶¶body", which leaves the empty paragraph at position 6.
    startWith(QStringLiteral("Title\nbody"));
    heading(0);
    caretTo(5);
    key(Qt::Key_Return);
    const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
    // Going into the heading and back discards whatever format the caret merely carried after
    // Enter. What is read at 6 must therefore come from the empty paragraph itself.
    caretTo(2);
    caretTo(6);
    EXPECT_EQ(control().fontSize(), body.fontSize);
    EXPECT_EQ(control().fontName(), body.fontName);
    EXPECT_EQ(control().indent(75), Frmt::field(body, Frmt::iIndL));
    EXPECT_EQ(control().lineSpacing(), 240);  // 10 points x 20 x 1.2
    EXPECT_EQ(view->statusPanel()->text(), QStringLiteral("本文"));
    // The typed b lands at 6, so the caret at 7 reads the format of that letter. Position 3
    // afterwards shows that the heading kept its own size.
    key(Qt::Key_B);
    caretTo(7);
    EXPECT_EQ(control().fontSize(), body.fontSize);
    EXPECT_EQ(control().bold(), Frmt::field(body, Frmt::iBold));
    caretTo(3);
    EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Heading1).fontSize);
    EXPECT_EQ(shown(), QStringLiteral("Title¶b¶body"));
}

// The view's own changes tell the bars once, at their end: the format bar and the status panel
// show where the caret ends up, not a step on the way.
TEST_F(KeyTest, TheBarsFollowTheCaretIntoTheBodyAfterAHeadingAndBack)
{
    startWith(QStringLiteral("Title\nbody"));
    heading(0);
    auto *bar = view->findChild<platform::richtext::TxFormatBar *>();
    ASSERT_NE(bar, nullptr);
    const QList<QComboBox *> boxes = bar->findChildren<QComboBox *>();
    // The font name box is read as the first child and the size box as the second, so a third
    // combo box on the bar would make these indexes unreliable. The count is asserted before
    // either is used.
    ASSERT_EQ(boxes.size(), 2);
    QAction *bold = nullptr;
    QAction *left = nullptr;
    for (QAction *action : bar->actions()) {
        if (action->text() == u"B")
            bold = action;
        else if (action->text() == u"左")
            left = action;
    }
    ASSERT_TRUE(bold && left);
    // Compares each part of the bars with the preset of one style, so a bar left on the previous
    // style fails at the part that is stale. The left alignment button is expected down for both
    // styles used here.
    const auto expectShown = [&](int style, const QString &panel) {
        const Frmt::FmtRec &rec = Frmt::preset(style);
        EXPECT_EQ(boxes[0]->currentText(), rec.fontName) << style;
        EXPECT_EQ(boxes[1]->currentText(), QString::number(rec.fontSize)) << style;
        EXPECT_EQ(bold->isChecked(), Frmt::field(rec, Frmt::iBold) != 0) << style;
        EXPECT_TRUE(left->isChecked()) << style;
        EXPECT_EQ(view->statusPanel()->text(), panel) << style;
    };
    caretTo(5);
    key(Qt::Key_Return);
    ASSERT_EQ(control().selStart(), 6);
    expectShown(Frmt::Body, QStringLiteral("本文"));
    // Backspace at 6 removes the paragraph end just made and puts the caret back at 5, in the
    // heading. The bars then have to return to the heading's values without any other caret move.
    key(Qt::Key_Backspace);
    ASSERT_EQ(control().selStart(), 5);
    expectShown(Frmt::Heading1, QStringLiteral("見出１(頁見出)"));
}

// Only Enter at the end of a heading switches to body text. At position 2 "Title" splits into "Ti"
// and "tle", and the caret, now in "tle", must still report the heading size.
TEST_F(KeyTest, EnterInTheMiddleOfAHeadingBreaksItAndKeepsTheStyle)
{
    startWith(QStringLiteral("Title\nbody"));
    heading(0);
    caretTo(2);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("Ti¶tle¶body"));
    EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Heading1).fontSize);
}

// Enter on a heading far down the story keeps the text around the caret in view: the view never
// passes through the top of the story on the way (a jump the user would see).
TEST_F(KeyTest, EnterOnAHeadingFarDownKeepsTheCaretInView)
{
    QString text;
    for (int p = 0; p < 80; ++p)
        text += QStringLiteral("body paragraph %1\n").arg(p);
    // The length before the title is appended is the title's first position, so titleAt + 5 is the
    // end of "Title" and titleAt + 2 lies between "Ti" and "tle". The two carets take the two
    // different Enter rules for headings.
    const int titleAt = int(text.size());
    text += QStringLiteral("Title\nlast");
    for (const int caret : {titleAt + 5, titleAt + 2}) {
        SCOPED_TRACE(caret == titleAt + 5 ? "at the heading's end" : "inside the heading");
        startWith(text);
        heading(titleAt);
        view->show();
        caretTo(caret);
        QApplication::processEvents();
        QScrollBar *bar = control().editor()->verticalScrollBar();
        // The test means something only if the story is already scrolled. With the bar at 0 a jump
        // to the top could not be told from staying in place.
        ASSERT_GT(bar->value(), 0);
        int lowest = bar->value();
        // Records the lowest value the scroll bar passes through, not just the one it ends at. A
        // jump to the top and back within one key would leave the final value looking right.
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [&lowest](int value) { lowest = std::min(lowest, value); });
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(control().selStart(), caret + 1);
        EXPECT_GT(lowest, 0);
        const QRect caretRect = control().editor()->cursorRect();
        EXPECT_TRUE(control().editor()->viewport()->rect().contains(caretRect.center()));
    }
}

// What the window shows after keys that change the bars is what it shows repainted in full: a
// layout of the bars that changed nothing repaints nothing, and nothing that changed is left out
// (the offscreen screen's grab is the window as painted).
TEST_F(KeyTest, TheBarsPaintedAfterKeysEqualAFullRepaint)
{
    startWith(QStringLiteral("Title\nbody"));
    heading(0);
    view->show();
    // Several passes are needed because handling one posted event can post another, such as a
    // layout that then asks for a paint. The grab is taken once these have settled.
    const auto painted = [this] {
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
        return view->screen()->grabWindow(view->winId()).toImage();
    };
    const auto repainted = [this] {
        view->repaint();
        return view->screen()->grabWindow(view->winId()).toImage();
    };
    caretTo(5);
    // Brings the window to rest before the first key, so that the first comparison covers only
    // what that key changed. The image itself is not needed.
    painted();
    // The keys lead through "Title¶¶body", "Title¶b¶body" and "Title¶¶body" back to "Title¶body".
    // The bars thus change from heading to body and, with the last Backspace, to heading again.
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_B, Qt::Key_Backspace, Qt::Key_Backspace}) {
        key(k);
        // The grab has to come before repainted(), since the full repaint would cover up any area
        // the key had left stale.
        const QImage shown = painted();
        EXPECT_TRUE(shown == repainted()) << k;
    }
    EXPECT_EQ(shown(), QStringLiteral("Title¶body"));
}

// A bar whose height changes from inside (a row of it hidden) still moves the text below it; a
// change that keeps its height moves nothing.
TEST_F(KeyTest, TheTextFollowsTheBarsHeight)
{
    startWith(QStringLiteral("Title\nbody"));
    view->show();
    QApplication::processEvents();
    QMainWindow *bar = view->coolBar();
    const int top = control().geometry().top();
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. Text
    // directly below the bar therefore satisfies this comparison.
    ASSERT_GE(top, bar->geometry().bottom());
    QList<QToolBar *> secondRow;
    // A band with y above 0 does not sit in the first row. Hiding all of these removes the lower
    // rows, which is what makes the bar lower; hiding one band of a shared row might not.
    for (QToolBar *band : bar->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        if (band->isVisible() && band->y() > 0)
            secondRow << band;
    ASSERT_FALSE(secondRow.isEmpty());
    heading(0);
    caretTo(5);
    key(Qt::Key_Return);  // the format bar's buttons change, its height does not
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(control().geometry().top(), top);
    for (QToolBar *band : secondRow)
        band->hide();
    // The bar's new height reaches the view through posted layout events, so the geometry is read
    // only after a few passes.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    // The old top of the text is the measure here: the bar must have shrunk below it, and the text
    // must have moved up without overlapping the bar.
    EXPECT_LT(bar->height(), top);
    EXPECT_LT(control().geometry().top(), top);
    EXPECT_GE(control().geometry().top(), bar->geometry().bottom());
}

// In a heading the selection "it" is not replaced: the break goes in at its start and "itle" stays
// whole. Body text behaves differently, as EnterOnABodySelectionReplacesItByALineBreak shows.
TEST_F(KeyTest, EnterWithASelectionInAHeadingKeepsTheSelectedText)
{
    startWith(QStringLiteral("Title\nbody"));
    heading(0);
    caretTo(1, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("T¶itle¶body"));
}

// With the option on in a type 1 view, plain Enter gives a line break and Shift+Enter a paragraph,
// while Ctrl+Shift+Enter gives a line break again. With the option off, plain Enter makes a
// paragraph.
TEST_F(KeyTest, EnterInBodyTextFollowsTheShiftOption)
{
    struct Case {
        bool entShift;
        Qt::KeyboardModifiers modifiers;
        std::int16_t iTy;
        QString expected;
    };
    const Case cases[] = {
        {true, Qt::NoModifier, 1, QStringLiteral("ab↵cd")},
        {true, Qt::ShiftModifier, 1, QStringLiteral("ab¶cd")},
        {true, Qt::ControlModifier | Qt::ShiftModifier, 1, QStringLiteral("ab↵cd")},
        {false, Qt::NoModifier, 1, QStringLiteral("ab¶cd")},
        {true, Qt::NoModifier, -1, QStringLiteral("ab¶cd")},  // a host document leaves Enter to the control
    };
    for (const Case &c : cases) {
        startWith(QStringLiteral("abcd"), c.iTy);
        caretTo(0, 4);
        view->rtAct(60, std::int16_t(3));
        // Set anew for each case after the view is started, so the value in force when the key
        // arrives is the one from the table and not one left by the case before.
        Sys::bEntShift = c.entShift;
        caretTo(2);
        key(Qt::Key_Return, c.modifiers);
        EXPECT_EQ(shown(), c.expected) << c.entShift << " " << int(c.modifiers) << " " << c.iTy;
    }
}

// The selected "bc" is removed and a single line break takes its place, so the text stays one
// paragraph.
TEST_F(KeyTest, EnterOnABodySelectionReplacesItByALineBreak)
{
    startWith(QStringLiteral("abcd"));
    caretTo(0, 4);
    view->rtAct(60, std::int16_t(3));
    caretTo(1, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("a↵d"));
}

// In "abc¶ef" the paragraph end is at 3. Selecting "c¶" (2+2) deletes only the c and keeps the
// end, so the paragraphs do not join. Selecting the end alone (3+1) does delete it and gives
// "abcef". In 1+2 the end lies outside the selection.
TEST_F(KeyTest, DeleteKeepsTheParagraphEndAfterASelection)
{
    const struct {
        int start, length;
        const char16_t *expected;
    } cases[] = {{2, 2, u"ab¶ef"}, {3, 1, u"abcef"}, {1, 2, u"a¶ef"}};
    for (const auto &c : cases) {
        startWith(QStringLiteral("abc\nef"));
        caretTo(c.start, c.length);
        key(Qt::Key_Delete);
        EXPECT_EQ(shown(), QString::fromUtf16(c.expected)) << c.start << "+" << c.length;
    }
}

// Position 6 is the empty paragraph between the heading and "body". The caret is placed there
// directly and only the release of the Down key is sent, because a full key click would move the
// caret on.
TEST_F(KeyTest, AnArrowOntoAnEmptyLineBelowAHeadingTypesBodyText)
{
    startWith(QStringLiteral("Title\n\nbody"));
    heading(0);
    caretTo(6);
    control().setFontSize(20);  // whatever the caret had
    QTest::keyRelease(control().editor(), Qt::Key_Down);
    EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Body).fontSize);
    EXPECT_EQ(view->currentStyle(), Frmt::Body);
}

// One field and the event expected from clicking it. When raised is false, type and target are not
// looked at.
struct FieldCase {
    const char *name;
    QString text;
    QString data;
    bool raised;
    QString type;
    QString target;
};

// Data without a known prefix is a link: type LK, with the whole data as the target. TG_1001_山田太郎
// gives type TG and, as the target, the part after the second underscore. Tooltips, empty data and
// blank captions raise nothing.
TEST_F(KeyTest, FieldClicksRaiseLinksAndTagsButNeverTooltips)
{
    const FieldCase cases[] = {
        {"link", QStringLiteral(" 会報 "), QStringLiteral("https://example.org/"), true, QStringLiteral("LK"),
         QStringLiteral("https://example.org/")},
        {"tag", QStringLiteral("山田"), QStringLiteral("TG_1001_山田太郎"), true, QStringLiteral("TG"),
         QStringLiteral("山田太郎")},
        {"tooltip", QStringLiteral("注"), QStringLiteral("TP_説明"), false, {}, {}},
        {"empty target", QStringLiteral("空"), QString(), false, {}, {}},
        {"blank text", QStringLiteral("  "), QStringLiteral("https://example.org/"), false, {}, {}},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.name);
        startWith(QStringLiteral("x "));
        caretTo(2);
        ASSERT_TRUE(control().insertField(c.text));
        // The field just inserted is still the current one, so both the data and the id read next
        // belong to it. Moving the caret in between could address another field or none.
        control().setFieldData(c.data);
        const int id = control().currentField();
        QStringList raised;
        QObject::connect(view.get(), &uTxm::eClckLink, [&](QString &type, QString &caption, QString &target) {
            raised << type << caption << target;
        });
        // Emitting the control's signal replaces a real mouse click, which would need the field's
        // position on the screen.
        emit control().fieldClicked(id);
        // The caption arrives trimmed: " 会報 " is reported as "会報".
        if (c.raised)
            EXPECT_EQ(raised, (QStringList{c.type, c.text.trimmed(), c.target}));
        else
            EXPECT_TRUE(raised.isEmpty());
    }
}

TEST_F(KeyTest, StatusPanelNamesTheStyleAtTheCaret)
{
    startWith(QStringLiteral("Title\nSub\nbody\nlist\nedge"));
    view = nullptr;
    start(1, true);
    // Has to be off before the text is set. Otherwise the first line would become a heading by
    // itself and the explicit heading() call would prove nothing.
    Sys::bUsrDtp = false;
    setText(QStringLiteral("Title\nSub\nbody\nlist\nedge"));
    heading(0, 0);
    heading(6, 1);
    caretTo(15);
    control().setListKind(2);
    control().setFontSize(20);
    // "edge" at 20 to 23 gets the font, size, colour and weight of the first heading, but an
    // indent of 150. It is the borderline case, which the panel calls body text and the style
    // recognition a heading.
    caretTo(20, 4);
    const Frmt::FmtRec &h1 = Frmt::preset(Frmt::Heading1);
    control().setIndent(75, 150);
    control().setFontName(h1.fontName);
    control().setFontSize(h1.fontSize);
    control().setForeColor(h1.foreColor);
    control().setBold(1);
    const struct {
        int position;
        QString name;
    } cases[] = {{1, QStringLiteral("見出１(頁見出)")}, {7, QStringLiteral("見出２")}, {11, QStringLiteral("本文")},
                 {16, QStringLiteral("本文")},         {22, QStringLiteral("本文")}};
    for (const auto &c : cases) {
        caretTo(c.position);
        // The panel is refreshed by this signal, so emitting it makes the text current for the
        // position just set.
        emit control().statusChanged();
        EXPECT_EQ(view->statusPanel()->text(), c.name) << c.position;
    }
    caretTo(22);
    emit control().caretMoved();
    EXPECT_EQ(view->currentStyle(), Frmt::Heading1) << "indent 150 is a heading to the recognition";

    // The field goes in between "bo" and "dy", so the caret at 13 stands inside it. The panel then
    // shows "Field" in place of a style name.
    caretTo(12);
    ASSERT_TRUE(control().insertField(QStringLiteral("link")));
    caretTo(13);
    emit control().statusChanged();
    EXPECT_EQ(view->statusPanel()->text(), QStringLiteral("Field"));
}

// The option must be set before the text, since it acts while the text is being put in. It changes
// only the format: no character or paragraph end is added.
TEST_F(KeyTest, TheFirstLineBecomesHeadingOneWhenTheOptionIsOn)
{
    start(1);
    Sys::bUsrDtp = true;
    setText(QStringLiteral("Title\nbody"));
    caretTo(2);
    EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Heading1).fontSize);
    EXPECT_EQ(view->currentStyle(), Frmt::Heading1);
    EXPECT_EQ(shown(), QStringLiteral("Title¶body"));
}

// Enter in the title box copies the title into the document as a first heading, but only while the
// document is empty. The second title must leave the first text alone.
TEST_F(KeyTest, TitleEnterStartsAnEmptyDocumentOnly)
{
    start(1, true);
    Sys::bUsrDtp = true;
    view->titleBox()->setText(QStringLiteral("会員名簿"));
    QTest::keyClick(view->titleBox(), Qt::Key_Return);
    EXPECT_EQ(control().text(), QStringLiteral("会員名簿"));
    EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Heading1).fontSize);

    view->titleBox()->setText(QStringLiteral("別の題"));
    QTest::keyClick(view->titleBox(), Qt::Key_Return);
    EXPECT_EQ(control().text(), QStringLiteral("会員名簿")) << "a document with text keeps it";
}

TEST_F(KeyTest, AClickWithoutDraggingEndsRectangleModeWithoutAPicture)
{
    startWith(QStringLiteral("abc"));
    view->startPictureRectangle();
    emit control().mouseDown(1, 0, 300, 300);
    // isVisibleTo() asks whether the rectangle would show along with the control, so the answer
    // does not depend on the view's window being on the screen.
    EXPECT_TRUE(view->pictureRectangle()->isVisibleTo(&control()));
    emit control().mouseUp(1, 0, 300, 300);
    EXPECT_FALSE(view->pictureRectangleMode());
    EXPECT_FALSE(view->pictureRectangle()->isVisibleTo(&control()));
    // No object is found, so the click with no distance between press and release inserted no
    // picture.
    EXPECT_EQ(control().nextObject(0, 4), 0);
}

// The entry called Blue sets green and blue to 255. Colours hold red in the low byte, then green,
// then blue, so the value is 0 + 65280 + 16711680 = 16776960, which is cyan.
TEST_F(KeyTest, ChoosingBlueColoursTheSelectionCyan)
{
    startWith(QStringLiteral("色付き"));
    caretTo(0, 2);
    QComboBox *list = view->textColourList();
    EXPECT_FALSE(view->textColourButton()->isEnabled());
    list->setCurrentIndex(list->findData(QStringLiteral("Bl")));
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user.
    // The test has to emit it for the view to apply the colour.
    emit list->activated(list->currentIndex());
    caretTo(1);
    EXPECT_EQ(control().foreColor(), 0 + 256 * 255 + 65536 * 255);
    EXPECT_TRUE(view->bDcEdt());
    EXPECT_TRUE(view->textColourButton()->isEnabled());
    EXPECT_EQ(view->textColourButton()->toolTip(), QStringLiteral("文字色(Blue)を設定します"));

    QComboBox *back = view->backColourList();
    caretTo(2, 1);
    back->setCurrentIndex(back->findData(QStringLiteral("Yw")));
    emit back->activated(back->currentIndex());
    caretTo(2, 1);
    // Red and green at 255 make yellow: 255 + 65280 = 65535.
    EXPECT_EQ(control().backColor(), 255 + 256 * 255);
}

TEST_F(KeyTest, ToolBarPasteTakesTheClipboardLikeCtrlV)
{
    startWith(QStringLiteral("ab"));
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    focusControl();
    caretTo(1);
    // The action is looked up by its object name, which does not depend on its caption or its
    // place in the bar. If none matched, nothing would be pasted and the text check would fail.
    for (QAction *action : view->toolBar()->actions())
        if (action->objectName() == QStringLiteral("Paste"))
            action->trigger();
    EXPECT_EQ(control().text(), QStringLiteral("aXYb"));
    EXPECT_TRUE(view->bDcEdt());
    // The clipboard belongs to the whole application, so it is emptied to keep "XY" from reaching
    // later tests.
    QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace documents_test
