// The editing popup run from the view and its entries' states, the object popup's entries, the
// tool bar refresh, the page reset and the numbering view.
#include "EditorFixture.h"

#include "documents/editor/sbTxm.h"
#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxTypes.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

using documents::sbTxm;
using platform::richtext::kEnumFrames;

// Checks which entries of the popups, the tool bar and the format bar are on, shown or ticked for
// a given caret, selection and document type. The popup tests place the caret, run the popup with
// popupChoosing, and then read the entries from the companion's menus; running it is what brings
// the states up to date, so it is repeated after moving the caret. Passing nullptr chooses
// nothing, passing an entry runs its job. The remaining tests call the refresh, the page reset,
// the object menu and the numbering view directly.
class MenuStateTest : public EditorTest {
protected:
    // Entries are known by menu name and place in that menu's list, so the numbers used below
    // depend on the order of the list.
    QAction *entry(const QString &menu, int index) { return view->companion()->menu(menu).at(index); }
    // One digit for each entry in the order given, 1 for enabled or, with `visibility`, for shown.
    // A failing comparison thus shows at once which entry differs.
    QString states(std::initializer_list<std::pair<QString, int>> entries, bool visibility = false)
    {
        QString marks;
        for (const auto &[menu, index] : entries) {
            QAction *action = entry(menu, index);
            marks += (visibility ? action->isVisible() : action->isEnabled()) ? u'1' : u'0';
        }
        return marks;
    }
};

// Hidden entries read as disabled too: the states are checked on a tag document, where ﾀｸﾞ shows.
TEST_F(MenuStateTest, CaretInALinkOffersToChangeOrRemoveIt)
{
    startWith(u"x y"_s, -2);
    caretTo(2);
    ASSERT_TRUE(control().insertField(u"会報"_s));
    control().setFieldData(u"https://example.org/"_s);
    // The text is now `x 会報y`, with the field at 2 and 3, so 3 is inside the link.
    caretTo(3);
    popupChoosing(*view, nullptr);
    const auto local = u"mnLocal"_s;
    EXPECT_EQ(states({{local, 11}, {local, 14}}), u"00"_s);
    // The two link entries show; 15, 16 and the tooltip entry 20 stay hidden, since the field at
    // the caret is neither a tag nor a tooltip.
    EXPECT_EQ(states({{local, 12}, {local, 13}, {local, 15}, {local, 16}, {local, 20}}, true), u"11000"_s);
    caretTo(0);
    popupChoosing(*view, nullptr);
    EXPECT_EQ(states({{local, 11}, {local, 14}}), u"11"_s);
    EXPECT_EQ(states({{local, 12}, {local, 13}}, true), u"00"_s);
}

TEST_F(MenuStateTest, HeadingsDisableInsertionsOnlyInJobDocuments)
{
    // The caret is in the same heading in both cases; only the document type differs, and it alone
    // turns the four insertions off.
    const struct {
        std::int16_t type;
        QString inserts;  // ﾃｷｽﾄ, 改頁, 字下げ, ﾊｲﾊﾟｰﾘﾝｸ
    } cases[] = {{1, u"0000"_s}, {-1, u"1111"_s}};
    for (const auto &c : cases) {
        startWith(u"見出し\n本文"_s, c.type);
        style(0, 1);
        caretTo(1);
        popupChoosing(*view, nullptr);
        EXPECT_EQ(states({{u"mnLocal"_s, 1}, {u"mnLocal"_s, 25}, {u"mnSelc"_s, 17}, {u"mnLocal"_s, 11}}), c.inserts)
            << c.type;
    }
}

TEST_F(MenuStateTest, InsideATextFrameNothingIsInsertedButLinksAre)
{
    startWith(u"本文"_s);
    const int frame = control().insertFrame(-1, 1, 0, 0, 3000, 1500, 0, 0);
    ASSERT_NE(frame, 0);
    // Raised by hand to tell the view that the caret went into the frame, as a user's click would.
    emit control().frameEntered(frame);
    popupChoosing(*view, nullptr);
    // Of the four only the hyperlink entry stays on; the table entries below are off as well.
    EXPECT_EQ(states({{u"mnLocal"_s, 0}, {u"mnLocal"_s, 3}, {u"mnSelc"_s, 18}, {u"mnLocal"_s, 11}}), u"0001"_s);
    EXPECT_EQ(states({{u"mnTbl"_s, 0}, {u"mnTbl"_s, 3}}), u"00"_s);
}

