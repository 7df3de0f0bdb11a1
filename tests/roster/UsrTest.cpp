/*
 * Pins down what the roster hands to the program around it: a job menu, a window for each job,
 * start-up values in Sys, and answers to hooks and lookups. The menu tests fill a panel through
 * usJobMnu, and the window test feeds each job name from that panel to usJobFrm, so menu and
 * windows are checked against one another. Sys, the hook handlers and the one Usr::instance()
 * outlive a single test. The fixtures therefore install or save such state at their start and undo
 * it at their end, and tests that set the current job clear it again.
 */
#include "admin/Bt01.h"
#include "admin/Fe00.h"
#include "admin/Nt01.h"
#include "core/Convert.h"
#include "core/Sys.h"
#include "core/yIni.h"
#include "data/AppHooks.h"
#include "data/zClt.h"
#include "roster/Usr.h"
#include "platform/address/AddressComponent.h"
#include "windows/frame/AddressCompletion.h"
#include "windows/ledger/Dn12.h"
#include "windows/batch/Fb10.h"
#include "windows/lists/Fd10.h"
#include "windows/tables/Fe05.h"
#include "windows/tables/Fe10.h"
#include "windows/lists/Fs10.h"
#include "windows/lists/Rt10.h"
#include "shell/UserSettings.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"
#include "tests/support/TempDataFolder.h"
#include "windows/ledger/Dn12.h"
#include "windows/batch/Fb10.h"
#include "windows/lists/Fs10.h"
#include "windows/lists/Rt10.h"

#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using roster::Usr;
using Kind = Usr::WindowKind;

// Joins ID and job name with one blank, as in "0100 個人台帳", so a single comparison proves that a
// name sits under its own ID. An entry without a name still gives a key, which keeps the count
// equal to the number of entries.
QStringList keysOf(const shell::aJob &panel)
{
    QStringList keys;
    for (const shell::aMnu &e : panel.entries())
        keys << e.sID + u' ' + e.sJob;
    return keys;
}

TEST(RosterJobMenu, DeclaresFourGroupsOfJobsWhoseSeparatorsTakeAPlace)
{
    shell::aJob panel;
    Usr::usJobMnu(panel);
    const QStringList keys = keysOf(panel);
    // The count covers the separators too, so adding or dropping one changes it just as a job
    // does. The start test below expects the same number in the main window's panel.
    EXPECT_EQ(keys.size(), 25);
    for (const char16_t *expected : {u"0100 個人台帳", u"0101 個人住所", u"0103 宛名印刷", u"0106 届先確認",
                                     u"0110 年次更新", u"0203 賀状等一覧", u"0205 連絡先一覧", u"0209 ﾕｰｻﾞｰﾘｽﾄ",
                                     u"0211 賀状履歴", u"0303 連絡区分", u"0305 担当者", u"0400 ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定",
                                     u"0402 一括"})
        EXPECT_TRUE(keys.contains(QString::fromUtf16(expected))) << QString::fromUtf16(expected).toStdString();

    // A group is a visible action that carries a submenu; plain and hidden actions are passed
    // over. The list keeps menu order, so the comparison also fails when two groups change places.
    QStringList groups;
    for (const QAction *action : panel.jobMenu()->actions()) {
        if (action->menu() && action->isVisible())
            groups << action->text();
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("名簿管理"), QStringLiteral("一覧ﾘｽﾄ"), QStringLiteral("ﾏｽﾀｰ"),
                                   QStringLiteral("運用")}));
    // Two different jobs share one caption, so a caption cannot serve to identify a job; the ID or
    // the job name has to.
    EXPECT_EQ(panel.entry(QStringLiteral("0203"))->sCap, panel.entry(QStringLiteral("0205"))->sCap);
    EXPECT_EQ(panel.entry(QStringLiteral("0205"))->sCap, QStringLiteral("個人の連絡先 一覧リスト"));
}

struct MapCase {
    const char16_t *job;
    Kind kind;
    // True when a second opening must give back the window already there, false when each opening
    // makes a new one.
    bool single;
};

