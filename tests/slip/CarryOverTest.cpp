// Carry-over groups and pass-through cells kept per job in ka繰越: the check-list dialog, its
// first Ok inserting the row and later ones updating it, Cancel and the close button changing
// nothing, the application's answer for the groups, and job names that hold an apostrophe.
#include "slip/sbKrks.h"

#include "tests/slip/HeaderTestSupport.h"
#include "tests/support/Waits.h"

#include "data/AppHooks.h"

#include "platform/win/Twips.h"

#include "platform/spread/SpreadGrid.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

using namespace headertest;
using slip::sbKrks;

// Checks exactly the rows whose text is listed, then presses the button.
std::function<void(sbKrks &)> check(const QStringList &texts, int button)
{
    // Both values are captured by copy, because the function runs later, when the dialog is up and
    // the caller's arguments may be gone.
    return [texts, button](sbKrks &dialog) {
        auto &grid = dialog.grid();
        // Rows count from 1; column 1 holds the check mark and column 2 the text. Unlisted rows
        // are set to 0, so marks the dialog was opened with do not survive.
        for (int row = 1; row <= grid.maxRows(); ++row)
            grid.setText(1, row, texts.contains(grid.text(2, row)) ? u"1"_s : u"0"_s);
        // A negative number stands for the window's own close button, which has no index.
        if (button < 0)
            dialog.close();
        else
            dialog.button(button).click();
    };
}

// Fixture for a job whose name holds two apostrophes and a space, with its own template and an
// application hook that turns group names into cell names. The tests compare what the view keeps
// in memory with what the database file holds.
class CarryOverTest : public HeaderTest {
protected:
    void SetUp() override
    {
        HeaderTest::SetUp();
        // A skip in the base class returns only from the base's SetUp, so it has to be asked for
        // here before going on.
        if (IsSkipped())
            return;
        Sys::sActJob = u"O'Brien's 品目"_s;
        templates.write(u"O'Brien's 品目.tpl"_s, itemLayout());
        // The application's groups of this fixture.
        Usr::setHookHandler([](const QString &name, Usr::HookArguments &arguments) {
            // The handler is called for other hooks too and leaves their arguments alone.
            if (name != u"GtCrryFd")
                return;
            QStringList cells;
            // Takes the group list from argument 0 and answers in argument 1. For "区分,不明" the
            // parts are "sk区分1, dy納期" and an empty string, and the answer is "sk区分1, dy納期".
            for (const QString &group : core::CStr(arguments[0]).split(u','))
                cells << (group == u"名前" ? u"sz品名"_s : group == u"区分" ? u"sk区分1, dy納期"_s : QString());
            // Without this an unknown group would leave a stray comma in the answer.
            cells.removeAll(QString());
            arguments[1] = cells.join(u',');
        });
    }
    void TearDown() override
    {
        // The handler is global, so it is taken out here to keep it from answering in later tests.
        Usr::setHookHandler({});
        HeaderTest::TearDown();
    }
    // The rows of one slip part as "job|list", read by sqlite3. (The file's text columns
    // compare with the program's collation, which sqlite3 lacks, so the filter runs here.)
    QString stored(const QString &part) const
    {
        const QString local = data.path(u"Dbs/uLocal.mdb"_s);
        QStringList rows;
        for (const QString &line : sqliteRead(local, u"Select saDnp || '|' || skJob || '|' || saCrry From ka繰越"_s).split(u'\n')) {
            // The bar belongs to the prefix, so a part does not match a longer part name that
            // starts with the same letters.
            if (line.startsWith(part + u'|'))
                rows << line.mid(part.size() + 1);
        }
        return rows.join(u'\n');
    }
};

