// The person card and the map tools of the person ledger in the started program: the card's cells
// filled from what the window shows (unsaved changes included), the card printed to PDF and read
// back with pdftotext, and the map tools with a fake map program and browser.
#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "documents/editor/uTxm.h"
#include "documents/print/sbRtx.h"
#include "shell/CompanionTools.h"
#include "shell/MenuArray.h"
#include "shell/uFky.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "keybar/IFkey.h"
#include "platform/com/ClassRegistry.h"
#include "platform/db/Database.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/LedgerFixture.h"
#include "tests/roster/RecordingLabelTool.h"
#include "tests/support/LargePicture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The cells of one card as the window showed it, by "table.row.column".
using CardCells = std::map<QString, QString>;

// Fixture for tests that print the card of the person on screen. Each test brings the ledger to a
// state, prints, and checks the cells that cardBy() copied out of the card window.
class LedgerCard : public roster_test::LedgerTest {
protected:
    // mapTools() is static and outlives the fixture, while the functions the tests put there
    // capture their own locals by reference. Emptying it keeps them from being called in a later
    // test.
    ~LedgerCard() override { roster::uDn12::mapTools() = {}; }

    // Prints the card by its tools entry and reads the cells it shows; the window is closed
    // afterwards.
    CardCells card(const QString &pdf = QString())
    {
        return cardBy([this] { ledger().fnMenu(6, 0); }, pdf);
    }
    // The handler is set up before print() runs and fills cells through a reference, so the card
    // has to open and be read before print() returns. If no card opens, the map comes back empty
    // and m_cardWindow and m_cardTitle keep the values of the card before.
    CardCells cardBy(const std::function<void()> &print, const QString &pdf = QString())
    {
        CardCells cells;
        whenOpened<documents::sbRtx>([&](documents::sbRtx &window) {
            // A QPointer turns null when its window is destroyed, so a test can tell a window that
            // is used again from a new one at the same address.
            m_cardWindow = &window;
            m_cardTitle = window.windowTitle();
            documents::uTxm &editor = *window.editor();
            editor.T_Start();
            // Table 2 is not read. A key outside these tables, rows 1 to 5 or columns 1 to 7 is
            // absent from the map, and operator[] then gives an empty string just as an empty cell
            // does. Widen the ranges before checking a cell beyond them.
            for (int table : {1, 3, 4, 5, 6, 7, 8}) {
                for (int row = 1; row <= 5; ++row) {
                    for (int column = 1; column <= 7; ++column)
                        cells[u"%1.%2.%3"_s.arg(table).arg(row).arg(column)] = editor.TvCelVL(table, row, column);
                }
            }
            editor.T_End();
            if (!pdf.isEmpty()) {
                // txSaveAs() takes a pointer to a string it could change, so it gets a copy and
                // not the caller's const path.
                QString file = pdf;
                editor.txSaveAs(&file, true);
            }
        });
        print();
        return cells;
    }
    // Replaces the stored contacts of person 1001 with numbered ones. contacts(3) stores 90001 to
    // 90003, named 連絡1 to 連絡3, in that order by gs並順, and only the first has bo届先G set. The rows
    // go to the database and not to the window, so callers run fnKensaku() afterwards to show
    // them.
    void contacts(int count)
    {
        QString sql = u"Delete From tb連絡先 Where no個人=1001;"_s;
        for (int i = 1; i <= count; ++i)
            sql += u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sz事業所, sz肩書, sa電話, bo届先G, bo届先L, "
                   u"gs並順) Values (%1, 1001, '連絡%2', '勤務%2', '', '課長', '0%2', %3, 0, %2);"_s.arg(90000 + i).arg(i).arg(
                       i == 1 ? 1 : 0);
        // A failed ASSERT leaves only this helper and not the test that called it, which goes on
        // with whatever contacts are stored.
        ASSERT_TRUE(writeFromOutside(sql));
    }
    slip::uDnp &header() { return ledger().header(); }

    QPointer<documents::sbRtx> m_cardWindow;
    QString m_cardTitle;
};

