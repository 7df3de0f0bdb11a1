// Find, undo of one job, clipboard, header and footer stories, objects and the control's events.
#include "RichTextFixture.h"

#include "platform/richtext/TxTextEdit.h"

#include "core/DiagnosticLog.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace richtext_test {
namespace {

// Drives the fixture's control through its calls, and in the event tests through simulated keys
// and clicks, then compares text, selection, ids and signal counts. Most calls act on a state that
// earlier calls left behind: the caret or selection, the current field, the current object and the
// header or footer being edited. The order of the lines is therefore part of each test, with the
// selection start set before its length. Character positions count from 0, and a length of -1
// selects through to the end. Several tests run a table of cases on the same control, so a case
// starts from what the one before it left.
TEST_F(RichTextTest, FindAnswersThePositionSelectsTheMatchAndHonoursItsOptions)
{
    type(QStringLiteral("Abc abc ABC abc"));
    struct Case {
        const char *name;
        int caret;  // caret before the find
        // A start of 0 ignores the caret and -1 searches from it. With 1 added to the options the
        // search runs backwards, and start 0 then means the end of the text.
        int start, options;
        int expected;
    };
    // The words stand at 0, 4, 8 and 12. From caret 1 the next match is 4, and backwards from
    // caret 8 it is 4 again. Backwards with start 0 finds 12, although the caret is at 0. Adding 4
    // to the options makes case count, so "abc" skips "Abc" at 0 and lands on 4.
    const Case cases[] = {
        {"from the start", 9, 0, 16, 0},
        {"from the caret", 1, -1, 16, 4},
        {"match case", 0, 0, 16 + 4, 4},
        {"match case upper", 0, 0, 16 + 4, -1},  // searched for "aBC": not there
        {"backwards from the caret", 8, -1, 16 + 1, 4},
        {"backwards from the end", 0, 0, 16 + 1, 12},
        {"not found", 0, 0, 16, -1},
    };
    // Paired with the cases by index, so a case added or moved above needs its needle added or
    // moved here as well.
    const QString needles[] = {QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abc"),
                               QStringLiteral("aBC"), QStringLiteral("abc"), QStringLiteral("abc"),
                               QStringLiteral("xyz")};
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        caretTo(c.caret);
        EXPECT_EQ(control.find(needles[i++], c.start, c.options), c.expected);
        // A failed find answers -1, which is no position to compare a selection with.
        if (c.expected >= 0) {
            EXPECT_EQ(control.selStart(), c.expected);
            EXPECT_EQ(control.selLength(), 3);
        }
    }
}

// The first call starts at 0 and the later ones at -1, so each continues from the match the last
// one selected. The search has to go on past that selection: if it began at the selection's start,
// it would find the same match again and the loop would not end. It also must not wrap round,
// because only -1 after the match at 6 stops the loop.
TEST_F(RichTextTest, RepeatedFindFromTheCaretWalksThroughEveryMatch)
{
    type(QStringLiteral("ab ab ab"));
    caretTo(0);
    std::vector<int> found;
    for (int at = control.find(QStringLiteral("ab"), 0, 16); at >= 0; at = control.find(QStringLiteral("ab"), -1, 16))
        found.push_back(at);
    EXPECT_EQ(found, (std::vector<int>{0, 3, 6}));
}