// Holds no state of its own; it exists to pass one MapCase to each run of the test.
class RosterJobWindows : public testing::TestWithParam<MapCase> {};

TEST_P(RosterJobWindows, EachJobHasItsWindowClass)
{
    const MapCase &c = GetParam();
    // jobWindow just looks the job up and builds no window, so the mapping can be tested for names
    // that are in no menu.
    const Usr::JobWindow window = Usr::jobWindow(QString::fromUtf16(c.job));
    EXPECT_EQ(window.kind, c.kind) << QString::fromUtf16(c.job).toStdString();
    EXPECT_EQ(window.single, c.single) << QString::fromUtf16(c.job).toStdString();
}

// The last case is a job name that exists nowhere: it falls through to Fe10 with single false, so
// an unknown name is answered like a table job and not rejected by the mapping.
INSTANTIATE_TEST_SUITE_P(
    Roster, RosterJobWindows,
    testing::Values(MapCase{u"個人台帳", Kind::Dn12, true}, MapCase{u"住所一覧", Kind::Fs10, false},
                    MapCase{u"宛名印刷", Kind::Fs10, false}, MapCase{u"ﾕｰｻﾞｰﾘｽﾄ", Kind::Fs10, false},
                    MapCase{u"賀状履歴", Kind::Rt10, false}, MapCase{u"担当別一覧", Kind::Rt10, false},
                    MapCase{u"年賀確認", Kind::Fd10, false}, MapCase{u"年次更新", Kind::Fb10, true},
                    MapCase{u"一括", Kind::Bt01, true}, MapCase{u"環境設定", Kind::Fe00, true},
                    MapCase{u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定", Kind::Nt01, true}, MapCase{u"賀状ﾌﾗｸﾞ", Kind::Fe05, true},
                    MapCase{u"個人住所", Kind::Fe10, false}, MapCase{u"宛名ﾁｪｯｸﾘｽﾄ", Kind::Fe10, false},
                    MapCase{u"区分1", Kind::Fe10, false}, MapCase{u"担当者", Kind::Fe10, false},
                    MapCase{u"どこにもない業務", Kind::Fe10, false}));

// 個人台帳 has its window, the one slip entry window kept for it; each of the six lists gets a
// search list window of its own, each report a report list; the annual update keeps its one
// batch-run window and the greeting flags their one editable table window; the address table,
// the label check and the five masters a table and card window each; no other job has one yet.
TEST(RosterJobWindows, EachJobBuiltSoFarOpensItsWindow)
{
    // These three lists sort job names by the window class expected of them. Names in none of them
    // are matched one by one in the loop, and a name matched nowhere must give no window, so a new
    // menu job with a window fails here until it is entered.
    const QStringList lists{QStringLiteral("勤務先一覧"), QStringLiteral("住所一覧"), QStringLiteral("電話等の一覧"),
                            QStringLiteral("賀状等一覧"), QStringLiteral("宛名印刷"), QStringLiteral("ﾕｰｻﾞｰﾘｽﾄ")};
    const QStringList reports{QStringLiteral("連絡先一覧"), QStringLiteral("担当別一覧"), QStringLiteral("勤務先別一覧"),
                              QStringLiteral("賀状履歴")};
    const QStringList tables{QStringLiteral("個人住所"), QStringLiteral("宛名ﾁｪｯｸﾘｽﾄ"), QStringLiteral("区分1"),
                             QStringLiteral("区分2"),    QStringLiteral("敬称"),         QStringLiteral("連絡区分"),
                             QStringLiteral("担当者")};
    shell::aJob panel;
    Usr::usJobMnu(panel);
    // Walking the real menu, not a fixed list, brings in every job the user can pick. Separators
    // have an empty job name and are skipped; 個人台帳 is left for the end of the test.
    for (const shell::aMnu &e : panel.entries()) {
        if (e.sJob.isEmpty() || e.sJob == u"個人台帳")
            continue;
        QWidget *made = Usr::instance().usJobFrm(e.sJob);
        if (lists.contains(e.sJob)) {
            // qobject_cast gives null for a null pointer as well as for another class, so this one
            // check fails both when no window was made and when the wrong one was.
            EXPECT_NE(qobject_cast<windows::Fs10 *>(made), nullptr) << e.sJob.toStdString();
            // The second window is asked for while the first is still alive. Were the first
            // deleted before, the new one could be given the same address and the comparison would
            // prove nothing.
            QWidget *again = Usr::instance().usJobFrm(e.sJob);
            EXPECT_NE(again, made) << "a new window for each opening";
            delete again;
        } else if (reports.contains(e.sJob)) {
            EXPECT_NE(qobject_cast<windows::Rt10 *>(made), nullptr) << e.sJob.toStdString();
        } else if (e.sJob == u"年次更新") {
            EXPECT_NE(qobject_cast<windows::Fb10 *>(made), nullptr);
            // Here the same pointer is wanted: the annual update is a single job, matching its
            // true flag in the mapping cases above.
            EXPECT_EQ(Usr::instance().usJobFrm(e.sJob), made) << "the one window kept";
        } else if (e.sJob == u"届先確認" || e.sJob == u"年賀確認") {
            // Both confirmation jobs open the same class, yet neither keeps its window, so each
            // call has to give a separate object.
            EXPECT_NE(qobject_cast<windows::Fd10 *>(made), nullptr) << e.sJob.toStdString();
            QWidget *again = Usr::instance().usJobFrm(e.sJob);
            EXPECT_NE(again, made) << "a new window for each opening";
            delete again;
        } else if (e.sJob == u"一括") {
            EXPECT_NE(qobject_cast<admin::Bt01 *>(made), nullptr);
            EXPECT_EQ(Usr::instance().usJobFrm(e.sJob), made) << "one window kept";
        } else if (e.sJob == u"賀状ﾌﾗｸﾞ") {
            EXPECT_NE(qobject_cast<windows::Fe05 *>(made), nullptr);
            EXPECT_EQ(Usr::instance().usJobFrm(e.sJob), made) << "one window kept";
        } else if (tables.contains(e.sJob)) {
            EXPECT_NE(qobject_cast<windows::Fe10 *>(made), nullptr) << e.sJob.toStdString();
            QWidget *again = Usr::instance().usJobFrm(e.sJob);
            EXPECT_NE(again, made) << "a new window for each opening";
            delete again;
        } else if (e.sJob == u"環境設定") {
            EXPECT_NE(qobject_cast<admin::Fe00 *>(made), nullptr);
            EXPECT_EQ(Usr::instance().usJobFrm(e.sJob), made) << "one window kept";
        } else if (e.sJob == u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定") {
            EXPECT_NE(qobject_cast<admin::Nt01 *>(made), nullptr);
            EXPECT_EQ(Usr::instance().usJobFrm(e.sJob), made) << "one window kept";
        } else {
            EXPECT_EQ(made, nullptr) << e.sJob.toStdString();
        }
        // Closes the first window of each job, kept ones included, so none of them stays open for
        // a later test. For a job without a window this deletes null, which does nothing.
        delete made;
    }
    // Asked twice without a delete between, the ledger must come back as the same object.
    QWidget *ledger = Usr::instance().usJobFrm(QStringLiteral("個人台帳"));
    EXPECT_NE(qobject_cast<windows::Dn12 *>(ledger), nullptr);
    EXPECT_EQ(Usr::instance().usJobFrm(QStringLiteral("個人台帳")), ledger);
    delete ledger;
}

// Gives a start its surroundings: a temporary data folder and a main window. The program title is
// saved because usStart writes it into Sys, where it would otherwise last into later tests.
class RosterStart : public testing::Test {
protected:
    RosterStart() : m_title(Sys::sAppTtl) {}
    // Runs before the members are destroyed, so the setting reader is gone and the title is back
    // while the window and the folder still exist.
    ~RosterStart() override
    {
        shell::setUserSettingReader(nullptr);
        Sys::sAppTtl = m_title;
    }

    testing_support::TempDataFolder data;
    // usStart is passed no window, yet its menu entries turn up in this window's panel, so the
    // window has to exist before the call.
    shell::aMDI main;

private:
    QString m_title;
};

TEST_F(RosterStart, SetsTheApplicationsValuesFoldersAndJobMenu)
{
    Usr::instance().usStart();
    EXPECT_EQ(Sys::sUsrLvl, QStringLiteral("管理"));
    // Compared as one string, so the order of the relations and each separator character count as
    // well as the names.
    EXPECT_EQ(Sys::sFdRel, QStringLiteral("bo喪中>sa喪中:喪中/sz個人>sa個人:個人名・かな/sk担当>sz担当:担当/"));
    for (const QString &folder : {QStringLiteral("Doc"), QStringLiteral("Dbs"), QStringLiteral("宛名印刷")})
        EXPECT_TRUE(QDir(data.file(folder)).exists()) << folder.toStdString();
    // No setting reader is installed in this test, so the title falls back to the built-in
    // default.
    EXPECT_EQ(Sys::sAppTtl, QString::fromUtf16(Usr::kDefaultTitle));
    EXPECT_EQ(main.jobPanel()->entries().size(), 25u);
}

TEST_F(RosterStart, TheTitleSettingNamesTheProgram)
{
    // Answers one key and returns an empty Variant for the rest, so the other settings look unset.
    // It has to be in place before usStart, which reads the title while it runs.
    shell::setUserSettingReader([](const QString &key) {
        return key == u"sz表題" ? core::Variant(QStringLiteral("山田事務所 名簿")) : core::Variant();
    });
    Usr::instance().usStart();
    EXPECT_EQ(Sys::sAppTtl, QStringLiteral("山田事務所 名簿"));
}

// The framework reaches the roster only through its hooks, once the roster is installed.
class RosterHooks : public testing::Test {
protected:
    // Inside this namespace plain Usr means roster::Usr, while ::Usr is the hook side declared for
    // the framework. The tests raise hooks through ::Usr and get the roster's answers because of
    // this install.
    RosterHooks() { Usr::install(); }
    // Takes back the handlers, the address component and the application, which are process-wide;
    // a later test would otherwise still be answered by the roster.
    ~RosterHooks() override
    {
        ::Usr::setHookHandler({});
        ::Usr::setLookupHandler({});
        platform::address::setAddressComponentMaker({});
        windows::usAdComp() = nullptr;
        shell::setApplication(nullptr);
    }
};

// The thirteen hooks the roster does not answer, and the four it answers in another letter case,
// leave their arguments as the raiser passed them.
TEST_F(RosterHooks, EveryOtherHookNameLeavesItsArgumentsAsTheyAre)
{
    // Both starting values are chosen so that a wrong match would show. This job has a help page,
    // so WEBHELP taken as WebHelp would overwrite the first argument, and 勤務先 is a carry-over
    // group, so gtcrryfd taken as GtCrryFd would fill the second.
    Sys::sActJob = QStringLiteral("個人台帳");
    for (const char16_t *name :
         {u"D_Sync", u"D_MsUdt", u"D_UdtLc", u"MsGtWd", u"GtSryFd", u"GtJknWhr", u"ChkMsEdt", u"KbMsUsr", u"GtHdSpn",
          u"GtUnyLckFd", u"StPrinter", u"GtSprOrien", u"GtDenPrn", u"gtusrini", u"WEBHELP", u"gtcrryfd", u"endjob",
          u"usLkUp", u""}) {
        ::Usr::HookArguments arguments{QStringLiteral("勤務先"), QString(), 7};
        ::Usr::usHook(QString::fromUtf16(name), arguments);
        // Compares the whole argument list, so a changed value, type or length fails, the trailing
        // number included.
        EXPECT_EQ(arguments, (::Usr::HookArguments{QStringLiteral("勤務先"), QString(), 7}))
            << QString::fromUtf16(name).toStdString();
    }
    Sys::sActJob.clear();
}

// The carry-over groups become their cells in the order of the list; a piece is compared as it
// stands, so a blank before a group's name makes it unknown.
TEST_F(RosterHooks, CarryOverGroupsGiveTheirCellsInListOrder)
{
    // Unknown and empty pieces add nothing and leave no stray comma: "未知,継承," gives just sb継承. In
    // "区分1, 区分2" the second piece starts with a blank, so sk区分1 alone remains.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Gift･賀状"), QStringLiteral("bo中元,bo歳暮,bo年賀,bo暑中,bo中元U,bo歳暮U,bo年賀U,bo暑中U")},
        {QStringLiteral(" 勤務先"), QString()},
        {QString(), QString()},
        {QStringLiteral("勤務先,担当"),
         QStringLiteral("sz勤務先,sz事業所,sa郵便,sz住所1,sz住所2,saMap,sk担当,sz担当")},
        {QStringLiteral("担当,敬称"), QStringLiteral("sk担当,sz担当,sk敬称")},
        {QStringLiteral("区分2,Gift･賀状"),
         QStringLiteral("sk区分2,bo中元,bo歳暮,bo年賀,bo暑中,bo中元U,bo歳暮U,bo年賀U,bo暑中U")},
        {QStringLiteral("未知,継承,"), QStringLiteral("sb継承")},
        {QStringLiteral("区分1, 区分2"), QStringLiteral("sk区分1")},
        {QStringLiteral("未知"), QString()}};
    for (const auto &[groups, cells] : cases) {
        ::Usr::HookArguments arguments{groups, QStringLiteral("前の値")};
        ::Usr::usHook(QStringLiteral("GtCrryFd"), arguments);
        // The second argument goes in holding an old value, so the cases with an empty result
        // prove that the hook overwrites it even when it finds no group. The group list itself
        // must stay untouched.
        EXPECT_EQ(core::CStr(arguments[1]), cells) << groups.toStdString();
        EXPECT_EQ(core::CStr(arguments[0]), groups);
    }
}