// The edits are made after the search and never saved, so a card filled from the database would
// fail the checks on them. The update date is the exception: it is compared with the stored row.
TEST_F(LedgerCard, TheCardShowsTheSlipAsTheWindowShowsIt)
{
    ledger();
    contacts(3);
    ledger().fnKensaku(u"1001"_s);
    ASSERT_EQ(ledger().sheet(0).MaxRows() >= 3, true);
    // Unsaved changes appear on the card.
    header().SetText(u"sz勤務先"_s, u"未保存の勤務先"_s);
    header().SetText(u"bo確認"_s, 1);
    header().SetText(u"bo喪中"_s, 1);
    header().SetText(u"sa喪中"_s, u"父"_s);
    // Each pair of flags prints two characters, 出 for the plain field and 受 for the U field, with
    // ・ where the flag is 0. The values 1 and 2 print alike. Here 2/0, 0/0, 0/1 and 1/2 give 出・,
    // ・・, ・受 and 出受, which are compared below as one joined string.
    header().SetText(u"bo中元"_s, 2);
    header().SetText(u"bo中元U"_s, 0);
    header().SetText(u"bo歳暮"_s, 0);
    header().SetText(u"bo歳暮U"_s, 0);
    header().SetText(u"bo年賀"_s, 0);
    header().SetText(u"bo年賀U"_s, 1);
    header().SetText(u"bo暑中"_s, 1);
    header().SetText(u"bo暑中U"_s, 2);
    // Sheet rows count from 0, but the contacts on the card start at row 2 of table 8. Sheet row 1
    // is therefore checked as 8.3 and sheet row 2 as 8.4. Row 0 keeps what contacts() stored,
    // including its G mark.
    ledger().sheet(0).SetText(u"sz勤務先"_s, QString(), 1);
    ledger().sheet(0).SetText(u"sz肩書"_s, u"部長"_s, 1);
    ledger().sheet(0).SetText(u"bo届先L"_s, 1, 2);

    CardCells cells = card();
    EXPECT_EQ(m_cardTitle, u"個人台帳"_s);
    EXPECT_EQ(cells[u"1.2.1"_s], u"1001"_s);
    EXPECT_EQ(cells[u"1.2.2"_s], u"★"_s);
    EXPECT_EQ(cells[u"1.2.3"_s], u"未保存の勤務先"_s);
    EXPECT_EQ(cells[u"3.1.1"_s], core::CStr(header().GetText(u"sz個人"_s)));
    EXPECT_EQ(cells[u"3.1.7"_s], core::CStr(header().GetText(u"sz担当"_s)));
    EXPECT_EQ(cells[u"5.2.2"_s], core::CStr(header().GetText(u"sz住所1"_s)) + u' ' + core::CStr(header().GetText(u"sz住所2"_s)));
    EXPECT_EQ(cells[u"6.2.3"_s] + cells[u"6.2.4"_s] + cells[u"6.2.5"_s] + cells[u"6.2.6"_s], u"出・・・・受出受"_s);
    EXPECT_EQ(cells[u"7.1.2"_s], u"◆ 父"_s);
    EXPECT_EQ(cells[u"7.1.6"_s], read(u"Select strftime('%Y/%m/%d', dy更新) From ms個人 Not Indexed Where no個人=1001"_s));
    EXPECT_EQ(cells[u"8.2.1"_s], u"連絡1"_s);
    EXPECT_EQ(cells[u"8.2.2"_s], u"勤務1  課長"_s);
    EXPECT_EQ(cells[u"8.2.4"_s], u"G･"_s);
    EXPECT_EQ(cells[u"8.3.2"_s], u"部長"_s) << "a title without workplace has no leading blanks";
    EXPECT_EQ(cells[u"8.3.4"_s], u"･･"_s);
    EXPECT_EQ(cells[u"8.4.4"_s], u"･L"_s);

    // Only the flag is taken back and sa喪中 still holds 父. The second print must therefore empty a
    // cell that the first one filled in the same window.
    header().SetText(u"bo確認"_s, 0);
    header().SetText(u"bo喪中"_s, 0);
    // Copied before the next print, because cardBy() overwrites m_cardWindow. Had the first window
    // been destroyed, this pointer would be null and the comparison below would fail.
    const QPointer<documents::sbRtx> first = m_cardWindow;
    cells = card();
    EXPECT_EQ(m_cardWindow, first) << "one card window per ledger window";
    EXPECT_EQ(cells[u"1.2.2"_s], QString());
    EXPECT_EQ(cells[u"7.1.2"_s], QString()) << "no mourning prints nothing, whatever sa喪中 holds";
    closeMainWindow();
}

