// The slip header on its record: set-up from the statement and the metadata, loading by number,
// record locks between terminals, saves, deletes, the clearing and undo commands, and what the
// database file holds afterwards, read back with sqlite3.
#include "tests/slip/HeaderTestSupport.h"

#include "data/zSvr.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"

#include <QRegularExpression>

namespace headertest {
namespace {

// Takes the header through the life of a record by command words and checks three views of it: the
// header's own state, the panel and message texts, and the rows in the database file. A load sets
// the current and the stored value of the fields alike; an edit changes the current one and takes
// the lock; a save writes the difference and makes it the stored value. Locks hang on the global
// terminal name, so a test plays another terminal by changing Sys::sTrmNm or by writing through a
// connection of its own. run() issues a command and returns its error flag.
class HeaderRecordTest : public HeaderTest {
protected:
    // Runs a command word; the error flag comes back.
    static bool run(uDnp &view, const QString &word, const QString &data = QString())
    {
        // The command takes its text by reference and may write an answer into it, so it gets a
        // copy. That answer is dropped here; tests that need it, such as the new number from 再発番,
        // call spAct themselves.
        QString text = data;
        bool failed = false;
        view.spAct(word, text, failed);
        return failed;
    }
    // Counts the rows of the change log. Tests compare the count before and after a command, so
    // rows already there don't matter.
    int changeLogRows() const { return read(u"Select Count(*) From km更新"_s).toInt(); }
};

TEST_F(HeaderRecordTest, SetUpTakesTableKeyListsAndTemplateFromStatementAndMetadata)
{
    uDnp &view = makeView();
    QString table, key;
    view.GetTb_Fd(table, key);
    EXPECT_EQ(table, u"ms品目"_s);
    EXPECT_EQ(key, u"no品目"_s);
    EXPECT_TRUE(view.lockSwitch());
    EXPECT_EQ(view.logic().requiredList(), QStringList{u"sz品名"_s});
    // The key no品目 and the update time are fields of the record but not of this list, since the
    // user doesn't enter them.
    EXPECT_EQ(view.logic().inputList(), (QStringList{u"sz品名"_s, u"sk区分1"_s, u"dy納期"_s, u"bo確認"_s, u"st備考"_s}));
    EXPECT_EQ(view.firstCell(), u"sz品名"_s);
    EXPECT_EQ(view.grid().RowCount(), 1);
    EXPECT_EQ(view.sEdt(), u"修正"_s);

    // The job name stands for a missing template name, and the full path comes back.
    auto *other = new uDnp(&window);
    QString name;
    other->cOn(kQuery, QString(), name);
    // The name went in empty and comes back as the template folder followed by 品目.tpl.
    EXPECT_EQ(name, Sys::sApFld + u"品目.tpl"_s);
    // A name that would leave the template folder loads nothing.
    auto *outside = new uDnp(&window);
    QString escape = u"../品目"_s;
    outside->cOn(kQuery, QString(), escape);
    // A refused name comes back empty, and the grid is left without cells.
    EXPECT_TRUE(escape.isEmpty());
    EXPECT_EQ(outside->grid().Cells().Count(), 0);
}

TEST_F(HeaderRecordTest, OnlyFieldsOfTheHeaderTableAreSavedAndOnlyEnterableOnesTakeEntry)
{
    auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
    // Marks the flag as required in the metadata before cOn reads it. Without this, its absence
    // from the required list would prove nothing.
    data_test::run(*local, {u"Update dbField Set sLnh='必須' Where sTbl='ms品目' And sField='bo確認'"_s});
    templates.write(u"混在.tpl"_s, slipgridtest::layoutText(u"record"_s, uR"(<cells>
    <cell name="no品目" kind="2" x="0" y="0" w="40" h="20"/><cell name="sz品名" x="40" y="0" w="40" h="20"/>
    <cell name="sz担当" x="80" y="0" w="40" h="20"/><cell name="sz別名" x="120" y="0" w="40" h="20"/>
    <cell name="bo確認" kind="7" x="160" y="0" w="40" h="20"/><cell name="dEnd" x="200" y="0" w="10" h="20"/>
  </cells>)"_s));
    auto *view = new uDnp(&window);
    QString name = u"混在"_s;
    // The statement mixes the kinds of columns to tell apart: the key, two fields of the header's
    // own table, one from a second table, an own field under another name, and no備考, which is
    // passed separately as the memory column.
    view->cOn(u"Select K.no品目, K.sz品名, T.sz担当, K.sz品名 As sz別名, K.bo確認, K.no備考 From ms品目 K, ms担当 T "
              u"Where K.no品目=?"_s,
              QString(), name, u"no備考"_s);
    // Looked-up and named items are shown only; the memory column has no cell and is no field.
    EXPECT_EQ(view->logic().allFieldsList(), (QStringList{u"no品目"_s, u"sz品名"_s, u"bo確認"_s}));
    EXPECT_EQ(view->logic().inputList(), (QStringList{u"sz品名"_s, u"bo確認"_s}));
    // A required flag is always filled: it is no required input.
    EXPECT_EQ(view->logic().requiredList(), QStringList{u"sz品名"_s});
}

TEST_F(HeaderRecordTest, ReadOnlyHeaderHasNoLocksAndADisabledGrid)
{
    uDnp &view = makeView(true);
    EXPECT_FALSE(view.lockSwitch());
    EXPECT_FALSE(view.grid().isEnabled());
    // Loading works without locks; on a read-only header it is the edit below that must leave the
    // lock column empty.
    EXPECT_FALSE(run(view, u"抽出"_s, u"12"_s));
    view.EdtMd(u"修正"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), QString());
}

TEST_F(HeaderRecordTest, LoadByNumber)
{
    struct Case {
        QString number;
        bool error;
        QString mode;
        QString status;
        int kind;
        QString shownNumber;
        bool readOnly;
    };
    // Being locked elsewhere is no error: 16 loads and counts as found, but protected and in mode
    // 排他. A missing number is an error and leaves the header cleared with no number. 17 carries
    // this terminal's own name, so it loads as a free record does.
    const std::vector<Case> cases{
        {u"12"_s, false, u"読込"_s, u"登録 12 が検索されました"_s, 0, u"12"_s, false},
        {u"99"_s, true, u"消去"_s, u"_伝票 99 が見つかりません"_s, 4, QString(), false},
        {u"16"_s, false, u"排他"_s, u"~伝票 16 が検索されましたが他のＰＣ(PC-X)で編集中です "_s, 1, u"16"_s, true},
        {u"17"_s, false, u"読込"_s, u"登録 17 が検索されました"_s, 0, u"17"_s, false},  // our own lock
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        uDnp &view = makeView();
        std::vector<QString> modes;
        QObject::connect(&view, &uDnp::eEdtMd, [&modes](QString &mode, QString &) { modes.push_back(mode); });
        EXPECT_EQ(run(view, u"抽出"_s, c.number), c.error);
        EXPECT_EQ(view.mode(), c.mode);
        EXPECT_TRUE(panelShows(c.status, c.kind)) << panelTexts().back().toStdString();
        EXPECT_EQ(view.sDno(), c.shownNumber);
        EXPECT_EQ(view.isProtected(), c.readOnly);
        // The grid's protection level must follow the header's state in both directions: 3 when
        // read-only, 0 otherwise.
        EXPECT_EQ(view.grid().ProtectLevel(), c.readOnly ? 3 : 0);
        EXPECT_EQ(view.recordFound(), !c.error);
        EXPECT_FALSE(modes.empty());
    }
}

TEST_F(HeaderRecordTest, LoadedValuesAreCurrentAndStored)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    EXPECT_EQ(view.GetText(u"sz品名"_s), Variant(u"机"_s));
    EXPECT_EQ(view.GetTag(u"sz品名"_s), Variant(u"机"_s));
    // Line breaks are held in the file as ∥ and turned into carriage return and line feed on
    // loading; a save turns them back.
    EXPECT_EQ(view.GetText(u"st備考"_s), Variant(u"一行目\r\n二行目"_s));
    EXPECT_EQ(view.grid().ActiveCell(), u"sz品名"_s);
    Variant oldValue, newValue;
    edit(view, u"sz品名"_s, u"机2"_s);
    // The old value comes from what was loaded or last saved, the new one from the cell as it
    // stands.
    view.GtOldNew(u"sz品名"_s, oldValue, newValue);
    EXPECT_EQ(oldValue, Variant(u"机"_s));
    EXPECT_EQ(newValue, Variant(u"机2"_s));
}

TEST_F(HeaderRecordTest, ViewingAMissingNumberChangesNothing)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    // Counted after the load of 12, so that the load's own status text is left out of the
    // comparison.
    const std::size_t statusCount = data.ui.panel.size();
    EXPECT_FALSE(run(view, u"検索"_s, u"99"_s));
    EXPECT_EQ(view.mode(), u"読込"_s);
    // The header takes over the number asked for although the values of record 12 stay on show;
    // there is no error and no status text.
    EXPECT_EQ(view.sDno(), u"99"_s);
    EXPECT_EQ(view.GetText(u"sz品名"_s), Variant(u"机"_s));
    EXPECT_EQ(data.ui.panel.size(), statusCount);
}

