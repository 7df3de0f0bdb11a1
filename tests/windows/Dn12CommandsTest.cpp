// The commands of the slip entry window: fnMenu's busy conduct, the menu and key states that
// follow the header's edit mode, the word of F8, the row and tool commands, the user menus and
// the commands that come with the save.
#include "tests/windows/Dn12TestSupport.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"

#include "shell/MenuArray.h"

#include "core/ErrorReport.h"
#include "core/Sys.h"

#include <QAction>
#include <QEvent>

#include <optional>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

using Dn12Commands = Dn12Test;

void editMode(windows::Dn12 &shown, const QString &word, const QString &number = QString())
{
    QString act = word, dno = number;
    emit shown.header().eEdtMd(act, dno);
}

TEST_F(Dn12Commands, ACommandGivenWhileBusyIsDropped)
{
    windows::Dn12 &shown = open();
    takeCalls();
    Sys::bBusy = true;
    for (const auto &[group, index] : {std::pair{5, 1}, {3, 12}, {2, 6}, {6, 0}})
        shown.fnMenu(group, index);
    Sys::bBusy = false;
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(shown.candidates().MaxRows(), 0);
    EXPECT_TRUE(shown.isVisible());
}

// An error reported inside a command does not end its busy state: nothing else may start before
// the command has ended. The busy state is clear afterwards.
TEST_F(Dn12Commands, AnErrorReportInsideACommandKeepsItBusyUntilItEnds)
{
    bool busyAfterReport = false;
    script.onAction = [&busyAfterReport](const QString &action) {
        if (action != u"usFnc")
            return;
        core::ErrorReporter(u"uDnp"_s).report(u"spAct"_s, u"failed"_s);
        busyAfterReport = Sys::bBusy;
        throw std::runtime_error("controller failed");
    };
    windows::Dn12 &shown = open();
    shown.fnMenu(3, 12);
    EXPECT_TRUE(busyAfterReport);
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_TRUE(data_test::logLines().last().contains(u"\tDn01\tfnMenu\tcontroller failed"_s));
}

// The close event sees whether the program is busy.
class BusyAtClose : public QObject {
public:
    bool seen = true;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            seen = Sys::bBusy;
        return false;
    }
};

// Closing does not enter the busy state; it is clear afterwards.
TEST_F(Dn12Commands, CloseRunsOutsideTheBusyStateAndEndsIt)
{
    windows::Dn12 &shown = open();
    BusyAtClose probe;
    shown.installEventFilter(&probe);
    takeCalls();
    shown.fnMenu(2, 6);
    EXPECT_FALSE(probe.seen);
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_TRUE(takeCalls().contains(u"released"_s));
}

struct KeyState {
    const char16_t *key;
    bool enabled;
};

// What each state leaves enabled: "編集(&E)", "元に戻す(&U)" and the keys.
TEST_F(Dn12Commands, MenuStatesEnableTheirItemsAndKeys)
{
    windows::Dn12 &shown = open();
    // Right after the first activation: an empty slip (state 1).
    EXPECT_FALSE(shown.menuItem(u"mnJb"_s, 2)->isEnabled());
    for (const KeyState &k : {KeyState{u"F8", false}, {u"C2", false}, {u"F5", true}, {u"C3", true}, {u"C5", true},
                              {u"C6", true}, {u"C7", true}}) {
        ASSERT_TRUE(key(QString::fromUtf16(k.key)));
        EXPECT_EQ(key(QString::fromUtf16(k.key))->enabled, k.enabled) << QString::fromUtf16(k.key).toStdString();
    }
    editMode(shown, u"読込"_s, u"1227"_s);
    EXPECT_EQ(shown.menuState(), 2);
    EXPECT_TRUE(shown.menuItem(u"mnJb"_s, 2)->isEnabled());
    EXPECT_FALSE(shown.menuItem(u"mnEdit"_s, 0)->isEnabled());
    for (const KeyState &k : {KeyState{u"F8", false}, {u"C5", false}, {u"C2", true}, {u"C3", true}})
        EXPECT_EQ(key(QString::fromUtf16(k.key))->enabled, k.enabled) << QString::fromUtf16(k.key).toStdString();
    editMode(shown, u"修正"_s, u"1227"_s);
    EXPECT_EQ(shown.menuState(), 4);
    EXPECT_TRUE(shown.menuItem(u"mnEdit"_s, 0)->isEnabled());
    for (const KeyState &k : {KeyState{u"F8", true}, {u"C5", true}})
        EXPECT_EQ(key(QString::fromUtf16(k.key))->enabled, k.enabled) << QString::fromUtf16(k.key).toStdString();
}

