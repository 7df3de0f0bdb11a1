// The detail rows' command words: the row popup's state, excluding empty new rows after asking,
// settling an edit, the required check, copying as new, renumbering, deleting the stored rows,
// the export texts (one read back by Python's csv module) and unknown words.
#include "tests/slip/RowsViewTestSupport.h"

#include "data/AppHooks.h"
#include "tests/support/Waits.h"

#include <QProcess>
#include <QTemporaryDir>

namespace rowstest {
namespace {

class RowCommandsTest : public RowsViewTest {};

// Puts three rows above the entry row, so the indexes are 0 for a deleted row, 1 for a new one, 2
// for a stored one and 3 for the entry row.
TEST_F(RowCommandsTest, RowPopupStateFollowsRowStateAndLimit)
{
    uDnr &view = makeView();
    put(view, u"削除"_s, Variant(std::int32_t(11)), u"a"_s);
    put(view, u"追加"_s, Variant(), u"b"_s);
    put(view, QString(), Variant(std::int32_t(12)), u"c"_s);
    struct Case {
        int row;
        int maximum;
        QString caption;
        bool copy, remove, undo;
    };
    // A deleted row offers its return instead of a copy, and only the new row can be undone. The
    // entry row allows nothing while the maximum is 0, but with a maximum of 5 it can be removed.
    const std::vector<Case> cases{
        {0, 0, u"行復活(&D)"_s, false, true, false},
        {1, 0, u"行削除(&D)"_s, true, true, true},
        {2, 0, u"行削除(&D)"_s, true, true, false},
        {3, 0, u"行削除(&D)"_s, false, false, false},  // the entry row
        {3, 5, u"行削除(&D)"_s, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        run(view, u"最大行"_s, QString::number(c.maximum));
        std::int32_t row = c.row;
        QString caption;
        bool copy = false, remove = false, undo = false;
        view.GtRwPop(row, caption, copy, remove, undo);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(copy, c.copy);
        EXPECT_EQ(remove, c.remove);
        EXPECT_EQ(undo, c.undo);
    }
}

// Runs once with the question accepted and once with it refused. Only rows in state 追加 are
// candidates: the stored row 11 has no telephone either, yet keeps its state.
TEST_F(RowCommandsTest, ExcludingNewRowsWithoutAValueAsksOnce)
{
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        data.ui.messages.clear();
        data.ui.refuse = refuse;
        uDnr &view = makeView();
        put(view, u"追加"_s, Variant(), u"2"_s);
        put(view, u"追加"_s, Variant(), QString());
        // Text without a number counts as no value, just like the empty text above it: "abc" is
        // excluded while "2" stays.
        put(view, u"追加"_s, Variant(), u"abc"_s);
        put(view, QString(), Variant(std::int32_t(11)), QString());
        // A refused question is reported as a failure, so the result equals refuse, and the rows
        // then stay 追加.
        EXPECT_EQ(run(view, u"行除外"_s, u"sa電話"_s), refuse);
        ASSERT_EQ(data.ui.messages.size(), 1u);
        EXPECT_EQ(data.ui.messages[0].message, u"電話が無い行を除外して良いですか"_s);
        EXPECT_TRUE(data.ui.messages[0].question);
        const QString excluded = refuse ? u"追加"_s : u"除外"_s;
        EXPECT_EQ(state(view, 0), u"追加"_s);
        EXPECT_EQ(state(view, 1), excluded);
        EXPECT_EQ(state(view, 2), excluded);
        EXPECT_EQ(state(view, 3), QString());
    }
    // Nothing to exclude: no question.
    data.ui.messages.clear();
    uDnr &view = makeView();
    put(view, u"追加"_s, Variant(), u"5"_s);
    EXPECT_FALSE(run(view, u"行除外"_s, u"sa電話"_s));
    EXPECT_TRUE(data.ui.messages.empty());
}

TEST_F(RowCommandsTest, CopyAsNewMakesQuantityRowsNewAndNegatesAReturn)
{
    // The view asks this hook which cell holds the quantity, and the answer goes back through the
    // first argument. The handler is shared by the whole program, so it must be cleared before the
    // test ends.
    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == u"GtSryFd"_s)
            arguments[0] = u"sz勤務先"_s;
    });
    uDnr &view = makeView();
    put(view, QString(), Variant(std::int32_t(11)), u"a"_s);
    put(view, QString(), Variant(std::int32_t(12)), u"b"_s);
    view.grid().setCellValue(u"sz勤務先"_s, 0, u"3"_s);
    // Row 0 has the quantity 3, so it becomes a new row without a key, and 返品 turns the 3 into -3.
    // Row 1 has no quantity and keeps its key 12 and its empty state.
    run(view, u"複写新規"_s, u"返品"_s);
    EXPECT_EQ(state(view, 0), u"追加"_s);
    EXPECT_TRUE(view.grid().CellStoredValue(slip::kKeyCell, 0).isEmpty());
    EXPECT_EQ(core::CDbl(view.grid().CellValue(u"sz勤務先"_s, 0)), -3);
    EXPECT_EQ(state(view, 1), QString());
    EXPECT_EQ(core::CInt(view.grid().CellStoredValue(slip::kKeyCell, 1)), 12);
    Usr::setHookHandler({});

    // Without a quantity cell the copy has no rows.
    run(view, u"複写新規"_s);
    // At most the empty entry row is left.
    EXPECT_LE(view.grid().RowCount(), 1);
}

