// The detail rows' save: the row order in 32-bit floats, new row numbers in one allocation, one
// statement per changed row, history lines, the row limit, a failure part way, and a save rolled
// back by the window and made again; what the file holds is read back with sqlite3.
#include "tests/slip/RowsViewTestSupport.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include <functional>
#include <string>

namespace rowstest {
namespace {

class RowSaveTest : public RowsViewTest {
protected:
    QString contacts() const
    {
        return read(u"Select no連絡先 || ':' || no個人 || ':' || sa電話 From tb連絡先 Where no個人=1 Order By no連絡先"_s)
            .replace(u'\n', u',');
    }
    // (The file's text columns compare with the program's own collation, which sqlite3 lacks.)
    int counter() const
    {
        for (const QString &line : read(u"Select sk伝票 || '=' || no伝票 From ka伝票"_s).split(u'\n')) {
            if (line.startsWith(u"tb連絡先="_s))
                return line.section(u'=', 1).toInt();
        }
        return 0;
    }
    // The person's rows stored with the given phones (keys from 11, each with its workplace
    // "社" key) and loaded into a view keeping the workplace as a field without a cell.
    uDnr &loadedWithCelllessWorkplace(const QStringList &phones)
    {
        for (int i = 0; i < phones.size(); ++i) {
            store(11 + i, phones[i], i + 1);
            exec({u"Update tb連絡先 Set sz勤務先='社%1' Where no連絡先=%1"_s.arg(11 + i)});
        }
        auto *view = new uDnr(&window);
        view->setGeometry(0, 0, 660, 260);
        view->cOnR(kQuery, u"連絡先"_s, QString(), u"sz勤務先"_s, u"連絡先"_s);
        window.show();
        EXPECT_FALSE(view->logic().memoryNames().isEmpty());
        run(*view, u"抽出"_s, u"1"_s);
        return *view;
    }
};

TEST_F(RowSaveTest, SetUpFindsTheKeysAndSwitchesFromTheMetadata)
{
    uDnr &view = makeView();
    QString table, key;
    view.GetTb_Fd(table, key);
    EXPECT_EQ(table, u"tb連絡先"_s);
    EXPECT_EQ(key, u"no連絡先"_s);
    EXPECT_EQ(view.relationField(), u"no個人"_s);
    EXPECT_TRUE(view.numberedKey());
    EXPECT_FALSE(view.headerKeyed());
    EXPECT_TRUE(view.sortOrderSwitch());
    EXPECT_EQ(view.grid().RowCount(), 1);
    EXPECT_EQ(view.firstCell(), u"sk連絡"_s);

    // Keyed under the header by the host's word: no numbers for new rows.
    uDnr &keyed = makeView(false, true);
    EXPECT_TRUE(keyed.headerKeyed());
    EXPECT_FALSE(keyed.numberedKey());

    // A second key field wins whatever the host says.
    auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
    data_test::run(*local, {u"Update dbField Set sPkey='②' Where sTbl='tb連絡先' And sField='sa電話'"_s});
    uDnr &second = makeView();
    QString secondKey;
    second.GetTb_Fd(table, secondKey);
    EXPECT_EQ(secondKey, u"sa電話"_s);
    EXPECT_TRUE(second.headerKeyed());
}

TEST_F(RowSaveTest, MissingStandardLayoutIsToldOnceAndTheSetUpGoesOn)
{
    QFile::remove(Sys::sApFld + u"Row.tpl"_s);
    bool newRow = false;
    auto *view = new uDnr(&window);
    QObject::connect(view, &uDnr::eNewRow, [&] { newRow = true; });
    view->cOnR(kQuery, QString(), QString(), QString(), QString());
    int told = 0;
    for (const auto &message : data.ui.messages)
        told += message.message == Sys::sApFld + u"Row.tpl Row.tpl Not Found"_s;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(newRow);
    EXPECT_EQ(view->grid().RowCount(), 1);
}

TEST_F(RowSaveTest, RowOrderIsInterpolatedInSinglePrecision)
{
    const auto f = [](double v) { return float(v); };
    const float third = (f(3) - f(2)) / f(3);
    struct Case {
        const char *name;
        std::vector<double> orders;  // 0: a new row without an order
        std::vector<float> expected;
    };
    const std::vector<Case> cases{
        {"two new rows between", {1, 2, 0, 0, 3}, {1, 2, f(2) + f(1) * third, f(2) + f(2) * third, 3}},
        {"new last row", {1, 2, 0}, {1, 2, 3}},
        {"fraction rounded up", {1, 2.5, 0}, {1, 2.5f, 4}},
        {"single new row", {0}, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec({u"Delete From tb連絡先"_s});
        uDnr &view = makeView();
        int key = 500;
        for (double order : c.orders) {
            if (order != 0)
                store(++key, u"旧"_s, order);
        }
        store(900, u"他"_s, 99);
        // Loaded for the number; then the rows are laid out by hand.
        run(view, u"抽出"_s, u"1"_s);
        view.grid().ClearRows();
        view.grid().AddRow(-1, true);
        key = 500;
        for (double order : c.orders) {
            if (order == 0)
                put(view, u"追加"_s, Variant(), u"新"_s);
            else
                put(view, QString(), Variant(std::int32_t(++key)), u"旧"_s, order);
        }
        ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
        for (int row = 0; row < int(c.expected.size()); ++row) {
            const double order = core::CDbl(view.grid().CellStoredValue(slip::kEndCell, row));
            EXPECT_EQ(order, double(c.expected[std::size_t(row)])) << "row " << row;
            EXPECT_EQ(float(order), c.expected[std::size_t(row)]) << "row " << row;
        }
    }
}

TEST_F(RowSaveTest, RowsNotLoadedForANumberAreNumberedFromTheTopPassingExcludedRows)
{
    uDnr &view = makeView();
    put(view, u"追加"_s, Variant(), u"a"_s, 7);
    put(view, u"除外"_s, Variant(), u"b"_s, 9);
    put(view, u"追加"_s, Variant(), u"c"_s, 0);
    ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
    std::vector<double> orders;
    for (int row = 0; row < 3; ++row)
        orders.push_back(core::CDbl(view.grid().CellStoredValue(slip::kEndCell, row)));
    EXPECT_EQ(orders, (std::vector<double>{1, 9, 2}));
    // The excluded row was never written, and its state is gone.
    EXPECT_EQ(read(u"Select sa電話 || '=' || gs並順 From tb連絡先 Where no個人=1 Order By gs並順"_s), u"a=1.0\nc=2.0"_s);
    EXPECT_EQ(state(view, 1), QString());
}

TEST_F(RowSaveTest, NewRowsTakeConsecutiveNumbersFromOneAllocation)
{
    exec({u"Insert Into ka伝票 (sk伝票, no伝票) Values ('tb連絡先', 2000)"_s});
    // Every move of a counter is noted beside the file's tables, as the allocation made it.
    read(u"Create Table moves (counter Text, was Integer, now Integer); "
         u"Create Trigger moved After Update On ka伝票 Begin "
         u"Insert Into moves Values (new.sk伝票, old.no伝票, new.no伝票); End; "
         u"Create Trigger opened After Insert On ka伝票 Begin "
         u"Insert Into moves Values (new.sk伝票, Null, new.no伝票); End"_s);
    uDnr &view = makeView();
    const int before = counter();
    int prepared = 0;
    QObject::connect(&view, &uDnr::ePrUdt, [&](QString &, Variant &, std::int32_t &) { ++prepared; });
    put(view, u"追加"_s, Variant(), u"03-1"_s);
    put(view, u"追加"_s, Variant(), u"03-2"_s);
    ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(prepared, 2);
    const int first = core::CInt(view.grid().CellStoredValue(slip::kKeyCell, 0));
    EXPECT_GE(first, 1000);
    EXPECT_EQ(core::CInt(view.grid().CellStoredValue(slip::kKeyCell, 1)), first + 1);
    EXPECT_EQ(core::CInt(view.GetText(u"no連絡先"_s, 1)), first + 1);
    EXPECT_EQ(counter() - before, 2);
    EXPECT_EQ(read(u"Select was || '>' || now From moves Where counter = 'tb連絡先'"_s), u"2000>2002"_s);
    EXPECT_EQ(contacts(), u"%1:1:03-1,%2:1:03-2"_s.arg(first).arg(first + 1));
    EXPECT_EQ(state(view, 0), QString());
    EXPECT_EQ(state(view, 1), QString());
}

TEST_F(RowSaveTest, ChangedRowsAreUpdatedDeletedRowsDeletedAndUnchangedRowsPassedOver)
{
    store(11, u"03-0000"_s, 1);
    store(12, u"03-1111"_s, 2);
    store(13, u"03-3333"_s, 3);
    exec({u"Update tb連絡先 Set dy更新=#01/02/2020# Where no連絡先=11"_s});
    uDnr &view = makeView(true);
    run(view, u"抽出"_s, u"1"_s);
    ASSERT_EQ(view.grid().RowCount(), 4);
    view.grid().setActiveRow(0);
    // Row 0 claims a change but holds none; row 1 changed; row 2 marked for deletion.
    view.grid().setCellValue(slip::kKeyCell, 0, u"修正"_s);
    view.SetText(u"sa電話"_s, u"03-2222"_s, 1);
    view.grid().setCellValue(slip::kKeyCell, 1, u"修正"_s);
    QString done;
    view.logic().DelRow(done, u"削除"_s, 2);
    std::vector<std::pair<QString, int>> prepared, written;
    QObject::connect(&view, &uDnr::ePrUdt,
                     [&](QString &sEd, Variant &, std::int32_t &nRw) { prepared.push_back({sEd, nRw}); });
    QObject::connect(&view, &uDnr::eAftUdt,
                     [&](QString &sEd, Variant &, std::int32_t &nRw) { written.push_back({sEd, nRw}); });

    ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(prepared, (std::vector<std::pair<QString, int>>{{u"修正"_s, 0}, {u"修正"_s, 1}, {u"削除"_s, 2}}));
    EXPECT_EQ(written, (std::vector<std::pair<QString, int>>{{u"修正"_s, 1}, {u"削除"_s, 2}}));
    EXPECT_EQ(contacts(), u"11:1:03-0000,12:1:03-2222"_s);
    EXPECT_EQ(read(u"Select dy更新 From tb連絡先 Where no連絡先=11"_s), u"2020-01-02 00:00:00"_s);
    // The deleted row left the grid; the rest are unchanged stored rows.
    ASSERT_EQ(view.grid().RowCount(), 3);
    EXPECT_EQ(view.GetTag(u"sa電話"_s, 1), Variant(u"03-2222"_s));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(state(view, row), QString()) << row;
    EXPECT_EQ(core::CInt(view.grid().CellStoredValue(slip::kKeyCell, 1)), 12);

    QString history;
    view.GtDcRrk(history);
    EXPECT_EQ(history, u"修正 連絡先 No 12\r\n      電話 : 03-1111 → 03-2222\r\n"
                       u"削除 連絡先 No 13\r\n      No : 13\r\n      電話 : 03-3333\r\n"_s);
}

// Without the history the changed fields are still read for the master-change log: a correction
// is logged only when it changes a field the local copies keep; a deletion always is.
TEST_F(RowSaveTest, ACorrectionIsLoggedAsAMasterChangeOnlyWhenItChangesALocalField)
{
    const auto savedKind = Sys::iDbKnd;
    Sys::iDbKnd = 2;
    auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
    data_test::run(*local, {u"Delete From dbTable Where sTbl='tb連絡先'"_s,
                            u"Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('tb連絡先', 'no連絡先', 'sa電話', 'sa電話', 30)"_s});
    store(11, u"03-0000"_s, 1);
    store(12, u"03-1111"_s, 2);
    store(13, u"03-3333"_s, 3);
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    ASSERT_EQ(view.grid().RowCount(), 4);
    // Row 0 changes a field no local copy keeps, row 1 the phone; row 2 is deleted.
    view.grid().setCellValue(u"sk連絡"_s, 0, u"勤務先"_s);
    view.grid().setCellValue(slip::kKeyCell, 0, u"修正"_s);
    view.SetText(u"sa電話"_s, u"03-2222"_s, 1);
    view.grid().setCellValue(slip::kKeyCell, 1, u"修正"_s);
    QString done;
    view.logic().DelRow(done, u"削除"_s, 2);

    const bool failed = run(view, u"更新"_s, u"1"_s);
    Sys::iDbKnd = savedKind;
    ASSERT_FALSE(failed);
    EXPECT_EQ(read(u"Select sb更新 || ':' || sa表名 From km更新 Order By no更新"_s).replace(u'\n', u','),
              u"修正:tb連絡先,削除:tb連絡先"_s);
}

// A row another terminal deleted after the rows were shown: its correction, its deletion and the
// delete of every row fail, say so, and leave what the other terminal left.
TEST_F(RowSaveTest, AWriteOfARowDeletedElsewhereFailsAndIsSaid)
{
    const struct {
        const char *name;
        std::function<bool(uDnr &)> write;
    } writes[] = {
        {"a row corrected",
         [](uDnr &view) {
             view.SetText(u"sa電話"_s, u"03-2222"_s, 0);
             view.grid().setCellValue(slip::kKeyCell, 0, u"修正"_s);
             return run(view, u"更新"_s, u"1"_s);
         }},
        {"a row deleted",
         [](uDnr &view) {
             QString done;
             view.logic().DelRow(done, u"削除"_s, 0);
             return run(view, u"更新"_s, u"1"_s);
         }},
        {"every row deleted",
         [](uDnr &view) {
             zSvr::instance().D_Tran(0);
             const bool failed = run(view, u"削除"_s);
             zSvr::instance().D_Tran(2);
             return failed;
         }},
    };
    for (const auto &write : writes) {
        SCOPED_TRACE(write.name);
        exec({u"Delete From tb連絡先"_s});
        store(11, u"03-1111"_s, 1);
        uDnr &view = makeView();
        run(view, u"抽出"_s, u"1"_s);
        exec({u"Delete From tb連絡先 Where no連絡先=11"_s});
        data.ui.messages.clear();
        EXPECT_TRUE(write.write(view));
        EXPECT_EQ(contacts(), QString());
        ASSERT_EQ(data.ui.messages.size(), 1u);
        EXPECT_TRUE(data.ui.messages[0].message.startsWith(u"登録(11)は他のPCで変更または削除されています"_s))
            << data.ui.messages[0].message.toStdString();
    }
}

// Nobody listening, the rows before the one that fails are written and taken as stored, the
// failure names its own row, and the rows after it are not tried: in a save of a few rows, and in
// one long enough that its statements run in several turns, failing in the first turn and in a
// later one.
struct FailingPartWay {
    int rows;
    int failing;  // the row another terminal deleted
};

class RowSaveFailingPartWayTest : public RowSaveTest, public ::testing::WithParamInterface<FailingPartWay> {};

TEST_P(RowSaveFailingPartWayTest, WritesTheRowsBeforeAndNamesTheFailingRow)
{
    const auto [rows, failing] = GetParam();
    const auto stored = [](int row) { return u"03-%1"_s.arg(row, 4, 10, QLatin1Char('0')); };
    const auto changed = [](int row) { return u"06-%1"_s.arg(row, 4, 10, QLatin1Char('0')); };
    // What the file holds: the changed phone of each row up to the given one, the stored phone after.
    const auto contactsWith = [&](int changedUpTo, bool failingThere) {
        QStringList lines;
        for (int row = 0; row < rows; ++row) {
            if (row == failing && !failingThere)
                continue;
            lines << u"%1:1:%2"_s.arg(11 + row).arg(row < changedUpTo ? changed(row) : stored(row));
        }
        return lines.join(u',');
    };
    for (int row = 0; row < rows; ++row)
        store(11 + row, stored(row), row + 1);
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    for (int row = 0; row < rows; ++row) {
        view.SetText(u"sa電話"_s, changed(row), row);
        view.grid().setCellValue(slip::kKeyCell, row, u"修正"_s);
    }
    exec({u"Delete From tb連絡先 Where no連絡先=%1"_s.arg(11 + failing)});
    data.ui.messages.clear();

    EXPECT_TRUE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(contacts(), contactsWith(failing, false));
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_TRUE(data.ui.messages[0].message.startsWith(u"登録(%1)は他のPCで変更または削除されています"_s.arg(11 + failing)))
        << data.ui.messages[0].message.toStdString();
    // Only the written rows took their values as stored; every row keeps its state for another try.
    for (int row = 0; row < rows; ++row) {
        EXPECT_EQ(view.GetTag(u"sa電話"_s, row), Variant(row < failing ? changed(row) : stored(row))) << row;
        EXPECT_EQ(state(view, row), u"修正"_s) << row;
    }

    // Put right, the next save writes the rows still changed.
    store(11 + failing, stored(failing), failing + 1);
    EXPECT_FALSE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(contacts(), contactsWith(rows, true));
}

INSTANTIATE_TEST_SUITE_P(RowSaveTest, RowSaveFailingPartWayTest,
                         ::testing::Values(FailingPartWay{3, 1}, FailingPartWay{150, 10}, FailingPartWay{150, 100}),
                         [](const ::testing::TestParamInfo<FailingPartWay> &info) {
                             return std::to_string(info.param.rows) + "RowsFailingAt" + std::to_string(info.param.failing);
                         });

// A field kept without a cell moves up with its row when deleted rows leave the grid.
TEST_F(RowSaveTest, DeletedRowsTakeTheirCelllessFieldsWithThem)
{
    uDnr *view = &loadedWithCelllessWorkplace({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    ASSERT_EQ(view->grid().RowCount(), 5);
    QString done;
    view->logic().DelRow(done, u"削除"_s, 0);
    view->logic().DelRow(done, u"削除"_s, 2);

    ASSERT_FALSE(run(*view, u"更新"_s, u"1"_s));
    EXPECT_EQ(contacts(), u"12:1:b,14:1:d"_s);
    ASSERT_EQ(view->grid().RowCount(), 3);
    const QString field = u"sz勤務先"_s;
    EXPECT_EQ(view->logic().vVal(field, 0), Variant(u"社12"_s));
    EXPECT_EQ(view->logic().vTAG(field, 0), Variant(u"社12"_s));
    EXPECT_EQ(view->logic().vVal(field, 1), Variant(u"社14"_s));
    EXPECT_EQ(view->logic().vTAG(field, 1), Variant(u"社14"_s));
    // The entry row, and any row added after it, starts blank.
    for (int row = 2; row < view->logic().memoryRowCount(); ++row) {
        EXPECT_EQ(core::CStr(view->logic().vVal(field, row)), QString()) << row;
        EXPECT_EQ(core::CStr(view->logic().vTAG(field, row)), QString()) << row;
    }
}

TEST_F(RowSaveTest, TooManyRowsWritesNothing)
{
    store(11, u"a"_s, 1);
    store(12, u"b"_s, 2);
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    run(view, u"最大行"_s, u"3"_s);
    QString done;
    view.logic().DelRow(done, u"削除"_s, 0);
    // One stored row stays and three new rows come: four rows after the save.
    put(view, u"追加"_s, Variant(), u"c"_s);
    put(view, u"追加"_s, Variant(), u"d"_s);
    put(view, u"追加"_s, Variant(), u"e"_s);
    EXPECT_TRUE(run(view, u"更新"_s, u"1"_s));
    ASSERT_FALSE(data.ui.messages.empty());
    EXPECT_EQ(data.ui.messages.back().message, u"明細行が最大数を超えています"_s);
    EXPECT_EQ(contacts(), u"11:1:a,12:1:b"_s);
    EXPECT_EQ(state(view, 0), u"削除"_s);
    EXPECT_TRUE(view.grid().AllowInput());
}

TEST_F(RowSaveTest, AFailingInsertStopsTheSaveAndKeepsEveryRowState)
{
    store(11, u"a"_s, 1);
    uDnr &view = makeView();
    put(view, u"追加"_s, Variant(), u"x"_s);
    put(view, u"追加"_s, Variant(), u"y"_s);
    put(view, u"追加"_s, Variant(), u"z"_s);
    std::vector<int> prepared;
    QObject::connect(&view, &uDnr::ePrUdt, [&](QString &, Variant &vKy, std::int32_t &nRw) {
        prepared.push_back(nRw);
        if (nRw == 1)
            vKy = std::int32_t(11);  // taken already
    });
    EXPECT_TRUE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(prepared, (std::vector<int>{0, 1}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(state(view, row), u"追加"_s) << row;
    EXPECT_TRUE(view.grid().AllowInput());
    EXPECT_FALSE(view.logic().bNEvn);
}

TEST_F(RowSaveTest, ASaveRolledBackByTheWindowIsWrittenAgainAfterTheRestore)
{
    store(11, u"a"_s, 1);
    store(12, u"b"_s, 2);
    zSvr &server = zSvr::instance();
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    view.grid().setActiveRow(0);
    view.SetText(u"sa電話"_s, u"a2"_s, 0);
    view.grid().setCellValue(slip::kKeyCell, 0, u"修正"_s);
    QString done;
    view.logic().DelRow(done, u"削除"_s, 1);
    put(view, u"追加"_s, Variant(), u"c"_s);

    auto &grid = view.grid();
    const auto look = [&grid](int row) {
        grid.setPickRow(row);
        grid.setPickCellName(u"sa電話"_s);
        return std::tuple(grid.PickBackColor(), grid.PickLocked(), grid.PickEnterable());
    };
    const auto deletedLook = look(1);
    const auto addedLook = look(2);
    ASSERT_TRUE(std::get<1>(deletedLook));

    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(view, u"更新"_s, u"1"_s));
    ASSERT_TRUE(server.D_Tran(2));
    view.restoreAfterRollback();
    EXPECT_EQ(contacts(), u"11:1:a,12:1:b"_s);
    ASSERT_EQ(view.grid().RowCount(), 4);
    EXPECT_EQ(state(view, 0), u"修正"_s);
    EXPECT_EQ(state(view, 1), u"削除"_s);
    EXPECT_EQ(state(view, 2), u"追加"_s);
    EXPECT_EQ(view.GetTag(u"sa電話"_s, 0), Variant(u"a"_s));
    // The restored deleted row is again coloured, locked and passed by; the rows after it keep
    // their own looks.
    EXPECT_EQ(look(1), deletedLook);
    EXPECT_EQ(look(2), addedLook);

    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(view, u"更新"_s, u"1"_s));
    ASSERT_TRUE(server.D_Tran(1));
    const QString rows = contacts();
    EXPECT_TRUE(rows.startsWith(u"11:1:a2,"_s)) << rows.toStdString();
    EXPECT_TRUE(rows.endsWith(u":1:c"_s)) << rows.toStdString();
    EXPECT_EQ(rows.count(u','), 1);
}

// The rows put back after a rollback take their cell-less fields back too, each in its own row,
// its current and stored values apart, and the same save is made again.
TEST_F(RowSaveTest, ARolledBackSavePutsCelllessFieldsBackInTheirRows)
{
    uDnr *view = &loadedWithCelllessWorkplace({u"011"_s, u"012"_s, u"013"_s});
    ASSERT_EQ(view->grid().RowCount(), 4);
    const QString field = u"sz勤務先"_s;
    QString done;
    view->logic().DelRow(done, u"削除"_s, 0);
    view->logic().setVVal(field, 1, Variant(u"新社"_s));
    view->grid().setCellValue(slip::kKeyCell, 1, u"修正"_s);

    zSvr &server = zSvr::instance();
    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(*view, u"更新"_s, u"1"_s));
    ASSERT_EQ(view->grid().RowCount(), 3);
    ASSERT_TRUE(server.D_Tran(2));
    view->restoreAfterRollback();
    ASSERT_EQ(view->grid().RowCount(), 4);
    const std::vector<std::tuple<QString, QString, QString>> rows{
        {u"削除"_s, u"社11"_s, u"社11"_s}, {u"修正"_s, u"新社"_s, u"社12"_s}, {QString(), u"社13"_s, u"社13"_s}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(state(*view, row), std::get<0>(rows[std::size_t(row)]));
        EXPECT_EQ(core::CStr(view->logic().vVal(field, row)), std::get<1>(rows[std::size_t(row)]));
        EXPECT_EQ(core::CStr(view->logic().vTAG(field, row)), std::get<2>(rows[std::size_t(row)]));
        EXPECT_EQ(core::CStr(view->GetText(u"sa電話"_s, row)), u"0%1"_s.arg(11 + row));
    }

    ASSERT_TRUE(server.D_Tran(0));
    EXPECT_FALSE(run(*view, u"更新"_s, u"1"_s));
    ASSERT_TRUE(server.D_Tran(1));
    EXPECT_EQ(contacts(), u"12:1:012,13:1:013"_s);
}

// After a save the entry row's key is what its empty key cell gives; a row typed into it and
// settled by "確定" with its editor open is still a new row, added by the next save.
TEST_F(RowSaveTest, ARowTypedIntoTheEntryRowAfterASaveIsAdded)
{
    uDnr &view = makeView();
    put(view, u"追加"_s, Variant(), u"03-1"_s);
    ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
    auto &grid = view.grid();
    const int entry = grid.RowCount() - 1;
    grid.setActiveRow(entry);
    grid.setActiveCell(u"sa電話"_s);
    grid.setEditing(true);
    grid.setEditText(u"03-2"_s);
    run(view, u"確定"_s);
    EXPECT_EQ(state(view, entry), u"追加"_s);
    ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
    const QString rows = contacts();
    EXPECT_TRUE(rows.endsWith(u":1:03-1,"_s + QString::number(core::CInt(view.grid().CellStoredValue(slip::kKeyCell, entry))) + u":1:03-2"_s))
        << rows.toStdString();
    EXPECT_EQ(rows.count(u','), 1);
}

// A host's write to a row after a fill reaches that row, so that its marking and the save find it.
TEST_F(RowSaveTest, AHostsWriteAfterAFillReachesItsRowAndIsSaved)
{
    store(11, u"a"_s, 1);
    store(12, u"b"_s, 2);
    uDnr &view = makeView();
    run(view, u"抽出"_s, u"1"_s);
    ASSERT_EQ(view.grid().ActiveRow(), -1);
    view.SetText(u"sa電話"_s, u"b2"_s, 1);
    EXPECT_EQ(view.GetText(u"sa電話"_s, 1), Variant(u"b2"_s));
    run(view, u"修正"_s, u"1"_s);
    EXPECT_EQ(state(view, 1), u"修正"_s);
    ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(contacts(), u"11:1:a,12:1:b2"_s);
}

// A view-only sheet shows its rows and no entry row after them.
TEST_F(RowSaveTest, AViewOnlySheetHasNoEntryRow)
{
    store(11, u"a"_s, 1);
    store(12, u"b"_s, 2);
    auto *view = new uDnr(&window);
    view->cOnR(kQuery, u"連絡先"_s, QString(), QString(), u"連絡先"_s, true);
    EXPECT_FALSE(view->grid().BlankRowAtEnd());
    run(*view, u"抽出"_s, u"1"_s);
    EXPECT_EQ(view->grid().RowCount(), 2);
    EXPECT_EQ(makeView().grid().BlankRowAtEnd(), true) << "an editable sheet keeps its entry row";
}

TEST_F(RowSaveTest, HeaderKeyedRowsMatchTheRelationFieldToo)
{
    store(11, u"a"_s, 1);
    exec({u"Insert Into tb連絡先 (no連絡先, no個人, sa電話) Values (12, 2, 'other')"_s});
    uDnr &view = makeView(false, true);
    run(view, u"抽出"_s, u"1"_s);
    view.grid().setActiveRow(0);
    view.SetText(u"sa電話"_s, u"a2"_s, 0);
    view.grid().setCellValue(slip::kKeyCell, 0, u"修正"_s);
    // The same key under another header is not this row: the save changes nothing and fails.
    view.grid().setCellStoredValue(slip::kKeyCell, 0, Variant(std::int32_t(12)));
    EXPECT_TRUE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(read(u"Select sa電話 From tb連絡先 Where no連絡先=12"_s), u"other"_s);
}

}  // namespace
}  // namespace rowstest
