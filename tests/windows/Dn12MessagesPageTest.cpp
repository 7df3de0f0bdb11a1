// The messages page (できごと) of the slip entry window writes only under the record the slip
// shows: without one (cleared, copied as new, a number not stored) nothing is typed or stored
// there, and a new person's messages go under its number once it is stored. Read back from the
// database file with sqlite3.
#include "tests/windows/Dn12SaveSupport.h"

#include "documents/messages/uMbx.h"

#include <QLineEdit>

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

// The re-read after the save names the new person to the page.
TEST_F(Dn12MessagesPage, ANewPersonsMessagesGoUnderItsNumberOnceStored)
{
    EXPECT_EQ(messageOfANewPerson(), u"M|1421|first"_s);
}

}  // namespace
}  // namespace dn12test
