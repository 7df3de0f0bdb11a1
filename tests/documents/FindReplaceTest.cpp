// Find and replace: the three tabs over the editor's text control, the replace state between
// finds, the histories and the conversions of the replace tab.
#include "EditorFixture.h"

#include "documents/editor/Frmt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace documents_test {
namespace {

using namespace Qt::StringLiterals;
using documents::sbTxm;
namespace Frmt = documents::Frmt;

// Drives the find and replace form over a text control, first on its own and then through a whole
// editor to check the edited mark. A test puts text and a selection into the control, opens the
// form on a tab with fnFdLoad, types into the combo boxes and calls the click handlers, then reads
// the control and the last find position back. Typing has to come after opening, because opening
// copies a selection into the search boxes. The form works on the control handed to it by cOn
// until cOff lets go of it.
class FindReplaceTest : public EditorEnvironment {
protected:
    FindReplaceTest()
    {
        // The presets are loaded before the form is attached, since the formatted tab's box is
        // expected to open in the Body preset's font and size.
        bool loaded = false;
        Frmt::ftLdFmt(loaded);
        form.cOn(&control);
    }
    // Detaching happens while both members still live. Afterwards form is destroyed before
    // control, because it is declared after it.
    ~FindReplaceTest() override { form.cOff(); }

    const sbTxm::FindFrame &frame() const { return form.frFD(); }
    void setText(const QString &text)
    {
        // setSelText replaces the selection only, so the old text has to go first.
        control.clear();
        control.setSelText(text);
    }
    void select(int start, int length)
    {
        control.setSelStart(start);
        control.setSelLength(length);
    }
    // Reads the drop-down entries, not the text being edited. Boxes 0, 1 and 2 hold the search
    // text of the find, replace and formatted tabs; box 3 holds the replace tab's replacement.
    QStringList history(int box) const
    {
        QStringList items;
        for (int i = 0; i < frame().cbFnd[std::size_t(box)]->count(); ++i)
            items << frame().cbFnd[std::size_t(box)]->itemText(i);
        return items;
    }

    TxControl control;
    sbTxm form;
};

TEST_F(FindReplaceTest, OpeningTakesTheSelectionIntoAllThreeSearchBoxes)
{
    setText(u"検索語 その他"_s);
    select(0, 3);
    form.fnFdLoad(false);
    for (int box = 0; box < 3; ++box)
        EXPECT_EQ(frame().cbFnd[std::size_t(box)]->currentText(), u"検索語"_s) << box;
    EXPECT_EQ(form.srTab()->currentIndex(), 0);
    EXPECT_EQ(form.lastFindPosition(), 0);
    EXPECT_TRUE(form.lastFoundText().isEmpty());
    EXPECT_TRUE(frame().txFndR->text().isEmpty());
    EXPECT_EQ(frame().txFndR->fontName(), Frmt::preset(Frmt::Body).fontName);
    EXPECT_EQ(frame().txFndR->fontSize(), Frmt::preset(Frmt::Body).fontSize);

    // An empty selection must not blank the boxes: they keep the word taken at the first opening,
    // while the flag moves the form to tab 1.
    select(4, 0);
    form.fnFdLoad(true);
    EXPECT_EQ(form.srTab()->currentIndex(), 1);
    for (int box = 0; box < 3; ++box)
        EXPECT_EQ(frame().cbFnd[std::size_t(box)]->currentText(), u"検索語"_s) << "nothing selected: kept";
}

TEST_F(FindReplaceTest, TheDialogOpensOnTheReplaceTabWithoutOkAndCancel)
{
    // The answer is set up before Act runs, since its reject() is what closes the dialog.
    // Visibility has to be checked in here, because a Qt widget counts as visible only while its
    // window is shown.
    answerNextDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"検索･置換"_s);
        EXPECT_EQ(form.srTab()->currentIndex(), 1);
        EXPECT_EQ(form.srTab()->tabText(2), u"置換え(書式付)"_s);
        EXPECT_FALSE(form.cmOk(0)->isVisible());
        EXPECT_FALSE(form.cmOk(1)->isVisible());
        EXPECT_TRUE(frame().ssRep[0]->isVisible());
        dialog.reject();
    });
    EXPECT_TRUE(form.Act(u"RP"_s, QString()).isEmpty());
}