TEST_F(HeaderRecordTest, HostileNumbersLoadNothingAndChangeNoStatement)
{
    const QString before = read(u"Select no品目, sz品名, sa排他 From ms品目 Order By no品目"_s);
    // The texts include conditions, a second statement and a stray bracket. 0x0C would be 12 if
    // read as hexadecimal, and 99999999999 is beyond a 32-bit number, whose top is 2147483647.
    // None of them may end up as record 12.
    for (const QString &number : {u"1 or 1=1"_s, u"12;Delete From ms品目"_s, u"12)"_s, u"0x0C"_s, u"99999999999"_s}) {
        SCOPED_TRACE(number.toStdString());
        uDnp &view = makeView();
        EXPECT_TRUE(run(view, u"抽出"_s, number));
        EXPECT_FALSE(view.recordFound());
        EXPECT_EQ(view.GetText(u"sz品名"_s), Variant(u""_s));
        // After a failed load there is no record to lock or renumber. The edit must leave the lock
        // column alone and the renumbering must report an error.
        view.EdtMd(u"修正"_s);
        EXPECT_TRUE(run(view, u"再発番"_s));
    }
    // The comparison includes sa排他, so a lock set by mistake would show as well as a deleted or
    // altered row.
    EXPECT_EQ(read(u"Select no品目, sz品名, sa排他 From ms品目 Order By no品目"_s), before);
}