// Each job consists of several changes inside the control, yet a single undo must restore text,
// boldness and indent. The undo also resets the control for the next case, which is why one
// document serves them all.
TEST_F(RichTextTest, OneUndoTakesBackOneWholeJob)
{
    type(QStringLiteral("keep "));
    struct Case {
        const char *name;
        std::function<void(TxControl &)> job;
    };
    const std::vector<Case> cases = {
        {"table", [](TxControl &c) { c.insertTable(3, 3); }},
        {"field", [](TxControl &c) { c.insertField(QStringLiteral("field text")); }},
        {"bold over a selection", [](TxControl &c) { c.setSelStart(0); c.setSelLength(-1); c.setBold(1); }},
        {"replace selection", [](TxControl &c) { c.setSelStart(0); c.setSelLength(4); c.setSelText(QStringLiteral("a\nb\nc")); }},
        {"paragraph dialog values", [](TxControl &c) { c.setIndent(75, 567); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = control.text();
        // Selects the first character and reads its boldness in one expression. The comma operator
        // guarantees the order, and the same character is read again after the undo.
        const int boldBefore = (control.setSelStart(0), control.setSelLength(1), control.bold());
        // The table and the field go in at the end. Jobs that need a selection make their own.
        caretToEnd();
        c.job(control);
        ASSERT_TRUE(control.canUndo());
        control.undo();
        EXPECT_EQ(control.text(), before);
        control.setSelStart(0);
        control.setSelLength(1);
        EXPECT_EQ(control.bold(), boldBefore);
        // The indent job leaves the text alone, so only this check shows whether its undo worked.
        EXPECT_EQ(control.indent(75), 0);
        EXPECT_TRUE(control.canRedo());
    }
}

TEST_F(RichTextTest, CopyAndPasteCarryFieldsAndPicturesUnderFreshIds)
{
    type(QStringLiteral("x"));
    control.insertField(QStringLiteral("link"));
    control.setFieldData(QStringLiteral("http://example.com"));
    const int field = control.currentField();
    // Goes in behind the field and occupies one character of the text, which text() shows as
    // QChar(1).
    control.insertPictureInline(picture(), -1, 100, 100);
    const int object = control.currentObject();
    control.setSelStart(0);
    control.setSelLength(-1);
    ASSERT_TRUE(control.canCopy());
    ASSERT_TRUE(control.clipboard(2));
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(platform::richtext::TxTextEdit::mimeType())));
    // Drops the selection. Pasting over it would replace the original and leave no second copy to
    // compare.
    caretToEnd();
    ASSERT_TRUE(control.clipboard(3));
    EXPECT_EQ(control.text(), QStringLiteral("xlink") + QChar(1) + QStringLiteral("xlink") + QChar(1));
    // The search starts behind the original field, so a result other than 0 is the pasted one. It
    // needs its own id, since a shared one would make setCurrentField ambiguous.
    const int secondField = control.nextField(field);
    ASSERT_NE(secondField, 0);
    EXPECT_NE(secondField, field);
    control.setCurrentField(secondField);
    EXPECT_EQ(control.fieldData(), QStringLiteral("http://example.com"));
    // The 4 limits the enumeration to pictures.
    const int secondPicture = control.nextObject(object, 4);
    ASSERT_NE(secondPicture, 0);
    EXPECT_EQ(control.document().object(secondPicture)->size, control.document().object(object)->size);
}

// The actions are 1 for cut, 2 for copy, 3 for paste and 4 for delete. Cut and delete answer false
// without a selection, and so does a number outside these, such as 9.
TEST_F(RichTextTest, ClipboardCutAndDeleteNeedASelection)
{
    type(QStringLiteral("abc"));
    EXPECT_FALSE(control.clipboard(1));
    EXPECT_FALSE(control.clipboard(4));
    control.setSelStart(1);
    control.setSelLength(1);
    EXPECT_TRUE(control.clipboard(4));
    EXPECT_EQ(control.text(), QStringLiteral("ac"));
    EXPECT_FALSE(control.clipboard(9));
}

// The flags are a bit mask and a kind is one of its bits, so flags 9 allow editing kinds 1 and 8
// and refuse 2 and 4. The cases share one control: going from 3 to 12, for instance, must drop two
// stories as well as make two.
TEST_F(RichTextTest, HeaderAndFooterFlagsMakeAndDropTheirStories)
{
    struct Case {
        int flags;
        std::vector<int> editable;
    };
    const Case cases[] = {{0, {}}, {1, {1}}, {1 | 2, {1, 2}}, {4 | 8, {4, 8}}, {1 | 8, {1, 8}}, {15, {1, 2, 4, 8}}};
    for (const Case &c : cases) {
        control.setHeaderFooterFlags(c.flags);
        EXPECT_EQ(control.headerFooterFlags(), c.flags);
        for (int kind : {1, 2, 4, 8}) {
            const bool expected = std::find(c.editable.begin(), c.editable.end(), kind) != c.editable.end();
            EXPECT_EQ(control.editHeaderFooter(kind), expected) << c.flags << " kind " << kind;
        }
        // Goes back to the main text, so the next case changes its flags with no header or footer
        // open.
        control.editHeaderFooter(0);
    }
}