TEST_F(Dn12Commands, EditModesMapToStatesAndARepeatedStateIsAppliedOnce)
{
    windows::Dn12 &shown = open();
    struct Case {
        const char16_t *word;
        int state;
    };
    const Case cases[] = {{u"読込", 2}, {u"修正", 4}, {u"複追", 4}, {u"更新", 2}, {u"排他", 2}, {u"保護", 2}, {u"追加", 2},
                          {u"削除", 1}, {u"消去", 1}};
    takeCalls();
    for (const Case &c : cases) {
        editMode(shown, QString::fromUtf16(c.word), u"1227"_s);
        EXPECT_EQ(shown.menuState(), c.state) << QString::fromUtf16(c.word).toStdString();
    }
    EXPECT_EQ(joined(hooks()), "EdtMode 2|EdtMode 4|EdtMode 2|EdtMode 1");
}

// F8 and its menu item name the save to come: a new record is added, a stored one changed.
TEST_F(Dn12Commands, TheWordOfF8FollowsTheEditModeAndTheNumber)
{
    windows::Dn12 &shown = open();
    struct Case {
        const char16_t *word;
        const char16_t *number;
        const char16_t *key;
    };
    const Case cases[] = {{u"修正", u"", u"追加"}, {u"修正", u"0", u"追加"}, {u"修正", u"123", u"修正"},
                          {u"複追", u"", u"更新"}, {u"読込", u"123", u"更新"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.word).toStdString() + " " + QString::fromUtf16(c.number).toStdString());
        editMode(shown, u"消去"_s);
        editMode(shown, QString::fromUtf16(c.word), QString::fromUtf16(c.number));
        EXPECT_EQ(key(u"F8"_s)->caption, u"F8 "_s + QString::fromUtf16(c.key));
        EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 9)->text(), QString::fromUtf16(c.key));
    }
}

// A row command always leaves the slip edited, the separator's empty word included; the command
// holds the busy state to its end.
TEST_F(Dn12Commands, RowCommandsApplyTheEditedState)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    std::optional<bool> busyWhenEdited;
    script.onEditMode = [&](std::int16_t mode) {
        if (mode == 4)
            busyWhenEdited = Sys::bBusy;
    };
    for (int item : {3, 1}) {
        editMode(shown, u"読込"_s, u"1227"_s);
        takeCalls();
        busyWhenEdited.reset();
        shown.fnMenu(4, item);
        EXPECT_EQ(shown.menuState(), 4) << item;
        EXPECT_TRUE(hooks().contains(u"EdtMode 4"_s)) << item;
        EXPECT_EQ(busyWhenEdited, true) << item;
    }
    EXPECT_FALSE(Sys::bBusy);
}

// A tools entry reached by its menu runs outside the busy state, by its key inside it; the
// controller gets the caption cut before "(".
TEST_F(Dn12Commands, ToolsEntriesReachTheControllerByMenuAndByKey)
{
    script.localTools = u"台帳出力|宛名印刷(&P)|-|賀状履歴"_s;
    script.extraKeys = [this](QString &) { window->keyBar().cKey(u"F6"_s, 6, 1, u"宛名"_s); };
    windows::Dn12 &shown = open();
    takeCalls();
    shown.menuItem(u"mnLocal"_s, 1)->trigger();
    shown.fnMenu(6, 1);
    shown.menuItem(u"mnLocal"_s, 2)->trigger();
    EXPECT_EQ(joined(hooks()), "RetLcMnu 宛名印刷 idle|RetLcMnu 宛名印刷 busy");
    EXPECT_EQ(key(u"F6"_s)->caption, u"F6 宛名"_s);
}

// The user sub-menus tell the controller which item was chosen, always with two-digit numbers.
TEST_F(Dn12Commands, UserMenusAndPrinterSettingsReachTheController)
{
    windows::Dn12 &shown = open();
    shell::MenuArray &first = *shown.menuArray(u"mnUsrX1"_s);
    while (first.count() <= 12)
        first.create(first.count());
    takeCalls();
    first.item(12)->trigger();
    shown.menuItem(u"mnUsrX2"_s, 0)->trigger();
    shown.menuItem(u"mnUsr3"_s, 1)->trigger();
    shown.menuItem(u"mnUsr3"_s, 0)->trigger();
    shown.fnMenu(3, 12);
    EXPECT_EQ(joined(hooks()), "SetAct UsrX.01.12|SetAct UsrX.02.00|SetAct 印刷設定|SetAct usFnc");
}

}  // namespace
}  // namespace dn12test