TEST_F(HeaderRecordTest, FirstEditLocksOnceAndTheNextLoadReleases)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    view.EdtMd(u"修正"_s);
    // The header is in 修正 already, so this call must not lock or report again. The count below
    // expects the status text once.
    view.EdtMd(u"修正"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"PC-A"_s);
    const auto lockTexts = std::count_if(data.ui.panel.begin(), data.ui.panel.end(), [](const auto &entry) {
        return entry == std::pair(u"登録 12 を他のPCから書込禁止にしました"_s, 1);
    });
    EXPECT_EQ(lockTexts, 1);

    // The lock is given up when another record takes the slip over. 15 itself is merely shown and
    // stays unlocked until its first edit.
    run(view, u"抽出"_s, u"15"_s);
    EXPECT_TRUE(panelShows(u"登録 12 の排他を解除しました"_s, 0));
    // Only the record the slip held: 17 carries this terminal's name from before, not this slip's.
    EXPECT_EQ(locks(), u"16:PC-X,17:PC-A"_s);
}

TEST_F(HeaderRecordTest, EditModes)
{
    struct Case {
        QString mode;
        bool readOnly;
        QString number;   // after the change, from record 12 being edited
        QString lock;     // of record 12 afterwards
        bool event;
    };
    // Every mode is entered from an edited record 12 with 7 passed along. 読込 takes the 7, the
    // others keep 12 or drop the number. 読込, 排他, 保護, 消去 and 複追 give the lock back; 削除, 更新, 追加 and
    // 修正 leave it in place.
    const std::vector<Case> cases{
        {u"読込"_s, false, u"7"_s, QString(), true},  {u"排他"_s, true, u"12"_s, QString(), true},
        {u"保護"_s, true, u"12"_s, QString(), true},  {u"消去"_s, false, QString(), QString(), true},
        {u"複追"_s, false, QString(), QString(), true}, {u"削除"_s, false, QString(), u"PC-A"_s, true},
        {u"更新"_s, false, u"12"_s, u"PC-A"_s, true},   {u"追加"_s, false, u"12"_s, u"PC-A"_s, true},
        {u"修正"_s, false, u"12"_s, u"PC-A"_s, false},  // the mode it is in already
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        uDnp &view = makeView();
        run(view, u"抽出"_s, u"12"_s);
        view.EdtMd(u"修正"_s);
        std::vector<QString> events;
        // Connected after the first edit, so the change to 修正 made by the set-up is not among the
        // events.
        QObject::connect(&view, &uDnp::eEdtMd, [&events](QString &mode, QString &number) { events.push_back(mode + u' ' + number); });
        view.EdtMd(c.mode, u"7"_s);
        EXPECT_EQ(view.isProtected(), c.readOnly);
        EXPECT_EQ(view.sDno(), c.number);
        // This state follows from the number alone: without one the next save is an insert, with
        // one an update.
        EXPECT_EQ(view.sEdt(), c.number.isEmpty() ? u"追加"_s : u"修正"_s);
        EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), c.lock);
        EXPECT_EQ(!events.empty(), c.event);
        if (c.event) {
            EXPECT_EQ(events.back(), c.mode + u' ' + c.number);
        }
        run(view, u"解除"_s);
    }
}