TEST_F(RichTextTest, EditingAHeaderKeepsItsTextApartAndDroppingItLeavesForTheMainText)
{
    type(QStringLiteral("body"));
    control.setHeaderFooterFlags(1);
    QSignalSpy entered(&control, &TxControl::headerFooterEntered);
    ASSERT_TRUE(control.editHeaderFooter(1));
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 1);
    EXPECT_EQ(control.editedHeaderFooter(), 1);
    type(QStringLiteral("ヘッダー"));
    // text() answers for the story being edited, not for the whole document.
    EXPECT_EQ(control.text(), QStringLiteral("ヘッダー"));
    // Drops the header while it is still being edited. The control has to leave it first,
    // otherwise text() would go on reading a story that no longer exists.
    control.setHeaderFooterFlags(0);
    EXPECT_EQ(control.editedHeaderFooter(), 0);
    EXPECT_EQ(control.text(), QStringLiteral("body"));
}

TEST_F(RichTextTest, ObjectsEnumerateByKindAndAnswerTheCaretKind)
{
    type(QStringLiteral("a"));
    const int inlinePicture = control.insertPictureInline(picture(), -1, 100, 100);
    const int frame = control.insertFrame(-1, 1, 0, 0, 2000, 1000, 3, 100);
    const int positioned = control.insertPicturePositioned(picture(30, 30), -1, 2, 100, 200, 50, 50, 3, 320);
    // The product is 0 as soon as one of the three insertions failed.
    ASSERT_NE(inlinePicture * frame * positioned, 0);
    // Enumeration starts after the id given, 0 meaning the beginning, and ends with 0. Both
    // pictures answer to kind 4 and the frame between them is passed over.
    EXPECT_EQ(control.nextObject(0, 4), inlinePicture);
    EXPECT_EQ(control.nextObject(inlinePicture, 4), positioned);
    EXPECT_EQ(control.nextObject(positioned, 4), 0);
    EXPECT_EQ(control.nextObject(0, 32), frame);

    // The text is "a" followed by one character each for the picture, the frame and the positioned
    // picture, at 1, 2 and 3. The caret reports the object right after it. Pictures are 2 here but
    // 4 in nextObject, while frames are 32 in both.
    const std::pair<int, int> caretKinds[] = {{0, 0}, {1, 2}, {2, 32}, {3, 2}, {4, 0}};
    for (auto [position, kind] : caretKinds) {
        caretTo(position);
        EXPECT_EQ(control.caretObjectKind(), kind) << "position " << position;
    }

    ASSERT_TRUE(control.setCurrentObject(positioned));
    EXPECT_EQ(control.objectFlow(), 2);
    // The single distance of 320 given at insertion applies to all four sides.
    EXPECT_EQ(control.sideDistances(), (std::array<int, 4>{320, 320, 320, 320}));
    // 30 pixels at 96 dots per inch, at 50 percent: 225 twips.
    EXPECT_NEAR(control.document().object(positioned)->size.width(), 225, 0.5);
    control.setObjectStorage(0);
    control.setObjectFileName(QStringLiteral("/tmp/linked.png"));
    EXPECT_EQ(control.objectStorage(), 0);
    EXPECT_EQ(control.objectFileName(), QStringLiteral("/tmp/linked.png"));
    // Acts on the current object, still the positioned picture, and takes its character out of the
    // text too.
    EXPECT_TRUE(control.removeObject());
    EXPECT_EQ(control.nextObject(inlinePicture, 4), 0);
    EXPECT_EQ(control.text(), QStringLiteral("a") + QChar(1) + QChar(1));
    // An OLE object is not created, and the answer is 0 instead of an id.
    EXPECT_EQ(control.insertOle(QStringLiteral("Paint")), 0);
}