TEST_F(CarryOverTest, TheListShowsItsModeAndChecksTheChosenItems)
{
    sbKrks carry;
    // The chosen list has blanks around a name and another order than the candidates; rows 1 and 3
    // must still be checked, in candidate order.
    carry.load(u"勤務先,敬称,担当"_s, u" 担当 ,勤務先"_s, QString());
    EXPECT_EQ(carry.windowTitle(), u"繰越入力の指定"_s);
    EXPECT_EQ(carry.explanation().toPlainText(),
              u"ﾘｽﾄのﾁｪｯｸﾏ-ｸがｵﾝの項目は、次の入力時に\nセルの値が消去されません\n比較的同じ値が続く場合(例 売上日等)に指定します"_s);
    ASSERT_EQ(carry.grid().maxRows(), 3);
    EXPECT_EQ(carry.grid().value(1, 1), u"1"_s);
    EXPECT_EQ(carry.grid().value(1, 2), u"0"_s);
    EXPECT_EQ(carry.grid().value(1, 3), u"1"_s);
    EXPECT_EQ(carry.size(), platform::win::twipsToPixels(QSize(4215, 4725), &carry));

    sbKrks pass;
    // The third argument maps labels to cells as label, tab, cell, carriage return. The chosen
    // name differs in case from the mapped sk区分1 and still checks row 2.
    pass.load(u"品名,区分1"_s, u"SK区分1"_s, u"品名\tsz品名\r区分1\tsk区分1\r"_s);
    EXPECT_EQ(pass.windowTitle(), u"通過項目(Enter移動時)の指定"_s);
    EXPECT_EQ(pass.explanation().toPlainText(), u"ﾘｽﾄのﾁｪｯｸﾏ-ｸがｵﾝの項目は、\nEnter入力時のセル移動時に通過します"_s);
    EXPECT_EQ(pass.grid().value(1, 1), u"0"_s);
    EXPECT_EQ(pass.grid().value(1, 2), u"1"_s) << "labels are checked by their cell names";
}

// A label is found whole: "電話" is not the end of "携帯電話".
TEST_F(CarryOverTest, ALabelFindsItsOwnCellNotOneWhoseLabelEndsWithIt)
{
    // The longer label comes first on purpose: a plain search for 電話 and a tab would stop inside
    // 携帯電話 and give sa携帯.
    const QString labels = u"携帯電話\tsa携帯\r電話\tsa電話\r"_s;
    sbKrks pass;
    pass.load(u"電話,携帯電話"_s, u"sa携帯"_s, labels);
    EXPECT_EQ(pass.grid().value(1, 1), u"0"_s);
    EXPECT_EQ(pass.grid().value(1, 2), u"1"_s);
    QString chosen = u"sa携帯"_s;
    bool ok = false;
    // The action is armed before Act, which does not return until the dialog has closed.
    testing_support::whenModalShown<sbKrks>(check({u"電話"_s}, 0));
    sbKrks::Act(u"電話,携帯電話"_s, chosen, ok, labels);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, u"sa電話"_s);
}

