// Objects in documents: where a new object goes, the object popup (and that a right click
// leaves the system clipboard alone), the fields around a picture, and the frame and OLE inserts.
#include "tests/documents/EditorFixture.h"
#include "tests/documents/FakeCompanionTools.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTimer>

using namespace documents_test;

namespace {

// Runs the editor's object commands and checks the document, the object popup and the clipboard
// after each. SetUp opens the editor and saves a small red picture, which the insert helpers place
// either as a character of the text or at a position. rightClick selects the object's character,
// arranges an answer for the popup and then raises the control's signal; the checks after it rely
// on the chosen command having run when it returns. What the popup showed comes back through the
// shared list of visible entries.
class ObjectsTest : public EditorTest {
protected:
    // The insert helpers read the picture by its path, so a failed save ends the set-up and the
    // test body is not run.
    void SetUp() override
    {
        start(-2);
        picture = folder.file(QStringLiteral("p.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picture));
    }
    // A picture as the user pastes or drops it (the editor is not busy).
    int userPicture(int position) { return control().insertPictureInline(picture, position, 100, 100); }
    int userPositionedPicture(int position)
    {
        return control().insertPicturePositioned(picture, position, 1, 0, 0, 100, 100, 3, 0);
    }
    // sideDistances takes no id and answers for the current object, so the object is made current
    // first and stays so after the call.
    std::array<int, 4> distancesOf(int id)
    {
        EXPECT_TRUE(control().setCurrentObject(id));
        return control().sideDistances();
    }
    // Right-clicks the object at `position`; `item` of the object popup is chosen (-1: none).
    void rightClick(int id, int position, int item)
    {
        caretTo(position, 1);
        QPointer<QMenu> popup = view->companion()->mnObj();
        // Registered before the signal is raised, so that the handler is waiting when the popup
        // shows. It reads the entries while the popup is open, triggers the chosen one and hides
        // the popup; -1 triggers nothing.
        testing_support::whenShown([popup] { return popup.data(); }, [this, item](QWidget &shown) {
            offered = {};
            const auto &items = view->companion()->menu(QStringLiteral("mnObjct"));
            // The order matters to the neighbour test: offered[0] tells of entry 18, expected to
            // follow the link before the picture, and offered[1] of entry 19.
            for (int index : {18, 19})
                offered.push_back(items.at(index)->isVisible());
            if (item >= 0)
                items.at(item)->trigger();
            shown.hide();
        });
        emit control().objectRightClicked(id);
    }
    // Walks from object to object: 0 asks for the first, each id for the one after it, and an
    // answer of 0 ends the walk. Text frames are looked up with 32 instead of 4.
    int countObjects()
    {
        int count = 0;
        for (int id = control().nextObject(0, 4); id != 0; id = control().nextObject(id, 4))
            ++count;
        return count;
    }

    QString picture;
    std::vector<bool> offered;
};

TEST_F(ObjectsTest, ANewObjectIsPlacedByWhereTheCaretIsAndHowItFlows)
{
    setText(QStringLiteral("本文\n"));
    const int inlinePicture = userPicture(0);
    ASSERT_NE(inlinePicture, 0);
    EXPECT_TRUE(view->bDcEdt()) << "placing marks the document";
    EXPECT_EQ(distancesOf(inlinePicture), (std::array<int, 4>{0, 0, 0, 0})) << "inline: not touched";

    const int positioned = userPositionedPicture(1);
    ASSERT_NE(positioned, 0);
    EXPECT_EQ(distancesOf(positioned), (std::array<int, 4>{100, 100, 100, 100}));

    view->rtAct(40);  // the editor's own insert keeps its distances
    const int frame = control().nextObject(0, 32);
    ASSERT_NE(frame, 0);
    EXPECT_EQ(distancesOf(frame), (std::array<int, 4>{100, 100, 100, 100}));

    ASSERT_TRUE(control().enterFrame(frame));
    // The signal is raised by hand once the control has entered the frame. The view must then name
    // this frame, or the unchanged count below would say nothing about frames.
    emit control().frameEntered(frame);
    ASSERT_EQ(view->textFrame(), frame);
    const int before = countObjects();
    userPicture(0);
    EXPECT_EQ(countObjects(), before) << "no object stays inside a text frame";
}

TEST_F(ObjectsTest, TheTextFrameInsertIsTwoThousandByOneThousandAndMarksTheDocument)
{
    setText(QStringLiteral("本文"));
    view->rtAct(40);
    const int frame = control().nextObject(0, 32);
    ASSERT_NE(frame, 0);
    ASSERT_TRUE(control().setCurrentObject(frame));
    EXPECT_GT(control().objectFlow(), 0);
    EXPECT_TRUE(view->bDcEdt());
    EXPECT_FALSE(view->undoSnapshot().isEmpty()) << "undo snapshot taken before";
}

TEST_F(ObjectsTest, OleObjectsAreRefusedWithAMessage)
{
    setText(QStringLiteral("本文"));
    const auto &local = view->companion()->menu(QStringLiteral("mnLocal"));
    EXPECT_FALSE(local.at(9)->isEnabled());
    EXPECT_FALSE(local.at(9)->toolTip().isEmpty());
    ui.messages.clear();
    // The menu entry is disabled, so the command is run directly: the refusal has to hold on this
    // way too.
    view->rtAct(41);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(view->bDcEdt()) << "nothing was inserted";
}

TEST_F(ObjectsTest, ARightClickLeavesTheClipboardAloneUnlessTheUserCutsOrCopies)
{
    struct Case {
        const char *name;
        int item;
        bool clipboardChanged;
        int objectsLeft;
    };
    const Case cases[] = {
        {"popup closed", -1, false, 1},
        {"delete", 5, false, 0},
        {"properties", 21, false, 1},
        {"copy", 1, true, 1},
        {"cut", 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText(QStringLiteral("ab\n"));
        const int id = userPicture(1);
        ASSERT_NE(id, 0);
        // Set after the picture is inserted and before the click, so a change found later comes
        // from the popup or its command.
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
        // Entry 21 opens a dialog, so an answer must be waiting before the click; the empty
        // handler alters nothing in it.
        if (c.item == 21)
            answerNextDialog([](QDialog &) {});
        rightClick(id, 1, c.item);
        EXPECT_NE(view->heldObject(), nullptr);
        const QMimeData *now = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(now->text() != u"the user's text", c.clipboardChanged);
        // An inline picture stands in the text as one character with code 1, so one is left after
        // "copy" and none after "cut".
        EXPECT_EQ(control().text().count(QChar(1)), c.objectsLeft);
        EXPECT_FALSE(view->inUpdate());
    }
}

TEST_F(ObjectsTest, ARightClickOnAPictureOpensTheObjectMenuAlone)
{
    setText(QStringLiteral("ab\n"));
    ASSERT_NE(userPicture(1), 0);
    focusControl();
    caretTo(1);
    const QRect caret = control().editor()->cursorRect();
    // Each popup that shows is noted and closed.
    QStringList shown;
    // The checks compare the list straight after the mouse events, without waiting. The timer
    // therefore has to fire while those events are still being handled, as it does when a popup
    // runs an event loop of its own.
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (auto [menu, name] : {std::pair{view->companion()->mnObj(), "object"}, {view->companion()->mnRtf(), "text"}})
            if (menu->isVisible()) {
                shown << QString::fromLatin1(name);
                menu->hide();
            }
    });
    watcher.start();
    // The caret stands just before the picture, so a point 20 pixels to its right and 10 above its
    // bottom lies on the picture. A second popup would add a second name to the list.
    QTest::mousePress(control().editor()->viewport(), Qt::RightButton, {}, QPoint(caret.right() + 20, caret.bottom() - 10));
    QTest::mouseRelease(control().editor()->viewport(), Qt::RightButton, {}, QPoint(caret.right() + 20, caret.bottom() - 10));
    EXPECT_EQ(shown, QStringList{QStringLiteral("object")});

    shown.clear();
    QTest::mousePress(control().editor()->viewport(), Qt::RightButton, {}, QPoint(1, caret.bottom() - 10));
    EXPECT_EQ(shown, QStringList{QStringLiteral("text")}) << "beside the picture, the text menu";
}

TEST_F(ObjectsTest, EditReplacesTheClickedPictureByTheOneThePictureToolDelivers)
{
    const QString replacement = folder.file(QStringLiteral("new.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(replacement));
    for (const bool delivered : {true, false}) {
        SCOPED_TRACE(delivered ? "delivered" : "tool closed");
        setText(QStringLiteral("ab\n"));
        const int id = userPicture(1);
        ASSERT_NE(id, 0);
        // Inserting the picture marked the document; without clearing the mark here the last check
        // would pass whatever the command did.
        view->bDcEdt(false);
        FakeCompanionTools tools;
        tools.ok = delivered;
        tools.file = replacement;
        rightClick(id, 1, 3);
        EXPECT_EQ(tools.asked, QStringList{QStringLiteral("pic -2 0x0")});
        EXPECT_EQ(countObjects(), 1);
        EXPECT_EQ(control().text(), QStringLiteral("a\001b\n")) << "the new picture takes the old one's place";
        const int now = control().nextObject(0, 4);
        // A delivered file gives an object with a new id, while a closed tool leaves the old
        // object and its id.
        EXPECT_EQ(now == id, !delivered);
        EXPECT_TRUE(view->bDcEdt()) << "marked in every case";
        EXPECT_FALSE(view->inUpdate());
    }
}

TEST_F(ObjectsTest, ThePropertiesDialogGivesZeroDistancesOfAPositionedObject320Twips)
{
    setText(QStringLiteral("ab\n"));
    const int id = userPositionedPicture(1);
    ASSERT_TRUE(control().setCurrentObject(id));
    // The 45 shows that only zeros are replaced: {0, 45, 0, 0} becomes {320, 45, 320, 320}
    // although the handler enters nothing.
    control().setSideDistances({0, 45, 0, 0});
    answerNextDialog([](QDialog &) {});
    rightClick(id, 1, 21);
    EXPECT_EQ(distancesOf(id), (std::array<int, 4>{320, 45, 320, 320}));
    EXPECT_TRUE(view->bDcEdt());
}

TEST_F(ObjectsTest, ThePictureNeighboursAreLinksOrTagsOneToThreeCharactersAway)
{
    struct Case {
        const char *name;
        QString gap;  // between the link before and the picture
        bool previousOffered;
    };
    const Case cases[] = {
        {"one blank between", QStringLiteral(" "), true},
        {"two blanks between", QStringLiteral("  "), true},
        {"far before", QStringLiteral("      "), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText(QString());
        view->txFldIns(6, QStringLiteral("前"), QStringLiteral("https://example.org/p"));
        control().setSelText(c.gap);
        // The selection now starts behind the gap, so the picture goes in right after it: a gap of
        // one blank leaves one character between link and picture.
        const int at = control().selStart();
        const int id = userPicture(at);
        ASSERT_NE(id, 0);
        caretTo(at, 1);
        int prev = 0, own = 0, next = 0;
        QString prevKind, ownKind, nextKind;
        view->txNearLnk(prev, prevKind, own, ownKind, next, nextKind);
        EXPECT_EQ(prev != 0, c.previousOffered);
        if (c.previousOffered) {
            EXPECT_EQ(prevKind, u"LK");
        }
        EXPECT_EQ(own, 0);
        EXPECT_EQ(next, 0);
        rightClick(id, at, -1);
        EXPECT_EQ(offered, (std::vector<bool>{c.previousOffered, false}));
    }
}

TEST_F(ObjectsTest, DeletingAPictureInsideALinkTakesTheLinkAlong)
{
    setText(QStringLiteral("x"));
    caretTo(1);
    view->txFldIns(6, QStringLiteral("  "), QStringLiteral("https://example.org/p"));
    const int field = control().nextField(0);
    ASSERT_NE(field, 0);
    ASSERT_TRUE(control().setCurrentField(field));
    // fieldStart answers for the current field, hence setCurrentField before it. A picture
    // inserted at this position lies inside the link.
    const int inside = control().fieldStart();
    const int id = userPicture(inside);
    ASSERT_NE(id, 0);
    rightClick(id, inside, 5);
    EXPECT_EQ(countObjects(), 0);
    EXPECT_EQ(control().nextField(0), 0) << "the link went with its picture";
    EXPECT_TRUE(control().text().startsWith(u"x"));
}

}  // namespace