TEST_F(RichTextTest, EventsArriveAsTheirSignals)
{
    QSignalSpy changed(&control, &TxControl::changed);
    QSignalSpy caret(&control, &TxControl::caretMoved);
    QSignalSpy keyDown(&control, &TxControl::keyDown);
    QSignalSpy created(&control, &TxControl::objectCreated);
    QSignalSpy entered(&control, &TxControl::frameEntered);
    QSignalSpy left(&control, &TxControl::frameLeft);
    control.show();
    QTest::keyClicks(control.editor(), QStringLiteral("ab"));
    // Shift with Enter breaks the line inside the paragraph, stored as QChar(11).
    QTest::keyClick(control.editor(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(control.text(), QStringLiteral("ab") + QChar(11));
    // Lower bounds, because one key may cause more than one of these signals.
    EXPECT_GE(changed.count(), 3);
    EXPECT_GE(caret.count(), 3);
    ASSERT_GE(keyDown.count(), 3);
    // The key code is that of the capital letter, although a small "a" was typed.
    EXPECT_EQ(keyDown.at(0).at(0).toInt(), 65);  // A
    EXPECT_EQ(keyDown.last().at(0).toInt(), 13);
    // The second argument carries the modifiers, with 1 for Shift.
    EXPECT_EQ(keyDown.last().at(1).toInt(), 1);

    // A handler may take a key over: Enter then inserts nothing.
    QObject::connect(&control, &TxControl::keyDown, &control, [this](int key, int) {
        if (key == 13)
            control.suppressKey();
    });
    QTest::keyClick(control.editor(), Qt::Key_Return);
    EXPECT_EQ(control.text(), QStringLiteral("ab") + QChar(11));

    const int frame = control.insertFrame(-1, 1, 0, 0, 2000, 1000, 3, 100);
    EXPECT_EQ(created.count(), 1);
    control.enterFrame(frame);
    // Entering 0 leaves the frame, and the signal names the frame that was left.
    control.enterFrame(0);
    ASSERT_EQ(entered.count(), 1);
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left.at(0).at(0).toInt(), frame);
}

TEST_F(RichTextTest, ClickOnAFieldReportsIt)
{
    control.resize(400, 200);
    control.show();
    type(QStringLiteral("go "));
    control.insertField(QStringLiteral("LINKLINKLINK"));
    const int field = control.currentField();
    QSignalSpy clicked(&control, &TxControl::fieldClicked);
    // The field covers positions 3 to 14, so 6 lies well inside it and the click does not depend
    // on how its edges are treated.
    caretTo(6);
    const QRect at = control.editor()->cursorRect();
    QTest::mouseClick(control.editor()->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), field);
}

