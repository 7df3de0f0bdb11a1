// The messages page (できごと) of the slip entry window writes only under the record the slip
// shows: without one (cleared, copied as new, a number not stored) nothing is typed or stored
// there, and a new person's messages go under its number once it is stored. Read back from the
// database file with sqlite3.
#include "tests/windows/Dn12SaveSupport.h"

#include "windows/frame/UprightTabBar.h"

#include "documents/messages/uMbx.h"

#include "platform/richtext/TxControl.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

using Dn12MessagesPage = Dn12Save;

TEST_F(Dn12MessagesPage, WithoutARecordNothingIsWrittenUnderThePersonShownBefore)
{
    for (const LeaveRecord &c : waysToASlipWithoutRecord()) {
        SCOPED_TRACE(c.name);
        windows::Dn12 &shown = open();
        shown.fnKensaku(u"1227"_s);
        c.leave(shown);
        const QString before = storedTables();
        writeMessage(shown, u"misplaced"_s, u"本文"_s);
        EXPECT_EQ(storedTables(), before);
        EXPECT_TRUE(shown.messages().titleBox()->isReadOnly());
        EXPECT_EQ(lastPanel(), (std::pair{u"できごとは登録を更新してから入力して下さい"_s, 4}));
        closeWindow();
    }
}

// A message being typed belongs to the record the slip shows. Before the slip leaves it (another
// record, copy as new, clear) the page asks to store the message there: when it cannot (the
// message has no body) the slip stays on the record with it, and once complete the message goes
// under that record and the slip moves on; No drops it and the slip moves on.
TEST_F(Dn12MessagesPage, TheSlipLeavesItsRecordOnlyOnceTheMessageBeingTypedLetGo)
{
    const LeaveRecord ways[] = {
        {"another record by its number", [](windows::Dn12 &shown) { shown.fnKensaku(u"1228"_s); }},
        {"複写して新規", [](windows::Dn12 &shown) { shown.fnMenu(3, 3); }},
        {"初期化", [](windows::Dn12 &shown) { shown.fnMenu(5, 3); }},
    };
    const auto startMessage = [](windows::Dn12 &shown, const QString &title) {
        emit shown.tabStrip().tabBarClicked(shown.sheetCount() + 1);
        shown.menuItem(u"mnMbx"_s, 2)->trigger();
        QTest::keyClicks(shown.messages().titleBox(), title);
    };
    const auto filedUnder = [this](const QString &title) {
        return read(u"Select no文書 From msMbx Where sz表題 Collate Binary='"_s + title + u"'"_s);
    };
    int typed = 0;
    for (const LeaveRecord &way : ways) {
        SCOPED_TRACE(way.name);
        windows::Dn12 &shown = open();
        shown.fnKensaku(u"1227"_s);
        const QString half = u"half"_s + QString::number(++typed);
        startMessage(shown, half);
        ASSERT_TRUE(shown.messages().holdsUnsavedMessage());

        data.ui.refuse = false;  // store it
        data.ui.messages.clear();
        way.leave(shown);
        EXPECT_EQ(lastMessage(), u"現在の文書を追加しますか"_s);
        EXPECT_EQ(lastPanel().first, u"表題と本文のない文書は保存できません"_s);
        EXPECT_EQ(shown.header().sDno(), u"1227"_s) << "the slip stays with the message";
        EXPECT_EQ(shown.messages().documentNumber(), 1227);
        EXPECT_EQ(shown.messages().titleBox()->text(), half);

        shown.messages().body()->setSelText(u"本文"_s);
        way.leave(shown);
        EXPECT_EQ(filedUnder(half), u"1227"_s);
        EXPECT_NE(shown.header().sDno(), u"1227"_s) << "the slip moved on once the message was stored";

        shown.fnKensaku(u"1227"_s);
        const QString dropped = u"dropped"_s + QString::number(typed);
        startMessage(shown, dropped);
        shown.messages().body()->setSelText(u"本文"_s);
        data.ui.refuse = true;  // drop it
        way.leave(shown);
        EXPECT_EQ(filedUnder(dropped), QString());
        EXPECT_NE(shown.header().sDno(), u"1227"_s);
        EXPECT_FALSE(shown.messages().holdsUnsavedMessage());
        data.ui.refuse = false;
        closeWindow();
    }
}

// The re-read after the save names the new person to the page.
TEST_F(Dn12MessagesPage, ANewPersonsMessagesGoUnderItsNumberOnceStored)
{
    EXPECT_EQ(messageOfANewPerson(), u"M|1421|first"_s);
}

}  // namespace
}  // namespace dn12test