TEST_F(RowCommandsTest, DeleteRemovesTheStoredRowsInsideTheWindowsTransactionAndClears)
{
    store(11, u"a"_s, 1);
    store(12, u"b"_s, 2);
    // Belongs to person 2 and must survive, which shows that the delete is confined to the rows of
    // the loaded number.
    exec({u"Insert Into tb連絡先 (no連絡先, no個人) Values (13, 2)"_s});
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    std::vector<int> deleted;
    QObject::connect(&view, &uDnr::eAftUdt, [&](QString &, Variant &vKy, std::int32_t &) { deleted.push_back(core::CInt(vKy)); });
    // The command does not open a transaction itself; the caller does. D_Tran(0) begins it,
    // D_Tran(1) commits it and, in the rollback test further down, D_Tran(2) takes it back.
    ASSERT_TRUE(zSvr::instance().D_Tran(0));
    EXPECT_FALSE(run(view, u"削除"_s));
    ASSERT_TRUE(zSvr::instance().D_Tran(1));
    EXPECT_EQ(deleted, (std::vector<int>{11, 12}));
    EXPECT_EQ(read(u"Select Group_Concat(no連絡先) From tb連絡先"_s), u"13"_s);
    // The remaining row is the entry row. With the loaded number gone as well, the view no longer
    // refers to the deleted records.
    EXPECT_EQ(view.grid().RowCount(), 1);
    EXPECT_TRUE(view.loadedNumber().isEmpty());
}

// The refusal comes before any row is prepared: ePrUdt is not raised, and the two rows plus the
// entry row stay on the screen together with the loaded number 1.
TEST_F(RowCommandsTest, DeleteWithoutATransactionDeletesNothingAndKeepsTheRows)
{
    store(11, u"a"_s, 1);
    store(12, u"b"_s, 2);
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    int prepared = 0;
    QObject::connect(&view, &uDnr::ePrUdt, [&](QString &, Variant &, std::int32_t &) { ++prepared; });
    EXPECT_TRUE(run(view, u"削除"_s));
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(read(u"Select Group_Concat(no連絡先) From tb連絡先"_s), u"11,12"_s);
    EXPECT_EQ(view.grid().RowCount(), 3);
    EXPECT_EQ(view.loadedNumber(), u"1"_s);
}

TEST_F(RowCommandsTest, DeleteFailingPartWayIsTakenBackByTheWindowsRollback)
{
    store(11, u"a"_s, 1);
    store(12, u"b"_s, 2);
    store(13, u"c"_s, 3);
    // The second row's record refuses to go.
    read(u"Create Trigger kept Before Delete On tb連絡先 When old.no連絡先 = 12 Begin Select Raise(Abort, 'kept'); End"_s);
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    std::vector<int> deleted;
    QObject::connect(&view, &uDnr::eAftUdt, [&](QString &, Variant &vKy, std::int32_t &) { deleted.push_back(core::CInt(vKy)); });
    ASSERT_TRUE(zSvr::instance().D_Tran(0));
    // Raise(Abort) undoes only the delete of 12 and leaves the transaction open. Record 11 is
    // therefore already gone at this point, and it takes the D_Tran(2) below to bring it back.
    EXPECT_TRUE(run(view, u"削除"_s));
    ASSERT_TRUE(zSvr::instance().D_Tran(2));
    EXPECT_EQ(deleted, (std::vector<int>{11}));  // row 3 was never tried
    EXPECT_EQ(read(u"Select Group_Concat(no連絡先) From tb連絡先"_s), u"11,12,13"_s);
    // The grid is cleared even though the delete failed. The records are back in the table, but
    // the view no longer shows them, unlike the refusal without a transaction, which keeps the
    // rows.
    EXPECT_EQ(view.grid().RowCount(), 1);
}