TEST_F(HeaderRecordTest, EditingANewSlipLocksNothing)
{
    uDnp &view = makeView();
    run(view, u"消去"_s);
    view.EdtMd(u"修正"_s);
    // A cleared header has no number and so no row to lock. The two locks listed were there before
    // the test.
    EXPECT_EQ(locks(), u"16:PC-X,17:PC-A"_s);
}

TEST_F(HeaderRecordTest, TwoTerminalsOnOneDatabaseFile)
{
    // Terminal A edits record 12.
    uDnp &a = makeView();
    run(a, u"抽出"_s, u"12"_s);
    edit(a, u"sz品名"_s, u"机A"_s);
    EXPECT_EQ(a.mode(), u"修正"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"PC-A"_s);

    // Terminal B loads it read-only, is told who edits it, and cannot take the lock.
    Sys::sTrmNm = u"PC-B"_s;
    uDnp &b = makeView();
    run(b, u"抽出"_s, u"12"_s);
    EXPECT_EQ(b.mode(), u"排他"_s);
    EXPECT_TRUE(b.isProtected());
    EXPECT_TRUE(panelShows(u"~伝票 12 が検索されましたが他のＰＣ(PC-A)で編集中です "_s, 1));
    // Claiming the lock fails because PC-A holds it, and the holder's name stays in the row.
    EXPECT_TRUE(run(b, u"宣言"_s));
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"PC-A"_s);
    // Releasing is no error for a terminal that holds nothing, but it must not clear the other
    // one's lock.
    EXPECT_FALSE(run(b, u"解除"_s));
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"PC-A"_s);

    // A terminal on a connection of its own locks record 15 after B showed it as free: B's first
    // edit finds the lock taken and turns the header read-only.
    run(b, u"抽出"_s, u"15"_s);
    auto other = data.open(u"Dbs/Zelta.mdb"_s);
    data_test::run(*other, {u"Update ms品目 Set sa排他='PC-Z' Where no品目=15"_s});
    // The state seen at loading is out of date by now. The edit finds the holder in the file, so
    // the header falls back to 排他 instead of going on to 修正.
    b.EdtMd(u"修正"_s);
    EXPECT_EQ(b.mode(), u"排他"_s);
    EXPECT_TRUE(b.isProtected());
    EXPECT_TRUE(panelShows(u"~伝票 15 が検索されましたが他のＰＣ(PC-Z)で編集中です "_s, 1));
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=15"_s), u"PC-Z"_s);

    // A's release frees the record A held, and no other.
    Sys::sTrmNm = u"PC-A"_s;
    EXPECT_FALSE(run(a, u"解除"_s));
    EXPECT_EQ(locks(), u"15:PC-Z,16:PC-X,17:PC-A"_s);
}

TEST_F(HeaderRecordTest, ATerminalNameWithAnApostropheLocksAndReleasesItsOwnRecord)
{
    // Put raw into a quoted SQL literal, the apostrophe would end it early. Both statements, the
    // one that locks and the one that releases, have to carry the name whole.
    Sys::sTrmNm = u"O'PC"_s;
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    view.EdtMd(u"修正"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"O'PC"_s);
    run(view, u"解除"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), QString());
}

