// The person ledger as a user meets it: 個人台帳 chosen on the job panel of the started program
// opens the slip entry window with the roster's controller on the practice database.
#include "roster/Usr.h"
#include "roster/uDn12.h"

#include "windows/frame/UprightTabBar.h"
#include "windows/ledger/Dn12.h"

#include "grids/uKoh.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "shell/aJob.h"
#include "shell/uFky.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Sys.h"

#include "tests/shell/StartFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class PersonLedger : public shell_testing::StartTest {
protected:
    PersonLedger() { roster::Usr::install(); }

    windows::Dn12 *choose(const QString &job) { return qobject_cast<windows::Dn12 *>(chooseJob(job)); }
};

TEST_F(PersonLedger, OpensWithOneContactSheetAndShowsAPersonWithContacts)
{
    ASSERT_TRUE(start());
    windows::Dn12 *ledger = choose(u"個人台帳"_s);
    ASSERT_NE(ledger, nullptr);
    QStringList tabs;
    for (int i = 0; i < ledger->tabStrip().count(); ++i)
        tabs << ledger->tabStrip().tabText(i);
    EXPECT_EQ(tabs.join(u'|').toStdString(), "　自宅等　|備考|できごと");
    EXPECT_EQ(ledger->sheetKinds(), u"C"_s);
    // The tools offer the card, which F6 prints.
    EXPECT_TRUE(ledger->menuItem(u"mnJb"_s, 4)->isVisible());
    EXPECT_TRUE(ledger->keyBar().keyMap().contains(u"F6="_s));
    EXPECT_TRUE(ledger->menuItem(u"mnUser"_s, 0)->isEnabled()) << "the roster offers carry-over groups";
    EXPECT_TRUE(ledger->copiesRowsAsNew());
    EXPECT_NE(ledger->header().readingBox(), nullptr) << "the name's reading goes to sa個人";

    ledger->fnMenu(5, 1);
    EXPECT_EQ(ledger->candidates().MaxRows(), 100);
    ledger->fnKensaku(u"1227"_s);
    EXPECT_EQ(core::CStr(ledger->header().GetText(u"sz個人"_s)), u"今井　哲也"_s);
    EXPECT_EQ(core::CStr(ledger->header().GetText(u"sz担当"_s)), u"野村　隼人"_s);
    EXPECT_EQ(core::CStr(ledger->sheet(0).GetText(u"sk連絡"_s, 1)), u"支店"_s);
    EXPECT_EQ(ledger->menuState(), 2);
    closeMainWindow();
}

// The update stamps of the header and the contact rows are kept in hidden cells: opening the
// ledger and showing a person reports nothing of the slip logic, and the card still reads the stamp.
TEST_F(PersonLedger, OpeningAndShowingAPersonWritesNoDiagnostics)
{
    ASSERT_TRUE(start());
    windows::Dn12 *ledger = choose(u"個人台帳"_s);
    ASSERT_NE(ledger, nullptr);
    ledger->fnKensaku(u"1227"_s);
    ASSERT_EQ(core::CStr(ledger->header().GetText(u"sz個人"_s)), u"今井　哲也"_s);
    EXPECT_EQ(core::Format(ledger->header().GetText(u"dy更新"_s), u"yyyy/mm/dd"_s), u"2023/08/17"_s);
    QFile log(dataFile(u"diagnostic.log"_s));
    const QString written = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    EXPECT_FALSE(written.contains(u"\tzDnp\t"_s)) << written.toStdString();
    closeMainWindow();
}

TEST(PersonLedgerSetUp, TheStandardConditionsCoverThePersonTable)
{
    const QStringList rows = roster::Usr::usLstCols().split(u'/');
    EXPECT_EQ(rows.size(), 22);
    EXPECT_EQ(rows.first(), u"登録,No,K.no個人"_s);
    EXPECT_EQ(rows.last(), u"住所,,K.sz住所1"_s);
    EXPECT_TRUE(roster::uDn12::fn個人SQL().endsWith(u" From ms個人 K, ms担当 T Where K.sk担当 = T.sk担当 And K.no個人=?"_s));
}

}  // namespace
