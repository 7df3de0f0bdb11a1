// The database settings window as the job ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定 opens it in the started program: the
// terminal row made and shown, its save with the time-out and name bound, the message list and
// its log, the new database with its data link file, and the buttons of another database mode.
#include "roster/Usr.h"

#include "admin/Nt01.h"

#include "shell/TwipsGeometry.h"
#include "shell/aStr.h"
#include "shell/uFky.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/odbc/DataLink.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/shell/StartFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

class DatabaseSettings : public shell_testing::StartTest {
protected:
    DatabaseSettings() { roster::Usr::install(); }

    admin::Nt01 *open(bool emptyTerminalRow = true)
    {
        if (!started && !(started = start()))
            return nullptr;
        if (emptyTerminalRow)
            local().execute(u"Delete From ka共有"_s);
        auto *window = qobject_cast<admin::Nt01 *>(chooseJob(u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定"_s));
        if (window)
            window->askNewDatabase = [this] { return newDatabase; };
        return window;
    }
    admin::Nt01 *reopen(admin::Nt01 &window)
    {
        window.fnMenu(2, 3);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open(false);
    }
    static platform::db::Database &local() { return *zClt::instance().oLcDb(); }
    static QStringList terminalRow()
    {
        const auto rows = local().query(u"Select sa端末, boSync, boCmpct, boAskLC, inTimeOut From ka共有"_s);
        QStringList values;
        for (qsizetype r = 0; rows && r < rows->rowCount(); ++r) {
            for (int c = 0; c < 5; ++c)
                values << core::CStr(rows->value(r, c));
        }
        return values;
    }

    bool started = false;
    QString newDatabase;
};

TEST_F(DatabaseSettings, AnEmptyTerminalTableGetsItsRowWhichTheWindowShows)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"の画面はまだ用意されていません"_s));
    EXPECT_EQ(terminalRow(), (QStringList{Sys::sTrmNm, u"0"_s, u"0"_s, u"0"_s, u"30"_s}));
    EXPECT_EQ(window->terminalName().text(), Sys::sTrmNm);
    EXPECT_EQ(window->timeOut().text(), u"30"_s);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(window->option(i).isChecked()) << i;
    EXPECT_FALSE(window->button(3).isEnabled()) << "no server database";
    EXPECT_GT(window->tables().count(), 0);
    EXPECT_FALSE(window->help().toPlainText().isEmpty());
    closeMainWindow();
}

// The window fills the room beside the job panel with its own controls and has no key bar: every
// control lies inside its parent, the help and the lower frame keep 100 twips to the edges, and
// nothing of the start window beneath (its key bar across the foot) shows between them.
TEST_F(DatabaseSettings, TheControlsStayInsideTheWindowWhichHidesTheStartWindowBeneath)
{
    ASSERT_TRUE(start());
    started = true;
    mainWindow()->resize(1280, 800);
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    QWidget &client = *mainWindow()->clientArea();
    EXPECT_TRUE(client.rect().contains(window->geometry())) << "the window inside the client area";
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->isVisibleTo(window) && control->parentWidget()->isVisibleTo(window)) {
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }
    for (const shell::uFky *bar : window->findChildren<shell::uFky *>())
        EXPECT_FALSE(bar->isVisibleTo(window)) << "the window has no key bar";

    const QRect room = shell::geometryTwips(*window);
    const QRect help = shell::geometryTwips(window->help());
    const QWidget &lowerFrame = *window->messages().parentWidget();
    const QRect lower = shell::geometryTwips(lowerFrame);
    const QRect messages = shell::geometryTwips(window->messages());
    const int pixel = int(platform::win::pixelsToTwips(1, window)) + 1;
    EXPECT_NEAR(room.width() - help.right() - 1, 100, pixel);
    EXPECT_NEAR(room.height() - help.bottom() - 1, 100, pixel);
    EXPECT_NEAR(room.height() - lower.bottom() - 1, 100, pixel);
    EXPECT_NEAR(lower.height() - messages.bottom() - 1, 100, pixel);

    // The start window lies in the same room; what the client area shows of this window's part
    // is the same whether it is there or not.
    QWidget &startWindow = *mainWindow()->startWindow();
    ASSERT_TRUE(startWindow.isVisible());
    ASSERT_TRUE(startWindow.geometry().intersects(window->geometry()));
    const QImage withStart = client.grab(window->geometry()).toImage();
    startWindow.hide();
    const QImage without = client.grab(window->geometry()).toImage();
    startWindow.show();
    EXPECT_TRUE(withStart == without) << "the start window shows through";
    closeMainWindow();
}