TEST_F(FindReplaceTest, TheFindButtonsSearchFromTheStartForwardAndBack)
{
    setText(u"abc ABC abc"_s);
    frame().cbFnd[0]->setEditText(u"abc"_s);
    // The matches lie at 0, 4 and 8. Button 0 searches from the start whatever the caret, 2 goes
    // forward and 1 goes back. Forward from 1 finds 4, or 8 when case counts; back from 8 with
    // case passes over ABC and finds 0; forward from 10 finds nothing and does not wrap, giving
    // -1.
    const struct {
        int button;
        bool matchCase;
        int caret;
        int found;
    } cases[] = {
        {0, false, 9, 0}, {2, false, 1, 4}, {2, true, 1, 8}, {1, false, 11, 8}, {1, true, 8, 0}, {2, false, 10, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " from " << c.caret);
        frame().chMatch[0]->setChecked(c.matchCase);
        select(c.caret, 0);
        form.ssCom_Click(c.button);
        EXPECT_EQ(form.lastFindPosition(), c.found);
        if (c.found >= 0) {
            EXPECT_EQ(control.selStart(), c.found);
            EXPECT_EQ(control.selLength(), 3);
        }
    }
}

TEST_F(FindReplaceTest, ReplaceChangesOnlyWhatTheLastFindSelected)
{
    // Button 0 replaces and moves to the next match, 1 replaces all, 2 only finds. In "abc abc"
    // the first press leaves "X abc" with the match at 2 selected. Before any find the selection
    // must equal the search text in case too, but after a find whatever was found is replaced.
    // Replace all starts from the top even with the caret at 2, does not search its own insertions
    // again, and leaves the caret after the last change: "a-b-c" becomes "abc" with the caret at
    // 2.
    const struct {
        const char *name;
        QString text;
        int start, length;
        QString search, replacement;
        bool matchCase;
        std::vector<int> buttons;
        QString result;
        int selStart, selLength;
    } cases[] = {
        {"replace first while the selection is the search text", u"abc abc"_s, 0, 3, u"abc"_s, u"X"_s, false, {0},
         u"X abc"_s, 2, 3},
        {"a different selection is skipped, then replaced", u"abc xyz abc"_s, 4, 3, u"abc"_s, u"X"_s, false, {0},
         u"abc xyz abc"_s, 8, 3},
        {"the second press replaces it", u"abc xyz abc"_s, 4, 3, u"abc"_s, u"X"_s, false, {0, 0}, u"abc xyz X"_s, 9, 0},
        {"found in other case, replaced", u"ABC"_s, 0, 0, u"abc"_s, u"X"_s, false, {2, 0}, u"X"_s, 1, 0},
        {"selection differs in case before any find", u"ABC abc"_s, 0, 3, u"abc"_s, u"X"_s, false, {0}, u"ABC abc"_s,
         4, 3},
        {"after a failed find nothing is replaced", u"abc"_s, 0, 3, u"abc"_s, u"X"_s, false, {2, 0}, u"abc"_s, 0, 3},
        {"replace all with the search text inside", u"a a a"_s, 2, 0, u"a"_s, u"aa"_s, false, {1}, u"aa aa aa"_s, 8, 0},
        {"replace all matching case", u"Abc abc aBC"_s, 0, 0, u"abc"_s, u"X"_s, true, {1}, u"Abc X aBC"_s, 5, 0},
        {"replace all in any case", u"Abc abc aBC"_s, 0, 0, u"abc"_s, u"X"_s, false, {1}, u"X X X"_s, 5, 0},
        {"replace all with nothing", u"a-b-c"_s, 0, 0, u"-"_s, QString(), false, {1}, u"abc"_s, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.text);
        select(c.start, c.length);
        // Opened after selecting and before typing: opening would otherwise overwrite the search
        // text with the case's selection, such as "xyz".
        form.fnFdLoad(true);
        frame().cbFnd[1]->setEditText(c.search);
        frame().cbFnd[3]->setEditText(c.replacement);
        frame().chMatch[1]->setChecked(c.matchCase);
        for (int button : c.buttons)
            form.ssRep_Click(button);
        EXPECT_EQ(control.text(), c.result);
        EXPECT_EQ(control.selStart(), c.selStart);
        EXPECT_EQ(control.selLength(), c.selLength);
        EXPECT_EQ(frame().ssUndo[0]->isEnabled(), control.canUndo());
    }
}

