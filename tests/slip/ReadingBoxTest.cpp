// The header's reading box: the merge of composition readings into the collected reading as a
// table of cases, the same cases again through compositions sent to the box as an input method
// sends them, and what leaving the box writes (and, when nothing changed, does not).
#include "slip/ComposingLineEdit.h"
#include "slip/ReadingMerge.h"

#include "tests/slip/HeaderTestSupport.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {

using namespace headertest;
using slip::ComposingLineEdit;
using slip::ReadingState;

// One row of the table. The braces below fill the members by position, and each ReadingState in
// them reads collected, composition, previous, so the order of the members must stay as it is.
struct MergeCase {
    // Printed when an expectation fails, as it is the only thing that tells the cases apart in the
    // output.
    const char *name;
    // The text in the box at the moment of the merge, with its full-width characters still in
    // place.
    QString box;
    ReadingState before;
    // Compared in full, trailing blanks included. A changed word leaves "ﾔﾏﾀﾞ ﾊﾅｺ " with a blank
    // at the end, while a newly added word gives "ﾔﾏﾀﾞ ﾀﾛｳ" without one.
    ReadingState after;
};

// Calls mergeReading directly, without a widget. In the case of the replaced word, the second word
// differs from the previous text (太郎 became 花子), so only the second reading gives way to the
// composition: ﾔﾏﾀﾞ stays and ﾀﾛｳ turns into ﾊﾅｺ. When nothing was composed, or text was only
// removed at the end, the whole state comes back unchanged, previous included, so a later merge
// still compares with the older text.
TEST(ReadingMerge, FollowsTheBoxTextWordByWord)
{
    const std::vector<MergeCase> cases{
        {"an empty box takes the composition", u""_s, {u"ﾔﾏ"_s, u"ﾀﾞ"_s, u"山"_s}, {u"ﾀﾞ"_s, u""_s, u"山"_s}},
        {"the first word", u"山田"_s, {u""_s, u"ﾔﾏﾀﾞ"_s, u""_s}, {u"ﾔﾏﾀﾞ"_s, u""_s, u""_s}},
        {"text added at the end", u"山田"_s, {u"ﾔﾏ "_s, u"ﾀﾞ"_s, u"山"_s}, {u"ﾔﾏﾀﾞ"_s, u""_s, u"山"_s}},
        {"text removed at the end", u"山"_s, {u"ﾔﾏﾀﾞ"_s, u"ﾀﾞ"_s, u"山田"_s}, {u"ﾔﾏﾀﾞ"_s, u"ﾀﾞ"_s, u"山田"_s}},
        {"nothing composed", u"山本"_s, {u"ﾔﾏﾀﾞ"_s, u""_s, u"山田"_s}, {u"ﾔﾏﾀﾞ"_s, u""_s, u"山田"_s}},
        {"a word replaced", u"山田 花子"_s, {u"ﾔﾏﾀﾞ ﾀﾛｳ"_s, u"ﾊﾅｺ"_s, u"山田 太郎"_s},
         {u"ﾔﾏﾀﾞ ﾊﾅｺ "_s, u"ﾊﾅｺ"_s, u"山田 花子"_s}},
        {"a word of the same length sharing a character keeps its reading", u"山田 次郎"_s,
         {u"ﾔﾏﾀﾞ ﾀﾛｳ"_s, u"ｼﾞ"_s, u"山田 太郎"_s}, {u"ﾔﾏﾀﾞ ﾀﾛｳ "_s, u"ｼﾞ"_s, u"山田 次郎"_s}},
        {"a word extended in the middle", u"山田 太郎"_s, {u"ﾔﾏ ﾀﾛｳ"_s, u"ﾀﾞ"_s, u"山 太郎"_s},
         {u"ﾔﾏﾀﾞ ﾀﾛｳ "_s, u"ﾀﾞ"_s, u"山田 太郎"_s}},
        {"a word missing from the reading counts as empty", u"山田 次郎"_s, {u"ﾔﾏﾀﾞ"_s, u"ｼﾞ"_s, u"山田 太郎"_s},
         {u"ﾔﾏﾀﾞ  "_s, u"ｼﾞ"_s, u"山田 次郎"_s}},
        {"a second word", u"山田 太郎"_s, {u"ﾔﾏﾀﾞ"_s, u"ﾀﾛｳ"_s, u"山田"_s}, {u"ﾔﾏﾀﾞ ﾀﾛｳ"_s, u"ﾀﾛｳ"_s, u"山田 太郎 "_s}},
        {"a full-width space separates words", u"山田　太郎"_s, {u"ﾔﾏﾀﾞ"_s, u"ﾀﾛｳ"_s, u"山田"_s},
         {u"ﾔﾏﾀﾞ ﾀﾛｳ"_s, u"ﾀﾛｳ"_s, u"山田 太郎 "_s}},
        {"a reading that ends in a middle dot joins the next word", u"山田 太郎"_s, {u"ﾔﾏﾀﾞ･"_s, u"ﾀﾛｳ"_s, u"山田"_s},
         {u"ﾔﾏﾀﾞ･ﾀﾛｳ"_s, u"ﾀﾛｳ"_s, u"山田 太郎 "_s}},
        {"a word removed keeps the leading readings", u"山田"_s, {u"ﾔﾏﾀﾞ ﾀﾛｳ"_s, u""_s, u"山田 太郎"_s},
         {u"ﾔﾏﾀﾞ"_s, u""_s, u"山田 "_s}},
        {"a wide middle dot separates words in the box", u"ｼﾞｮﾝ・山田"_s, {u"ｼﾞｮﾝ"_s, u"ﾔﾏﾀﾞ"_s, u"ｼﾞｮﾝ 山"_s},
         {u"ｼﾞｮﾝ ﾔﾏﾀﾞ"_s, u"ﾔﾏﾀﾞ"_s, u"ｼﾞｮﾝ 山田 "_s}},
    };
    for (const MergeCase &c : cases) {
        // The merge changes the state in place, so it works on a copy and the table stays
        // constant.
        ReadingState state = c.before;
        slip::mergeReading(c.box, state);
        EXPECT_EQ(state.collected, c.after.collected) << c.name;
        EXPECT_EQ(state.composition, c.after.composition) << c.name;
        EXPECT_EQ(state.previous, c.after.previous) << c.name;
    }
}

