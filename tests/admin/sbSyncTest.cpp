// The synchronisation dialog as the start-up opens it: the pending rows of the server's update
// log listed and applied to the local copies, settled against what the copy holds, the keys
// bound, and the point reached recorded only when every row was applied.
#include "tests/admin/RosterStart.h"

#include "admin/sbSync.h"

#include "platform/spread/SpreadGrid.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/support/PythonCsv.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// What the user saw of the dialog once its replay had run; shown stays false when none opened.
struct SyncSeen {
    bool shown = false;
    QString title;
    QString status;
    QStringList rows;  // "number|kind|table|key" each
};

class SyncDialog : public admin_testing::RosterStart {
protected:
    // Starts outside lesson mode; this terminal last applied number 10 of this server.
    void SetUp() override
    {
        // The start comes first: it opens both databases and makes the server's name known, which
        // the local row below is built from.
        ASSERT_TRUE(startRoster(false));
        server = zSvr::instance().sSvr;
        // The stored point of 10 is why the tests number their pending rows from 11; a row
        // numbered 9 counts as already applied.
        onLocal({u"Delete From ka共有"_s, u"Insert Into ka共有 (no共有, saSyDB, no更新) Values (1, '%1', 10)"_s.arg(server)});
        // Empties the log so that a test finds only the rows it writes itself.
        onMain({u"Delete From km更新"_s});
    }

    // Log rows, each "number|kind|table|key[|condition]".
    static void log(const QStringList &rows)
    {
        for (const QString &row : rows) {
            const QStringList f = row.split(u'|');
            QString sql = u"Insert Into km更新 (no更新, sb更新, sa表名, sk登録, sa条件) Values (?, '?', '?', '?', '?')"_s;
            // T_CnvSq puts the values into sql in place, so the finished text can go through
            // onMain. The first four parts of a row are required; value(4) yields an empty
            // condition when the fifth is left out.
            zSvr::instance().T_CnvSq(sql, {core::Variant(f[0].toInt()), core::Variant(f[1]), core::Variant(f[2]),
                                           core::Variant(f[3]), core::Variant(f.value(4))});
            onMain({sql});
        }
    }

    // Act as the start-up calls it; the user closes the dialog once its replay has run.
    static SyncSeen act(const QString &sLb0, const QString &sLb1, std::int32_t nC0, std::int32_t nC1)
    {
        SyncSeen seen;
        // Control stays inside Act while the dialog is open, so the user's part is played by a
        // timer that looks for the dialog every 5 ms.
        QTimer user;
        user.setInterval(5);
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<admin::sbSync *>(widget);
                // Other windows, and a dialog whose replay is still running, are passed over until
                // a later tick; closing earlier would not work, and the texts would not be final.
                if (!dialog || !dialog->isVisible() || !dialog->applied())
                    continue;
                seen.shown = true;
                seen.title = dialog->windowTitle();
                seen.status = dialog->status().text();
                // Grid rows and columns count from 1. The fifth column is left out, so expected
                // rows need only number, kind, table and key.
                for (int row = 1; row <= dialog->list().maxRows(); ++row) {
                    QStringList cells;
                    for (int col = 1; col <= 4; ++col)
                        cells << dialog->list().text(col, row);
                    seen.rows << cells.join(u'|');
                }
                dialog->closeButton().click();
            }
        });
        user.start();
        admin::sbSync::Act(sLb0, sLb1, nC0, nC1);
        EXPECT_TRUE(Sys::bBusy) << "the start-up goes on";
        Sys::syEvent(0);
        return seen;
    }

    // Gives "server|number", or an empty string when the table has no row.
    static QString recorded() { return localRows(u"Select saSyDB, no更新 From ka共有"_s, u"|"_s).value(0); }
    static QStringList staff() { return localRows(u"Select sk担当, sz担当 From ms担当 Order By sk担当"_s, u"="_s); }

    QString server;
};

// The numbers passed, 12 against 10, claim pending rows in the first call, yet the log is empty.
// In the second call a row is pending, but with dbTable emptied there is no table description to
// apply it by.
TEST_F(SyncDialog, NothingShowsAndNothingIsRecordedWithoutTablesOrRows)
{
    const QString before = recorded();
    EXPECT_FALSE(act(server, server, 12, 10).shown) << "no log rows";
    EXPECT_EQ(recorded(), before);

    log({u"11|追加|ms担当|A1"_s});
    onLocal({u"Delete From dbTable"_s});
    EXPECT_FALSE(act(server, server, 11, 10).shown) << "no reference tables";
    EXPECT_EQ(recorded(), before);
}