TEST_F(HeaderRecordTest, UpdateWritesOnlyChangedFieldsAndTheUpdateTime)
{
    auto other = data.open(u"Dbs/Zelta.mdb"_s);
    uDnp &view = makeView(false, true);
    run(view, u"抽出"_s, u"12"_s);
    std::vector<QString> events;
    QObject::connect(&view, &uDnp::ePrUdt, [&](QString &kind, QString &key) { events.push_back(u"pr "_s + kind + u' ' + key); });
    QObject::connect(&view, &uDnp::eAftUdt, [&](QString &kind, QString &key) { events.push_back(u"aft "_s + kind + u' ' + key); });

    // Another terminal changes a field this one leaves alone: the update keeps it.
    data_test::run(*other, {u"Update ms品目 Set sk区分1='Z' Where no品目=12"_s});
    // With nothing edited the save still succeeds and sets the update time, and the host hears of
    // it before and after the write.
    EXPECT_FALSE(run(view, u"修正"_s));
    EXPECT_EQ(events, (std::vector<QString>{u"pr 修正 12"_s, u"aft 修正 12"_s}));
    EXPECT_EQ(read(u"Select sz品名, sk区分1, dy更新 Is Not Null From ms品目 Where no品目=12"_s), u"机|Z|1"_s);
    QString history;
    view.GtDcRrk(history);
    // Without changed fields the history is the heading line alone: the kind of save and its time.
    EXPECT_TRUE(QRegularExpression(u"^修正 \\(\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d\\)\r\n$"_s).match(history).hasMatch())
        << history.toStdString();

    edit(view, u"sz品名"_s, u"机2"_s);
    edit(view, u"st備考"_s, u"一行目\r\n三行目"_s);
    EXPECT_FALSE(run(view, u"修正"_s));
    EXPECT_EQ(read(u"Select sz品名, sk区分1, st備考 From ms品目 Where no品目=12"_s), u"机2|Z|一行目∥三行目"_s);
    view.GtDcRrk(history);
    // The heading carries the current time, so it is cut off at the first line break and only the
    // field lines are compared.
    const QString lines = history.mid(history.indexOf(u"\r\n"_s) + 2);
    // There is one line for a changed field, old value to new. Line breaks inside a value become
    // blanks, so the two-line remark stays on one line.
    EXPECT_EQ(lines, u"   品名 : 机 → 机2\r\n   備考 : 一行目 二行目 → 一行目 三行目\r\n"_s);
    // After the save the new text is the stored value, so the next save no longer counts it as a
    // change.
    EXPECT_EQ(view.GetTag(u"sz品名"_s), Variant(u"机2"_s));
}

TEST_F(HeaderRecordTest, InsertTakesTheGivenNumberBeforeTheHostHearsOfIt)
{
    uDnp &view = makeView();
    run(view, u"消去"_s);
    edit(view, u"sz品名"_s, u"棚"_s);
    QString seenNumber, seenKind;
    Variant keyAtEvent;
    QObject::connect(&view, &uDnp::ePrUdt, [&](QString &kind, QString &key) {
        seenKind = kind;
        seenNumber = key;
        // Read inside the event: the number has to be in the key cell by the time the host is
        // told, so that a handler can use it.
        keyAtEvent = view.GetText(u"no品目"_s);
    });
    EXPECT_FALSE(run(view, u"追加"_s, u"123"_s));
    EXPECT_EQ(seenKind, u"追加"_s);
    EXPECT_EQ(seenNumber, u"123"_s);
    EXPECT_EQ(view.GetText(u"no品目"_s), Variant(std::int32_t(123)));
    // Fields left blank are written too: sk区分1 comes out empty and the flag bo確認 as 0.
    EXPECT_EQ(read(u"Select no品目, sz品名, sk区分1, bo確認 From ms品目 Where no品目=123"_s), u"123|棚||0"_s);
    EXPECT_TRUE(view.recordFound());
    EXPECT_EQ(view.sDno(), u"123"_s);
}

TEST_F(HeaderRecordTest, UpdateAfterALoadThatFoundNothingInserts)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"99"_s);
    edit(view, u"sz品名"_s, u"新"_s);
    std::vector<QString> kinds;
    QObject::connect(&view, &uDnp::ePrUdt, [&](QString &kind, QString &) { kinds.push_back(kind); });
    QObject::connect(&view, &uDnp::eAftUdt, [&](QString &kind, QString &) { kinds.push_back(kind); });
    // The failed load left no record to update, so the save turns into an insert, and both events
    // say 追加 although the command was 修正.
    EXPECT_FALSE(run(view, u"修正"_s));
    EXPECT_EQ(kinds, (std::vector<QString>{u"追加"_s, u"追加"_s}));
}

TEST_F(HeaderRecordTest, SavedValuesBecomeStoredWithEmptyDatesAndZeroFlags)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    edit(view, u"dy納期"_s, u""_s);
    edit(view, u"bo確認"_s, u""_s);
    EXPECT_FALSE(run(view, u"修正"_s));
    // A blank date is stored as Null and a blank flag as 0. The stored values in the header take
    // the same form, so cell and file agree after the save.
    EXPECT_EQ(view.GetTag(u"dy納期"_s).type(), Variant::Type::Empty);
    EXPECT_EQ(view.GetTag(u"bo確認"_s), Variant(std::int16_t(0)));
    EXPECT_EQ(read(u"Select dy納期 Is Null, bo確認 From ms品目 Where no品目=12"_s), u"1|0"_s);
}