// A remark too large to store is said when the card is printed, and the card shows no remark in
// its place, not the one it showed before.
TEST_F(LedgerCard, ARemarkTooLargeToStoreIsSaidAndLeftOffTheCard)
{
    ledger();
    ledger().fnKensaku(u"1001"_s);
    // GetObj() hands the text control back through its argument. The pointer starts as null so
    // that the assertion catches a document that gives none.
    platform::richtext::TxControl *remark = nullptr;
    ledger().document().GetObj(remark);
    ASSERT_NE(remark, nullptr);
    remark->setSelText(u"前の備考"_s);
    // Prints the card and returns the text of the first frame found in its document, where the
    // remark stands. The text is read between entering the frame and enterFrame(0). Without a
    // frame the result is an empty string.
    const auto remarkOnCard = [this] {
        QString text;
        whenOpened<documents::sbRtx>([&text](documents::sbRtx &window) {
            platform::richtext::TxControl *card = nullptr;
            window.editor()->GetObj(card);
            if (card && card->enterFrame(card->nextObject(0, platform::richtext::kEnumFrames))) {
                text = card->text();
                card->enterFrame(0);
            }
        });
        ledger().fnMenu(6, 0);
        return text;
    };
    // This also proves that the lambda finds the frame. Without it, the check further down that
    // the remark is gone would pass on a card where no frame was found at all.
    ASSERT_TRUE(remarkOnCard().contains(u"前の備考"_s));

    // The bound is 65,536 and the picture is made one larger, 65,537, so it is just past the
    // limit. The lowered bounds are put in place only after the first card has printed, and they
    // last until the test ends.
    constexpr qint64 bound = 64 << 10;
    const QTemporaryDir dir;
    ASSERT_NE(remark->insertPictureInline(testing_support::paddedPicture(dir.filePath(u"large.png"_s), bound + 1), -1, 100, 100), 0);
    const platform::wordfile::ScopedSizeBounds bounds(testing_support::loweredBounds(bound));
    // Clears what earlier steps may have said, so that the count of one below belongs to this
    // print alone.
    ui.messages.clear();
    EXPECT_FALSE(remarkOnCard().contains(u"前の備考"_s));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages.front().message.contains(u"文書を保存できません"_s)) << ui.messages.front().message.toStdString();
    EXPECT_TRUE(ui.messages.front().message.contains(u"個人台帳には備考を載せません"_s));
    closeMainWindow();
}

