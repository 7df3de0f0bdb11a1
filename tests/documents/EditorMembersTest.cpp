// The view's members as its hosts use them: the title, whether there is a document, the bytes in
// and out, the save question and the outline text.
#include "EditorFixture.h"

#include "documents/editor/Frmt.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace documents_test {
namespace {

// A view whose save question is answered beforehand.
class AnsweringView : public uTxm {
public:
    using uTxm::SaveAnswer;
    // Cancel until a test chooses otherwise, so an unexpected question leaves the document's mark
    // in place.
    SaveAnswer answer = SaveAnswer::Cancel;
    // Tells "not asked" apart from "asked and answered", which can leave the same state behind.
    int asked = 0;

protected:
    // Stands in for the dialog, so no modal window opens during the test. The question's text is
    // ignored; only the number of calls and the preset answer matter.
    SaveAnswer askSave(const QString &) override
    {
        ++asked;
        return answer;
    }
};

// A title needs a paragraph end somewhere after it: "A" alone gives none, and neither does "A↵B".
// Once there is one, the title stops at the first line end of either kind, so "A↵B¶C" gives "A".
TEST_F(EditorTest, TitleWithoutTheBoxIsTheFirstLineUpToItsLineEnd)
{
    start(1);
    const struct {
        QString text;
        QString title;
    } cases[] = {
        {QStringLiteral("A"), QString()},
        {QStringLiteral("A\nB"), QStringLiteral("A")},
        {QStringLiteral("A") + kLine + QStringLiteral("B\nC"), QStringLiteral("A")},
        {QStringLiteral("A") + kLine + QStringLiteral("B"), QString()},
    };
    for (const auto &c : cases) {
        setText(c.text);
        EXPECT_EQ(view->Title(), c.title) << c.text.toStdString();
    }
}

// With the box shown, the document's first line no longer counts as the title. Title() fills the
// box without marking the document, while a change of the box itself marks it.
TEST_F(EditorTest, TitleWithTheBoxIsTheBoxAndSettingItIsNoEdit)
{
    start(1, true);
    setText(QStringLiteral("first\nsecond"));
    view->Title(QStringLiteral("会員の記録"));
    EXPECT_EQ(view->Title(), QStringLiteral("会員の記録"));
    EXPECT_FALSE(view->bDcEdt());
    view->titleBox()->setText(QStringLiteral("typed"));
    EXPECT_TRUE(view->bDcEdt()) << "typing into the title box is an edit";
}

TEST_F(EditorTest, OnlyLineEndsAndBlanksAreNoDataButAPictureIs)
{
    start(1);
    // Only blanks and line ends are trimmed: a full-width space or a TAB is something typed.
    const struct {
        QString text;
        bool data;
    } cases[] = {
        {QStringLiteral("  \n \n ") + kLine, false},
        {QStringLiteral("\u3000"), true},
        {QStringLiteral(" \t\n"), true},
        {QStringLiteral("\n\u3000\t") + kLine, true},
    };
    for (const auto &c : cases) {
        setText(c.text);
        EXPECT_EQ(view->bHaveData(), c.data) << c.text.toStdString();
    }
    // Goes back to the text that the first case showed to be no data, so the picture alone can
    // make the answer true.
    setText(QStringLiteral("  \n \n ") + kLine);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = folder.file(QStringLiteral("p.png"));
    image.save(path);
    ASSERT_NE(control().insertPictureInline(path, -1, 100, 100), 0);
    EXPECT_TRUE(view->bHaveData());
    // An empty table is something inserted, though its cells hold nothing.
    setText(QStringLiteral("  \n"));
    ASSERT_TRUE(control().insertTable(2, 2));
    EXPECT_TRUE(view->bHaveData());
}

// Fifteen twips make a pixel, rounded to the nearest: 11906 / 15 is 793.7 and gives 794, 22 / 15
// is 1.47 and gives 1, 23 / 15 is 1.53 and gives 2.
TEST_F(EditorTest, PageWidthInPixelsRoundsTheTwipsByFifteen)
{
    start(1);
    const struct {
        int twips, pixels;
    } cases[] = {{12240, 816}, {11906, 794}, {15, 1}, {22, 1}, {23, 2}};
    for (const auto &c : cases) {
        control().setPageWidth(c.twips);
        EXPECT_EQ(view->PageWdIn(), c.pixels) << c.twips;
    }
}

TEST_F(EditorTest, SetDataAsksNothingForHostDocumentsAndClearsTheMark)
{
    start(-1);
    setText(QStringLiteral("old remark"));
    bool ok = false;
    QByteArray bytes;
    QString text, title;
    // The bytes come from the view itself, so SetData below gets a document it can read.
    view->GetData(bytes, text, title, ok);
    ASSERT_TRUE(ok);
    // Both values of the last argument must behave alike here: no question, the mark cleared, the
    // text back, and exactly one change event, although the document was marked as modified
    // beforehand.
    for (const bool copyNew : {true, false}) {
        view->bDcEdt(true);
        int changes = 0;
        const auto counting = QObject::connect(view.get(), &uTxm::eEdtCng, [&](bool &) { ++changes; });
        view->SetData(bytes, ok, copyNew);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(view->bDcEdt());
        EXPECT_TRUE(ui.messages.empty()) << "no save question";
        EXPECT_EQ(changes, 1);
        // The counter lives only for one round of the loop, so the connection that refers to it is
        // cut before the round ends. It would otherwise also count the next round's event.
        QObject::disconnect(counting);
        EXPECT_TRUE(control().text().startsWith(QStringLiteral("old remark")));
    }
}

TEST_F(EditorTest, AModifiedFileDocumentIsOfferedForSavingBeforeItIsReplaced)
{
    start(1);
    setText(QStringLiteral("draft"));
    QByteArray bytes;
    QString text, title;
    bool ok = false;
    view->GetData(bytes, text, title, ok);
    view->bDcEdt(true);
    // The question is turned down, so the replacement goes ahead without a save and the mark is
    // cleared. Exactly one question is expected.
    ui.refuse = true;
    view->SetData(bytes, ok);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("現在の文書を保存しますか"));
    EXPECT_FALSE(view->bDcEdt());
}