TEST_F(RichTextTest, MouseEventsReportButtonsInTwipsAndRightClickOnAPictureNamesIt)
{
    control.resize(400, 300);
    control.show();
    type(QStringLiteral("x"));
    // The local variable hides the fixture's helper of the same name, hence this->.
    const int picture = control.insertPictureInline(this->picture(60, 40), -1, 100, 100);
    QSignalSpy down(&control, &TxControl::mouseDown);
    QSignalSpy up(&control, &TxControl::mouseUp);
    QSignalSpy rightOnObject(&control, &TxControl::objectRightClicked);
    control.setSelStart(1);
    const QRect caret = control.editor()->cursorRect();
    // The caret stands between "x" and the picture, which rests on the same line. A point 20
    // pixels to the right and 10 up therefore falls inside its 60 by 40 pixels.
    const QPoint onPicture(caret.right() + 20, caret.bottom() - 10);
    QTest::mouseClick(control.editor()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    // Coordinates are in twips, 15 to a pixel at 96 dots per inch.
    EXPECT_EQ(down.at(0).at(2).toInt(), 150);  // 10 pixels
    EXPECT_EQ(down.at(0).at(3).toInt(), 75);
    EXPECT_EQ(up.count(), 1);
    // A right click on the picture is the picture's alone; on the text it is a mouse-down.
    QTest::mousePress(control.editor()->viewport(), Qt::RightButton, {}, onPicture);
    ASSERT_EQ(rightOnObject.count(), 1);
    EXPECT_EQ(rightOnObject.at(0).at(0).toInt(), picture);
    EXPECT_EQ(control.currentObject(), picture);
    EXPECT_EQ(down.count(), 1) << "no mouse-down beside the object's event";
    QTest::mouseRelease(control.editor()->viewport(), Qt::RightButton, {}, onPicture);
    QTest::mousePress(control.editor()->viewport(), Qt::RightButton, {}, QPoint(1, caret.center().y()));
    EXPECT_EQ(rightOnObject.count(), 1);
    ASSERT_EQ(down.count(), 2);
    EXPECT_EQ(down.last().at(0).toInt(), 2);
}

// Selecting still works in edit mode 1. The same delete on the same selection succeeds once the
// mode is back at 0, so the mode alone caused the refusal.
TEST_F(RichTextTest, ReadOnlyEditModeRefusesChanges)
{
    type(QStringLiteral("fixed"));
    control.setEditMode(1);
    EXPECT_FALSE(control.insertTable(1, 1));
    EXPECT_FALSE(control.insertField(QStringLiteral("x")));
    control.setSelStart(0);
    control.setSelLength(-1);
    EXPECT_FALSE(control.clipboard(4));
    EXPECT_EQ(control.text(), QStringLiteral("fixed"));
    control.setEditMode(0);
    EXPECT_TRUE(control.clipboard(4));
}

TEST_F(RichTextTest, ValuesWithoutMeaningAreKeptAndReadBack)
{
    type(QStringLiteral("para"));
    control.setOption(112, 9, 0);
    control.setOption(113, 0, 7);
    control.setOption(202, 0, QStringLiteral("x"));
    control.setFrameValue(17, 7936);
    control.setParagraphAttribute(53, 0);
    control.setParagraphAttribute(48, 12);
    control.setCharAttribute47(3);
    EXPECT_EQ(control.option(112, 9), QVariant(0));
    // Values are stored under identifier and index together, so an index that was not set gives an
    // invalid QVariant and not 0.
    EXPECT_FALSE(control.option(112, 8).isValid());
    EXPECT_EQ(control.option(113), QVariant(7));
    EXPECT_EQ(control.option(202), QVariant(QStringLiteral("x")));
    EXPECT_EQ(control.frameValue(17), 7936);
    EXPECT_EQ(control.paragraphAttribute(48).toInt(), 12);
    EXPECT_EQ(control.charAttribute47().toInt(), 3);
}

TEST_F(RichTextTest, ParagraphMeasuresAreTwipsAndAlignmentUsesTheEngineNumbers)
{
    type(QStringLiteral("one\ntwo"));
    control.setSelStart(0);
    control.setSelLength(-1);
    const std::pair<int, int> measures[] = {{75, 567}, {76, -150}, {77, 300}, {78, 180}, {79, 160}};
    for (auto [identifier, twips] : measures)
        control.setIndent(identifier, twips);
    for (int alignment : {0, 1, 2, 3}) {
        control.setAlignment(alignment);
        EXPECT_EQ(control.alignment(), alignment);
    }
    // Position 5 lies in the second paragraph, which shows that the values reached the whole
    // selection and not just its first paragraph.
    caretTo(5);
    for (auto [identifier, twips] : measures)
        EXPECT_EQ(control.indent(identifier), twips) << identifier;
    // 1 is the answer for a paragraph outside a list.
    EXPECT_EQ(control.listKind(), 1);
    control.setListKind(3);
    EXPECT_EQ(control.listKind(), 3);
    control.setListKind(1);
    EXPECT_EQ(control.listKind(), 1);
}

TEST_F(RichTextTest, ZoomAndPageValuesThatWouldBreakLayoutAreClampedOrRefused)
{
    // Zoom is clamped to 10 through 400 and the call still succeeds, whereas the page values below
    // are refused and leave the old ones in place.
    EXPECT_TRUE(control.setZoom(0));
    EXPECT_EQ(control.zoom(), 10);
    ASSERT_FALSE(core::DiagnosticLog::recent().isEmpty());
    EXPECT_TRUE(core::DiagnosticLog::recent().last().contains(QStringLiteral("zoom 0 clamped")));
    control.setZoom(1000);
    EXPECT_EQ(control.zoom(), 400);
    EXPECT_FALSE(control.setPageWidth(0));
    EXPECT_FALSE(control.setPageHeight(-5));
    EXPECT_FALSE(control.setPageMargin(22, -1));
    EXPECT_FALSE(control.setPrintZoom(0));
    EXPECT_EQ(control.pageWidth(), 12240);
    // Margins wider than the page: layout falls back to the default page, no division by zero.
    control.setPageMargin(22, 8000);
    // Together 16000 twips against a page width of 12240.
    control.setPageMargin(24, 8000);
    type(QStringLiteral("text"));
    EXPECT_EQ(control.pageCount(), 1);
}

// Changing the orientation swaps width and height, and changing it back restores them.
TEST_F(RichTextTest, OrientationTurnsThePage)
{
    control.setPageWidth(11906);
    control.setPageHeight(16838);
    control.setOrientation(1);
    EXPECT_EQ(control.pageWidth(), 16838);
    EXPECT_EQ(control.pageHeight(), 11906);
    control.setOrientation(0);
    EXPECT_EQ(control.pageWidth(), 11906);
}

}  // namespace
}  // namespace richtext_test