// F6 typed in the window and F6 clicked on its key bar print the card, as the tools entry does.
TEST_F(LedgerCard, F6PrintsTheCardTypedAndClickedOnTheKeyBar)
{
    // The key bar shows only where its library is registered (this home's registry).
    ASSERT_EQ(com::ClassRegistry::registerServer(testing_support::buildPath(u"bin/libPellor10.so"_s)), com::S_OK);
    ledger().fnKensaku(u"1001"_s);
    QWidget &main = *ledger().window();
    // Qt gives a widget the keyboard focus only while its window is active, so the activation is
    // confirmed before setFocus() and before the key is sent.
    main.activateWindow();
    ASSERT_TRUE(testing_support::windowActive(&main));
    QWidget *focus = &ledger().header().grid();
    focus->setFocus();
    ASSERT_EQ(cardBy([focus] { QTest::keyClick(focus, Qt::Key_F6); })[u"1.2.1"_s], u"1001"_s) << "typed";

    QWidget *bar = nullptr;
    // The bar's window is found by its class name among the key bar's children.
    for (QWidget *child : ledger().keyBar().findChildren<QWidget *>()) {
        if (QString::fromLatin1(child->metaObject()->className()).contains(u"FkBarWindow"_s))
            bar = child;
    }
    ASSERT_NE(bar, nullptr);
    QString groups;
    ASSERT_NE(ledger().keyBar().control(), nullptr);
    ledger().keyBar().control()->get_ColGroups(&groups);
    // The groups are column counts separated by '|', and their sum is the number of keys across
    // the bar. A part that is no number adds 0.
    int columns = 0;
    for (const QString &group : groups.split(u'|'))
        columns += group.toInt();
    ASSERT_GE(columns, 6) << groups.toStdString();
    // The middle of the sixth column lies 5.5 columns from the left, written as 11/2 to stay in
    // whole numbers. With a width of 1200 and 12 columns, x is 1200 * 11 / 24 = 550, and the sixth
    // key spans 500 to 600. Multiplying first keeps the division from dropping the fraction early.
    const QPoint f6(bar->width() * 11 / (2 * columns), bar->height() / 2);
    // Another person is shown before the click, so a result left from the typed F6 could not pass
    // for the clicked one.
    ledger().fnKensaku(u"1002"_s);
    EXPECT_EQ(cardBy([bar, f6] { QTest::mouseClick(bar, Qt::LeftButton, {}, f6); })[u"1.2.1"_s], u"1002"_s) << "clicked";
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

// The window keeps what was typed after a save; the update date it shows, and the card prints,
// is the one stored.
TEST_F(LedgerCard, TheCardPrintedAfterASaveShowsTheStoredUpdateDate)
{
    ledger();
    // A date long past, so that the save below must change the stored day and the two dates cannot
    // be equal by chance.
    ASSERT_TRUE(writeFromOutside(u"Update ms個人 Set dy更新='2001-02-03 04:05:06' Where no個人=1001"_s));
    ledger().fnKensaku(u"1001"_s);
    // The test needs a window that does not read the person again after a save. If it did, the new
    // date would arrive by that reading and the case meant here would go untested.
    ASSERT_FALSE(ledger().readsAgainAfterSave());
    EXPECT_EQ(card()[u"7.1.6"_s], u"2001/02/03"_s);
    header().SetText(u"sz肩書"_s, u"更新確認役"_s);
    header().EdtMd(u"修正"_s);
    ledger().fnMenu(3, 9);
    ASSERT_EQ(read(u"Select sz肩書 From ms個人 Not Indexed Where no個人=1001"_s), u"更新確認役"_s)
        << messageTexts().join(u'|').toStdString();
    const QString stored = read(u"Select strftime('%Y/%m/%d', dy更新) From ms個人 Not Indexed Where no個人=1001"_s);
    EXPECT_NE(stored, u"2001/02/03"_s);
    EXPECT_EQ(card()[u"7.1.6"_s], stored);
    EXPECT_EQ(ledger().menuState(), 2) << "the stamp shown is no edit";

    // From here a new person is entered. It has no stored row, so the update date on the card must
    // be empty until fnMenu(3, 9) has stored it.
    ledger().fnMenu(5, 3);
    header().SetText(u"sz個人"_s, u"日付　確認"_s);
    header().SetText(u"sa個人"_s, u"ひづけ　かくにん"_s);
    header().SetText(u"sk担当"_s, u"01"_s);
    header().EdtMd(u"修正"_s);
    EXPECT_EQ(card()[u"7.1.6"_s], QString()) << "not stored yet";
    ledger().fnMenu(3, 9);
    // The save gives the new person its number, so the row is looked up by name. In SQLite the
    // expression sz個人 || '' carries no column collation, so the comparison is binary and works
    // where the program's own collation is not registered.
    const QString number = read(u"Select no個人 From ms個人 Not Indexed Where sz個人 || '' = '日付　確認'"_s);
    // The number is appended to the next query as it stands. An empty one would leave a condition
    // without a right-hand side.
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(card()[u"7.1.6"_s],
              read(u"Select strftime('%Y/%m/%d', dy更新) From ms個人 Not Indexed Where no個人="_s + number));
    closeMainWindow();
}

// Contacts fill rows 2 to 4 of table 8, so the third is at 8.4 and the fourth and fifth have no
// place on the card.
TEST_F(LedgerCard, OnlyThreeContactsArePrintedAndUnusedRowsAreEmptied)
{
    ledger();
    contacts(5);
    ledger().fnKensaku(u"1001"_s);
    CardCells cells = card();
    EXPECT_EQ(cells[u"8.4.1"_s], u"連絡3"_s);
    EXPECT_EQ(cells[u"8.5.1"_s], QString()) << "the template has no fourth contact row";

    // The card has already been printed with three contacts. Printing the same person with one
    // shows whether rows 3 and 4 are emptied or keep the earlier text.
    contacts(1);
    ledger().fnKensaku(u"1002"_s);
    ledger().fnKensaku(u"1001"_s);
    cells = card();
    EXPECT_EQ(cells[u"8.2.1"_s], u"連絡1"_s);
    for (int row : {3, 4}) {
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(cells[u"8.%1.%2"_s.arg(row).arg(column)], QString()) << row << "." << column;
    }
    closeMainWindow();
}

// The job title is changed but not saved, so finding it in the PDF shows that the file, too, is
// made from the window's values. The text comes from pdftotext, not from the editor that wrote the
// file.
TEST_F(LedgerCard, ThePrintedCardHoldsThePersonsValues)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"card.pdf"_s);
    ledger().fnKensaku(u"1001"_s);
    header().SetText(u"sz肩書"_s, u"印刷確認役"_s);
    card(pdf);
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // False when the program could not start or ran past the limit, so the output is read only
    // after it has ended.
    ASSERT_TRUE(process.waitForFinished(testing_support::waitCeilingMs()));
    // The layout spreads a name's full-width blank: values are compared without blanks.
    const auto packed = [](QString text) { return text.remove(QRegularExpression(u"[\\s\\x{3000}]"_s)); };
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &value : {u"印刷確認役"_s, core::CStr(header().GetText(u"sz個人"_s)), u"1001"_s, u"個人台帳"_s,
                                 core::CStr(header().GetText(u"sa電話"_s))}) {
        EXPECT_TRUE(packed(text).contains(packed(value))) << value.toStdString() << " in\n" << text.toStdString();
    }
    closeMainWindow();
}

