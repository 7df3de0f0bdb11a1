// The slip header between its grid and its host: what typing, keys, mouse and focus do, the
// reference lookup's road from the host to the shared field lookups and back into the slip,
// the mechanical command words, and the texts and positions it hands to hosts.
#include "tests/slip/HeaderTestSupport.h"

#include "services/OutputDialogs.h"

#include "data/AppHooks.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"

#include <QApplication>
#include <QLineEdit>

namespace headertest {
namespace {

using platform::slipgrid::SlipGrid;

// Drives the header through its grid and its command words, then reads the outcome from the fake
// dialogs, the recorded signals and the database file. A test usually starts with loaded(), which
// connects eAsk and eChng after the load and the cursor move, so neither list holds entries from
// that set-up. A key or click then runs from the grid to the header, which asks the host through
// eAsk and, unless the host settles it, goes on to the dialogs. The recorders belong to the test
// and not to one header, so loops that check them clear them before each pass.
class HeaderEventsTest : public HeaderTest {
protected:
    // A header with record 12 loaded, the cursor in the given cell and the grid focused.
    uDnp &loaded(const QString &cell = QString())
    {
        uDnp &view = makeView();
        view.spAct(u"抽出"_s, u"12"_s);
        // A load leaves the cursor on sz品名, so a move to another cell has to come after it.
        // Without a cell name the cursor stays where the load put it.
        if (!cell.isEmpty())
            view.spAct(u"移動"_s, cell);
        view.grid().setFocus();
        // The arguments are references, and writing to sql, next and answer is how a host replies.
        // The field is noted before hostAnswer runs, so asked shows that a lookup began even when
        // the host then deals with it and the dialogs are not reached.
        QObject::connect(&view, &uDnp::eAsk, [this](QString &field, QString &, QString &sql, QString &next,
                                                    std::int16_t &answer, bool &) {
            asked << field;
            // Calling an empty std::function throws, so the check is needed. Without a function
            // the references stay untouched, which is how a host that leaves the question open
            // behaves.
            if (hostAnswer)
                hostAnswer(sql, next, answer);
        });
        QObject::connect(&view, &uDnp::eChng, [this](Variant &value, QString &changed, bool &) {
            // Stored as cell=value, for example sk区分1=C1, so one comparison covers both the cell
            // reported and the value sent with it.
            changes << changed + u'=' + core::CStr(value);
        });
        return view;
    }
    static void key(uDnp &view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event goes straight to the grid, whichever widget has the focus. A test that needs
        // the widget being typed in must send the key itself.
        QTest::keyClick(&view.grid(), Qt::Key(key), modifiers);
    }