TEST_F(DatabaseSettings, AnEmptyTerminalNameShowsThisTerminalsNameAndIsSavedAsIt)
{
    ASSERT_TRUE(start());
    started = true;
    local().execute(u"Delete From ka共有"_s);
    local().execute(u"Insert Into ka共有 (no共有, sa端末, boSync, boCmpct, boAskLC, inTimeOut) Values (1, '', 0, 0, 0, 45)"_s);
    admin::Nt01 *window = open(false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->terminalName().text(), Sys::sTrmNm);
    EXPECT_TRUE(window->GetData());
    EXPECT_EQ(terminalRow().value(0), Sys::sTrmNm);
    EXPECT_EQ(terminalRow().value(4), u"45"_s);
    closeMainWindow();
}

// A name typed here must be this terminal's alone: one another terminal has on the main database,
// or the computer's name alone, is refused and nothing is stored; a free one is registered.
TEST_F(DatabaseSettings, ANameInUseOrTheComputersNameAloneIsRefused)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    zSvr::instance().D_ExeSq(u"Insert Into ka端末 (sa端末) Values ('受付2')"_s);
    const QStringList before = terminalRow();
    const struct {
        QString name;
        const char16_t *reason;
    } refused[] = {{u"受付2"_s, u" は他の端末が使用しています"}, {zClt::instance().AsCmpNm(), u" はｺﾝﾋﾟｭｰﾀｰ名そのままです"}};
    for (const auto &c : refused) {
        ui.messages.clear();
        window->terminalName().setText(c.name);
        EXPECT_FALSE(window->GetData()) << c.name.toStdString();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].message.startsWith(u"このPCの名前 "_s + c.name + QString::fromUtf16(c.reason)))
            << ui.messages[0].message.toStdString();
        EXPECT_EQ(terminalRow(), before);
    }
    window->terminalName().setText(u"受付3"_s);
    EXPECT_TRUE(window->GetData());
    EXPECT_EQ(terminalRow().value(0), u"受付3"_s);
    core::Variant registered;
    zSvr::instance().R_GtVaL(u"Select Count(*) From ka端末 Where sa端末='受付3'"_s, registered, 0);
    EXPECT_EQ(core::CLng(registered), 1);
    closeMainWindow();
}

// A name stays this data folder's own until no lock uses it: an earlier name of the folder set
// back is not refused as another terminal's; the names the folder left are let go at its next
// start, where no record is held under them, so that any terminal can take them again.
TEST_F(DatabaseSettings, AnEarlierNameOfThisFolderCanBeTakenAgain)
{
    admin::Nt01 *window = open(false);
    ASSERT_NE(window, nullptr);
    const QString first = Sys::sTrmNm;
    for (const QString &name : {u"受付A"_s, u"受付B"_s, u"受付A"_s, first, u"受付B"_s}) {
        SCOPED_TRACE(name.toStdString());
        ui.messages.clear();
        window->terminalName().setText(name);
        EXPECT_TRUE(window->GetData()) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(terminalRow().value(0), name);
    }
    closeMainWindow();
    ASSERT_TRUE(start());
    EXPECT_EQ(Sys::sTrmNm, u"受付B"_s);
    EXPECT_EQ(firstColumn(u"Select sa端末 From ka端末 Order By sa端末"_s), QStringList{u"受付B"_s});
    closeMainWindow();
}