TEST_F(MenuStateTest, TableEntriesFollowTheCaret)
{
    startWith(u"前"_s);
    caretTo(1);
    control().insertTable(2, 2);
    caretTo(0);
    popupChoosing(*view, nullptr);
    // Outside a table the insertion is offered, and the entries that need a table are off.
    EXPECT_EQ(states({{u"mnTins"_s, 0}, {u"mnTbl"_s, 2}, {u"mnTbl"_s, 3}}), u"100"_s);
    caretTo(2);
    // Confirms that position 2 lies in a cell; otherwise the five entries below would be tested in
    // the wrong place.
    ASSERT_NE(control().tableAtCaret(), 0);
    popupChoosing(*view, nullptr);
    EXPECT_EQ(states({{u"mnTins"_s, 2}, {u"mnTins"_s, 5}, {u"mnTbl"_s, 2}, {u"mnTdel"_s, 1}, {u"mnTslc"_s, 2}}), u"11111"_s);
}

TEST_F(MenuStateTest, HeaderAndFooterChecksComeFromTheDocument)
{
    startWith(u"本文"_s);
    control().setHeaderFooterFlags(platform::richtext::kHeaderFirst | platform::richtext::kFooterAll);
    // Entry 0 of each menu ticks for all pages, entry 1 for the first page. First-page header
    // gives 01 and the footer on all pages gives 10, together 0110.
    popupChoosing(*view, nullptr);
    EXPECT_EQ(QString(QChar(entry(u"mnHeader"_s, 0)->isChecked() ? u'1' : u'0')) +
                  (entry(u"mnHeader"_s, 1)->isChecked() ? u'1' : u'0') + (entry(u"mnFooter"_s, 0)->isChecked() ? u'1' : u'0') +
                  (entry(u"mnFooter"_s, 1)->isChecked() ? u'1' : u'0'),
              u"0110"_s);
}

TEST_F(MenuStateTest, TheChosenJobRunsAfterThePopupCloses)
{
    startWith(u"全部"_s);
    std::vector<std::int32_t> jobs;
    QObject::connect(view.get(), &uTxm::eRtAct, [&](std::int32_t &job) { jobs.push_back(job); });
    popupChoosing(*view, entry(u"mnEdit"_s, 10));
    // Exactly one job is raised, and by the time popupChoosing returns it has run: both characters
    // are selected.
    EXPECT_EQ(jobs, std::vector<std::int32_t>{21});
    EXPECT_EQ(control().selLength(), 2);
}

TEST_F(MenuStateTest, ATooltipChoiceChangesNothingButTakesTheSnapshot)
{
    startWith(u"注記"_s);
    std::vector<std::int32_t> jobs;
    QObject::connect(view.get(), &uTxm::eRtAct, [&](std::int32_t &job) { jobs.push_back(job); });
    // Empty beforehand, so the snapshot found below was taken by this popup run.
    ASSERT_TRUE(view->undoSnapshot().isEmpty());
    popupChoosing(*view, entry(u"mnLocal"_s, 19));
    EXPECT_TRUE(jobs.empty());
    EXPECT_FALSE(view->undoSnapshot().isEmpty());
    EXPECT_EQ(shown(), u"注記"_s);
    EXPECT_FALSE(view->bDcEdt());
    // No job runs to end an update here, so the popup itself must not leave one open.
    EXPECT_FALSE(view->inUpdate());
}