// The kind alone does not decide the outcome. An added record the copy already holds is
// overwritten, a changed one it lacks is inserted, and a change to a record gone from both sides
// leaves nothing. The unknown kind 変更 leaves the old row alone. None of these counts as a failure,
// so the point still advances.
TEST_F(SyncDialog, EachKindIsSettledAgainstTheLocalCopy)
{
    onLocal({u"Delete From ms担当"_s});
    struct Case {
        const char16_t *kind;
        bool onServer;  // the record is on the main database
        bool local;     // the copy holds it before
        // The names tell who wrote the row: 新 comes from the main database, 旧 is what the copy
        // held before.
        const char16_t *after;  // the copy's row afterwards, nullptr: none
    };
    const Case cases[] = {
        {u"追加", true, true, u"新"},   {u"追加", true, false, u"新"}, {u"修正", true, true, u"新"},
        {u"修正", true, false, u"新"},  {u"削除", false, true, nullptr}, {u"削除", false, false, nullptr},
        {u"変更", true, true, u"旧"},   {u"修正", false, false, nullptr},  // gone from the main database
    };
    QStringList rows, expected;
    int number = 11;
    for (const Case &c : cases) {
        const QString key = u"K%1"_s.arg(number);
        if (c.onServer)
            onMain({u"Insert Into ms担当 (sk担当, sz担当) Values ('%1', '新')"_s.arg(key)});
        if (c.local)
            onLocal({u"Insert Into ms担当 (sk担当, sz担当) Values ('%1', '旧')"_s.arg(key)});
        rows << u"%1|%2|ms担当|%3"_s.arg(number).arg(QString::fromUtf16(c.kind), key);
        if (c.after)
            expected << key + u'=' + QString::fromUtf16(c.after);
        // Eight cases take the numbers 11 to 18 and leave number at 19, hence number - 1 as the
        // last point below.
        ++number;
    }
    log(rows);
    const SyncSeen seen = act(server, server, number - 1, 10);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.rows, rows);
    EXPECT_EQ(staff(), expected);
    EXPECT_EQ(seen.title, u"ｻ-ﾊﾞ-のﾏｽﾀ-に変更があり 同期を取りました"_s);
    EXPECT_EQ(seen.status, u"同期記録元:"_s + server + u"  No:%1"_s.arg(number - 1));
    EXPECT_EQ(recorded(), server + u"|%1"_s.arg(number - 1));
    // The main database was read under one lock, let go when the replay ended: another
    // connection writes it at once.
    rawOnMain(u"Update ms担当 Set sz担当 = sz担当"_s);
}

// A terminal whose settings row was never written: the point reported is the point stored, in
// a row made for it.
TEST_F(SyncDialog, ATerminalWithoutItsSettingsRowGetsOneHoldingThePoint)
{
    onMain({u"Insert Into ms担当 (sk担当, sz担当) Values ('A', 'a')"_s});
    log({u"12|追加|ms担当|A"_s});
    onLocal({u"Delete From ka共有"_s});
    const SyncSeen seen = act(server, server, 12, 10);
    EXPECT_EQ(seen.status, u"同期記録元:"_s + server + u"  No:12"_s);
    EXPECT_EQ(recorded(), server + u"|12"_s);
}

// With the same server on both sides, row 9 is not after 10 and is skipped, so only B arrives.
// When the recorded name differs, the old number means nothing for this server's log: rows 9 and
// 12 are both taken, B is settled a second time without harm, and the current server's name is
// recorded.
TEST_F(SyncDialog, OnlyRowsAfterTheLastAppliedAreTakenUnlessTheServerChanged)
{
    onMain({u"Insert Into ms担当 (sk担当, sz担当) Values ('A', 'a')"_s,
            u"Insert Into ms担当 (sk担当, sz担当) Values ('B', 'b')"_s});
    log({u"9|追加|ms担当|A"_s, u"12|追加|ms担当|B"_s});
    SyncSeen seen = act(server, server, 12, 10);
    EXPECT_EQ(seen.rows, QStringList{u"12|追加|ms担当|B"_s});
    EXPECT_EQ(staff(), QStringList{u"B=b"_s});

    seen = act(server, u"another server"_s, 12, 10);
    EXPECT_EQ(seen.rows, (QStringList{u"9|追加|ms担当|A"_s, u"12|追加|ms担当|B"_s}));
    EXPECT_EQ(staff(), (QStringList{u"A=a"_s, u"B=b"_s}));
    EXPECT_EQ(recorded(), server + u"|12"_s);
}