// The name takes as many characters as the lock column holds of it (32): a key or a paste past
// them is refused whole and said, so that no name is stored that the next start would cut; and a
// name that locks as a registered one (alike in those 32, as a longer name an earlier version
// registered whole) is in use.
TEST_F(DatabaseSettings, ANameIsNoLongerThanTheLockColumnAndOneThatLocksAsAnotherIsInUse)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    QLineEdit &name = window->terminalName();
    const QString tooLong = u"入力できるのは32文字までです 長すぎる入力は入りません"_s;
    const QString thirtyTwo = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"_s;
    const struct {
        const char *what;
        QString entered;
        QString kept;
    } cases[] = {
        {"a paste of 35", thirtyTwo + u"678"_s, QString()},
        {"a paste of 35 full-width", QString(35, u'端'), QString()},
        {"a paste of 32", thirtyTwo, thirtyTwo},
        {"a line break pasted", u"受付\r\n窓口"_s, u"受付 窓口"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        name.clear();
        name.setFocus();
        ui.panel.clear();
        name.insert(c.entered);  // as a paste inserts the clipboard's text
        EXPECT_EQ(name.text(), c.kept);
        EXPECT_EQ(!ui.panel.empty() && ui.panel.back().first == tooLong, c.kept.isEmpty());
    }
    ui.panel.clear();
    name.setText(thirtyTwo);
    name.end(false);
    QTest::keyClicks(&name, u"6"_s);
    EXPECT_EQ(name.text(), thirtyTwo) << "the 33rd key is refused";
    ASSERT_FALSE(ui.panel.empty());
    EXPECT_EQ(ui.panel.back().first, tooLong);

    // The window has no status line of its own: its message list shows the refusal, once.
    const QListWidget &list = window->messages();
    ASSERT_GE(list.count(), 2);
    EXPECT_EQ(list.item(list.count() - 2)->text(), tooLong);
    const int shown = list.count();
    QTest::keyClicks(&name, u"7"_s);
    EXPECT_EQ(list.count(), shown) << "said once while the same refusal stands";

    const QStringList before = terminalRow();
    name.setText(thirtyTwo + u"6789"_s);  // set as the program sets it, past the entry
    ui.messages.clear();
    EXPECT_FALSE(window->GetData()) << "judged whole when saved";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message,
              u"このPCの名前 "_s + thirtyTwo + u"6789 は使えません\r"_s + tooLong);
    EXPECT_EQ(terminalRow(), before);

    zSvr::instance().D_ExeSq(u"Insert Into ka端末 (sa端末) Values ('"_s + thirtyTwo + u"-registered-whole')"_s);
    name.setText(thirtyTwo);
    ui.messages.clear();
    EXPECT_FALSE(window->GetData());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].message.startsWith(u"このPCの名前 "_s + thirtyTwo + u" は他の端末が使用しています"_s))
        << ui.messages[0].message.toStdString();
    EXPECT_EQ(terminalRow(), before);
    name.setText(thirtyTwo.left(31) + u"Z"_s);
    EXPECT_TRUE(window->GetData());
    EXPECT_EQ(terminalRow().value(0), thirtyTwo.left(31) + u"Z"_s);
    closeMainWindow();
}

TEST_F(DatabaseSettings, OptionsAreStoredAsOneAndShownTickedAgain)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 3; ++i)
        window->option(i).setChecked(true);
    window->timeOut().setText(u"120"_s);
    window->fnMenu(1, 1);
    EXPECT_TRUE(messageTexts().contains(u"ﾃﾞ-ﾀ-ﾍﾞ-ｽの設定を変更しました\r設定の変更を有効にするには､ﾌﾟﾛｸﾞﾗﾑの再起動が必要です"_s));
    EXPECT_EQ(terminalRow().mid(1), (QStringList{u"1"_s, u"1"_s, u"1"_s, u"120"_s}));
    window = reopen(*window);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window->option(i).isChecked()) << i;
    EXPECT_EQ(window->timeOut().text(), u"120"_s);
    closeMainWindow();
}