TEST_F(MenuStateTest, ObjectPopupOffersLinksAndNeighboursByTheObject)
{
    start(1);
    // The popup's eight changing entries as one string, read by visibility.
    const auto items = [&] {
        return states({{u"mnObjct"_s, 6}, {u"mnObjct"_s, 7}, {u"mnObjct"_s, 8}, {u"mnObjct"_s, 9}, {u"mnObjct"_s, 11},
                       {u"mnObjct"_s, 18}, {u"mnObjct"_s, 19}, {u"mnObjct"_s, 20}},
                      true);
    };
    // Kind 1 is a link and 2 a tag; an id of 0 means no such neighbour. Entry 18 copies from the
    // previous neighbour and 19 from the next, and 20 shows along with either. In the second case
    // a picture with its own link after a linked neighbour shows 6, 8, 9, 18 and 20. The last case
    // has links on both sides, but without a picture nothing beyond the first two entries is
    // offered.
    const struct {
        bool picture;
        QString own;
        int previous, previousKind, next, nextKind;
        QString visible;
        QString previousCaption;
    } cases[] = {
        {true, QString(), 0, 0, 0, 0, u"11000000"_s, {}},
        {true, u"LK"_s, 5, 1, 0, 0, u"10110101"_s, u"直前のﾘﾝｸを複写"_s},
        {true, u"TG"_s, 0, 0, 7, 2, u"00000011"_s, {}},
        {true, u"TG"_s, 3, 2, 0, 0, u"00000101"_s, u"直前のﾀｸﾞを複写"_s},
        {false, u"LK"_s, 5, 1, 6, 1, u"11000000"_s, {}},
    };
    for (const auto &c : cases) {
        // The cases are const, so the call gets variables of its own.
        int previous = c.previous, previousKind = c.previousKind, next = c.next, nextKind = c.nextKind;
        // Set to some other value first, so that the -1 below proves the call resets it.
        view->companion()->iOndx = 4;
        view->txObjMenu(c.picture, previous, previousKind, c.own, next, nextKind);
        EXPECT_EQ(view->companion()->iOndx, -1);
        EXPECT_EQ(items(), c.visible) << c.own.toStdString() << c.previous;
        if (!c.previousCaption.isEmpty()) {
            EXPECT_EQ(entry(u"mnObjct"_s, 18)->text(), c.previousCaption);
        }
    }
}

TEST_F(MenuStateTest, TheToolBarIsSetOnlyWhenAStateChanged)
{
    startWith(u"本文"_s);
    view->rtAct(0);
    ASSERT_TRUE(toolAction(*view, u"Print"_s)->isEnabled());
    // Switched off behind the editor's back. The next refresh finds the same state as the last one
    // and does not touch the buttons, so Print stays off.
    toolAction(*view, u"Print"_s)->setEnabled(false);
    view->rtAct(0);
    EXPECT_FALSE(toolAction(*view, u"Print"_s)->isEnabled()) << "a refresh without a change sets nothing";
    // A selection changes the state, and then the whole bar is set again: Cut comes on and Print
    // is restored with it.
    caretTo(0, 1);
    view->rtAct(0);
    EXPECT_TRUE(toolAction(*view, u"Print"_s)->isEnabled());
    EXPECT_TRUE(toolAction(*view, u"Cut"_s)->isEnabled());
}

TEST_F(MenuStateTest, ToolBarButtonsByDocumentTypeAndTheFormatBarInHeadings)
{
    // The buttons for New and Open show only for type 1, Save also for type 0, and type -1 has
    // none of the three.
    const struct {
        std::int16_t type;
        QString visible;  // New, Open, Save
    } cases[] = {{1, u"111"_s}, {0, u"001"_s}, {-1, u"000"_s}};
    for (const auto &c : cases) {
        startWith(u"見出し\n本文"_s, c.type);
        QString visible;
        for (const QString &key : {u"New"_s, u"Open"_s, u"Save"_s})
            visible += toolAction(*view, key)->isVisible() ? u'1' : u'0';
        EXPECT_EQ(visible, c.visible) << c.type;
    }
    startWith(u"見出し\n本文"_s);
    // Looked up after startWith, since the bar belongs to the view that call has just set up.
    auto *formatBar = view->findChild<platform::richtext::TxFormatBar *>();
    ASSERT_NE(formatBar, nullptr);
    // What the user can reach: the bar's boxes and buttons, each off inside a heading.
    const auto controlsOn = [formatBar] {
        QString marks;
        // Separators are skipped: they offer nothing a user could switch, and the eight digits
        // below stand for real controls.
        for (QAction *action : formatBar->actions())
            if (!action->isSeparator())
                marks += formatBar->widgetForAction(action)->isEnabled() ? u'1' : u'0';
        return marks;
    };
    style(0, 1);
    caretTo(1);
    view->rtAct(0);
    EXPECT_EQ(controlsOn(), u"00000000"_s);
    EXPECT_EQ(formatBar->property("buttonOptions").toPoint(), QPoint(0, 0));
    // 見出し and its break take positions 0 to 3, so 6 is the end of the body paragraph, where the
    // bar must come back on.
    caretTo(6);
    view->rtAct(0);
    EXPECT_EQ(controlsOn(), u"11111111"_s);
    EXPECT_EQ(formatBar->property("buttonOptions").toPoint(), QPoint(2011, 12));
}