TEST_F(FindReplaceTest, TheUndoButtonTakesBackOneReplacement)
{
    setText(u"abc abc"_s);
    select(0, 0);
    form.fnFdLoad(true);
    frame().cbFnd[1]->setEditText(u"abc"_s);
    frame().cbFnd[3]->setEditText(u"X"_s);
    // The find comes first because the caret stands at 0 with nothing selected, and button 0
    // replaces only a selected match.
    form.ssRep_Click(2);
    form.ssRep_Click(0);
    ASSERT_EQ(control.text(), u"X abc"_s);
    EXPECT_TRUE(frame().ssUndo[0]->isEnabled());
    frame().ssUndo[0]->click();
    EXPECT_EQ(control.text(), u"abc abc"_s);
}

TEST_F(FindReplaceTest, FormattedReplaceTakesTextAndLookFromItsBox)
{
    setText(u"旧と旧"_s);
    form.fnFdLoad(false);
    TxControl &replacement = *frame().txFndR;
    replacement.setSelText(u"新しい"_s);
    // From the start, a length of -1 reaches to the end of the box, so the look set below covers
    // all of the replacement.
    replacement.setSelStart(0);
    replacement.setSelLength(-1);
    replacement.setBold(1);
    replacement.setForeColor(255);
    replacement.setFontSize(14);
    replacement.setSelStart(0);
    frame().cbFnd[2]->setEditText(u"旧"_s);
    form.ssRpf_Click(1);
    EXPECT_EQ(control.text(), u"新しいと新しい"_s);
    // The result has the first replacement at 0 to 2, the untouched character at 3 and the second
    // replacement at 4 to 6, so 0 and 5 probe one character in each.
    for (int at : {0, 5}) {
        select(at, 1);
        EXPECT_EQ(control.bold(), 1) << at;
        EXPECT_EQ(control.foreColor(), 255) << at;
        EXPECT_EQ(control.fontSize(), 14) << at;
    }
    select(3, 1);
    EXPECT_EQ(control.bold(), 0) << "text between keeps its look";
    EXPECT_TRUE(frame().ssUndo[1]->isEnabled());
    EXPECT_EQ(history(2), QStringList{u"旧"_s});
    EXPECT_TRUE(history(1).isEmpty()) << "the formatted tab keeps its own history";
}

TEST_F(FindReplaceTest, HistoriesListATextOnceWhateverItsCaseNewestFirst)
{
    setText(u"text"_s);
    // The three spellings of "word" and the full-width one count as one entry. The first spelling
    // stays, and using it again does not move it up, so "other" remains on top; the box itself
    // still shows what was typed last.
    for (const QString &search : {u"Word"_s, u"word"_s, u"WORD"_s, u"other"_s, u"Ｗｏｒｄ"_s})
    {
        frame().cbFnd[0]->setEditText(search);
        form.ssCom_Click(0);
    }
    EXPECT_EQ(history(0), (QStringList{u"other"_s, u"Word"_s}));
    EXPECT_EQ(frame().cbFnd[0]->currentText(), u"Ｗｏｒｄ"_s);

    form.fnFdLoad(true);
    frame().cbFnd[1]->setEditText(u"abc"_s);
    frame().cbFnd[3]->setEditText(u"X"_s);
    // A plain find on the replace tab records the replacement as well as the search text, although
    // nothing is replaced.
    form.ssRep_Click(2);
    frame().cbFnd[3]->setEditText(u"x"_s);
    form.ssRep_Click(2);
    EXPECT_EQ(history(1), QStringList{u"abc"_s});
    EXPECT_EQ(history(3), QStringList{u"X"_s});
}