    // readiness sets what the field lookup reports: 0 one exact candidate, 1 a list to show, 2
    // nothing found, 3 no lookup applies. ready is the answer handed over, and answerGiven = false
    // cancels a list that is shown. prepared and shownAt record the calls.
    FakeDialogs dialogs;
    QStringList asked;
    QStringList changes;
    std::function<void(QString &sql, QString &next, std::int16_t &answer)> hostAnswer;
};

TEST_F(HeaderEventsTest, EnterOnTheEndCellReturnsToTheFirstCellAndTellsTheHost)
{
    uDnp &view = loaded();
    int ends = 0;
    QObject::connect(&view, &uDnp::eEntTAB, [&ends] { ++ends; });
    view.spAct(u"退避"_s);
    ASSERT_EQ(view.grid().ActiveCell(), u"dEnd"_s);
    key(view, Qt::Key_Return);
    EXPECT_EQ(view.grid().ActiveCell(), u"sz品名"_s);
    EXPECT_EQ(ends, 1);
    // The end cell takes no input, so Enter there wraps the cursor round without starting a
    // lookup.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(HeaderEventsTest, ACodeTypedIntoAKeyPrefixCellIsLookedUpAtOnce)
{
    uDnp &view = loaded(u"sk区分1"_s);
    dialogs.readiness = 0;  // exactly one candidate equals the entry
    dialogs.ready = answer({{u"sk区分1"_s, u"C1"_s}});
    slipgridtest::typeText(&view.grid(), u"C"_s);
    // Tab commits the typed C and starts the lookup with it. With a single exact candidate the
    // answer C1 replaces C in the cell and no list opens, so shownAt stays empty.
    key(view, Qt::Key_Tab);
    ASSERT_EQ(dialogs.prepared.size(), 1u);
    EXPECT_EQ(dialogs.prepared[0].field, u"sk区分1"_s);
    EXPECT_EQ(dialogs.prepared[0].entered, u"C"_s);
    EXPECT_FALSE(dialogs.prepared[0].forced);
    EXPECT_TRUE(dialogs.shownAt.empty());
    EXPECT_EQ(view.GetText(u"sk区分1"_s), Variant(u"C1"_s));
    EXPECT_EQ(view.mode(), u"修正"_s);
    // Taking over the answer counts as an edit: the mode becomes 修正 and this terminal's name goes
    // into the lock column of record 12.
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"PC-A"_s);
    EXPECT_TRUE(changes.contains(u"sk区分1=C1"_s)) << changes.join(u',').toStdString();
}

TEST_F(HeaderEventsTest, KeysThatStartALookup)
{
    struct Case {
        QString name;
        QString cell;
        int key;
        bool asks;
        bool forced;
        std::int16_t readiness;  // what the field lookup offers; every list shown is cancelled
        QString cellAfter;
    };
    // asks stands for the question to the host and the call to the dialogs together; the loop
    // expects both or neither. Enter on sz品名 with readiness 3 asks, gets no list and moves on to
    // sk区分1, while readiness 2 on sk区分1 keeps the cursor there. F12 forces the lookup even where
    // the cell's value needs none.
    const std::vector<Case> cases{
        {u"F12 forces the list on a filled cell, cancelled: stay"_s, u"sz品名"_s, Qt::Key_F12, true, true, 1, u"sz品名"_s},
        {u"Enter when no lookup applies: move on"_s, u"sz品名"_s, Qt::Key_Return, true, false, 3, u"sk区分1"_s},
        {u"Enter when nothing is found: stay"_s, u"sk区分1"_s, Qt::Key_Return, true, false, 2, u"sk区分1"_s},
        {u"Enter on a check box asks nothing and moves on"_s, u"bo確認"_s, Qt::Key_Return, false, false, 1, u"st備考"_s},
        {u"Enter on a valid date asks nothing and moves on"_s, u"dy納期"_s, Qt::Key_Return, false, false, 1, u"bo確認"_s},
        {u"F12 on a valid date forces the picker"_s, u"dy納期"_s, Qt::Key_F12, true, true, 1, u"dy納期"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.prepared.clear();
        asked.clear();
        dialogs.readiness = c.readiness;
        dialogs.answerGiven = false;
        uDnp &view = loaded(c.cell);
        key(view, c.key);
        EXPECT_EQ(!asked.isEmpty(), c.asks);
        EXPECT_EQ(!dialogs.prepared.empty(), c.asks);
        // Rows that ask nothing have no entry to index, so their forced column has no effect.
        if (!dialogs.prepared.empty()) {
            EXPECT_EQ(dialogs.prepared[0].forced, c.forced);
        }
        EXPECT_EQ(view.grid().ActiveCell(), c.cellAfter);
    }
}

TEST_F(HeaderEventsTest, DoubleClickLooksUpOnlyAnEmptyCell)
{
    uDnp &view = loaded(u"sz品名"_s);
    // Record 12 has a name in this cell, and a filled cell ignores the double click.
    emit view.grid().CellDblClick();
    EXPECT_TRUE(dialogs.prepared.empty());
    view.spAct(u"移動"_s, u"st備考"_s);
    view.SetText(u"st備考"_s, u""_s);
    dialogs.answerGiven = false;
    emit view.grid().CellDblClick();
    ASSERT_EQ(dialogs.prepared.size(), 1u);
    // On an emptied cell the double click acts like F12: the lookup is forced and the list opens,
    // here to be cancelled.
    EXPECT_TRUE(dialogs.prepared[0].forced);
    EXPECT_EQ(dialogs.shownAt.size(), 1u);
}

TEST_F(HeaderEventsTest, TheHostAnswersFirst)
{
    struct Case {
        QString name;
        std::int16_t answer;
        QString next;
        QString cellAfter;
    };
    // Answers 3 and 4 both end the lookup before the dialogs are reached. 3 sends the cursor to
    // the following cell and 4 holds it, but a cell named in next takes precedence: 4 with st備考
    // goes to st備考.
    const std::vector<Case> cases{
        {u"dealt with, move on"_s, 3, QString(), u"sk区分1"_s},
        {u"dealt with, stay"_s, 4, QString(), u"sz品名"_s},
        {u"dealt with, go to the named cell"_s, 4, u"st備考"_s, u"st備考"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.prepared.clear();
        hostAnswer = [&c](QString &, QString &next, std::int16_t &answer) {
            answer = c.answer;
            next = c.next;
        };
        uDnp &view = loaded(u"sz品名"_s);
        key(view, Qt::Key_Return);
        EXPECT_TRUE(dialogs.prepared.empty());
        EXPECT_EQ(view.grid().ActiveCell(), c.cellAfter);
        // An answered question is not a failed search, so the status text for no candidates must
        // not appear.
        EXPECT_FALSE(panelShows(u"候補がありません"_s, 0));
    }
}

TEST_F(HeaderEventsTest, TheApplicationAnswersWhenTheHostGivesNoStatement)
{
    std::vector<QString> fields;
    // The handler is set on Usr and not on a header, and it captures the local vector by
    // reference. It has to be removed before the test returns.
    Usr::setLookupHandler([&fields](const QString &, const QString &field, const QString &, QString &sql,
                                    std::int16_t &kind, QString &next) {
        fields.push_back(field);
        sql = u"CL: Select sk区分1 From ms区分1"_s;
        kind = 0;
        next = u"st備考"_s;
    });
    dialogs.ready = answer({{u"sk区分1"_s, u"K"_s}});
    uDnp &view = loaded(u"sk区分1"_s);
    key(view, Qt::Key_F12);
    EXPECT_EQ(fields, std::vector<QString>{u"sk区分1"_s});
    EXPECT_EQ(view.GetText(u"sk区分1"_s), Variant(u"K"_s));
    // The cell named by the handler is entered once the answer has been put into the looked-up
    // cell.
    EXPECT_EQ(view.grid().ActiveCell(), u"st備考"_s);

    // The slip's own key is not offered to the application.
    fields.clear();
    view.spAct(u"移動"_s, u"no品目"_s);
    QString keyCell = u"no品目"_s;
    // With the key cell unlocked, an empty list of fields can't be put down to the cell refusing
    // input.
    view.logic().setCellLock(0, keyCell, false);
    key(view, Qt::Key_F12);
    EXPECT_TRUE(fields.empty());
    // Leaving the handler in place would let a lookup in a later test write into the destroyed
    // vector.
    Usr::setLookupHandler({});
}

TEST_F(HeaderEventsTest, AFollowUpStatementFillsTheSlipWithTheChosenValueAsALiteral)
{
    struct Case {
        QString chosen;
        Variant name;
    };
    // 机 is what record 12 already shows, so it means the follow-up statement filled nothing.
    // Pasted in raw, the second value would give sk区分1='x' Or 'a'='a' And no品目=15. And binds
    // tighter than Or, so record 15 would match and 椅子 would appear.
    const std::vector<Case> cases{
        {u"B"_s, u"椅子"_s},
        // A chosen value that would end the quoted literal stays one literal: nothing found.
        {u"x' Or 'a'='a"_s, u"机"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        hostAnswer = [](QString &sql, QString &, std::int16_t &) {
            // A carriage return separates two statements. The first feeds the lookup; the second
            // runs with the chosen value in place of the question mark and fills the cells it
            // selects. With B it finds record 15, and 椅子 replaces the name shown for record 12.
            sql = u"Select sk区分1 From ms品目\rSelect sz品名 From ms品目 Where sk区分1='?' And no品目=15"_s;
        };
        dialogs.ready = answer({{u"sk区分1"_s, c.chosen}});
        uDnp &view = loaded(u"sk区分1"_s);
        key(view, Qt::Key_F12);
        EXPECT_EQ(view.GetText(u"sz品名"_s), c.name);
        EXPECT_EQ(view.GetText(u"sk区分1"_s), Variant(c.chosen));
        EXPECT_EQ(view.mode(), u"修正"_s);
    }
    EXPECT_EQ(read(u"Select Count(*) From ms品目"_s), u"4"_s);
}

// The lookup's list takes the focus as any dialog does; the cell then commits the text still typed.
class FocusTakingDialogs final : public FakeDialogs {
public:
    // Opens a real window and moves the focus to it before the base class answers, so the cell
    // loses the focus in the middle of its own lookup. The window lasts until the call returns.
    bool show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t height, data::Array2D &answer) override
    {
        QLineEdit list;
        list.show();
        // Qt gives a widget the keyboard focus when its window is the active one, so the window is
        // activated before setFocus().
        QApplication::setActiveWindow(&list);
        list.setFocus();
        return FakeDialogs::show(kind, top, left, height, answer);
    }
};

TEST_F(HeaderEventsTest, TheListTakingTheFocusFromTheTypedCellStartsNoSecondLookup)
{
    // A second set of dialogs beside the fixture's own. The lookup calls arrive here, so the
    // checks below read list and not dialogs.
    FocusTakingDialogs list;
    list.answerGiven = false;
    uDnp &view = loaded(u"sk区分1"_s);
    QApplication::setActiveWindow(view.window());
    slipgridtest::typeText(&view.grid(), u"Z"_s);
    ASSERT_TRUE(view.grid().Editing());
    // Sent to the widget that has the focus while the cell is being edited; key() would aim at the
    // grid instead.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(view.grid().Editing()) << "the list took the focus";
    // Losing the focus commits Z, and a newly typed code in this cell normally starts a lookup.
    // One prepared call and one list shown mean that the commit inside a running lookup starts
    // nothing further.
    EXPECT_EQ(list.prepared.size(), 1u);
    EXPECT_EQ(list.shownAt.size(), 1u);
    // Cancelling the list leaves the typed text in the cell.
    EXPECT_EQ(view.GetText(u"sk区分1"_s), Variant(u"Z"_s));
}

TEST_F(HeaderEventsTest, NothingFoundTellsTheUserByTheCellsKind)
{
    dialogs.readiness = 2;
    uDnp &view = loaded(u"sz品名"_s);  // required
    key(view, Qt::Key_Return);
    ASSERT_FALSE(data.ui.messages.empty());
    // An empty search on a required cell brings up a message, and the cursor stays until something
    // is entered.
    EXPECT_EQ(data.ui.messages.back().message, u"指定されませんでした"_s);
    EXPECT_EQ(view.grid().ActiveCell(), u"sz品名"_s);

    // The first half has left a message behind, so the optional cell is checked against this
    // count: it adds none and writes to the status panel instead. The cursor stays there too.
    const std::size_t messages = data.ui.messages.size();
    view.spAct(u"移動"_s, u"st備考"_s);
    key(view, Qt::Key_Return);
    EXPECT_EQ(data.ui.messages.size(), messages);
    EXPECT_TRUE(panelShows(u"候補がありません"_s, 0));
    EXPECT_EQ(view.grid().ActiveCell(), u"st備考"_s);
}

TEST_F(HeaderEventsTest, CodesAndSymbolsAreNormalisedOnceWithAMessage)
{
    Sys::b記号統一 = true;
    // With no lookup applying, the value checked below is the typed text after normalising and not
    // a dialog's answer.
    dialogs.readiness = 3;
    uDnp &view = loaded(u"sk区分1"_s);
    slipgridtest::typeText(&view.grid(), u"ab  cd"_s);
    key(view, Qt::Key_Tab);
    // The letters go to capitals and the two blanks shrink to one: ab  cd becomes AB CD.
    EXPECT_EQ(view.GetText(u"sk区分1"_s), Variant(u"AB CD"_s));
    // Exactly one message: putting the normalised text back into the cell must not run the check
    // and its message a second time.
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_EQ(data.ui.messages[0].message, u"ｺｰﾄﾞ･記号は半角･Caps･ｽﾍﾟｰｽは半角1個です"_s);
    EXPECT_TRUE(changes.contains(u"sk区分1=AB CD"_s)) << changes.join(u',').toStdString();
}

TEST_F(HeaderEventsTest, AnArrowKeyReportsAnEditedCellBeforeMoving)
{
    dialogs.readiness = 3;
    uDnp &view = loaded(u"sz品名"_s);
    slipgridtest::typeText(&view.grid(), u"Z"_s);
    key(view, Qt::Key_Right);
    // value(0) yields an empty string when nothing was reported, so a missing signal fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(changes.value(0), u"sz品名=Z"_s);
    EXPECT_NE(view.grid().ActiveCell(), u"sz品名"_s);
}

TEST_F(HeaderEventsTest, MouseOnACheckBoxEditsAndTheRightButtonLooksUp)
{
    dialogs.answerGiven = false;
    uDnp &view = loaded(u"sz品名"_s);
    // Takes the rectangle from the grid itself, so the clicks follow the template's layout. EXPECT
    // is used because a gtest ASSERT can't stand in a function that returns a value.
    const auto centre = [&view](const QString &cell) {
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(view.grid().CellRect(0, cell, 0, x, y, w, h));
        return QPoint(x + w / 2, y + h / 2);
    };
    QTest::mouseClick(&view.grid(), Qt::LeftButton, {}, centre(u"bo確認"_s));
    // Record 12 holds 1, so one click turns the two-state box to 0. That is an edit, but it starts
    // no lookup.
    EXPECT_EQ(core::CInt(view.GetText(u"bo確認"_s)), 0);
    EXPECT_EQ(view.mode(), u"修正"_s);
    EXPECT_TRUE(dialogs.prepared.empty());

    QTest::mouseClick(&view.grid(), Qt::RightButton, {}, centre(u"sk区分1"_s));
    ASSERT_EQ(dialogs.prepared.size(), 1u);
    EXPECT_EQ(dialogs.prepared[0].field, u"sk区分1"_s);
    // The right button moves to the clicked cell and forces its lookup, as F12 does.
    EXPECT_TRUE(dialogs.prepared[0].forced);
}

TEST_F(HeaderEventsTest, AThreeStateBoxCyclesOnTheMouseAndEditsTheSlip)
{
    auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
    // This turns the box into a three-state one. The header takes its set-up from the metadata, so
    // the change must be in the file before loaded() makes the header.
    data_test::run(*local, {u"Update dbDomn Set sFrmt='2' Where sDomn='bo確認'"_s});
    uDnp &view = loaded(u"sz品名"_s);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(view.grid().CellRect(0, u"bo確認"_s, 0, x, y, w, h));
    std::vector<int> values;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(&view.grid(), Qt::LeftButton, {}, QPoint(x + w / 2, y + h / 2));
        values.push_back(core::CInt(view.GetText(u"bo確認"_s)));
    }
    // From the stored 1 the clicks give 2, then 0, then 1 again. The cursor starts in sz品名, so the
    // first click both enters the box and changes it.
    EXPECT_EQ(values, (std::vector<int>{2, 0, 1}));  // record 12 holds 1
    EXPECT_EQ(view.mode(), u"修正"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"PC-A"_s);
}

TEST_F(HeaderEventsTest, SettlingCommitsTheOpenEditorWithoutCountingItAsAnEdit)
{
    uDnp &view = loaded(u"sz品名"_s);
    slipgridtest::typeText(&view.grid(), u"Q"_s);
    ASSERT_TRUE(view.grid().Editing());
    // Closes the editor and keeps Q in the cell, but raises no eChng and leaves the mode at 読込,
    // unlike a commit by key.
    view.spAct(u"確定"_s);
    EXPECT_FALSE(view.grid().Editing());
    EXPECT_EQ(view.GetText(u"sz品名"_s), Variant(u"Q"_s));
    EXPECT_EQ(view.mode(), u"読込"_s);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(HeaderEventsTest, AProtectedHeaderIgnoresItsGrid)
{
    uDnp &view = makeView();
    // Record 16 is locked by PC-X, so it loads read-only. loaded() would bring record 12, which is
    // free.
    view.spAct(u"抽出"_s, u"16"_s);
    ASSERT_TRUE(view.isProtected());
    int entered = 0;
    QObject::connect(&view, &uDnp::eEntCell, [&entered](QString &) { ++entered; });
    // The grid still moves its own cursor when told directly; it is the header that stays silent,
    // with no eEntCell and no lookup on F12.
    view.grid().setActiveCell(u"sk区分1"_s);
    QTest::keyClick(&view.grid(), Qt::Key_F12);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(dialogs.prepared.empty());
    // Neither does the cursor move by command.
    view.spAct(u"移動"_s, u"st備考"_s);
    view.spAct(u"退避"_s);
    EXPECT_EQ(view.grid().ActiveCell(), u"sk区分1"_s);
}

TEST_F(HeaderEventsTest, EnteringACellSetsItUpAndTellsTheHost)
{
    uDnp &view = loaded();
    QStringList entered;
    QObject::connect(&view, &uDnp::eEntCell, [&entered](QString &cell) { entered << cell; });
    view.grid().setActiveCell(u"sk区分1"_s);
    // dEnd closes the slip and is no input cell, so entering it is not reported and the list keeps
    // its one entry.
    view.grid().setActiveCell(u"dEnd"_s);
    EXPECT_EQ(entered, QStringList{u"sk区分1"_s});
}

TEST_F(HeaderEventsTest, CommandWords)
{
    uDnp &view = makeView();
    QString text;
    bool failed = false;
    // The word has to match as a whole: 抽出 is a command, 抽出する is not. An unknown word sets the
    // flag and names itself in the message.
    view.spAct(u"抽出する"_s, text, failed);
    EXPECT_TRUE(failed);
    ASSERT_FALSE(data.ui.messages.empty());
    EXPECT_EQ(data.ui.messages.back().message, u"Err spAct 抽出する"_s);

    std::vector<QString> modes;
    QObject::connect(&view, &uDnp::eEdtMd, [&modes](QString &mode, QString &) { modes.push_back(mode); });
    view.spAct(u"保護"_s, u"排他"_s);
    EXPECT_TRUE(view.isProtected());
    // Level 3 is the protected state of the grid and 0 the open one; both commands also report
    // their mode to the host.
    EXPECT_EQ(view.grid().ProtectLevel(), 3);
    view.spAct(u"保護"_s, u"読込"_s);
    EXPECT_FALSE(view.isProtected());
    EXPECT_EQ(view.grid().ProtectLevel(), 0);
    EXPECT_EQ(modes, (std::vector<QString>{u"排他"_s, u"読込"_s}));
    // Every command leaves the event gate open again.
    EXPECT_FALSE(view.logic().bNEvn);
}

class RecordingOutput : public services::OutputDialogs {
public:
    // Registers itself for the time it exists, and the destructor takes the registration back so
    // that no pointer to a destroyed object remains.
    RecordingOutput() { services::setOutputDialogs(this); }
    ~RecordingOutput() override { services::setOutputDialogs(nullptr); }
    void printGrid(platform::spread::SpreadGrid &, const QString &) override {}
    void exportGrid(platform::spread::SpreadGrid &, const QString &) override {}
    void printSlip(SlipGrid &, bool view, std::int16_t header, std::int16_t footer) override
    {
        // The flag and the two numbers form one text: 1 2 2 is a preview with header 2 and footer
        // 2, 0 2 2 the same without the preview.
        calls << u"%1 %2 %3"_s.arg(view).arg(header).arg(footer);
    }
    QStringList calls;
};

TEST_F(HeaderEventsTest, PrintingGoesToTheSlipPreview)
{
    uDnp &view = makeView();
    // While no output dialogs are registered the command ends in an information message and prints
    // nothing.
    view.spAct(u"印刷"_s);
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_EQ(data.ui.messages[0].kind, u"情報"_s);
    RecordingOutput output;
    view.spAct(u"印刷"_s);
    view.spAct(u"伝票印刷"_s);
    view.spAct(u"伝票印刷"_s, u"x"_s);
    EXPECT_EQ(output.calls, (QStringList{u"1 0 0"_s, u"1 2 2"_s, u"0 2 2"_s}));
}

TEST_F(HeaderEventsTest, WhereTextFromTheStoredValuesOfChangedFields)
{
    uDnp *view = &personView();
    struct Case {
        QString name;
        std::vector<std::pair<QString, QString>> edits;  // stored values are A, C, P, T, 1
        QString where;
    };
    // Commas separate terms, joined by Or, and an underscore ties fields into one term, joined by
    // And. A change to one field brings in its whole term with the stored values: sz住所1 changed
    // from A to B gives A for it and C for the unchanged sz住所2.
    const std::vector<Case> cases{
        {u"nothing changed"_s, {}, QString()},
        {u"one address line"_s, {{u"sz住所1"_s, u"B"_s}}, u"((sz住所1='A') And (sz住所2='C'))"_s},
        {u"two terms"_s, {{u"sz勤務先"_s, u"Q"_s}, {u"sa電話"_s, u"U"_s}}, u"(sz勤務先='P') Or (sa電話='T')"_s},
        {u"a number is no text field"_s, {{u"no個人"_s, u"2"_s}}, QString()},
    };
    const QString fields = u"sz勤務先,sz住所1_sz住所2,sa電話,no個人"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        for (const auto &[cell, value] : std::vector<std::pair<QString, QString>>{
                 {u"sz勤務先"_s, u"P"_s}, {u"sz住所1"_s, u"A"_s}, {u"sz住所2"_s, u"C"_s}, {u"sa電話"_s, u"T"_s}, {u"no個人"_s, u"1"_s}})
            view->logic().SetVALTag(cell, 0, value);
        for (const auto &[cell, value] : c.edits)
            view->SetText(cell, value);
        // One header serves the whole loop. Setting value and stored value again at the start of a
        // pass ends the previous case's edits, so they don't show up in the next text.
        QString where;
        view->GtKhFNos(fields, where);
        EXPECT_EQ(where, c.where);
    }
    // A stored value never counts when blank (an emptied text is stored as one blank), and its
    // apostrophes are doubled.
    for (const QString &blank : {u""_s, u" "_s, u"　 "_s}) {
        view->logic().SetVALTag(u"sz勤務先"_s, 0, blank);
        view->SetText(u"sz勤務先"_s, u"X"_s);
        view->logic().SetVALTag(u"sa電話"_s, 0, u"O'Neil"_s);
        view->SetText(u"sa電話"_s, u"Y"_s);
        QString where;
        view->GtKhFNos(fields, where);
        EXPECT_EQ(where, u"(sa電話='O''Neil')"_s) << "stored [" << blank.toStdString() << "]";
    }
}

TEST_F(HeaderEventsTest, CellPositionIsOnTheScreenInTwips)
{
    uDnp &view = loaded(u"sk区分1"_s);
    std::int32_t top = 0, left = 0, height = 0, width = 0;
    view.GtCllPs(top, left, height, &width);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(view.grid().CellRect(0, u"sk区分1"_s, 0, x, y, w, h));
    const QPoint screen = view.grid().mapToGlobal(QPoint(x, y));
    // The grid gives pixels and the header twips. At 96 dpi a pixel is 15 twips, so the tolerance
    // allows for one pixel of rounding.
    EXPECT_NEAR(left, platform::win::pixelsToTwips(screen.x(), &view.grid()), 15);
    EXPECT_NEAR(top, platform::win::pixelsToTwips(screen.y(), &view.grid()), 15);
    EXPECT_NEAR(height, platform::win::pixelsToTwips(h, &view.grid()), 15);
    float layoutWidth = 0, layoutHeight = 0;
    view.GtTRowSZ(layoutWidth, layoutHeight);
    // The layout is 420 pixels wide and its reported width is 0.3 percent more than the plain
    // conversion. At 96 dpi that is 6300 twips, reported as about 6319.
    EXPECT_NEAR(layoutWidth, platform::win::pixelsToTwips(420, &view.grid()) * 1.003, 1);
}

}  // namespace
}  // namespace headertest