TEST_F(EditorTest, UnreadableBytesLeaveAnEmptyReadOnlyViewUntilTheNextDocument)
{
    start(-1);
    setText(QStringLiteral("previous record"));
    view->bDcEdt(true);
    // Starts as true so that the false checked below can only have come from SetData.
    bool ok = true;
    view->SetData(QByteArray("not a document"), ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(view->bDcEdt());
    EXPECT_TRUE(control().text().isEmpty());
    // Edit mode 1 is read-only. The view locks itself so that nothing can be typed into the empty
    // text left after the failed load, and the panel carries a message meanwhile.
    EXPECT_EQ(control().editMode(), 1);
    EXPECT_FALSE(view->statusPanel()->text().isEmpty());
    EXPECT_TRUE(view->statusPanel()->isVisibleTo(view.get())) << "shown without a title box too";
    control().setSelText(QStringLiteral("x"));
    emit control().changed();
    EXPECT_FALSE(view->bDcEdt()) << "nothing the user does marks it";

    // Setting a new text, even an empty one, ends the locked state: editing is possible again and
    // the message goes away.
    view->SetText(QString());
    EXPECT_EQ(control().editMode(), 0);
    EXPECT_TRUE(view->statusPanel()->text().isEmpty());
}

// Only a modified document in a view of type 1 leads to a question. Yes counts as done only if the
// save goes through: when its file dialog is cancelled, ChkUdt reports cancel and the mark stays.
TEST_F(EditorTest, ChkUdtFollowsTheSaveQuestionSetting)
{
    using Answer = AnsweringView::SaveAnswer;
    struct Case {
        std::int16_t iTy;
        bool modified;
        Answer answer;
        bool cancel;
        bool modifiedAfter;
        int asked;
    };
    const Case cases[] = {
        {1, false, Answer::Cancel, false, false, 0},  // unmodified: untouched
        {1, true, Answer::Cancel, true, true, 1},     // Cancel keeps the mark
        {1, true, Answer::No, false, false, 1},
        {-1, true, Answer::Cancel, false, true, 0},   // host documents are never asked about
        {1, true, Answer::Yes, true, true, 1},        // the save's file dialog cancelled: nothing closes
    };
    DialogGuard fileName;
    for (const Case &c : cases) {
        // Each case has its own view, so neither the mark nor the count of questions carries over.
        AnsweringView v;
        v.cOn(&v, c.iTy);
        v.answer = c.answer;
        v.bDcEdt(c.modified);
        bool cancel = false;
        v.ChkUdt(cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(v.bDcEdt(), c.modifiedAfter);
        EXPECT_EQ(v.asked, c.asked);
        v.cOff();
    }
}

// A level 0 heading is set between two rows of 30 dashes, and a level 1 heading gets a blank line
// and ■■ before it. "last" has no paragraph end and is left out. The caption is the text of the
// top heading.
TEST_F(EditorTest, OutlineTextFramesHeadingsAndDropsTheLastUnendedLine)
{
    start(1);
    setText(QStringLiteral("T1\nbody\nS2\nlast"));
    caretTo(0);
    view->rtAct(60, std::int16_t(0));
    // "S2" starts at 8: "T1¶" takes three positions and "body¶" five.
    caretTo(8);
    view->rtAct(60, std::int16_t(1));
    QString text, caption;
    view->GetMTxt(text, caption);
    const QString dashes(30, u'-');
    EXPECT_EQ(caption, QStringLiteral("T1")) << control().text().replace(kPara, QStringLiteral("¶")).toStdString();
    EXPECT_EQ(text, dashes + QStringLiteral("\r\nT1\r\n") + dashes + QStringLiteral("\r\nbody\r\n\r\n■■　S2"));
}

// From GetObj until EndObj the view ignores the control's changes, so text typed by the outside
// user does not mark the document. The same signal sent after EndObj does mark it.
TEST_F(EditorTest, AnOutsideUserOfTheControlKeepsTheRulesOutUntilEndObj)
{
    start(1);
    TxControl *outside = nullptr;
    view->GetObj(outside);
    ASSERT_EQ(outside, &control());
    outside->setSelText(QStringLiteral("typed outside"));
    emit outside->changed();
    EXPECT_FALSE(view->bDcEdt());
    view->EndObj();
    emit outside->changed();
    EXPECT_TRUE(view->bDcEdt());
}

}  // namespace
}  // namespace documents_test