// The map program's answer: "0" as status changes nothing; another status writes the link when
// it is a web address.
TEST_F(LedgerCard, TheMapSearchTakesBackAWebLink)
{
    QString sent;
    QString reply;
    // Stands in for the map program. sDat holds the request on entry and the answer on return, and
    // the prefix added to sent records which of the two services was asked for.
    roster::uDn12::mapTools().exchange = [&](QString &sDat, bool bYahoo) {
        sent = (bYahoo ? u"Y:"_s : u"G:"_s) + sDat;
        // A null reply leaves the request in place as its own answer. The request ends in status
        // 0, so this must change nothing.
        if (!reply.isNull())
            sDat = reply;
    };
    ledger().fnKensaku(u"1001"_s);
    header().SetText(u"saMap"_s, u"https://old.example/"_s);
    const QString before = core::CStr(header().GetText(u"saMap"_s));
    // Split at tabs and counted from 0, the link is field 4 and the status field 5. The rows try
    // status 0, no answer at all, a link that is no web address, an answer one field short, and a
    // good answer whose line end must not disturb the status. Only the last one changes the link.
    const struct {
        const char16_t *reply;
        const char16_t *map;
    } cases[] = {
        {u"YhMapA\t1\t2\t3\thttps://new.example/a\t0", u"https://old.example/"},
        {nullptr, u"https://old.example/"},
        {u"YhMapA\t1\t2\t3\tjavascript:alert(1)\t1", u"https://old.example/"},
        {u"YhMapA\t1\t2\thttps://new.example/a\t1", u"https://old.example/"},
        {u"YhMapA\t1\t2\t3\thttps://new.example/a\t1\r\n", u"https://new.example/a"},
    };
    for (const auto &c : cases) {
        reply = c.reply ? QString::fromUtf16(c.reply) : QString();
        // The link is set on both sides of the search, so that each case starts from the same link
        // whatever the search shows and whatever the case before wrote.
        header().SetText(u"saMap"_s, before);
        ledger().fnKensaku(u"1001"_s);
        header().SetText(u"saMap"_s, before);
        // Setting the link may itself count as an edit, so the state is taken after it. A refused
        // answer must leave this state as it is, and an accepted one must lead to 4, the edited
        // state.
        const int state = ledger().menuState();
        tool(u"Yahoo Map 検索"_s);
        EXPECT_EQ(core::CStr(header().GetText(u"saMap"_s)), QString::fromUtf16(c.map)) << reply.toStdString();
        if (QString::fromUtf16(c.map) != before)
            EXPECT_EQ(ledger().menuState(), 4);
        else
            EXPECT_EQ(ledger().menuState(), state);
    }
    // sent still holds the request of the last case. Its first fields are the program's name, the
    // postcode and the two address lines joined without a blank.
    const QString address = core::CStr(header().GetText(u"sz住所1"_s)) + core::CStr(header().GetText(u"sz住所2"_s));
    EXPECT_TRUE(sent.startsWith(u"Y:YhMapA\t"_s + core::CStr(header().GetText(u"sa郵便"_s)) + u'\t' + address + u'\t'));
    EXPECT_TRUE(sent.endsWith(u"\t0"_s));
    tool(u"Google Map 検索"_s);
    EXPECT_TRUE(sent.startsWith(u"G:GgMapA\t"_s));
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

// A person another terminal holds opens protected: neither F9 nor the map program's answer
// changes a cell of it, so that nothing shows (or prints on the card) that is not stored.
TEST_F(LedgerCard, AHeldPersonTakesNeitherAnF9MarkNorAMapLink)
{
    windows::Dn12 &shown = ledger();
    // Another terminal, by its own connection (sqlite3 lacks the program's collation).
    platform::db::Database terminalA;
    ASSERT_TRUE(terminalA.open(dataFile(u"Dbs/Lesson.mdb"_s), platform::db::OpenOptions{}));
    // The hold is stored before the search, so the window finds it when it reads the person. The
    // mark starts at 0 and the link at a known address, so a change to either would show.
    ASSERT_TRUE(terminalA.execute(
        u"Update ms個人 Set sa排他='PC-A', bo中元=0, saMap='https://old.example/' Where no個人=1001"_s, {}));
    roster::uDn12::mapTools().exchange = [](QString &sDat, bool) {
        // The same answer that replaces the link in the test of the map search, so a link that
        // stays here stays because the person is protected.
        sDat = u"YhMapA\t1\t2\t3\thttps://new.example/a\t1\r\n"_s;
    };
    shown.fnKensaku(u"1001"_s);
    ASSERT_TRUE(header().isProtected());
    shown.menuArray(u"mnUsrX1"_s)->item(0)->trigger();  // F9 marks 中元
    shown.fnMenu(3, 12);
    tool(u"Yahoo Map 検索"_s);
    EXPECT_EQ(core::CLng(header().GetText(u"bo中元"_s)), 0);
    EXPECT_EQ(core::CStr(header().GetText(u"saMap"_s)), u"https://old.example/"_s);
    EXPECT_EQ(shown.menuState(), 2);
    // The stored row is checked as well as the window, hold included. read() joins the columns
    // with '|'.
    EXPECT_EQ(read(u"Select sa排他, bo中元, saMap From ms個人 Where no個人=1001"_s), u"PC-A|0|https://old.example/"_s);
    closeMainWindow();
}

// The label tool as the launcher would start it: the text it was handed.
TEST_F(LedgerCard, TheLabelToolGetsThePersonShown)
{
    roster_test::RecordingLabelTool labelTool;
    ledger().fnKensaku(u"1001"_s);
    header().SetText(u"sz肩書"_s, u"宛名確認役"_s);
    tool(u"宛名印刷"_s);
    // The shared companion tools are reset once the entry has run, before labelTool goes out of
    // scope. The text it recorded stays readable.
    shell::setCompanionTools(nullptr);
    ASSERT_EQ(labelTool.texts.size(), 1);
    // Skipping empty parts keeps a line end after the last person from counting as a third line.
    const QStringList lines = labelTool.texts.first().split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << "the header and the one person shown";
    // Fields count from 0, so these are the sixth and seventh. value() gives an empty string for a
    // line that is too short, which fails the check instead of reading out of range.
    EXPECT_EQ(lines[1].split(u',').value(5), u"宛名確認役"_s);
    EXPECT_EQ(lines[1].split(u',').value(6), core::CStr(header().GetText(u"sz個人"_s)));
    closeMainWindow();
}

// Five links are tried and the list must hold just the last. The fourth begins as a web address
// but has a line break in it, so the start of a link alone does not decide.
TEST_F(LedgerCard, OnlyAWebLinkIsOpened)
{
    QStringList opened;
    roster::uDn12::mapTools().browse = [&](const QString &link) { opened << link; };
    ledger().fnKensaku(u"1001"_s);
    for (const char16_t *link : {u"", u"javascript:alert(1)", u"file:///etc/passwd", u"https://map.example/\n?x",
                                 u"https://map.example/?q=1"}) {
        header().SetText(u"saMap"_s, QString::fromUtf16(link));
        tool(u"MAP URLを開く"_s);
    }
    EXPECT_EQ(opened, QStringList{u"https://map.example/?q=1"_s});
    closeMainWindow();
}

}  // namespace