// A time-out is a whole number of seconds from 1 to 3600; anything else is refused with a word
// and stores nothing, and no text typed in either box reaches the statement as SQL.
TEST_F(DatabaseSettings, TimeOutsOutsideOneTo3600AreRefusedAndHostileTextsChangeNoStatement)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    const QStringList before = terminalRow();
    for (const QString &bad : {u""_s, u"abc"_s, u"0"_s, u"-5"_s, u"3601"_s, u"1.5"_s, u"30 Or 1=1"_s,
                               u"30; Drop Table ka共有"_s}) {
        ui.messages.clear();
        window->timeOut().setText(bad);
        EXPECT_FALSE(window->GetData()) << bad.toStdString();
        ASSERT_EQ(ui.messages.size(), 1u) << bad.toStdString();
        EXPECT_TRUE(ui.messages[0].message.contains(u"1 から 3600"_s));
        EXPECT_EQ(terminalRow(), before) << bad.toStdString();
    }
    window->timeOut().setText(u"3600"_s);
    window->terminalName().setText(u"x'; Drop Table ka共有 --"_s);
    EXPECT_TRUE(window->GetData());
    EXPECT_EQ(terminalRow().value(0), u"x'; Drop Table ka共有 --"_s);
    EXPECT_EQ(terminalRow().value(4), u"3600"_s);
    closeMainWindow();
}

TEST_F(DatabaseSettings, AFailedSaveSaysSoInsteadOfTheConfirmation)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    local().execute(u"Delete From ka共有"_s);  // no row left to update
    ui.messages.clear();
    EXPECT_FALSE(window->GetData());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, u"ﾃﾞ-ﾀ-ﾍﾞ-ｽの設定を変更できませんでした"_s);
    EXPECT_EQ(ui.messages[0].kind, u"警告"_s);
    closeMainWindow();
}

TEST_F(DatabaseSettings, LoggedLinesAreDatedStoredInZLogAndKeepApostrophes)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    window->LstMsg(u"O'Brien のﾃﾞｰﾀｰ"_s);
    window->LstMsg(u"表示だけ"_s, true);
    const QListWidget &list = window->messages();
    ASSERT_EQ(list.count(), 4);
    static const QRegularExpression dated(u"^\\d{4}/\\d{2}/\\d{2}-\\d{2}:\\d{2}:\\d{2}  O'Brien のﾃﾞｰﾀｰ$"_s);
    EXPECT_TRUE(dated.match(list.item(0)->text()).hasMatch()) << list.item(0)->text().toStdString();
    EXPECT_EQ(list.item(1)->text(), u""_s);
    EXPECT_EQ(list.item(2)->text(), u"表示だけ"_s);
    EXPECT_EQ(list.currentRow(), 2);
    const auto rows = local().query(u"Select sMSG From zLog Order By noMsg"_s);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(core::CStr(rows->value(0, 0)), list.item(0)->text());
    closeMainWindow();
}

// A line the local database cannot keep (a disk with no room) is shown all the same, and said
// under it with the file and the reason; the compaction run on such a disk shows its line.
TEST_F(DatabaseSettings, ALineTheLocalDatabaseRefusesIsShownAndSaidUnderIt)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    const QListWidget &list = window->messages();
    {
        testing_support::FullDisk full(0);
        window->LstMsg(u"記録できない行"_s);
        window->cmRet_Click(1);
    }
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.item(i)->text();
    ASSERT_EQ(shown.size(), 6) << shown.join(u'|').toStdString();
    const QString note = u"  (この行はﾛｸﾞに記録できませんでした: ﾌｧｲﾙ \""_s + dataFile(u"Dbs/uLocal.mdb"_s)
                         + u"\" に書き込めません: "_s;
    EXPECT_TRUE(shown[0].endsWith(u"  記録できない行"_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(note)) << shown[1].toStdString();
    EXPECT_EQ(shown[2], QString());
    EXPECT_TRUE(shown[3].endsWith(u"  ﾛ-ｶﾙMDBの最適化に失敗しました"_s)) << shown[3].toStdString();
    EXPECT_TRUE(shown[4].startsWith(note)) << shown[4].toStdString();
    EXPECT_EQ(list.currentRow(), 3);
    const auto rows = local().query(u"Select Count(*) From zLog"_s);
    ASSERT_TRUE(rows);
    EXPECT_EQ(core::CStr(rows->value(0, 0)), u"0"_s) << "nothing reached the log";
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

// A reference table the main database lacks cannot be copied: the run ends with the failure and
// the synchronisation point stays as it was.
TEST_F(DatabaseSettings, AFailedSynchronisationIsReportedAsSuchNotAsItsEnd)
{
    admin::Nt01 *window = open(false);
    ASSERT_NE(window, nullptr);
    local().execute(u"Delete From ka共有"_s);
    local().execute(u"Insert Into ka共有 (no共有, no更新) Values (1, 7)"_s);
    ASSERT_TRUE(local().execute(u"Insert Into dbTable (sTbl, sKey, sFlds, gSort) Values ('ms無い', 'sk無い', 'sk無い', 99)"_s));
    window->cmRet_Click(0);
    QStringList lines;
    for (int i = 0; i < window->messages().count(); ++i) {
        if (!window->messages().item(i)->text().isEmpty())
            lines << window->messages().item(i)->text().section(u"  "_s, 1);
    }
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), u"ｻ-ﾊﾞ-との同期に失敗した表があります 同期は記録していません"_s);
    EXPECT_FALSE(lines.contains(u"ｻ-ﾊﾞ-との同期が終了しました"_s));
    const auto point = local().query(u"Select no更新 From ka共有"_s);
    ASSERT_TRUE(point);
    EXPECT_EQ(core::CStr(point->value(0, 0)), u"7"_s);
    closeMainWindow();
}