TEST_F(RowCommandsTest, RenumberTakesOnlyWholeNumbers)
{
    store(11, u"a"_s, 1);
    exec({u"Insert Into tb連絡先 (no連絡先, no個人) Values (13, 2)"_s});
    uDnr &view = makeView();
    // A refusal is told to the window as a failure, as the header's is.
    EXPECT_TRUE(run(view, u"再発番"_s, u"205"_s)) << "no number loaded yet";
    run(view, u"抽出"_s, u"1"_s);
    // The number must be whole as a text: neither an expression that merely begins with 1 nor the
    // fraction 2.5 is cut down to something usable. Both leave the table at 1,2.
    EXPECT_TRUE(run(view, u"再発番"_s, u"1 Or 1=1"_s));
    EXPECT_TRUE(run(view, u"再発番"_s, u"2.5"_s));
    EXPECT_EQ(read(u"Select Group_Concat(no個人) From (Select no個人 From tb連絡先 Order By no連絡先)"_s), u"1,2"_s);
    EXPECT_FALSE(run(view, u"再発番"_s, u"205"_s));
    // Only record 11 of the loaded person 1 moves to 205; record 13 stays with person 2. The inner
    // Order By puts the numbers in record order for the comparison.
    EXPECT_EQ(read(u"Select Group_Concat(no個人) From (Select no個人 From tb連絡先 Order By no連絡先)"_s), u"205,2"_s);
}

TEST_F(RowCommandsTest, ExportTextAndClipboardTextCarryEveryRow)
{
    uDnr &view = makeView();
    // The value holds a tab and quotation marks, the characters that separate and enclose fields
    // in the exported text.
    put(view, u"追加"_s, Variant(std::int32_t(7)), u"03\t\"1\""_s);
    const QString text = view.sGetExRp();
    const QStringList lines = text.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 4);  // captions, the row, the entry row, nothing after the last CR LF
    EXPECT_EQ(lines[0], u"No\t連絡区分\t電話\t勤務先\t並順"_s);
    EXPECT_TRUE(lines[1].startsWith(u"7\t"_s));
    EXPECT_TRUE(lines[3].isEmpty());

    run(view, u"貼付"_s);
    // On the clipboard a line ends with CR alone, unlike the CR LF of sGetExRp. The three are for
    // the captions, the row and the entry row.
    EXPECT_EQ(data.ui.clipboard.count(u'\r'), 3);
    EXPECT_FALSE(data.ui.clipboard.contains(u'\n'));
    ASSERT_FALSE(data.ui.panel.empty());
    EXPECT_EQ(data.ui.panel.back().first, u"クリップボ－ドに貼り付けました"_s);

    // GTEST_SKIP leaves the test at once, so whatever can be checked without Python stands above
    // it.
    if (QStandardPaths::findExecutable(u"python3"_s).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(u"rows.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data.ui.clipboard.toUtf8());
    // Closing writes out what is still buffered; Python opens the file by its name and has to find
    // it complete.
    file.close();
    QProcess python;
    python.start(u"python3"_s, {u"-c"_s, u"import csv,sys\n"
                                         u"rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8'),dialect='excel-tab'))\n"
                                         u"print(len(rows)); print(len(rows[0]))"_s,
                                file.fileName()});
    ASSERT_TRUE(python.waitForFinished(testing_support::waitCeilingMs()));
    // Three rows, as with the CR count above, and five fields in the caption row. A tab in the
    // data taken for the end of a line, or a stray line end, would change the first number.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"3"_s, u"5"_s}));
}

TEST_F(RowCommandsTest, UnknownWordIsRefusedAndTold)
{
    uDnr &view = makeView();
    EXPECT_TRUE(run(view, u"並順"_s));
    ASSERT_FALSE(data.ui.messages.empty());
    EXPECT_EQ(data.ui.messages.back().message, u"Err spAct 並順"_s);
    // The refusal must not leave this flag set, or it would carry over to whatever the view does
    // next.
    EXPECT_FALSE(view.logic().bNEvn);
}

TEST_F(RowCommandsTest, RequiredCheckSkipsTheEntryRow)
{
    auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
    // The field is made required in the local definitions before the view is created, so the view
    // is built with the rule in place.
    data_test::run(*local, {u"Update dbField Set sLnh='必須' Where sTbl='tb連絡先' And sField='sa電話'"_s});
    uDnr &view = makeView();
    put(view, u"追加"_s, Variant(), u"a"_s);
    QString message;
    bool failed = false;
    view.spAct(u"必須"_s, message, failed);
    EXPECT_FALSE(failed);  // the empty entry row is not checked
    // A row in state 追加 is checked even when its telephone is empty; only the entry row below it
    // is passed over.
    put(view, u"追加"_s, Variant(), QString());
    view.spAct(u"必須"_s, message, failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(message.contains(u"電話"_s)) << message.toStdString();
}

}  // namespace
}  // namespace rowstest
