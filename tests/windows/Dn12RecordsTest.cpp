// Opening records in the slip entry window: by number, from the search dialog and the recent
// records, a number not stored, a record the controller or another terminal protects, hostile
// keys, and edits that are not dropped unasked.
#include "tests/windows/Dn12TestSupport.h"
#include "tests/support/Waits.h"

#include "search/So10.h"

#include "grids/uKoh.h"

#include "platform/richtext/TxControl.h"
#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "documents/messages/uMbx.h"

#include "shell/sbWait.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

using Dn12Records = Dn12Test;

QString shownNumber(windows::Dn12 &shown)
{
    return shown.header().sDno();
}

int contactRows(windows::Dn12 &shown)
{
    int rows = 0;
    for (int row = 0; row < shown.sheet(0).MaxRows(); ++row) {
        if (!core::CStr(shown.sheet(0).GetText(u"sz住所1"_s, row)).isEmpty())
            ++rows;
    }
    return rows;
}

TEST_F(Dn12Records, AnEmptyNumberDoesNothingAtAll)
{
    windows::Dn12 &shown = open();
    takeCalls();
    const auto panels = data.ui.panel.size();
    shown.fnKensaku(QString());
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(data.ui.panel.size(), panels);
    EXPECT_EQ(shell::sbWait::shown(), nullptr);
}

TEST_F(Dn12Records, AStoredRecordOpensWithItsRowsAndIsAnnouncedOnce)
{
    windows::Dn12 &shown = open();
    takeCalls();
    shown.fnKensaku(u"1227"_s);
    EXPECT_EQ(shownNumber(shown), u"1227"_s);
    EXPECT_EQ(contactRows(shown), 2);
    EXPECT_EQ(joined(takeCalls().filter(u"eFrmSlc"_s)), "eFrmSlc 1227");
    EXPECT_FALSE(shown.header().isProtected());
    EXPECT_FALSE(shown.sheet(0).isProtected());
    EXPECT_EQ(shown.menuState(), 2);
    EXPECT_EQ(shell::sbWait::shown(), nullptr);
}

// What the window's backing store holds where the widget is, against the widget painted whole.
void expectOnScreenAsPaintedWhole(QWidget &widget)
{
    QWidget &top = *widget.window();
    const QRect place(widget.mapTo(&top, QPoint(0, 0)), widget.size());
    const QImage screen =
        top.screen()->grabWindow(top.winId(), place.x(), place.y(), place.width(), place.height()).toImage();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32), widget.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// The wait banner's texts as it was shown.
class BannerShows : public QObject {
public:
    BannerShows() { qApp->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"sbWait"_s)
            texts << watched->findChild<QLabel *>()->text();
        return false;
    }
};

// Two persons opened in turn, as a user goes from one to the next: each time the banner shows
// while the person is read and goes, and then the header, the contact rows and the messages
// are the person's, on the screen as painted whole.
TEST_F(Dn12Records, PersonsOpenedInTurnShowWholeWithTheBannerOnlyWhileReading)
{
    auto terminal = data.open(u"Dbs/Zelta.mdb"_s);
    QStringList rows;
    for (const int person : {12, 13}) {
        const QString n = QString::number(person);
        rows << u"Insert Into ms個人 (no個人, sz個人, sk担当) Values (%1, '北村 %1', '01')"_s.arg(n);
        for (int contact = 1; contact <= person - 10; ++contact)
            rows << u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz住所1, gs並順) Values (%1%2, %1, '自宅', '東京都 %1-%2', %2)"_s.arg(n).arg(contact);
        for (int message = 1; message <= 3; ++message)
            rows << u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書, dy更新) Values (%1%2, 'M', %1, '件名 %1-%2', '本文 %1-%2', '2024-02-0%2 10:00:00')"_s.arg(n).arg(message);
    }
    data_test::run(*terminal, rows);
    windows::Dn12 &shown = open();
    BannerShows banner;
    for (const int person : {12, 13, 12, 13}) {
        const QString n = QString::number(person);
        SCOPED_TRACE(n.toStdString());
        banner.texts.clear();
        shown.fnKensaku(n);
        QApplication::processEvents();
        EXPECT_EQ(banner.texts, QStringList{n + u" の登録を検索しています"_s});
        EXPECT_EQ(shell::sbWait::shown(), nullptr);
        EXPECT_FALSE(Sys::bBusy);
        EXPECT_EQ(core::CStr(shown.header().GetText(u"sz個人"_s)), u"北村 "_s + n);
        EXPECT_EQ(contactRows(shown), person - 10);
        for (int contact = 1; contact <= person - 10; ++contact)
            EXPECT_EQ(core::CStr(shown.sheet(0).GetText(u"sz住所1"_s, contact - 1)), u"東京都 %1-%2"_s.arg(n).arg(contact));
        ASSERT_EQ(shown.messages().list()->count(), 3);
        EXPECT_EQ(shown.messages().list()->currentRow(), 2);
        EXPECT_EQ(shown.messages().titleBox()->text(), u"件名 "_s + n + u"-3"_s);
        EXPECT_EQ(shown.messages().body()->text(), u"本文 "_s + n + u"-3"_s);
        expectOnScreenAsPaintedWhole(shown.header().grid());
        expectOnScreenAsPaintedWhole(shown.sheet(0).grid());
    }
}