TEST_F(HeaderRecordTest, AFailedSaveKeepsTheEditsAndRaisesNoAfterEvent)
{
    uDnp &view = makeView();
    run(view, u"消去"_s);
    edit(view, u"sz品名"_s, u"重複"_s);
    bool after = false;
    QObject::connect(&view, &uDnp::eAftUdt, [&](QString &, QString &) { after = true; });
    EXPECT_TRUE(run(view, u"追加"_s, u"12"_s));  // the number is taken
    EXPECT_FALSE(after);
    // The stored value stays blank while the cell keeps 重複. The text therefore still counts as
    // changed and a later save can write it.
    EXPECT_EQ(view.GetTag(u"sz品名"_s), Variant(u""_s));
    EXPECT_EQ(view.GetText(u"sz品名"_s), Variant(u"重複"_s));
    EXPECT_FALSE(view.recordFound());
    EXPECT_EQ(read(u"Select sz品名 From ms品目 Where no品目=12"_s), u"机"_s);
}

// Every write of the header's record, the record deleted or held by another terminal after it
// was shown: the write fails, the record stays as the other terminal left it, and the user is
// told which.
TEST_F(HeaderRecordTest, AWriteOfTheRecordDeletedOrHeldElsewhereFailsAndIsSaid)
{
    // What happens to record 12 between showing it and writing it. The two cases need different
    // messages, as the second can name the terminal that holds the record.
    const struct {
        const char *name;
        QString statement;
        QString said;
    } meanwhile[] = {
        {"deleted", u"Delete From ms品目 Where no品目=12"_s, u"登録(12)は他のPCで変更または削除されています"_s},
        {"held", u"Update ms品目 Set sa排他='PC-Z' Where no品目=12"_s, u"登録(12)は他のPC(PC-Z)で編集中です"_s},
    };
    const struct {
        const char *name;
        QString word;
    } writes[] = {{"修正", u"修正"_s}, {"削除", u"削除"_s}, {"再発番", u"再発番"_s}};
    for (const auto &other : meanwhile) {
        for (const auto &write : writes) {
            SCOPED_TRACE(std::string(other.name) + ", " + write.name);
            auto terminal = data.open(u"Dbs/Zelta.mdb"_s);
            // Record 12 is rebuilt on each of the six passes, because the pass before has deleted
            // it or left another terminal's lock on it.
            data_test::run(*terminal, {u"Delete From ms品目 Where no品目=12"_s,
                                       u"Insert Into ms品目 (no品目, sz品名, sk区分1) Values (12, '机', 'A')"_s});
            uDnp &view = makeView();
            run(view, u"抽出"_s, u"12"_s);
            edit(view, u"sz品名"_s, u"机2"_s);
            // Comes after the edit, so the write itself has to notice the change; the load saw a
            // free record.
            data_test::run(*terminal, {other.statement});
            // Taken after the other terminal's change, so any difference found later is the work
            // of the failed write.
            const QString before = read(u"Select * From ms品目 Order By no品目"_s);
            data.ui.messages.clear();
            EXPECT_TRUE(run(view, write.word));
            EXPECT_EQ(read(u"Select * From ms品目 Order By no品目"_s), before);
            ASSERT_EQ(data.ui.messages.size(), 1u);
            EXPECT_TRUE(data.ui.messages[0].message.startsWith(other.said)) << data.ui.messages[0].message.toStdString();
        }
    }
}

TEST_F(HeaderRecordTest, ASaveRolledBackByTheWindowIsWrittenAgainByTheNextSave)
{
    zSvr &server = zSvr::instance();
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    edit(view, u"sz品名"_s, u"机2"_s);

    // D_Tran(0) opens the transaction, 1 commits it and 2 rolls it back, as the reads after them
    // show.
    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(view, u"修正"_s));
    ASSERT_TRUE(server.D_Tran(2));
    // The save made 机2 the stored value, but the rollback took it out of the file. Stored value
    // and cell would then agree, and the next save would find nothing to write; this call puts 机
    // back as the stored value.
    view.restoreAfterRollback();
    EXPECT_EQ(view.GetTag(u"sz品名"_s), Variant(u"机"_s));
    EXPECT_EQ(read(u"Select sz品名 From ms品目 Where no品目=12"_s), u"机"_s);

    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(view, u"修正"_s));
    ASSERT_TRUE(server.D_Tran(1));
    EXPECT_EQ(read(u"Select sz品名 From ms品目 Where no品目=12"_s), u"机2"_s);

    // A rolled-back insert gives its number back: the next insert takes a new one.
    run(view, u"消去"_s, u"1"_s);
    edit(view, u"sz品名"_s, u"新"_s);
    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(view, u"追加"_s, u"130"_s));
    ASSERT_TRUE(server.D_Tran(2));
    view.restoreAfterRollback();
    // The rolled-back insert had given the header number 130. Without dropping it, the next save
    // would treat the slip as an existing record.
    EXPECT_EQ(view.sDno(), QString());
    EXPECT_EQ(view.sEdt(), u"追加"_s);
    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(view, u"追加"_s, u"131"_s));
    ASSERT_TRUE(server.D_Tran(1));
    // Only 131 is in the file; the insert under 130 went with its transaction.
    EXPECT_EQ(read(u"Select no品目 || ':' || sz品名 From ms品目 Where no品目 >= 130"_s), u"131:新"_s);
}