// Drives the box inside a real view. The tests load a record with loaded(), feed the box through
// compose() or typeWord(), and read the result back from the grid's cells with text().
class ReadingBoxTest : public HeaderTest {
protected:
    // Record 12 loaded, its name cell and the long text standing in for the reading cell.
    uDnp &loaded(bool withBox = true, bool emptied = false)
    {
        uDnp &view = makeView();
        // Without this call the view has no reading box at all, which is what the first test below
        // relies on.
        if (withBox)
            view.SetFrKnCel(u"sz品名"_s, u"st備考"_s);
        bool failed = false;
        QString key = u"12"_s;
        view.spAct(u"抽出"_s, key, failed);
        EXPECT_FALSE(failed);
        // The frame leaves for another cell first, so that the move to sz品名 below is a real change
        // of cell and the box opens on the values as they are then. Emptying the cells after that
        // move would leave the box with the old name 机.
        view.grid().setActiveCell(u"sk区分1"_s);
        if (emptied) {
            view.SetText(u"sz品名"_s, Variant(QString()));
            view.SetText(u"st備考"_s, Variant(QString()));
        }
        view.grid().setActiveCell(u"sz品名"_s);
        return view;
    }
    // Sends one input method event. A preedit alone is text still being composed; a commit string
    // puts text into the box for good. sendEvent delivers before it returns, so the caller can
    // check the cells at once.
    static void compose(ComposingLineEdit &box, const QString &preedit, const QString &commit = QString())
    {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty())
            event.setCommitString(commit);
        QCoreApplication::sendEvent(&box, &event);
    }
    // One word as an input method types it: kana, the conversion, the commit.
    static void typeWord(ComposingLineEdit &box, const QStringList &kana, const QString &converted)
    {
        for (const QString &step : kana)
            compose(box, step);
        // The converted word arrives as a preedit too, before the commit. The merge must not take
        // 山田 for kana, or the reading ﾔﾏﾀﾞ gathered from やまだ would be lost.
        compose(box, converted);
        compose(box, QString(), converted);
    }
    static QString text(uDnp &view, const QString &cell) { return core::CStr(view.GetText(cell)); }
};