TEST_F(DatabaseSettings, TheLocalCompactionReportsItsEnd)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    window->cmRet_Click(1);
    ASSERT_GE(window->messages().count(), 2);
    EXPECT_TRUE(window->messages().item(0)->text().endsWith(u"  ﾛ-ｶﾙMDBを最適化が終了しました"_s))
        << window->messages().item(0)->text().toStdString();
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

// Another window's list holds the local file open: the compaction asks, closes it and compacts;
// declined, it closes nothing and says that it stopped.
TEST_F(DatabaseSettings, TheLocalCompactionClosesTheOtherWindowsAfterAsking)
{
    ASSERT_NE(open(), nullptr);
    QPointer<QObject> other = chooseJob(u"個人住所"_s);
    ASSERT_FALSE(other.isNull());
    auto *window = qobject_cast<admin::Nt01 *>(chooseJob(u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定"_s));
    ASSERT_NE(window, nullptr);
    const auto lastLine = [window] {
        return window->messages().item(window->messages().count() - 2)->text().section(u"  "_s, 1);
    };

    ui.messages.clear();
    ui.refuse = true;
    window->cmRet_Click(1);
    EXPECT_EQ(messageTexts(), QStringList{u"最適化を実行すると他の画面を全て閉じます\r続けますか"_s});
    EXPECT_FALSE(other.isNull());
    EXPECT_EQ(lastLine(), u" ﾛ-ｶﾙMDBの最適化を中止しました"_s);

    ui.refuse = false;
    window->cmRet_Click(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.isNull()) << "the other window closed";
    EXPECT_EQ(lastLine(), u" ﾛ-ｶﾙMDBを最適化が終了しました"_s);
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

TEST_F(DatabaseSettings, ACancelledNewDatabaseChangesNothingAndNoLeavesTheLinkAlone)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    const QString link = admin::Nt01::dataLinkPath();
    const bool linkBefore = QFileInfo::exists(link);
    newDatabase.clear();
    window->cmRet_Click(4);
    EXPECT_TRUE(ui.messages.empty() || !messageTexts().join(u'|').contains(u"作成しました"_s));

    newDatabase = dataFile(u"Dbs/新規.mdb"_s);
    ui.refuse = true;
    window->cmRet_Click(4);
    EXPECT_TRUE(QFileInfo::exists(newDatabase));
    EXPECT_EQ(QFileInfo::exists(link), linkBefore);
    EXPECT_TRUE(window->report().toPlainText().isEmpty());
    closeMainWindow();
}

TEST_F(DatabaseSettings, ADeclinedReplacementEndsTheActionWithoutConnecting)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    newDatabase = dataFile(u"Dbs/既存.mdb"_s);
    {
        QFile existing(newDatabase);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
    }
    ui.refuse = true;  // "同名ﾌｧｲﾙがあります 削除して良いですか": no
    window->cmRet_Click(4);
    EXPECT_EQ(messageTexts(), QStringList{u"同名ﾌｧｲﾙがあります 削除して良いですか"_s});
    QFile kept(newDatabase);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_TRUE(window->report().toPlainText().isEmpty());
    closeMainWindow();
}

// A new database over an earlier file is made whole beside it: on a disk with no room the earlier
// file stays as it was and the user hears why, with no question of connecting; through a link the
// link stays a link and the file it leads to becomes the new database, its owner's alone.
TEST_F(DatabaseSettings, ANewDatabaseOverAnEarlierFileLeavesItOnAFullDiskAndKeepsALink)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    const QString earlier = dataFile(u"Dbs/既存.mdb"_s);
    const QString link = dataFile(u"Dbs/ﾘﾝｸ.mdb"_s);
    const QByteArray earlierBytes = "an earlier database, which an office relies on";
    const QString ownTemplate = dataFile(u"Dbs/Moto.mdb"_s);
    const QByteArray templateBytes =
        shell_testing::contentOf(QFileInfo::exists(ownTemplate) ? ownTemplate : Sys::sApFld + u"Moto.mdb"_s);
    ASSERT_FALSE(templateBytes.isEmpty());
    const struct {
        const char *name;
        bool throughLink;
        std::optional<rlim_t> room;
    } cases[] = {
        {"no room", false, 0},
        {"room for part", false, 4096},
        {"through a link, no room", true, 0},
        {"through a link", true, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile file(earlier);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlierBytes) == earlierBytes.size());
        }
        QFile::remove(link);
        ASSERT_TRUE(!c.throughLink || QFile::link(earlier, link));
        newDatabase = c.throughLink ? link : earlier;
        ui.messages.clear();
        ui.refuse = false;
        {
            std::optional<testing_support::FullDisk> full;
            if (c.room)
                full.emplace(*c.room);
            ui.whileShown = [&] {
                if (ui.messages.back().message.endsWith(u"に設定しますか"_s))
                    ui.refuse = true;  // the new file stays unconnected
            };
            window->cmRet_Click(4);
            ui.whileShown = nullptr;
        }
        const QStringList said = messageTexts();
        ASSERT_GE(said.size(), 2) << said.join(u'|').toStdString();
        EXPECT_EQ(said[0], u"同名ﾌｧｲﾙがあります 削除して良いですか"_s);
        if (c.room) {
            EXPECT_EQ(shell_testing::contentOf(earlier), earlierBytes);
            EXPECT_EQ(said.size(), 2);
            EXPECT_EQ(ui.messages[1].kind, u"警告"_s);
            EXPECT_EQ(said[1], newDatabase + u" を作成できませんでした\r"_s + QString::fromLocal8Bit(std::strerror(EFBIG)));
        } else {
            EXPECT_EQ(shell_testing::contentOf(earlier), templateBytes);
            EXPECT_EQ(QFile::permissions(earlier) & 0x0077, QFileDevice::Permissions()) << "the owner's alone";
            EXPECT_TRUE(said[1].startsWith(newDatabase + u"を作成しました"_s)) << said[1].toStdString();
        }
        if (c.throughLink) {
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), earlier) << "the link stays a link";
        }
        EXPECT_TRUE(QDir(dataFile(u"Dbs"_s)).entryList(QDir::Hidden | QDir::Files).filter(u".既存"_s).isEmpty())
            << "nothing is left beside the file";
        EXPECT_TRUE(window->report().toPlainText().isEmpty());
    }
    closeMainWindow();
}