TEST_F(HeaderRecordTest, ChangeLogRules)
{
    struct Case {
        QString name;
        std::int16_t databaseKind;
        QString number;  // empty: a new record
        QString field;
        Variant value;
        int rows;
    };
    // An insert adds one row, as does a change to sk区分1, while a change to dy納期 adds none. With
    // database kind 0 even an insert leaves the log alone.
    const std::vector<Case> cases{
        {u"insert"_s, 2, QString(), u"sz品名"_s, u"新"_s, 1},
        {u"update of a local field"_s, 2, u"12"_s, u"sk区分1"_s, u"C"_s, 1},
        {u"update of another field"_s, 2, u"12"_s, u"dy納期"_s, u""_s, 0},
        {u"insert in lesson mode"_s, 0, QString(), u"sz品名"_s, u"新"_s, 0},
    };
    // Inserts draw their numbers from here, 140 and then 141, clear of the records already in the
    // table.
    int next = 140;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        uDnp &view = makeView();
        const int before = changeLogRows();
        Sys::iDbKnd = c.databaseKind;
        if (c.number.isEmpty())
            run(view, u"消去"_s);
        else
            run(view, u"抽出"_s, c.number);
        edit(view, c.field, c.value);
        EXPECT_FALSE(c.number.isEmpty() ? run(view, u"追加"_s, QString::number(next++)) : run(view, u"修正"_s));
        // The kind is global, so it goes back to 2 before the next case makes its header.
        Sys::iDbKnd = 2;
        EXPECT_EQ(changeLogRows() - before, c.rows);
    }
}

TEST_F(HeaderRecordTest, DeleteRemovesTheRecordLogsItAndClears)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"15"_s);
    std::vector<QString> events;
    QObject::connect(&view, &uDnp::ePrUdt, [&](QString &kind, QString &key) { events.push_back(u"pr "_s + kind + u' ' + key); });
    QObject::connect(&view, &uDnp::eAftUdt, [&](QString &kind, QString &key) { events.push_back(u"aft "_s + kind + u' ' + key); });
    const int before = changeLogRows();
    EXPECT_FALSE(run(view, u"削除"_s));
    // The events still carry 15, although the header drops its number as part of the delete.
    EXPECT_EQ(events, (std::vector<QString>{u"pr 削除 15"_s, u"aft 削除 15"_s}));
    EXPECT_EQ(read(u"Select Count(*) From ms品目 Where no品目=15"_s), u"0"_s);
    EXPECT_EQ(changeLogRows(), before + 1);
    // A successful delete leaves the header as the clearing command does: no number, no values,
    // ready for a new record.
    EXPECT_EQ(view.mode(), u"消去"_s);
    EXPECT_EQ(view.sDno(), QString());
    EXPECT_EQ(view.GetText(u"sz品名"_s), Variant(u""_s));
}

TEST_F(HeaderRecordTest, ClearingModes)
{
    struct Case {
        QString data;
        Variant name;
    };
    // The word 新規 drops the number but leaves the values on show, so the name is still 机; an empty
    // text and 1 both blank the cells.
    for (const Case &c : std::vector<Case>{{u"新規"_s, u"机"_s}, {u""_s, u""_s}, {u"1"_s, u""_s}}) {
        SCOPED_TRACE(c.data.toStdString());
        uDnp &view = makeView();
        run(view, u"抽出"_s, u"12"_s);
        run(view, u"消去"_s, c.data);
        // Both sides are compared as text, so an empty Variant and an empty string count as equal.
        EXPECT_EQ(core::CStr(view.GetText(u"sz品名"_s)), core::CStr(c.name));
        EXPECT_EQ(view.mode(), u"消去"_s);
        EXPECT_EQ(view.sDno(), QString());
        EXPECT_EQ(view.sEdt(), u"追加"_s);
    }
}

