// The messages page (できごと) of the slip entry window writes only under the record the slip
// shows: without one (cleared, copied as new, a number not stored) nothing is typed or stored
// there, and a new person's messages go under its number once it is stored. Read back from the
// database file with sqlite3.
#include "tests/windows/Dn12SaveSupport.h"

#include "documents/messages/uMbx.h"

#include <QLineEdit>

#include <functional>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

using Dn12MessagesPage = Dn12Save;

TEST_F(Dn12MessagesPage, WithoutARecordNothingIsWrittenUnderThePersonShownBefore)
{
    const struct {
        const char *name;
        std::function<void(windows::Dn12 &)> leave;
    } cases[] = {
        {"初期化", [](windows::Dn12 &shown) { shown.fnMenu(5, 3); }},
        {"複写して新規", [](windows::Dn12 &shown) { shown.fnMenu(3, 3); }},
        {"a number not stored", [](windows::Dn12 &shown) { shown.fnKensaku(u"99999"_s); }},
    };
    for (const auto &c : cases) {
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
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"初回　一子"_s);
    save(shown);
    ASSERT_EQ(lastPanel(), (std::pair{u"更新し､再表示しました"_s, 0}));
    writeMessage(shown, u"first"_s, u"本文"_s);
    EXPECT_EQ(read(u"Select sa文書, no文書, sz表題 From msMbx Where sz表題 Collate Binary='first'"_s), u"M|1421|first"_s);
}

}  // namespace
}  // namespace dn12test