// F1 asks the page of the current job; a job without a page, or no job, leaves the name empty.
TEST_F(RosterHooks, HelpNamesThePageOfTheCurrentJob)
{
    struct Case {
        const char16_t *job;
        const char16_t *page;
    };
    // Several jobs share a page, for example the list and report jobs. 宛名ﾁｪｯｸﾘｽﾄ is a real job
    // without one, so an empty name does not mean the job is unknown.
    for (const Case &c : {Case{u"個人台帳", u"pub/zelta-kd"}, Case{u"個人住所", u"pub/zelta-kj"},
                          Case{u"宛名印刷", u"pub/zelta-ai"}, Case{u"届先確認", u"pub/zelta-tn"},
                          Case{u"年賀確認", u"pub/zelta-tn"}, Case{u"賀状ﾌﾗｸﾞ", u"pub/zelta-gf"},
                          Case{u"年次更新", u"pub/zelta-nk"}, Case{u"勤務先一覧", u"pub/zelta-lt"},
                          Case{u"賀状履歴", u"pub/zelta-lt"}, Case{u"ﾕｰｻﾞｰﾘｽﾄ", u"pub/zelta-lt"},
                          Case{u"担当者", u"pub/zelta-mt"}, Case{u"連絡区分", u"pub/zelta-mt"},
                          Case{u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定", u"pub/zelta-uy"}, Case{u"一括", u"pub/zelta-uy"},
                          Case{u"宛名ﾁｪｯｸﾘｽﾄ", u""}, Case{u"個人_Kf", u""}, Case{u"", u""}}) {
        // The hook's arguments carry no job, so the current one has to be set in Sys before each
        // call.
        Sys::sActJob = QString::fromUtf16(c.job);
        ::Usr::HookArguments arguments{QString()};
        ::Usr::usHook(QStringLiteral("WebHelp"), arguments);
        EXPECT_EQ(core::CStr(arguments[0]), QString::fromUtf16(c.page)) << QString::fromUtf16(c.job).toStdString();
    }
    Sys::sActJob.clear();
}

// The roster's own pick lists, as the views ask them: a master list with its next cell, unless
// the view edits that master; the staff list narrowed by what was typed, with answer kind 1.
TEST_F(RosterHooks, LookupsOfferTheRostersMastersAndNarrowTheStaffList)
{
    struct Case {
        QString table, field, sql;
        std::int16_t state;
        QString next;
    };
    // State 5, "keep" and "same" are the values put in before the call, so a case that expects
    // them says the roster left that output alone. The staff case changes SQL and state but not
    // the next cell. A view on ms区分1 gets no list for sk区分1, though ms個人 does.
    const std::vector<Case> cases{
        {QStringLiteral("ms個人"), QStringLiteral("sk区分1"), QStringLiteral("CL: Select sk区分1 From ms区分1 Order By gs並順"), 0,
         QStringLiteral("sk区分2")},
        {QStringLiteral("ms個人"), QStringLiteral("sk区分2"), QStringLiteral("CL: Select sk区分2 From ms区分2 Order By gs並順"), 0,
         QStringLiteral("bo中元")},
        {QStringLiteral("ms個人"), QStringLiteral("sk敬称"), QStringLiteral("CL: Select sk敬称 From ms敬称 Order By gs並順"), 0,
         QStringLiteral("sa電話")},
        {QStringLiteral("tb連絡先"), QStringLiteral("sk連絡"), QStringLiteral("CL: Select sk連絡 From ms連絡 Order By gs並順"), 0,
         QStringLiteral("sz勤務先")},
        {QStringLiteral("tb連絡先"), QStringLiteral("sz担当"), QStringLiteral("CL:Select sk担当, sz担当 From ms担当"), 1,
         QStringLiteral("same")},
        {QStringLiteral("ms区分1"), QStringLiteral("sk区分1"), QStringLiteral("keep"), 5, QStringLiteral("same")},
        {QStringLiteral("ms連絡"), QStringLiteral("sk連絡"), QStringLiteral("keep"), 5, QStringLiteral("same")},
        {QStringLiteral("ms担当"), QStringLiteral("sz担当"), QStringLiteral("keep"), 5, QStringLiteral("same")},
        {QStringLiteral("ms個人"), QStringLiteral("sz勤務先"), QStringLiteral("keep"), 5, QStringLiteral("same")}};
    for (const Case &c : cases) {
        // Set afresh for each case, otherwise an answer left from the case before could pass for
        // one just given.
        QString sql = QStringLiteral("keep"), next = QStringLiteral("same");
        std::int16_t state = 5;
        ::Usr::usLkUp(c.table, c.field, QString(), sql, state, next);
        EXPECT_EQ(sql, c.sql) << c.field.toStdString() << " in " << c.table.toStdString();
        EXPECT_EQ(state, c.state) << c.field.toStdString();
        EXPECT_EQ(next, c.next) << c.field.toStdString();
    }
}

TEST_F(RosterHooks, AnEmptySettingsGroupLoadsTheRostersDefaultSettings)
{
    testing_support::TempDataFolder data;
    // The settings file is chosen before the service starts, and it lies in a temporary folder
    // where the test writes no settings. The values read below are thus the defaults and not
    // someone's stored choices.
    core::yIni::instance().GetTxt(data.file(QStringLiteral("User.xml")));
    zClt &service = zClt::instance();
    service.P_StDt();
    struct Expected {
        const char16_t *key;
        double value;
    };
    // CDbl turns each setting into a number first, so flags are compared as 1 or 0 and limits by
    // their value.
    for (const Expected &e : {Expected{u"boLesson", 1}, Expected{u"in最大候補", 500}, Expected{u"bo終了確認", 1},
                              Expected{u"boWAV確認", 0}, Expected{u"bo更新確認", 1}, Expected{u"inLBL_R", 4},
                              Expected{u"ns背景削除行", 12500640}})
        EXPECT_EQ(core::CDbl(service.PvGtCL(QString::fromUtf16(e.key))), e.value)
            << QString::fromUtf16(e.key).toStdString();
}

}  // namespace