// A number not stored clears the slip and its messages; the controller hears of no opening and
// the candidate list stays.
TEST_F(Dn12Records, ANumberNotStoredClearsTheSlipAndKeepsTheCandidates)
{
    windows::Dn12 &shown = open();
    shown.fnMenu(5, 1);
    const int candidates = shown.candidates().MaxRows();
    ASSERT_GT(candidates, 0);
    shown.fnKensaku(u"1227"_s);
    takeCalls();
    shown.fnKensaku(u"99999"_s);
    EXPECT_EQ(shownNumber(shown), QString());
    EXPECT_EQ(contactRows(shown), 0);
    EXPECT_EQ(shown.messages().list()->count(), 0);
    EXPECT_TRUE(takeCalls().filter(u"eFrmSlc"_s).isEmpty());
    EXPECT_EQ(panelTexts().last(), u"登録を初期化しました"_s);
    EXPECT_EQ(shown.candidates().MaxRows(), candidates);
    EXPECT_EQ(shown.menuState(), 1);
}

TEST_F(Dn12Records, TheControllerCanOpenTheRecordProtected)
{
    script.protect = true;
    windows::Dn12 &shown = open();
    takeCalls();
    shown.fnKensaku(u"1227"_s);
    EXPECT_TRUE(shown.header().isProtected());
    EXPECT_TRUE(shown.sheet(0).isProtected());
    EXPECT_EQ(hooks().count(u"EdtMode 3"_s), 1);
    ASSERT_FALSE(data.ui.panel.empty());
    EXPECT_EQ(data.ui.panel.back(), (std::pair{u"読込専用です"_s, 1}));
}

// The re-read after a save runs inside the save's banner: it neither changes nor closes it.
TEST_F(Dn12Records, AReReadLeavesTheCallersBannerAlone)
{
    windows::Dn12 &shown = open();
    shell::sbWait::cMsg(u"更新中です しばらくお待ち下さい"_s);
    ASSERT_NE(shell::sbWait::shown(), nullptr);
    shown.fnKensaku(u"1227"_s, true);
    ASSERT_NE(shell::sbWait::shown(), nullptr);
    EXPECT_TRUE(shell::sbWait::shown()->findChild<QLabel *>()->text().contains(u"更新中です"_s));
    shell::sbWait::cEnd();
    EXPECT_EQ(shownNumber(shown), u"1227"_s);
}

// "最近更新した登録(&R)" only fills the candidate list, also with nothing found.
TEST_F(Dn12Records, RecentRecordsFillTheCandidatesAndOpenNothing)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    shown.fnMenu(5, 1);
    EXPECT_EQ(shown.candidates().MaxRows(), 100);
    EXPECT_EQ(shownNumber(shown), u"1227"_s);
    shown.sQRcnt = u"Select K.no個人, K.sz個人, K.sz勤務先 From ms個人 K Where K.no個人 < 0"_s;
    shown.fnMenu(5, 1);
    EXPECT_EQ(shown.candidates().MaxRows(), 0);
    EXPECT_EQ(shownNumber(shown), u"1227"_s);
}

// "探して開く(&O)": the search dialog's answer is opened and its row made the active candidate.
TEST_F(Dn12Records, TheSearchDialogsAnswerIsOpened)
{
    windows::Dn12 &shown = open();
    int listWidth = 0;
    testing_support::whenModalShown<search::So10>([&listWidth](search::So10 &dialog) {
        listWidth = dialog.list().GtObject().width();
        dialog.sAns = u"1227"_s;
        dialog.nActRw = 1;
        dialog.accept();
    });
    shown.fnMenu(5, 0);
    EXPECT_EQ(shownNumber(shown), u"1227"_s);
    EXPECT_FALSE(Sys::bBusy);
    // The dialog's list is laid out for the dialog's size as it shows.
    EXPECT_GT(listWidth, 200);
}

