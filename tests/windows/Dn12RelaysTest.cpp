// What the slip entry window does with its views' events: the header's and the sheets' events
// reach the controller one to one (the sheet's index added) and the controller's answers go back
// to the view; the candidate list, the tab strip and the array handed over by a search.
#include "tests/windows/Dn12TestSupport.h"

#include "windows/frame/UprightTabBar.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "data/FieldRowArray.h"
#include "data/tSQL.h"
#include "data/zSvr.h"

#include "core/Convert.h"

#include "tests/support/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

using Dn12Relays = Dn12Test;

TEST_F(Dn12Relays, HeaderEventsReachTheControllerAndItsAnswerGoesBack)
{
    script.onHeaderAsk = [](QString &sQ) { sQ = u"CL:Select sk担当 From ms担当"_s; };
    windows::Dn12 &shown = open();
    takeCalls();
    slip::uDnp &header = shown.header();
    QString sFL = u"ms個人"_s, sEn = u"佐"_s, sQ, sNxt = u"sz担当"_s, sEd = u"修正"_s, key = u"1227"_s, cell = u"sz個人"_s;
    std::int16_t iAns = 1;
    bool bMs = true, bAsk = false;
    core::Variant value(u"今井"_s);
    emit header.eAsk(sFL, sEn, sQ, sNxt, iAns, bMs);
    EXPECT_EQ(sQ, u"CL:Select sk担当 From ms担当"_s);
    emit header.eChng(value, cell, bAsk);
    emit header.ePrUdt(sEd, key);
    emit header.eAftUdt(sEd, key);
    emit header.eNewRow();
    emit header.eEntCell(cell);
    EXPECT_EQ(joined(takeCalls()),
              "eDnpAsk ms個人 佐  sz担当 1 1|eDnpChng 今井 sz個人 0|eDnpPrUdt 修正 1227|eDnpAftUdt 修正 1227|eDnpNewRow|"
              "eDnpEntCell sz個人");
}

// Every sheet event carries the sheet's index; a change makes the slip edited, also when it
// names no cell (and then raises no event).
TEST_F(Dn12Relays, SheetEventsCarryTheSheetsIndex)
{
    script.sheets = 3;
    script.onRowAsk = [](QString &sQ) { sQ = u"answered"_s; };
    windows::Dn12 &shown = open();
    takeCalls();
    slip::uDnr &third = shown.sheet(2);
    QString sFL = u"tb連絡先"_s, sEn, sQ, sNxt, sEd = u"追加"_s, cell = u"sa電話"_s, none;
    std::int16_t iAns = 0;
    bool bMs = false, bMlt = true, bRt = false;
    std::int32_t row = 4;
    core::Variant value(u"03"_s), key(std::int32_t(77));
    emit third.eAsk(sFL, sEn, sQ, sNxt, iAns, bMs, bMlt);
    EXPECT_EQ(sQ, u"answered"_s);
    emit third.ePrUdt(sEd, key, row);
    emit third.eAftUdt(sEd, key, row);
    emit third.eNewRow();
    emit third.eEntCell(cell, row);
    emit third.eChng(value, none, row, sNxt, bRt);
    EXPECT_EQ(shown.menuState(), 4);
    emit third.eChng(value, cell, row, sNxt, bRt);
    QStringList events = takeCalls();
    events.removeIf([](const QString &call) { return !call.startsWith(u"eDnr"); });
    EXPECT_EQ(joined(events), "eDnrAsk 2 tb連絡先    0 0 1|eDnrPrUdt 2 追加 77 4|eDnrAftUdt 2 追加 77 4|"
                              "eDnrNewRow 2|eDnrEntCell 2 sa電話 4|eDnrChng 2 03 sa電話 4  0");
}

// The header's row carries its document's number with every write but a delete.
TEST_F(Dn12Relays, TheHeadersWriteCarriesTheDocumentNumberButADeletesDoesNot)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    shown.header().SetText(u"no備考"_s, core::Variant(std::int32_t(55)));
    tSQL &statement = tSQL::instance();
    for (const char16_t *word : {u"追加", u"修正", u"削除"}) {
        SCOPED_TRACE(QString::fromUtf16(word).toStdString());
        const bool deletes = word == std::u16string_view(u"削除");
        if (deletes)
            statement.DEL(u"ms個人"_s);
        else
            statement.UDT(u"ms個人"_s);
        statement.WHR(u"no個人"_s, core::Variant(std::int32_t(1227)));
        QString kind = QString::fromUtf16(word), key = u"1227"_s;
        emit shown.header().ePrUdt(kind, key);
        EXPECT_EQ(statement.QsGtSQL().contains(u"no備考 = 55"_s), !deletes) << statement.QsGtSQL().toStdString();
    }
    statement.DEL(QString());
}