TEST_F(ReadingBoxTest, WithoutANameCellTheNameCellIsAnOrdinaryCell)
{
    uDnp &view = loaded(false);
    EXPECT_EQ(view.readingBox(), nullptr);
    EXPECT_EQ(view.grid().ActiveCell(), u"sz品名"_s);
}

// The box takes its place from the cell. CellRect counts from the grid's own corner, so the grid's
// position is added to get the coordinates in which the box lies.
TEST_F(ReadingBoxTest, TheBoxLiesOverTheNameCellWithItsValue)
{
    uDnp &view = loaded();
    ComposingLineEdit *box = view.readingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), u"机"_s);
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(view.grid().CellRect(0, u"sz品名"_s, 0, left, top, width, height));
    EXPECT_EQ(box->geometry(), QRect(view.grid().x() + left, view.grid().y() + top, width, height));
    view.grid().setActiveCell(u"dy納期"_s);
    EXPECT_FALSE(box->isVisible()) << "another cell hides it";
}

// The merge cases again, fed as an input method feeds them: the kana before the conversion is
// the reading; the commit confirms the word.
TEST_F(ReadingBoxTest, CompositionsBuildTheReadingWordByWord)
{
    uDnp &view = loaded(true, true);
    ComposingLineEdit &box = *view.readingBox();
    ASSERT_TRUE(box.text().isEmpty());
    typeWord(box, {u"や"_s, u"やま"_s, u"やまだ"_s}, u"山田"_s);
    // The reading is in its cell as soon as the word is committed, while the box is still open;
    // the name itself is only checked after Tab.
    EXPECT_EQ(text(view, u"st備考"_s), u"ﾔﾏﾀﾞ"_s) << "the first word's reading";
    QTest::keyClick(&box, Qt::Key_Space);
    typeWord(box, {u"た"_s, u"たろ"_s, u"たろう"_s}, u"太郎"_s);
    EXPECT_EQ(box.text(), u"山田 太郎"_s);
    EXPECT_EQ(text(view, u"st備考"_s), u"ﾔﾏﾀﾞ ﾀﾛｳ"_s) << "the second word after one space";
    typeWord(box, {u"さん"_s}, u"さん"_s);
    EXPECT_EQ(text(view, u"st備考"_s), u"ﾔﾏﾀﾞ ﾀﾛｳｻﾝ"_s) << "text added at the end extends the last word";
    // The two Backspaces take さん away and Space adds a blank, so the box holds "山田 太郎 ". The
    // reading keeps ｻﾝ all the same, since shortening the text at the end does not cut the
    // reading. The last Backspace removes the blank again, which gives the name expected after
    // Tab.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(text(view, u"st備考"_s), u"ﾔﾏﾀﾞ ﾀﾛｳｻﾝ"_s) << "deleting at the end changes nothing";
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_NE(view.mode(), u"修正"_s) << "the reading's writes are not the user's edits";

    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(text(view, u"sz品名"_s), u"山田 太郎"_s);
    EXPECT_EQ(text(view, u"st備考"_s), u"ﾔﾏﾀﾞ ﾀﾛｳｻﾝ"_s);
    // Only leaving the box with a changed name marks the record as edited; up to here the mode was
    // not 修正, although st備考 had been written several times.
    EXPECT_EQ(view.mode(), u"修正"_s);
    EXPECT_EQ(view.grid().ActiveCell(), u"sk区分1"_s) << "Tab commits and moves on like Enter";
}