TEST_F(MenuStateTest, PageResetAsksOnlyWhenThereIsText)
{
    // Counts by asking for the next frame from id 0 until the answer is 0 again.
    const auto frames = [&] {
        int count = 0;
        for (int id = control().nextObject(0, kEnumFrames); id != 0; id = control().nextObject(id, kEnumFrames))
            ++count;
        return count;
    };
    // An empty document has nothing to lose, so the reset runs without a question and leaves one
    // frame for argument 1.
    start(1);
    view->rtActTL(1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(frames(), 1);

    startWith(u"本文"_s);
    // The question is answered with no: the text must stay and no frame may appear. Only the
    // second call, with the refusal lifted, carries out the reset.
    ui.refuse = true;
    view->rtActTL(2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages.back().message, u"文書は初期化されますが良いですか"_s);
    EXPECT_EQ(shown(), u"本文"_s);
    EXPECT_EQ(frames(), 0);
    ui.refuse = false;
    view->rtActTL(2);
    EXPECT_EQ(frames(), 2);
}

TEST_F(MenuStateTest, NumberingViewNumbersFieldsTablesAndFramesOnACopy)
{
    startWith(u"A"_s);
    caretTo(1);
    ASSERT_TRUE(control().insertField(u"氏名"_s));
    control().setFieldType(1);
    caretTo(int(control().text().size()));
    control().setSelText(u"\n"_s);
    ASSERT_TRUE(control().insertTable(1, 2));  // filled below: numbered, showing nothing
    // Read straight after inserting, while the caret is still at the table; the next lines move it
    // away.
    const int filled = control().tableAtCaret();
    control().setCellText(filled, 1, 1, u"甲"_s);
    control().setCellText(filled, 1, 2, u"乙"_s);
    caretTo(int(control().text().size()));
    control().setSelText(u"\n"_s);
    const int frame = control().insertFrame(-1, 1, 0, 3000, 3000, 1500, 0, 0);
    // While the frame is entered, text and tables go into it and not into the body.
    ASSERT_TRUE(control().enterFrame(frame));
    control().setSelText(u"枠"_s);
    ASSERT_TRUE(control().insertTable(1, 1));
    // Back to the body, or the last table would end up in the frame too.
    control().enterFrame(0);
    caretTo(int(control().text().size()));
    control().setSelText(u"\n"_s);
    ASSERT_TRUE(control().insertTable(2, 1));
    const QString before = control().text();

    QStringList seen;
    // Registered before rtActTL(0) below; the numbered copy is examined while its dialog is open.
    answerNextDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"sbTvw"_s) << "the numbered copy is shown in the page view";
        auto *copy = view->findChild<TxControl *>(u"numberView"_s);
        ASSERT_NE(copy, nullptr);
        std::vector<int> tables;
        const QString text = copy->text();
        // Steps the caret through every position of the copy, the end included, and notes each
        // table once, in the order it appears in the text.
        for (int p = 0; p <= int(text.size()); ++p) {
            copy->setSelStart(p);
            const int id = copy->tableAtCaret();
            if (id && std::find(tables.begin(), tables.end(), id) == tables.end())
                tables.push_back(id);
        }
        for (int id : tables)
            for (int row = 1; row <= copy->rowCount(id); ++row)
                for (int column = 1; column <= copy->columnCount(id); ++column)
                    seen << copy->cellText(id, row, column);
        seen << (text.contains(u"FD:1"_s) ? u"FD:1"_s : u"no field"_s);
        // Entering the frame makes text() answer the frame's own text, so the body's text was read
        // before.
        const int copiedFrame = copy->nextObject(0, kEnumFrames);
        ASSERT_TRUE(copy->enterFrame(copiedFrame));
        seen << copy->text();
        copy->enterFrame(0);
        dialog.reject();
    });
    view->rtActTL(0);
    // An empty cell shows table, row and column: `2,1,1` is table 2, row 1, column 1. The filled
    // table keeps 甲 and 乙 but still counts as number 1. The table inside the frame does not push
    // the body's numbers on, and the frame shows just `TF:1` in place of what it held.
    EXPECT_EQ(seen, (QStringList{u"甲"_s, u"乙"_s, u"2,1,1"_s, u"2,2,1"_s, u"FD:1"_s, u"TF:1"_s}));
    EXPECT_EQ(control().text(), before) << "the document itself stays";
    // The caret goes into the document's last table, whose first cell must still be empty: the
    // numbers were written to the copy alone.
    caretTo(int(before.size()) - 1);
    EXPECT_EQ(control().cellText(control().tableAtCaret(), 1, 1), QString());
}

}  // namespace
}  // namespace documents_test