// The program's own databases are never targets: the open main database (the practice file in
// lesson mode, or another file opened as the main one), the local database, also by another
// spelling of its path. The file stays as it was and the user hears why.
TEST_F(DatabaseSettings, ADatabaseInUseIsRefusedAsTheNewDatabase)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    const QString otherMain = dataFile(u"Dbs/本番.mdb"_s);
    ASSERT_TRUE(QFile::copy(dataFile(u"Dbs/Lesson.mdb"_s), otherMain));
    const auto schema = [](const QString &path) {
        QProcess process;
        process.start(u"sqlite3"_s, {u"-batch"_s, path, u"Select group_concat(name) From sqlite_master"_s});
        EXPECT_TRUE(process.waitForFinished(20000));
        return process.readAllStandardOutput();
    };
    const struct {
        const char *name;
        QString path;
        bool openAsMain;
    } cases[] = {
        {"the practice file, the main database in lesson mode", dataFile(u"Dbs/Lesson.mdb"_s), false},
        {"the local database", dataFile(u"Dbs/uLocal.mdb"_s), false},
        {"the local database by another path", dataFile(u"Dbs/../Dbs/uLocal.mdb"_s), false},
        {"another file opened as the main database", otherMain, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openAsMain) {
            bool failed = false;
            zSvr::instance().D_OpenMDB(otherMain, failed);
            ASSERT_FALSE(failed) << messageTexts().join(u'|').toStdString();
        }
        const QByteArray before = schema(c.path);
        ASSERT_FALSE(before.trimmed().isEmpty());
        ui.messages.clear();
        newDatabase = c.path;
        window->cmRet_Click(4);
        EXPECT_EQ(messageTexts(), QStringList{c.path + u" はﾌﾟﾛｸﾞﾗﾑが使用中のﾃﾞｰﾀｰﾍﾞｰｽです 別の名前を指定して下さい"_s});
        EXPECT_EQ(schema(c.path), before);
        EXPECT_TRUE(window->report().toPlainText().isEmpty());
    }
    closeMainWindow();
}