// Row 11 carries this terminal's condition and stays, row 12 carries another's and is dropped, and
// rows 13 and 14 have none and apply to all. Sorting by table and then number gives 13, 11, 14.
TEST_F(SyncDialog, RowsComeGroupedByTableAndTheConditionKeepsOtherTerminalsRowsAway)
{
    hooks = [](const QString &name, std::vector<core::Variant> &arguments) {
        // The quote in the terminal's name shows that the name may contain one without breaking
        // the log query.
        if (name == u"D_MsUdt")
            arguments.at(1) = u"端'末1"_s;
    };
    log({u"11|追加|ms敬称|様|端'末1"_s, u"12|追加|ms担当|A|端末2"_s, u"13|修正|ms担当|B"_s, u"14|削除|ms敬称|殿"_s});
    const SyncSeen seen = act(server, server, 14, 10);
    // chopped(1) takes off the last bar, so the expected text is "11|追加|ms敬称|様", without the
    // condition.
    EXPECT_EQ(seen.rows, (QStringList{u"13|修正|ms担当|B"_s, u"11|追加|ms敬称|様|"_s.chopped(1), u"14|削除|ms敬称|殿"_s}));
}

TEST_F(SyncDialog, KeysAreBoundAsTextOrNumberAndHostileKeysChangeNothing)
{
    // The table is made in both databases because the replay reads the record from the main one
    // and writes it to the copy.
    const QStringList numbered{u"Create Table ms番号 (no番号 Long Not Null Constraint PrimaryKey Primary Key, sz番号 Text(10))"_s};
    onMain(numbered);
    onLocal(numbered);
    // The replay learns a table's key column and fields from dbTable, so the new table has to be
    // entered there before its log rows can be applied.
    onLocal({u"Insert Into dbTable (sTbl, sKey, sFlds) Values ('ms番号', 'no番号', 'no番号, sz番号 ,')"_s,
             u"Insert Into ms番号 (no番号, sz番号) Values (1, '一')"_s, u"Insert Into ms番号 (no番号, sz番号) Values (2, '二')"_s,
             u"Delete From ms担当"_s, u"Insert Into ms担当 (sk担当, sz担当) Values ('x', '残る')"_s});
    onMain({u"Insert Into ms番号 (no番号, sz番号) Values (7, '七')"_s,
            u"Insert Into ms担当 (sk担当, sz担当) Values ('O''Neil', 'quoted')"_s});
    // Row 12 would empty ms番号 if its key were pasted into the statement, and rows 14 and 15 would
    // do the same to ms担当. Taken as values they match no record, so 1, 2 and x remain. A delete
    // that finds nothing still counts as applied, which is why 15 is recorded.
    log({u"11|修正|ms番号|7"_s, u"12|削除|ms番号|1 Or 1=1"_s, u"13|追加|ms担当|O'Neil"_s,
         u"14|削除|ms担当|x' Or '1'='1"_s, u"15|削除|ms担当|'; Delete From ms担当; --"_s});
    const SyncSeen seen = act(server, server, 15, 10);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(localRows(u"Select no番号, sz番号 From ms番号 Order By no番号"_s, u"="_s),
              (QStringList{u"1=一"_s, u"2=二"_s, u"7=七"_s}));
    EXPECT_EQ(staff(), (QStringList{u"O'Neil=quoted"_s, u"x=残る"_s}));
    EXPECT_EQ(recorded(), server + u"|15"_s);
}

TEST_F(SyncDialog, AnUpdateLeavesTheKeyColumnOutOfItsAssignments)
{
    onLocal({u"Delete From ms担当"_s, u"Insert Into ms担当 (sk担当, sz担当) Values ('A', '旧')"_s});
    // SQLite fires an Update Of trigger whenever the column is named in the Set list, even if its
    // value stays the same. Assigning the key would therefore abort the row and hold the point at
    // 10.
    rawOnLocal(u"Create Trigger key_kept Before Update Of sk担当 On ms担当 Begin Select Raise(Abort, 'key set'); End"_s);
    onMain({u"Insert Into ms担当 (sk担当, sz担当, gs並順) Values ('A', '新', 3)"_s});
    log({u"11|修正|ms担当|A"_s});
    act(server, server, 11, 10);
    EXPECT_EQ(localRows(u"Select sz担当, gs並順 From ms担当"_s, u"/"_s), QStringList{u"新/3"_s});
    EXPECT_EQ(recorded(), server + u"|11"_s);
}