// An empty answer with ok true means that nothing was checked, while a cancelled dialog gives ok
// false and leaves the caller's list as it was. The two must stay distinguishable.
TEST_F(CarryOverTest, OkAnswersTheCheckedItemsCancelAndCloseAnswerNothing)
{
    struct Case {
        const char *name;
        QStringList checked;
        int button;
        bool ok;
        QString answer;
    };
    const std::vector<Case> cases{{"ok", {u"勤務先"_s, u"担当"_s}, 0, true, u"勤務先,担当"_s},
                                  {"ok with none", {}, 0, true, QString()},
                                  {"cancel", {u"敬称"_s}, 1, false, u"敬称,担当"_s},
                                  {"close button", {u"敬称"_s}, -1, false, u"敬称,担当"_s}};
    for (const Case &c : cases) {
        QString chosen = u"敬称,担当"_s;
        // Starts as the opposite of the expected result, so the check fails if Act does not write
        // it.
        bool ok = !c.ok;
        testing_support::whenModalShown<sbKrks>(check(c.checked, c.button));
        sbKrks::Act(u"勤務先,敬称,担当"_s, chosen, ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(chosen, c.answer) << c.name;
    }
}

// The first Ok inserts the part's row, a later one updates it; Cancel and closing change
// neither the row nor the list in memory, even right after an Ok.
TEST_F(CarryOverTest, PassThroughIsStoredPerJobAndPartByItsCellNames)
{
    uDnp &view = makeView();
    view.GtSkp(u"@H"_s);
    EXPECT_TRUE(view.logic().passThrough().isEmpty()) << "a job without a row has an empty list";

    QStringList listed;
    // Notes the offered labels first, then hands over to check, which presses Ok and so ends the
    // dialog.
    testing_support::whenModalShown<sbKrks>([&listed](sbKrks &dialog) {
        for (int row = 1; row <= dialog.grid().maxRows(); ++row)
            listed << dialog.grid().text(2, row);
        check({u"品名"_s, u"納期"_s}, 0)(dialog);
    });
    view.spAct(u"通過"_s, u"@H"_s);
    ASSERT_FALSE(listed.isEmpty()) << data_test::logLines().join(u'\n').toStdString();
    EXPECT_FALSE(listed.contains(u"No"_s)) << "a protected cell is no input cell";
    EXPECT_FALSE(listed.contains(u"更新"_s));
    EXPECT_EQ(listed.first(), u"品名"_s);
    // The user picks labels but cell names are kept: 品名 and 納期 become sz品名 and dy納期. The row
    // stores the same text, with the job's apostrophes intact.
    EXPECT_EQ(view.logic().passThrough(), u"sz品名,dy納期"_s);
    EXPECT_EQ(stored(u"@H"_s), u"O'Brien's 品目|sz品名,dy納期"_s);

    testing_support::whenModalShown<sbKrks>(check({u"備考"_s}, 0));
    view.spAct(u"通過"_s, u"@H"_s);
    EXPECT_EQ(stored(u"@H"_s), u"O'Brien's 品目|st備考"_s) << "one row, updated";

    // Button 1 is Cancel and -1 the close button. Each round checks 品名, which would replace st備考
    // if the choice were taken over.
    for (const int button : {1, -1}) {
        testing_support::whenModalShown<sbKrks>(check({u"品名"_s}, button));
        view.spAct(u"通過"_s, u"@H"_s);
        EXPECT_EQ(view.logic().passThrough(), u"st備考"_s);
        EXPECT_EQ(stored(u"@H"_s), u"O'Brien's 品目|st備考"_s);
    }

    testing_support::whenModalShown<sbKrks>(check({}, 0));
    view.spAct(u"通過"_s, u"@H"_s);
    EXPECT_EQ(stored(u"@H"_s), u"O'Brien's 品目|"_s) << "no item checked keeps the row with an empty list";

    // A second view on the same database, so what it reads back at the end comes from the stored
    // row.
    uDnp &again = makeView();
    testing_support::whenModalShown<sbKrks>(check({u"区分1"_s}, 0));
    again.spAct(u"通過"_s, u"@H"_s);
    // The job name is shared state that GtSkp reads on each call; the same view therefore gets
    // another list without being made again.
    Sys::sActJob = u"別の業務"_s;
    again.GtSkp(u"@H"_s);
    EXPECT_TRUE(again.logic().passThrough().isEmpty()) << "another job has its own rows";
    Sys::sActJob = u"O'Brien's 品目"_s;
    again.GtSkp(u"@H"_s);
    EXPECT_EQ(again.logic().passThrough(), u"sk区分1"_s);
}

TEST_F(CarryOverTest, ChosenGroupsBecomeTheCellsTheClearingKeeps)
{
    uDnp &view = makeView();
    // No row exists yet for this job, so the candidates are taken over and the chosen list stays
    // empty.
    view.GtCry(u"HD"_s, u"名前,区分,不明"_s);
    QString candidates, chosen;
    view.GtCryFd(candidates, chosen);
    EXPECT_EQ(candidates, u"名前,区分,不明"_s);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(view.logic().sCryFd.isEmpty());

    // Two forms are kept: the row stores the group names as given, even the unknown one, while
    // sCryFd holds the cells the hook answered.
    view.StCry(u"HD"_s, u"区分,不明"_s);
    EXPECT_EQ(view.logic().sCryFd, u"sk区分1, dy納期"_s) << "an unknown group adds no cell";
    // The cell is found although its case differs from the dy納期 in the list.
    EXPECT_TRUE(view.bCryFd(u"DY納期"_s));
    EXPECT_FALSE(view.bCryFd(u"sz品名"_s));
    EXPECT_EQ(stored(u"HD"_s), u"O'Brien's 品目|区分,不明"_s);
    view.StCry(u"HD"_s, u"名前"_s);
    EXPECT_EQ(stored(u"HD"_s), u"O'Brien's 品目|名前"_s);
    // Leaves 区分 as the stored choice that the next view has to read back.
    view.StCry(u"HD"_s, u"区分"_s);

    uDnp &next = makeView();
    next.GtCry(u"HD"_s, u"名前,区分"_s);
    next.GtCryFd(candidates, chosen);
    EXPECT_EQ(chosen, u"区分"_s);
    bool failed = false;
    QString key = u"12"_s;
    // Loads record 12 so that the cells have values; otherwise ClearData would have nothing to
    // clear and the check on the kept cell would prove little.
    next.spAct(u"抽出"_s, key, failed);
    ASSERT_FALSE(failed);
    next.logic().ClearData(0);
    EXPECT_EQ(core::CStr(next.GetText(u"sk区分1"_s)), u"A"_s) << "a carried cell keeps its value";
    EXPECT_TRUE(core::CStr(next.GetText(u"sz品名"_s)).isEmpty());

    uDnp &off = makeView();
    // The stored row still says 区分, yet the empty candidate list wins.
    off.GtCry(u"HD"_s, QString());
    EXPECT_TRUE(off.logic().sCryFd.isEmpty()) << "no candidates turn carry-over off";
}

}  // namespace