// The data link file: UTF-16LE, three CR LF lines, the third naming the new file; the owner's only.
TEST_F(DatabaseSettings, ANewDatabaseIsConnectedThroughADataLinkFileOfThreeLines)
{
    admin::Nt01 *window = open();
    ASSERT_NE(window, nullptr);
    newDatabase = dataFile(u"Dbs/新規.mdb"_s);
    window->cmRet_Click(4);
    ASSERT_TRUE(QFileInfo::exists(newDatabase));
    EXPECT_EQ(QFile::permissions(newDatabase) & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadUser | QFileDevice::WriteUser)
        << "a new database holds personal data";
    const QString link = admin::Nt01::dataLinkPath();
    ASSERT_TRUE(QFileInfo::exists(link));
    EXPECT_EQ(QFile::permissions(link) & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadUser | QFileDevice::WriteUser);

    QFile file(link);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const QStringList lines = text.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3], u""_s);
    EXPECT_EQ(lines[0], u"[oledb]"_s);
    EXPECT_EQ(lines[1], u"; Everything after this line is an OLE DB initstring"_s);
    EXPECT_EQ(lines[2], u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\""_s + QFileInfo(newDatabase).absoluteFilePath() +
                            u"\";Persist Security Info=False"_s);
    EXPECT_EQ(platform::odbc::DataLink::read(link)->dataSource(), QFileInfo(newDatabase).absoluteFilePath());

    // The outside view: xxd shows the mark and CR LF, iconv reads the same lines.
    if (const QString iconv = QStandardPaths::findExecutable(u"iconv"_s); !iconv.isEmpty()) {
        QProcess process;
        process.start(iconv, {u"-f"_s, u"UTF-16LE"_s, u"-t"_s, u"UTF-8"_s, link});
        ASSERT_TRUE(process.waitForFinished(testing_support::waitCeilingMs()));
        QString decoded = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(decoded.remove(QChar(0xFEFF)), text);
    }
    if (const QString xxd = QStandardPaths::findExecutable(u"xxd"_s); !xxd.isEmpty()) {
        QProcess process;
        process.start(xxd, {u"-p"_s, link});
        ASSERT_TRUE(process.waitForFinished(testing_support::waitCeilingMs()));
        const QString hex = QString::fromLatin1(process.readAllStandardOutput()).remove(u'\n');
        EXPECT_TRUE(hex.startsWith(u"fffe5b006f006c00650064006200"_s)) << "mark and \"[oledb\"";
        EXPECT_EQ(hex.count(u"0d000a00"_s), 3);
    }

    // The practice database stays in use until lesson mode is switched off.
    const QString report = window->report().toPlainText();
    EXPECT_TRUE(report.startsWith(link + u" の接続設定をしました"_s));
    EXPECT_TRUE(report.contains(u"現在ﾚｯｽﾝﾓｰﾄﾞなので、接続先は "_s + Sys::sUsrFld + u"Dbs/Lesson.mdbです"_s));
    EXPECT_TRUE(report.endsWith(u"接続先の変更を有効にするには、ﾌﾟﾛｸﾞﾗﾑを再起動して下さい"_s));
    closeMainWindow();
}

}  // namespace