// A candidate opens the record in its first column; an empty one opens nothing.
TEST_F(Dn12Relays, ACandidateOpensTheRecordInItsFirstColumn)
{
    windows::Dn12 &shown = open();
    shown.candidates().setMaxRows(2);
    shown.candidates().SetText(1, 1, u"1227"_s);
    takeCalls();
    emit shown.candidates().eDblClick(2);
    EXPECT_TRUE(takeCalls().filter(u"eFrmSlc"_s).isEmpty());
    emit shown.candidates().eDblClick(1);
    EXPECT_EQ(shown.header().sDno(), u"1227"_s);
}

// A search hands its rows over as a field-by-row array: one row shows one row, three fields
// fill columns 1 to 3.
TEST_F(Dn12Relays, ASearchsArrayFillsTheCandidates)
{
    windows::Dn12 &shown = open();
    struct Case {
        const char16_t *query;
        int rows;
        const char16_t *lastCell;
    };
    for (const Case &c : {Case{u"Select no個人, sz個人 From ms個人 Where no個人=1227", 1, u"今井　哲也"},
                          Case{u"Select no個人, sz個人, sz勤務先 From ms個人 Where no個人 In (1227, 1228) Order By no個人", 2,
                               nullptr}}) {
        QString query = QString::fromUtf16(c.query);
        data::FieldRowArray rows;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(query, rows, count);
        EXPECT_TRUE(shown.fnDnSnsho(rows));
        EXPECT_EQ(shown.candidates().MaxRows(), c.rows);
        EXPECT_EQ(core::CStr(shown.candidates().GetTextRC(c.rows, 1)), core::CStr(rows(0, c.rows - 1)));
        const int lastField = rows.fieldCount() - 1;
        EXPECT_EQ(core::CStr(shown.candidates().GetTextRC(c.rows, lastField + 1)),
                  c.lastCell ? QString::fromUtf16(c.lastCell) : core::CStr(rows(lastField, c.rows - 1)));
    }
}

// With one sheet: tab 1 the sheet, 2 the document, 3 the messages, and the pane holds exactly one,
// whether the tab was clicked or reached by the arrow keys or the wheel.
TEST_F(Dn12Relays, TabsSwitchTheLowerPane)
{
    windows::Dn12 &shown = open();
    const QWidget *pages[] = {&shown.sheet(0), &shown.document(), &shown.messages()};
    windows::UprightTabBar &tabs = shown.tabStrip();
    const auto expectShown = [&](int tab, const char *how) {
        EXPECT_EQ(tabs.currentIndex(), tab) << how;
        EXPECT_EQ(shown.pageInPane(), pages[tab]) << how << " " << tab;
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(pages[other]->isVisible(), other == tab) << how << " " << tab << " " << other;
    };
    for (int tab : {2, 0, 1}) {
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
        expectShown(tab, "click");
    }
    tabs.setFocus();
    for (const auto &[key, tab] : {std::pair{Qt::Key_Right, 2}, std::pair{Qt::Key_Left, 1}, std::pair{Qt::Key_Left, 0}}) {
        QTest::keyClick(&tabs, key);
        expectShown(tab, "key");
    }
    const QPoint middle = tabs.rect().center();
    QWheelEvent wheel(middle, tabs.mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&tabs, &wheel);
    expectShown(1, "wheel");
}

// Enter on the header's end cell goes on in the first sheet, whichever sheet was last active.
TEST_F(Dn12Relays, TheHeadersEndGoesOnInTheFirstSheet)
{
    script.sheets = 2;
    windows::Dn12 &shown = open();
    shown.activateWindow();
    shown.sheet(1).setFocus();
    emit shown.header().eEntTAB();
    QApplication::processEvents();
    EXPECT_TRUE(shown.sheet(0).isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &shown.sheet(0));
}

