// What the card tells its host as the user works in it: typed values, the lookup on a row with
// the host's and the user's answers, and Enter moving on to the next enterable row, wrapping to
// the top with eLstRw.
#include "tests/grids/FakeLookup.h"
#include "tests/grids/uShoTestSupport.h"

#include "core/Sys.h"
#include "platform/spread/SpreadModel.h"
#include "platform/spread/SpreadView.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace usho_test;
using grids_test::FakeLookup;

namespace {

constexpr int kEnter = 13;
constexpr int kF12 = 123;

class CardUse : public CardTest {
protected:
    // A card of person 1 with "move after Enter" as given; the map of existing records (rows 1
    // and 5 locked by default) and, when set, row 3 hidden.
    void card(bool enterMoves, const QString &map = QStringLiteral("32213"), bool hideRow3 = false)
    {
        if (!m_started)
            startWith(3);
        m_started = true;
        setUp(kPerson, 1, [&](QStringList &, QString &elements) {
            setHeaderField(elements, 3, map);
            if (hideRow3) {
                QStringList lines = elements.split(u'\r');
                lines[3].clear();
                elements = lines.join(u'\r');
            }
        });
        view.helper().bEntNxt = enterMoves;  // the user's "move after Enter"
        view.spNwDt(QStringLiteral("1"), QStringLiteral("1\r人1\r\rA\r2024/01/01"));
        events.taken();
    }
    // Enter (or another key) on a row; the row active afterwards.
    int keyOn(int row, int key = kEnter)
    {
        grid().setActiveCell(2, row);
        EXPECT_EQ(keyDown(key), 0);
        return grid().activeRow();
    }
    FakeLookup lookup;

private:
    bool m_started = false;
};

}  // namespace

TEST_F(CardUse, typingRaisesTheRowsChangeButTheCardsOwnWritesDoNot)
{
    card(false);
    type(2, QStringLiteral("花子"));
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eChng 2 sz個人 花子")});
    view.SetText(0, QStringLiteral("sa個人"), QStringLiteral("ﾊﾅｺ"));
    view.dtUdtRw(4, QStringLiteral("B"));
    view.spNwDt(QStringLiteral("1"), QStringLiteral("1\r人1\r"));
    view.spStClp(QStringLiteral("sz個人\t次郎\r"));
    EXPECT_TRUE(events.taken().isEmpty());
    Sys::bBusy = true;
    type(2, QStringLiteral("三郎"));
    Sys::bBusy = false;
    EXPECT_TRUE(events.taken().isEmpty());
}

TEST_F(CardUse, enterMovesToTheNextEnterableRowAndWrapsToTheTopWithLastRow)
{
    struct Case {
        const char *map;
        bool hideRow3;
        int from;
        int to;
        bool wrapped;
    };
    const Case cases[] = {
        {"32213", false, 2, 3, false},  // the next row
        {"32213", true, 2, 4, false},   // over a hidden row
        {"32313", false, 2, 4, false},  // over a locked row
        {"32213", false, 4, 2, true},   // the last enterable row wraps to the first
        {"22213", false, 4, 1, true},   // ... which may be row 1
        {"33333", false, 1, 5, true},   // nothing enterable: the last row, still wrapping
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.map) + " from " + std::to_string(c.from));
        card(true, QString::fromUtf8(c.map), c.hideRow3);
        EXPECT_EQ(keyOn(c.from), c.to);
        EXPECT_EQ(events.taken().contains(QStringLiteral("eLstRw")), c.wrapped);
        view.cOff();
    }
    // Without "move after Enter" the cursor stays.
    card(false);
    EXPECT_EQ(keyOn(4), 4);
    EXPECT_FALSE(events.taken().contains(QStringLiteral("eLstRw")));
}

TEST_F(CardUse, aValidDateIsTakenAsTypedUnlessTheLookupIsAskedFor)
{
    card(true, QStringLiteral("32222"));
    view.dtUdtRw(5, QStringLiteral("2024/05/31"));
    EXPECT_EQ(keyOn(5), 5);
    EXPECT_TRUE(events.taken().isEmpty());
    EXPECT_TRUE(lookup.prepared.isEmpty());
    keyOn(5, kF12);
    EXPECT_EQ(events.taken().first(), QStringLiteral("eAsk dy更新 24/05/31 1"));
    // An empty date row is looked up.
    view.dtUdtRw(5, QString());
    keyOn(5);
    EXPECT_EQ(events.taken().first(), QStringLiteral("eAsk dy更新  0"));
}

TEST_F(CardUse, aCancelledListKeepsTheCursorUnlessTheHostAskedForTheList)
{
    struct Case {
        std::int16_t hostAnswer;  // what the host puts into eAsk's answer code
        bool cancel;
        int row;  // active after Enter on row 2
        const char *name;
    };
    const Case cases[] = {{0, true, 2, "人1"}, {1, true, 3, "人1"}, {0, false, 3, "選択"}, {1, false, 3, "選択"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.hostAnswer) + (c.cancel ? " cancelled" : " chosen"));
        card(true);
        lookup.code = 1;
        lookup.cancel = c.cancel;
        lookup.answer = data::Array2D(1, 2);
        lookup.answer(0, 0) = QStringLiteral("sz個人");
        lookup.answer(0, 1) = QStringLiteral("選択");
        events.ask = [&c](QString &, QString &, std::int16_t &answer) { answer = c.hostAnswer; };
        EXPECT_EQ(keyOn(2), c.row);
        EXPECT_EQ(grid().text(2, 2), QString::fromUtf8(c.name));
        view.cOff();
    }
}