TEST_F(FindReplaceTest, ConversionButtonsFillTheReplacementFromTheSearchText)
{
    // Buttons 0 and 1 convert to full and half width, 2 and 3 to upper and lower case, 4 to
    // capitalised words. Width changes can alter the length: a half-width kana and its voicing
    // mark join into one full-width character, and hiragana becomes half-width katakana with the
    // mark split off again.
    const struct {
        int button;
        QString search;
        QString result;
    } cases[] = {
        {0, u"ab1ｶﾞ"_s, u"ａｂ１ガ"_s},  {1, u"ひらがな"_s, u"ﾋﾗｶﾞﾅ"_s},  {1, u"ＡＢ１カナ"_s, u"AB1ｶﾅ"_s},
        {2, u"abc"_s, u"ABC"_s},         {3, u"ABC"_s, u"abc"_s},         {4, u"hello WORLD"_s, u"Hello World"_s},
    };
    for (const auto &c : cases) {
        frame().cbFnd[1]->setEditText(c.search);
        frame().cmStrCnv[std::size_t(c.button)]->click();
        EXPECT_EQ(frame().cbFnd[3]->currentText(), c.result) << c.button << ' ' << c.search.toStdString();
        EXPECT_EQ(frame().cbFnd[1]->currentText(), c.search);
    }
    EXPECT_EQ(frame().cmStrCnv[1]->text(), u"↓半角"_s);
}

// A record's remark whose only change is a replacement is saved like any other edit: the
// dialog marks the document edited however it was opened.
class FindInEditorTest : public EditorTest {};

TEST_F(FindInEditorTest, AReplacementMarksTheDocumentEditedHoweverTheDialogWasOpened)
{
    const struct {
        const char *name;
        std::function<void(uTxm &)> open;
        bool replaceAll;
        bool edited;
    } cases[] = {
        {"job 22", [](uTxm &v) { v.rtAct(22); }, true, true},
        {"the tool bar's Find", [](uTxm &v) { toolAction(v, u"Find"_s)->trigger(); }, true, true},
        {"job 23", [](uTxm &v) { v.rtAct(23); }, true, true},
        {"job 22, only found", [](uTxm &v) { v.rtAct(22); }, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start(-1);
        setText(u"旧住所 旧住所"_s);
        view->rtAct(0);  // the tool bar shows the document's state
        // Putting the text in may itself count as an edit, so the mark is cleared and the signal
        // connected only afterwards; what is seen later comes from the dialog.
        view->bDcEdt(false);
        std::vector<bool> changes;
        QObject::connect(view.get(), &uTxm::eEdtCng, [&](bool &edit) { changes.push_back(edit); });
        sbTxm &form = *view->companion();
        answerNextDialog([&](QDialog &dialog) {
            // The replace tab is chosen by hand, so the steps are the same whichever tab the
            // dialog opened on.
            form.srTab()->setCurrentIndex(1);
            form.frFD().cbFnd[1]->setEditText(u"旧住所"_s);
            form.frFD().cbFnd[3]->setEditText(u"新住所"_s);
            form.ssRep_Click(c.replaceAll ? 1 : 2);
            dialog.reject();
        });
        c.open(*view);
        EXPECT_EQ(view->control()->text().startsWith(u"新住所"_s), c.replaceAll);
        EXPECT_EQ(view->bDcEdt(), c.edited);
        // Only the last value signalled counts, and no signal at all is taken as not edited.
        EXPECT_EQ(!changes.empty() && changes.back(), c.edited) << "the host hears of it";
    }
}

}  // namespace
}  // namespace documents_test