// The toolbar's number search opens the one record it found; Enter in its search box moves on to
// the candidate list.
TEST_F(Dn12Relays, TheToolbarOpensItsRecordAndHandsOverToTheCandidates)
{
    windows::Dn12 &shown = open();
    shown.activateWindow();
    QString number = u"1227"_s;
    emit shown.toolbar().eSlctNo(number);
    EXPECT_EQ(shown.header().sDno(), u"1227"_s);
    mainArea.activateWindow();  // the wait banner was the active window a moment
    emit shown.toolbar().eFndEnt();
    QApplication::processEvents();
    const QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == &shown.candidates() || shown.candidates().isAncestorOf(focus));
}

// "明細行" is open while a sheet has the focus, and that sheet is the one row commands act on.
TEST_F(Dn12Relays, TheRowMenuFollowsTheFocusedSheet)
{
    script.sheets = 2;
    windows::Dn12 &shown = open();
    shown.activateWindow();
    shown.tabStrip().setCurrentIndex(1);
    shown.sheet(1).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(shown.activeSheet(), 1);
    EXPECT_TRUE(shown.menuItem(u"mnEdit"_s, 5)->isEnabled());
    shown.header().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(shown.activeSheet(), 0);
    EXPECT_FALSE(shown.menuItem(u"mnEdit"_s, 5)->isEnabled());
}

// A sheet's right click asks for the row menu: its items take the row's state, the delete item
// the caption the sheet offers.
TEST_F(Dn12Relays, ARowsPopupSetsTheRowItemsFromTheSheet)
{
    script.sheets = 2;
    windows::Dn12 &shown = open();
    QString restore = u"行復活(&D)"_s;
    bool copy = false, remove = false, undo = true;
    emit shown.sheet(1).ePop(restore, copy, remove, undo);
    EXPECT_EQ(shown.activeSheet(), 1);
    EXPECT_EQ(shown.menuItem(u"mnEdtDr"_s, 4)->text(), u"行復活(&D)"_s);
    const bool enabled[] = {true, true, false, false, false};
    for (int item : {0, 1, 2, 4})
        EXPECT_EQ(shown.menuItem(u"mnEdtDr"_s, item)->isEnabled(), enabled[item]) << item;
    EXPECT_TRUE(shown.subMenu(u"mnEdit"_s, 5)->isVisible());
    shown.subMenu(u"mnEdit"_s, 5)->hide();
}

// The message page's menu pops up on its right click; "一括表示" shows all messages as one text,
// where new and change have nothing to act on.
TEST_F(Dn12Relays, TheMessageMenuPopsUpAndSwitchesTheWholeText)
{
    windows::Dn12 &shown = open();
    emit shown.messages().eMbxPop(false);
    QMenu *menu = shown.subMenu(u"mnJb"_s, 5);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    QAction *whole = shown.menuItem(u"mnMbx"_s, 0);
    for (bool checked : {true, false}) {
        whole->trigger();
        EXPECT_EQ(whole->isChecked(), checked);
        EXPECT_EQ(shown.messages().isListView(), !checked);
        for (int item : {2, 3})
            EXPECT_EQ(shown.menuItem(u"mnMbx"_s, item)->isEnabled(), !checked) << item;
    }
}

// The document is read by the number in the header; none, or a number not stored, leaves the
// editor empty.
TEST_F(Dn12Relays, ARecordsDocumentIsReadByItsNumber)
{
    QFile sample(testing_support::sourcePath(u"tests/fixtures/wordfile/features.doc"_s));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    auto main = data.open(u"Dbs/Zelta.mdb"_s);
    ASSERT_TRUE(main->execute(u"Insert Into rt備考 (no備考, ob備考) Values (7, ?)"_s, {core::Variant(sample.readAll())}));
    data_test::run(*main, {u"Update ms個人 Set no備考=7 Where no個人=1227"_s, u"Update ms個人 Set no備考=8 Where no個人=1228"_s});
    windows::Dn12 &shown = open();
    const auto documentText = [&shown] {
        QByteArray bytes;
        QString text, title;
        bool ok = false;
        shown.document().GetData(bytes, text, title, ok);
        return text.trimmed();
    };
    shown.fnKensaku(u"1227"_s);
    EXPECT_FALSE(documentText().isEmpty());
    EXPECT_FALSE(shown.document().bDcEdt());
    for (const char16_t *without : {u"1228", u"1001"}) {
        shown.fnKensaku(QString::fromUtf16(without));
        EXPECT_TRUE(documentText().isEmpty()) << QString::fromUtf16(without).toStdString();
    }
}

}  // namespace
}  // namespace dn12test
