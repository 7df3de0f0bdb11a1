// The record commands of the slip entry window: undo, copy as new, the slip as text on the
// clipboard (read back by Python's csv module) and the header's carry-over settings.
#include "tests/windows/Dn12SaveSupport.h"

#include "grids/uKoh.h"

#include "documents/editor/uTxm.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"

#include "slip/NoEvents.h"
#include "slip/sbKrks.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "tests/support/PythonCsv.h"
#include "tests/support/Waits.h"

#include "core/Convert.h"

#include <QApplication>
#include <QPushButton>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

using Dn12RecordCommands = Dn12Save;

QString cell(windows::Dn12 &shown, const QString &name)
{
    return core::CStr(shown.header().GetText(name));
}

QString rowCell(windows::Dn12 &shown, const QString &name, int row, int sheet = 0)
{
    return core::CStr(shown.sheet(sheet).GetText(name, row));
}

// Undo of a record never stored clears it as F2 does, candidate list included.
TEST_F(Dn12RecordCommands, UndoOfANewRecordClearsTheSlipAndTheCandidates)
{
    windows::Dn12 &shown = open();
    shown.fnMenu(5, 1);
    ASSERT_GT(shown.candidates().MaxRows(), 0);
    shown.fnMenu(5, 3);
    fillPerson(shown, u"取消　一"_s);
    shown.fnMenu(3, 0);
    EXPECT_TRUE(cell(shown, u"sz個人"_s).isEmpty());
    EXPECT_EQ(shown.candidates().MaxRows(), 0);
    EXPECT_EQ(lastPanel(), (std::pair{u"登録を初期化しました"_s, 0}));
}

// Undo of a stored record: the header's stored values and the rows as the database holds them,
// not as the sheet kept them in memory.
TEST_F(Dn12RecordCommands, UndoOfAStoredRecordReadsTheRowsAgain)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    const QString name = cell(shown, u"sz個人"_s);
    const QString address = rowCell(shown, u"sz住所1"_s, 0);
    shown.header().SetText(u"sz個人"_s, u"書き換えた名前"_s);
    shown.sheet(0).grid().setCellValue(u"sz住所1"_s, 0, u"書き換えた住所"_s);
    shown.sheet(0).grid().setCellStoredValue(u"sz住所1"_s, 0, u"記憶だけの住所"_s);
    shown.fnMenu(3, 0);
    EXPECT_EQ(cell(shown, u"sz個人"_s), name);
    EXPECT_EQ(rowCell(shown, u"sz住所1"_s, 0), address);
    EXPECT_EQ(shown.header().sDno(), u"1227"_s);
}

// Copy as new without copying the rows: the header keeps its values without a number, the
// sheets and the document are empty; state 6 is heard before 4; the save stores a new person and
// leaves the original as it was.
TEST_F(Dn12RecordCommands, CopyAsNewWithoutRowsSavesANewPerson)
{
    script.bNdn = true;
    windows::Dn12 &shown = open();
    ASSERT_FALSE(shown.copiesRowsAsNew());
    shown.fnKensaku(u"1227"_s);
    const QString name = cell(shown, u"sz個人"_s);
    const QString contacts = read(u"Select Count(*) From tb連絡先 Where no個人=1227"_s);
    typeDocument(shown, u"元の文書"_s);
    takeCalls();
    shown.fnMenu(3, 3);
    EXPECT_EQ(joined(hooks().filter(u"EdtMode"_s)), "EdtMode 6|EdtMode 4");
    EXPECT_EQ(shown.menuState(), 4);
    EXPECT_TRUE(shown.header().sDno().isEmpty());
    EXPECT_EQ(cell(shown, u"sz個人"_s), name);
    EXPECT_TRUE(rowCell(shown, u"sz住所1"_s, 0).isEmpty());
    EXPECT_FALSE(shown.document().bHaveData());
    EXPECT_EQ(core::CLng(shown.header().GetText(u"no備考"_s)), 0);

    save(shown);
    const QString number = read(u"Select Max(no個人) From ms個人"_s);
    EXPECT_EQ(number, u"1421"_s);
    EXPECT_EQ(read(u"Select sz個人 From ms個人 Where no個人="_s + number), name);
    EXPECT_EQ(read(u"Select Count(*) From tb連絡先 Where no個人="_s + number), u"0"_s);
    EXPECT_EQ(read(u"Select Count(*) From tb連絡先 Where no個人=1227"_s), contacts) << "the original keeps its rows";
}

// The header's text, then each sheet's after CR LF: tab-separated text as Python's csv reads it.
TEST_F(Dn12RecordCommands, TheClipboardHoldsTheHeaderAndEachSheet)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    shown.fnMenu(2, 4);
    const QString text = data.ui.clipboard;
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(cell(shown, u"sz個人"_s)));
    EXPECT_TRUE(text.contains(u"\r\n"_s)) << "a line break before the sheet's text";
    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(text);
    if (!rows)
        GTEST_SKIP() << "python3 is not installed";
    bool nameFound = false, addressFound = false;
    for (const QStringList &row : *rows) {
        nameFound = nameFound || row.contains(cell(shown, u"sz個人"_s));
        addressFound = addressFound || row.contains(rowCell(shown, u"sz住所1"_s, 0));
    }
    EXPECT_TRUE(nameFound);
    EXPECT_TRUE(addressFound);
}

TEST_F(Dn12RecordCommands, WithoutSheetsTheClipboardHoldsTheHeaderAlone)
{
    script.sheets = 0;
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    shown.header().spAct(u"貼付"_s);
    const QString header = data.ui.clipboard;
    data.ui.clipboard.clear();
    shown.fnMenu(2, 4);
    EXPECT_EQ(data.ui.clipboard, header);
    EXPECT_FALSE(data.ui.clipboard.endsWith(u"\r\n"_s));
}

// Cancelled, nothing is stored; OK stores the checked groups for the header.
TEST_F(Dn12RecordCommands, CarryOverSettingsAreStoredOnlyWhenConfirmed)
{
    script.sCrA = u"勤務先,担当"_s;
    windows::Dn12 &shown = open();
    QString all, chosen;
    shown.header().GtCryFd(all, chosen);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        QString answered;
        testing_support::whenModalShown<slip::sbKrks>([&](slip::sbKrks &dialog) {
            for (int row = 1; row <= dialog.grid().maxRows(); ++row)
                dialog.grid().setValue(1, row, row == 1 ? u"1"_s : u"0"_s);
            if (dialog.grid().maxRows() > 0)
                answered = dialog.grid().text(2, 1);
            dialog.button(confirm ? 0 : 1).click();
        });
        shown.fnMenu(15, 0);
        QString allAfter, chosenAfter;
        shown.header().GtCryFd(allAfter, chosenAfter);
        EXPECT_EQ(chosenAfter, confirm ? answered : chosen);
    }
}

}  // namespace
}  // namespace dn12test