// Keys that are no whole number reach no statement: nothing opens and nothing changes.
TEST_F(Dn12Records, HostileKeysOpenNothing)
{
    windows::Dn12 &shown = open();
    const QString persons = read(u"Select Count(*) From ms個人 Where no個人 >= 0"_s);
    const QString contacts = read(u"Select Count(*) From tb連絡先 Where no連絡先 >= 0"_s);
    const char16_t *const keys[] = {u"1 or 1=1", u"1227 or 1=1", u"1227; Delete From tb連絡先", u"' Or ''='", u"1227)"};
    for (const char16_t *key : keys) {
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        shown.fnKensaku(u"1227"_s);
        takeCalls();
        shown.fnKensaku(QString::fromUtf16(key));
        EXPECT_EQ(shownNumber(shown), QString());
        EXPECT_EQ(contactRows(shown), 0);
        EXPECT_TRUE(takeCalls().filter(u"eFrmSlc"_s).isEmpty());
        // As a candidate's key.
        shown.fnKensaku(u"1227"_s);
        shown.candidates().setMaxRows(1);
        shown.candidates().SetText(1, 1, QString::fromUtf16(key));
        emit shown.candidates().eDblClick(1);
        EXPECT_EQ(shownNumber(shown), QString());
    }
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where no個人 >= 0"_s), persons);
    EXPECT_EQ(read(u"Select Count(*) From tb連絡先 Where no連絡先 >= 0"_s), contacts);
}

// A record another terminal edits opens protected, naming that terminal, and stays so: this
// terminal never takes the lock over.
TEST_F(Dn12Records, ARecordAnotherTerminalHoldsStaysProtected)
{
    auto terminalA = data.open(u"Dbs/Zelta.mdb"_s);
    data_test::run(*terminalA, {u"Insert Into ms個人 (no個人, sz個人, sk担当) Values (12, '北村 一郎', '01')"_s,
                                u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz住所1) Values (9001, 12, '自宅', '東京都')"_s,
                                u"Update ms個人 Set sa排他='PC-A' Where no個人=12"_s});
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"12"_s);
    EXPECT_EQ(shownNumber(shown), u"12"_s);
    EXPECT_TRUE(shown.header().isProtected());
    EXPECT_TRUE(shown.sheet(0).isProtected());
    EXPECT_EQ(shown.header().mode(), u"排他"_s);
    EXPECT_TRUE(panelTexts().filter(u"PC-A"_s).size() >= 1) << joined(panelTexts());
    EXPECT_EQ(shown.menuState(), 2);
    // An edit of this terminal does not take the record over.
    shown.header().EdtMd(u"修正"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms個人 Where no個人=12"_s), u"PC-A"_s);
    EXPECT_TRUE(shown.header().isProtected());
}

// Opening another record or closing while the slip is edited asks first; No changes nothing.
// The re-read after a save asks nothing.
TEST_F(Dn12Records, EditsAreNotDroppedUnasked)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    shown.header().EdtMd(u"修正"_s);
    ASSERT_EQ(shown.menuState(), 4);
    data.ui.refuse = true;
    data.ui.messages.clear();
    shown.fnKensaku(u"1001"_s);
    shown.fnMenu(2, 6);
    EXPECT_EQ(shownNumber(shown), u"1227"_s);
    EXPECT_TRUE(shown.isVisible());
    ASSERT_EQ(data.ui.messages.size(), 2u);
    EXPECT_EQ(data.ui.messages[0].message, u"現在の登録の修正は更新されていませんが 良いですか"_s);
    EXPECT_TRUE(data.ui.messages[0].question);

    data.ui.messages.clear();
    shown.fnKensaku(u"1227"_s, true);
    EXPECT_TRUE(data.ui.messages.empty());

    shown.header().EdtMd(u"修正"_s);
    data.ui.refuse = false;
    shown.fnKensaku(u"1001"_s);
    EXPECT_EQ(shownNumber(shown), u"1001"_s);
    EXPECT_EQ(data.ui.messages.size(), 1u);
}

}  // namespace
}  // namespace dn12test