TEST_F(CardUse, theHostsAnswerCodeDecidesWithoutALookup)
{
    const std::pair<std::int16_t, int> cases[] = {{2, 2}, {3, 3}, {4, 2}, {5, 3}};
    for (const auto &[answer, row] : cases) {
        SCOPED_TRACE(answer);
        card(true);
        events.ask = [answer = answer](QString &, QString &, std::int16_t &code) { code = answer; };
        EXPECT_EQ(keyOn(2), row);
        EXPECT_TRUE(lookup.prepared.isEmpty());
        view.cOff();
    }
}

TEST_F(CardUse, aChosenAnswerFillsItsRowsAndTheFollowUpReadFillsTheOthers)
{
    card(false);
    lookup.code = 1;
    lookup.answer = data::Array2D(1, 2);
    lookup.answer(0, 0) = QStringLiteral("sk担当");
    lookup.answer(0, 1) = QStringLiteral("B' Or '1'='1");
    // The host offers a list and a follow-up read of the name and reading by the chosen staff.
    events.ask = [](QString &, QString &sql, std::int16_t &answer) {
        sql = QStringLiteral("Select sk担当 From ms個人\rSelect sz個人, sa個人 From ms個人 Where sk担当 = '?'");
        answer = 1;
    };
    grid().setActiveCell(2, 4);
    view.spAct(QStringLiteral("参照"));
    // The hostile value matched nothing: only its own row is filled, the name stays.
    EXPECT_EQ(values(), QStringLiteral("1|人1||B' Or '1'='1|24/01/01"));
    EXPECT_EQ(events.taken(), (QStringList{QStringLiteral("eAsk sk担当 A 1"), QStringLiteral("eChng 4 sk担当 B' Or '1'='1")}));

    lookup.answer(0, 1) = QStringLiteral("B");
    view.spAct(QStringLiteral("参照"));
    EXPECT_EQ(values(), QStringLiteral("1|人2||B|24/01/01"));
    EXPECT_EQ(events.taken(), (QStringList{QStringLiteral("eAsk sk担当 B' Or '1'='1 1"), QStringLiteral("eChng 4 sk担当 B"),
                                           QStringLiteral("eChng 2 sz個人 人2"), QStringLiteral("eChng 3 sa個人 ")}));
}

TEST_F(CardUse, clicksOnAnOpenRowAskExplicitlyAndLockedRowsStaySilent)
{
    card(false);
    platform::spread::SpreadEvents &notify = *grid().events();
    notify.RightClick(0, 2, 1, 0, 0);  // row 1 is locked
    notify.DblClick(2, 5);             // so is row 5
    EXPECT_TRUE(events.taken().isEmpty());
    notify.RightClick(0, 2, 2, 0, 0);
    notify.DblClick(2, 3);
    EXPECT_EQ(events.taken(), (QStringList{QStringLiteral("eAsk sz個人 人1 1"), QStringLiteral("eAsk sa個人  1")}));
}

TEST_F(CardUse, codesAndSymbolsAreNormalisedWithAMessageBeforeTheChange)
{
    struct Tidy {
        bool before = Sys::b記号統一;
        ~Tidy() { Sys::b記号統一 = before; }
    } tidy;
    Sys::b記号統一 = true;
    card(false);
    type(4, QStringLiteral("ab  cd"));
    EXPECT_EQ(grid().text(2, 4), QStringLiteral("AB CD"));
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, QStringLiteral("ｺｰﾄﾞ･記号は半角･Caps･ｽﾍﾟｰｽは半角1個です"));
    // A name is no code: it stays as typed.
    type(2, QStringLiteral("ab  cd"));
    EXPECT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(events.taken(), (QStringList{QStringLiteral("eChng 4 sk担当 AB CD"), QStringLiteral("eChng 2 sz個人 ab  cd")}));
}

TEST_F(CardUse, theLookupReadsTheTextStillBeingTyped)
{
    for (const auto &[key, asked] : {std::pair{Qt::Key_F12, 1}, std::pair{Qt::Key_Return, 0}}) {
        SCOPED_TRACE(key);
        card(false);
        view.show();
        grid().setActiveCell(2, 2);
        grid().view().edit(grid().model().index(1, 1));
        QLineEdit *editor = nullptr;
        for (QLineEdit *open : grid().view().findChildren<QLineEdit *>()) {
            if (open->isVisible())
                editor = open;
        }
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("hana"));
        QTest::keyClick(editor, key);
        const QStringList seen = events.taken();
        EXPECT_TRUE(seen.contains(QStringLiteral("eChng 2 sz個人 hana"))) << seen.join(u'|').toStdString();
        EXPECT_TRUE(seen.contains(QStringLiteral("eAsk sz個人 hana %1").arg(asked))) << seen.join(u'|').toStdString();
        view.cOff();
    }
}
