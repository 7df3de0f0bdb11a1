// A slip shown protected, because another terminal holds its record, changes nothing from here:
// no delete, no row command, no save by F8 or by the document page's own save, read back from the
// database file. Another terminal is a second connection that writes its name into the lock column.
#include "tests/windows/Dn12SaveSupport.h"

#include "documents/editor/uTxm.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "platform/db/Database.h"
#include "platform/richtext/TxControl.h"
#include "platform/slipgrid/SlipGrid.h"

#include "core/Sys.h"

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

class Dn12Held : public Dn12Save {
protected:
    // Terminal PC-A takes the record's lock, as its first edit does.
    void holdElsewhere(const QString &number)
    {
        data_test::run(*terminalA, {u"Update ms個人 Set sa排他='PC-A' Where no個人="_s + number});
    }
    QString holder(const QString &number) const
    {
        return read(u"Select sa排他 From ms個人 Where no個人="_s + number);
    }

    std::unique_ptr<platform::db::Database> terminalA = data.open(u"Dbs/Zelta.mdb"_s);
};

// Held when it was opened, or taken by the other terminal afterwards: the delete leaves the
// record, its rows and its lock as they are.
TEST_F(Dn12Held, ARecordAnotherTerminalHoldsIsNotDeleted)
{
    const struct {
        const char *name;
        bool takenAfterOpening;
    } cases[] = {{"held when opened", false}, {"taken after opening", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        windows::Dn12 &shown = open();
        if (!c.takenAfterOpening)
            holdElsewhere(u"1227"_s);
        shown.fnKensaku(u"1227"_s);
        if (c.takenAfterOpening)
            holdElsewhere(u"1227"_s);
        else
            EXPECT_FALSE(shown.menuItem(u"mnEdit"_s, 11)->isEnabled());
        const QString before = storedTables();
        shown.askPlain = [](const QString &) { return true; };
        shown.fnMenu(3, 11);
        EXPECT_EQ(storedTables(), before);
        EXPECT_EQ(holder(u"1227"_s), u"PC-A"_s);
        EXPECT_EQ(shown.header().sDno(), u"1227"_s);
        EXPECT_TRUE(shown.header().isProtected());
        data_test::run(*terminalA, {u"Update ms個人 Set sa排他='' Where no個人=1227"_s});
        closeWindow();
    }
}

// Row commands, F8 and the document page's own save all leave the held slip and the database as
// they were; nothing enables F8.
TEST_F(Dn12Held, NoCommandChangesAHeldSlip)
{
    holdElsewhere(u"1227"_s);
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    ASSERT_TRUE(shown.header().isProtected());
    const int rows = shown.sheet(0).grid().RowCount();
    const QString before = storedTables();

    for (int item : {1, 2, 4}) {
        shown.fnMenu(4, item);
        EXPECT_EQ(shown.sheet(0).grid().RowCount(), rows) << item;
    }
    EXPECT_EQ(shown.menuState(), 2);
    EXPECT_FALSE(key(u"F8"_s)->enabled);
    shown.fnMenu(3, 9);

    EXPECT_EQ(shown.document().control()->editMode(), 1) << "the document takes no typing";
    typeDocument(shown, u"書けないはずの文書"_s);
    shown.document().rtAct(4);

    EXPECT_EQ(storedTables(), before);
    EXPECT_EQ(shown.menuState(), 2);
    EXPECT_EQ(lastPanel(), (std::pair{u"読込専用です　変更できません"_s, 4}));
}

// A record shown free that the other terminal takes before the first edit here becomes protected
// whole at that edit: its rows too, so that nothing typed there can be saved.
TEST_F(Dn12Held, ARecordTakenBeforeTheFirstEditIsProtectedWhole)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    ASSERT_FALSE(shown.header().isProtected());
    holdElsewhere(u"1227"_s);
    shown.header().EdtMd(u"修正"_s);
    EXPECT_TRUE(shown.header().isProtected());
    EXPECT_TRUE(shown.sheet(0).isProtected());
    EXPECT_EQ(shown.document().control()->editMode(), 1);
    EXPECT_FALSE(shown.menuItem(u"mnEdit"_s, 11)->isEnabled());
    EXPECT_EQ(holder(u"1227"_s), u"PC-A"_s);
}

}  // namespace
}  // namespace dn12test