// A commit with no preedit before it brings no kana, so there is nothing to make a reading from.
// The name is taken, and the reading stays empty instead of being filled with the converted
// characters.
TEST_F(ReadingBoxTest, AnInputMethodThatConvertsAtOnceLeavesTheReadingAsItWas)
{
    uDnp &view = loaded(true, true);
    ComposingLineEdit &box = *view.readingBox();
    compose(box, QString(), u"山田"_s);
    EXPECT_EQ(box.text(), u"山田"_s);
    EXPECT_TRUE(view.readingState().collected.isEmpty());
    EXPECT_TRUE(text(view, u"st備考"_s).isEmpty());
}

// Passing through the name cell neither marks the record nor takes its lock.
TEST_F(ReadingBoxTest, LeavingTheBoxWritesOnlyWhatChanged)
{
    // Taken before a view is loaded, so the comparison in the loop also covers a lock taken by
    // loading the record, not just one taken by leaving the box.
    const QString heldBefore = locks();
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Right}) {
        uDnp &view = loaded();
        const QString modeBefore = view.mode();
        QTest::keyClick(view.readingBox(), leave);
        EXPECT_FALSE(view.readingBox()->isVisible());
        EXPECT_EQ(view.mode(), modeBefore) << int(leave);
        EXPECT_EQ(locks(), heldBefore) << int(leave);
        EXPECT_NE(view.grid().ActiveCell(), u"sz品名"_s);
        EXPECT_EQ(text(view, u"sz品名"_s), u"机"_s);
    }

    uDnp &view = loaded();
    // Emptying the name is a change, unlike the passes above: Tab writes both cells and the record
    // turns to 修正.
    view.readingBox()->clear();
    QTest::keyClick(view.readingBox(), Qt::Key_Tab);
    EXPECT_TRUE(text(view, u"sz品名"_s).isEmpty());
    EXPECT_TRUE(text(view, u"st備考"_s).isEmpty()) << "an empty name has an empty reading";
    EXPECT_EQ(view.mode(), u"修正"_s);
    // The lock entry is expected only when the view works with locks. It begins with the number of
    // the loaded record, 12.
    if (view.lockSwitch()) {
        EXPECT_TRUE(locks().startsWith(u"12:PC-A,"_s)) << locks().toStdString();
    }
}

// Enter leaves the box and hands the keys to the grid, whose frame now stands on the next cell:
// what is typed next goes there, not into the name.
TEST_F(ReadingBoxTest, AfterEnterInTheBoxTheFramedCellTakesTheKeys)
{
    uDnp &view = loaded();
    // QApplication::focusWidget() gives a widget only in the active window, so the window is
    // activated before the focus is examined.
    view.window()->activateWindow();
    ASSERT_TRUE(view.readingBox()->isVisible());
    view.readingBox()->setFocus();
    QTest::keyClick(view.readingBox(), Qt::Key_Return);
    const QString framed = view.grid().ActiveCell();
    ASSERT_NE(framed, u"sz品名"_s);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The focus may lie on the grid or on a child of it; both count as the grid having the keys.
    EXPECT_TRUE(focus == &view.grid() || view.grid().isAncestorOf(focus));
    // Typed into whichever widget has the focus, as a keyboard would do, and not into the grid by
    // name. Otherwise the test would pass even with the focus left in the box.
    QTest::keyClicks(focus, u"7"_s);
    EXPECT_FALSE(view.readingBox()->isVisible());
    EXPECT_EQ(text(view, u"sz品名"_s), u"机"_s);
    EXPECT_EQ(view.grid().ActiveCell(), framed);
    EXPECT_EQ(view.grid().EditText(), u"7"_s);
}

}  // namespace