TEST_F(SyncDialog, AFailingRowKeepsTheOldPointAndTheNextStartAppliesTheRowsAgain)
{
    onLocal({u"Delete From ms担当"_s});
    onMain({u"Insert Into ms担当 (sk担当, sz担当) Values ('B1', 'b1')"_s,
            u"Insert Into ms担当 (sk担当, sz担当) Values ('B2', 'b2')"_s});
    log({u"11|追加|ms担当|B1"_s, u"12|追加|ms担当|B2"_s});
    // Only B2 is refused, so the replay has one success and one failure in the same run.
    rawOnLocal(u"Create Trigger refuse_row Before Insert On ms担当 When New.sk担当 = 'B2'"
               " Begin Select Raise(Abort, 'refused'); End"_s);
    const SyncSeen seen = act(server, server, 12, 10);
    EXPECT_EQ(seen.status, u"反映できない行がありました  一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい"_s);
    EXPECT_EQ(seen.title, u"ｻ-ﾊﾞ-のﾏｽﾀ-との同期を完了できませんでした"_s);
    // The point stays at 10 although row 11 went in. Recording 11 or 12 here could hide the failed
    // row from the next start.
    EXPECT_EQ(recorded(), server + u"|10"_s);
    EXPECT_EQ(staff(), QStringList{u"B1=b1"_s}) << "the rows applied are kept";

    // The next start: the check finds the rows pending and the dialog applies them again.
    rawOnLocal(u"Drop Trigger refuse_row"_s);
    onLocal({u"Update ka共有 Set boSync = 1"_s});
    // This time the dialog opens within startRoster, so the timer must be running before that
    // call.
    QTimer user;
    user.setInterval(5);
    bool shown = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<admin::sbSync *>(widget); dialog && dialog->isVisible() && dialog->applied()) {
                shown = true;
                dialog->closeButton().click();
            }
        }
    });
    user.start();
    closeMainWindow();
    ASSERT_TRUE(startRoster(false));
    EXPECT_TRUE(shown) << "the start opened the synchronisation dialog";
    EXPECT_EQ(recorded(), server + u"|12"_s);
    // B1 was already in the copy and is settled again, not doubled; applying a row twice must give
    // the same result.
    EXPECT_EQ(staff(), (QStringList{u"B1=b1"_s, u"B2=b2"_s}));
}

// Uses fill and show directly instead of Act, so that the test can look at the dialog between its
// listing, its replay and its closing.
TEST_F(SyncDialog, ItClosesOnlyThroughItsButtonAfterTheReplayAndAppliesOnce)
{
    onLocal({u"Delete From ms担当"_s});
    onMain({u"Insert Into ms担当 (sk担当, sz担当) Values ('A', 'a')"_s});
    // Both rows concern the same record: the second finds the one the first has just inserted.
    log({u"11|追加|ms担当|A"_s, u"12|修正|ms担当|A"_s});
    admin::sbSync dialog;
    ASSERT_TRUE(dialog.fill(server, server, 12, 10));
    EXPECT_EQ(dialog.windowTitle(), u"ｻ-ﾊﾞ-との同期(名称表)"_s);
    dialog.show();
    // show() returns before the replay has run, which leaves a moment to check that the buttons
    // are disabled and that neither close() nor reject() takes effect.
    EXPECT_FALSE(dialog.closeButton().isEnabled());
    EXPECT_FALSE(dialog.copyButton().isEnabled());
    dialog.close();
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible()) << "no close before the replay";
    ASSERT_TRUE(testing_support::waitUntil([&] { return dialog.applied(); }));
    EXPECT_TRUE(dialog.closeButton().isEnabled());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "only the button closes it";

    // Marks the copy with a value the main database does not have; a second replay would turn it
    // back to 'a'.
    onLocal({u"Update ms担当 Set sz担当 = 'local'"_s});
    dialog.hide();
    dialog.show();
    // Called directly as well, so that the guard is tested in replay itself and not only on the
    // way through showing the window.
    dialog.replay();
    EXPECT_EQ(staff(), QStringList{u"A=local"_s}) << "a second activation applies nothing";

    // Drops earlier messages, so the comparison sees only the one from the copy button.
    ui.messages.clear();
    dialog.copyButton().click();
    EXPECT_EQ(messageTexts(), QStringList{u"表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"_s});
    const std::optional<QList<QStringList>> copied =
        testing_support::readTabTextWithPython(QGuiApplication::clipboard()->text());
    // Skipping ends the test here, so without Python the clipboard's contents and the final click
    // on the close button go unchecked.
    if (!copied)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(copied->size(), 2);
    EXPECT_EQ(copied->at(0).mid(0, 4), (QStringList{u"11"_s, u"追加"_s, u"ms担当"_s, u"A"_s}));
    // The copied text has all five columns, one more than act() collects; the fifth is only
    // counted, not compared.
    EXPECT_EQ(copied->at(1).size(), 5);
    dialog.closeButton().click();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