TEST_F(HeaderRecordTest, UndoRestoresEditedCellsAndReleases)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    edit(view, u"sz品名"_s, u"机2"_s);
    edit(view, u"dy納期"_s, u""_s);
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), u"PC-A"_s);
    run(view, u"取消"_s);
    EXPECT_EQ(view.GetText(u"sz品名"_s), Variant(u"机"_s));
    // Compared with the stored value and not with a date written out here: undo copies the stored
    // values back into the edited cells.
    EXPECT_EQ(view.GetText(u"dy納期"_s), view.GetTag(u"dy納期"_s));
    EXPECT_EQ(view.mode(), u"読込"_s);
    EXPECT_TRUE(panelShows(u"登録 12 元に戻しました"_s, 0));
    // Undo also ends the edit, so the lock taken by the first change is given back.
    EXPECT_EQ(read(u"Select sa排他 From ms品目 Where no品目=12"_s), QString());
}

TEST_F(HeaderRecordTest, CopyAsNewEmptiesTheKeyAndInsertsACopy)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"12"_s);
    run(view, u"複写新規"_s);
    EXPECT_EQ(view.mode(), u"複追"_s);
    EXPECT_EQ(view.sDno(), QString());
    EXPECT_EQ(view.sEdt(), u"追加"_s);
    // The key cell has to be empty, or the copy would be inserted under the number of its source.
    EXPECT_EQ(core::CStr(view.grid().CellValue(u"no品目"_s, 0)), QString());
    EXPECT_FALSE(run(view, u"追加"_s, u"150"_s));
    // None of these fields was edited after the copy. An insert therefore has to write the values
    // on show and not only the changed ones, as an update does.
    EXPECT_EQ(read(u"Select sz品名, sk区分1, st備考 From ms品目 Where no品目=150"_s), u"机|A|一行目∥二行目"_s);
}

TEST_F(HeaderRecordTest, RenumberMovesTheRecordAndLogsBothNumbers)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"15"_s);
    const int before = changeLogRows();
    QString number;
    bool failed = false;
    view.spAct(u"再発番"_s, number, failed);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(number.isEmpty());
    // The new number comes back through the text argument; the header itself goes on naming 15.
    EXPECT_EQ(view.sDno(), u"15"_s);
    EXPECT_EQ(read(u"Select sz品名 From ms品目 Where no品目="_s + number), u"椅子"_s);
    EXPECT_EQ(read(u"Select Count(*) From ms品目 Where no品目=15"_s), u"0"_s);
    // One row for the old number and one for the new.
    EXPECT_EQ(changeLogRows() - before, 2);

    // The record is gone from 15 now: a second renumbering fails and logs nothing.
    number = u"x"_s;
    // The header still points at 15, which is no longer in the table. The command reports the
    // failure and empties the text, so x can't be taken for a new number.
    view.spAct(u"再発番"_s, number, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(number, QString());
    EXPECT_EQ(changeLogRows() - before, 2);
}

TEST_F(HeaderRecordTest, ClipboardAndExportTexts)
{
    uDnp &view = makeView();
    run(view, u"抽出"_s, u"15"_s);
    // Captions and values follow the same order and end with a tab after the last column too.
    // Record 15 has no date, so its column is empty, while the flag shows 0.
    const QString captions = u"No\t品名\t区分1\t納期\t要確認\t備考\t更新日\t"_s;
    const QString values = u"15\t椅子\tB\t\t0\t\t\t"_s;
    run(view, u"貼付"_s);
    // The two texts differ in their line ends: the clipboard has a single carriage return between
    // the lines and nothing at the end, the export closes both lines with carriage return and line
    // feed.
    EXPECT_EQ(data.ui.clipboard, captions + u"\r"_s + values);
    EXPECT_TRUE(panelShows(u"クリップボ－ドに貼り付けました"_s, 0));
    EXPECT_EQ(view.sGetExRp(), captions + u"\r\n"_s + values + u"\r\n"_s);
}

TEST_F(HeaderRecordTest, MarkRequiredMakesCellsRequiredInput)
{
    uDnp &view = makeView();
    run(view, u"消去"_s);
    // Blanks around a name are cut off and the empty piece after the comma is ignored, so this
    // adds sk区分1 alone.
    run(view, u"必須追加"_s, u" sk区分1 , "_s);
    QString message;
    bool missing = false;
    // Here the last argument tells whether input is missing, and the text brings the message.
    view.spAct(u"必須"_s, message, missing);
    EXPECT_TRUE(missing);
    // sz品名 is required by the metadata and sk区分1 through the command. The cleared slip has
    // neither, so both captions appear, in cell order and joined by a dot.
    EXPECT_EQ(message, u"品名･区分1 は必須です"_s);
}

}  // namespace
}  // namespace headertest
