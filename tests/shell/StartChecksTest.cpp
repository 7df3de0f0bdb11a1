#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "shell/Startup.h"
#include "shell/SyncDialog.h"
#include "shell/TerminalName.h"
#include "shell/sbWait.h"
#include "tests/shell/StartFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using shell_testing::StartTest;

class TerminalName : public StartTest {};

TEST_F(TerminalName, IsCutToTheLengthOfTheLockColumnsFormat)
{
    ASSERT_TRUE(start());
    struct Case {
        const char *format;
        const char *kept;  // nullptr: the name stays whole
    };
    const QString name = QStringLiteral("TERMINAL-ABCDEF");  // 15 characters
    for (const Case &c : {Case{"X * 8", "TERMINAL"}, Case{"X *  8", "TERMINAL"}, Case{"X * 15", nullptr},
                          Case{"X * 32", nullptr}, Case{"X", nullptr}, Case{"X * ", nullptr}, Case{"", nullptr}}) {
        zSvr::instance().D_ExeSq(QStringLiteral("Update dbDomn Set sFrmt='%1' Where sDomn='%2'")
                                     .arg(QString::fromLatin1(c.format), Sys::sCol排他));
        Sys::sTrmNm = name;
        ui.messages.clear();
        Sys::syTrmLen(Sys::lockColumnWidth());
        if (c.kept) {
            EXPECT_EQ(Sys::sTrmNm, QString::fromLatin1(c.kept)) << c.format;
            EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(
                                          "ｺﾝﾋﾟｭｰﾀｰ名( TERMINAL-ABCDEF)の文字数が設定(8) より長いので､切捨てられます")})
                << c.format;
        } else {
            EXPECT_EQ(Sys::sTrmNm, name) << "no limit: " << c.format;
            EXPECT_TRUE(ui.messages.empty()) << c.format;
        }
    }
}

// Data folders on one main database.
class Terminals : public StartTest {
protected:
    Terminals()
    {
        QDir().mkpath(QFileInfo(shared).absolutePath());
        QFile::copy(builtApData(QStringLiteral("Zelta.mdb")), shared);
    }
    // Starts on the data folder of that name.
    bool startOn(const QString &folder) { return StartTest::startOn(programFolder() + folder, shared); }
    static QString stored()
    {
        core::Variant name;
        zClt::instance().R_PAry(QStringLiteral("Select sa端末 From ka共有"), name);
        return core::CStr(name);
    }
    static QStringList registered() { return firstColumn(QStringLiteral("Select sa端末 From ka端末 Order By sa端末")); }

    const QString shared = programFolder() + QStringLiteral("office/Zelta.mdb");
};

// Two data folders on one computer and one database get a name each, the computer's name and a
// token of the folder's own, registered on the database and kept for the next start.
TEST_F(Terminals, EachDataFolderHasANameOfItsOwnOnTheDatabase)
{
    const QString computer = zClt::instance().AsCmpNm();
    QStringList names;
    for (const QString &folder : {QStringLiteral("A"), QStringLiteral("B")}) {
        ASSERT_TRUE(startOn(folder)) << messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(Sys::sTrmNm.startsWith(computer.left(27) + u'-')) << Sys::sTrmNm.toStdString();
        EXPECT_EQ(stored(), Sys::sTrmNm) << "kept in the folder";
        names << Sys::sTrmNm;
        closeMainWindow();
    }
    EXPECT_NE(names[0], names[1]);
    ui.messages.clear();
    ASSERT_TRUE(startOn(QStringLiteral("A")));
    EXPECT_EQ(Sys::sTrmNm, names[0]) << "the folder keeps its name";
    names.sort();
    EXPECT_EQ(registered(), names);
    EXPECT_TRUE(ui.messages.empty()) << messageTexts().join(u'|').toStdString();
}

// A name the user set is kept (and registered where the database does not know it); none, or the
// computer's name alone that earlier versions stored, gives the folder a name of its own.
TEST_F(Terminals, ANameTheUserSetIsKeptAndTheComputersNameAloneIsNot)
{
    ASSERT_TRUE(startOn(QStringLiteral("A")));
    closeMainWindow();
    const QString computer = zClt::instance().AsCmpNm();
    const struct {
        QString stored;
        bool kept;
    } cases[] = {{QStringLiteral("受付1"), true}, {computer, false}, {computer.toLower(), false}, {QString(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        platform::db::Database local;
        ASSERT_TRUE(local.open(programFolder() + QStringLiteral("A/pcVeskar/Zelta/Dbs/uLocal.mdb"), {}));
        ASSERT_TRUE(local.execute(QStringLiteral("Update ka共有 Set sa端末 = ?"), {core::Variant(c.stored)}));
        local.close();
        ASSERT_TRUE(startOn(QStringLiteral("A")));
        if (c.kept) {
            EXPECT_EQ(Sys::sTrmNm, c.stored);
            EXPECT_TRUE(registered().contains(c.stored));
        } else {
            EXPECT_TRUE(Sys::sTrmNm.startsWith(computer.left(27) + u'-')) << Sys::sTrmNm.toStdString();
        }
        EXPECT_EQ(stored(), Sys::sTrmNm);
        closeMainWindow();
    }
}

// A data folder keeps its terminal name while it is the folder the name was kept in: the same
// machine and the same folder of the file system, wherever it was moved on its computer and
// whatever the computer is called now. A copy (at another path, or on another computer) asks
// whether it was moved (the name stays, and is not asked about again) or copied (the copy is
// given a name of its own; the folder it came from keeps the name). A name kept by an earlier
// version, without the folder's identity, counts where its computer and path are the same.
TEST_F(Terminals, AFolderFoundElsewhereAsksWhetherItWasMovedOrCopied)
{
    enum class Change { Moved, Copied, OnAnotherComputer, ComputerRenamed, IdentityNotKept, PlaceNotKept };
    const struct {
        const char *name;
        Change change;
        bool answerCopied;
        bool asked;
        bool keepsName;
    } cases[] = {
        {"moved to another path", Change::Moved, true, false, true},
        {"copied to another path", Change::Copied, true, true, false},
        {"on another computer, moved there", Change::OnAnotherComputer, false, true, true},
        {"on another computer, copied there", Change::OnAnotherComputer, true, true, false},
        {"on its computer renamed", Change::ComputerRenamed, true, false, true},
        {"kept by an earlier version with its place", Change::IdentityNotKept, true, false, true},
        {"kept by an earlier version", Change::PlaceNotKept, true, false, true},
    };
    const QString question = QStringLiteral("ﾌｫﾙﾀﾞを移動したのであれば｢はい｣");
    const auto asked = [&] { return messageTexts().filter(question); };
    // The terminal row as earlier versions made it, without the columns named.
    const auto dropColumns = [](const QString &local, const QStringList &columns) {
        QString sql;
        for (const QString &column : columns)
            sql += QStringLiteral("Alter Table ka共有 Drop Column %1; ").arg(column);
        return QProcess::execute(QStringLiteral("sqlite3"), {local, sql}) == 0;
    };
    const QStringList identity{QStringLiteral("sa端末所在"), QStringLiteral("sa端末ID"), QStringLiteral("sm端末歴")};
    // The register as earlier versions made it: names without their folders.
    const auto withoutOwners = [this] {
        platform::db::Database database;
        return database.open(shared, {}) && database.execute(QStringLiteral("Alter Table ka端末 Drop Column sa端末ID"));
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = QStringLiteral("S%1").arg(++i), target = QStringLiteral("T%1").arg(i);
        ASSERT_TRUE(startOn(source));
        const QString name = Sys::sTrmNm;
        const QString madeIn = QFileInfo(Sys::sUsrFld).canonicalFilePath();
        closeMainWindow();
        const QString local = programFolder() + source + QStringLiteral("/pcVeskar/Zelta/Dbs/uLocal.mdb");
        const auto onLocal = [&local](const QString &sql) {
            platform::db::Database database;
            return database.open(local, {}) && database.execute(sql);
        };
        QString foundIn = source;
        switch (c.change) {
        case Change::Moved:
            ASSERT_TRUE(QDir().rename(programFolder() + source, programFolder() + target));
            foundIn = target;
            break;
        case Change::Copied:
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), programFolder() + source, programFolder() + target}), 0);
            foundIn = target;
            break;
        case Change::OnAnotherComputer: {
            // What another computer's folder at this path differs in: the machine.
            platform::db::Database database;
            ASSERT_TRUE(database.open(local, {}));
            const std::optional<platform::db::ResultSet> kept = database.query(QStringLiteral("Select sa端末所在 From ka共有"));
            ASSERT_TRUE(kept && !kept->isEmpty());
            const QString place = core::CStr(kept->value(0, 0));
            ASSERT_TRUE(database.execute(QStringLiteral("Update ka共有 Set sa端末PC = 'ANOTHER-PC', sa端末所在 = ?"),
                                         {QStringLiteral("another-machine") + place.mid(place.indexOf(u'/'))}));
            break;
        }
        case Change::ComputerRenamed:
            ASSERT_TRUE(onLocal(QStringLiteral("Update ka共有 Set sa端末PC = 'OLD-NAME'")));
            break;
        case Change::IdentityNotKept:
            ASSERT_TRUE(dropColumns(local, identity));
            ASSERT_TRUE(withoutOwners());
            break;
        case Change::PlaceNotKept:
            ASSERT_TRUE(dropColumns(local, QStringList{QStringLiteral("sa端末PC"), QStringLiteral("sm端末場所")} + identity));
            ASSERT_TRUE(withoutOwners());
            break;
        }
        ui.messages.clear();
        ui.refuse = c.answerCopied;
        ASSERT_TRUE(startOn(foundIn));
        ui.refuse = false;
        EXPECT_EQ(asked().size(), c.asked ? 1 : 0) << messageTexts().join(u'|').toStdString();
        if (c.asked) {
            EXPECT_TRUE(asked().value(0).contains(QStringLiteral("の端末名 ") + name + QStringLiteral(" は、ｺﾝﾋﾟｭｰﾀｰ ") +
                                                  (c.change == Change::OnAnotherComputer ? QStringLiteral("ANOTHER-PC")
                                                                                         : zClt::instance().AsCmpNm()) +
                                                  QStringLiteral(" の ") + madeIn + QStringLiteral(" で付けたもの")))
                << asked().value(0).toStdString();
        }
        const QString given = Sys::sTrmNm;
        EXPECT_EQ(given == name, c.keepsName) << given.toStdString();
        EXPECT_EQ(stored(), given);
        EXPECT_TRUE(registered().contains(given));
        closeMainWindow();

        // Settled: the next start asks nothing and keeps the name; the folder copied from keeps its own.
        ui.messages.clear();
        ASSERT_TRUE(startOn(foundIn));
        EXPECT_EQ(Sys::sTrmNm, given);
        EXPECT_TRUE(asked().isEmpty());
        closeMainWindow();
        if (c.change == Change::Copied) {
            ASSERT_TRUE(startOn(source));
            EXPECT_EQ(Sys::sTrmNm, name);
            EXPECT_TRUE(asked().isEmpty());
            closeMainWindow();
        }
    }
}

// A record lock under this terminal's name is an earlier run's, this copy holding the data folder:
// the start lets it go and says which record it was. Another terminal's lock stays. A database that
// refuses the release (its file read-only, or a write refused) keeps the lock, and the start says
// which records stay held and why.
TEST_F(Terminals, ALockAnEarlierRunOfThisTerminalLeftIsLetGoAtStartAndSaid)
{
    ASSERT_TRUE(startOn(QStringLiteral("A")));
    const QString mine = Sys::sTrmNm;
    closeMainWindow();
    const auto onFile = [this](const QString &sql) { return QProcess::execute(QStringLiteral("sqlite3"), {shared, sql}) == 0; };
    const auto chattr = [this](const char *flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), shared}) == 0;
    };
    const struct {
        const char *name;
        QString holder;
        std::function<bool()> refuse;  // false when this machine cannot make the case
        std::function<void()> allow;
        bool released;
    } cases[] = {
        {"this terminal's lock", mine, [] { return true; }, [] {}, true},
        {"another terminal's lock", QStringLiteral("PC-OTHER"), [] { return true; }, [] {}, false},
        {"this terminal's lock on a database that refuses the write", mine,
         [&] {
             return onFile(QStringLiteral("Create Trigger refuse Before Update On ms個人 Begin Select Raise(Abort, 'refused'); End"));
         },
         [&] { onFile(QStringLiteral("Drop Trigger refuse")); }, false},
        {"this terminal's lock on a database file that cannot be written", mine,
         [&] { return geteuid() == 0 ? chattr("+i") : ::chmod(QFile::encodeName(shared).constData(), 0444) == 0; },
         [&] { geteuid() == 0 ? void(chattr("-i")) : void(::chmod(QFile::encodeName(shared).constData(), 0644)); }, false},
    };
    // The database as another terminal sees it.
    const auto onShared = [this](const QString &sql) {
        platform::db::Database other;
        EXPECT_TRUE(other.open(shared, {}));
        const std::optional<platform::db::ResultSet> rows = other.query(sql);
        EXPECT_TRUE(rows) << other.lastError().message.toStdString();
        QStringList lines;
        for (qsizetype r = 0; rows && r < rows->rowCount(); ++r)
            lines << core::CStr(rows->value(r, 0)) + u'|' + core::CStr(rows->value(r, 1));
        return lines.join(u',');
    };
    const QString released = QStringLiteral("前回の終了時にこのPCで編集中だった登録のﾛｯｸを解除しました\r端末名 ") + mine +
                             QStringLiteral(":\r個人 1001\r保存されていなかった入力は残っていません");
    const QString kept = QStringLiteral("前回の終了時にこのPCで編集中だった登録のﾛｯｸを解除できませんでした\r");
    QStringList notMade;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onShared(QStringLiteral("Delete From ms個人"));
        onShared(QStringLiteral("Insert Into ms個人 (no個人, sa排他) Values (1001, '%1')").arg(c.holder));
        onShared(QStringLiteral("Insert Into ms個人 (no個人, sa排他) Values (1002, '')"));
        if (!c.refuse()) {
            notMade << QString::fromLatin1(c.name);
            continue;
        }
        const auto allow = qScopeGuard(c.allow);
        ui.messages.clear();
        ASSERT_TRUE(startOn(QStringLiteral("A")));
        EXPECT_EQ(Sys::sTrmNm, mine);
        EXPECT_EQ(onShared(QStringLiteral("Select no個人, sa排他 From ms個人 Order By no個人")),
                  QStringLiteral("1001|%1,1002|").arg(c.released ? QString() : c.holder));
        const QString said = messageTexts().join(u'|');
        EXPECT_EQ(messageTexts().contains(released), c.released) << said.toStdString();
        const bool refused = c.holder == mine && !c.released;
        EXPECT_EQ(said.contains(kept), refused) << said.toStdString();
        if (refused) {
            EXPECT_TRUE(said.contains(QStringLiteral("\r端末名 ") + mine + QStringLiteral(":\r個人 1001\r"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QFileInfo(shared).canonicalFilePath() + QStringLiteral(": "))) << "names the database and why";
        }
        closeMainWindow();
    }
    if (!notMade.isEmpty())
        GTEST_SKIP() << "not made here: " << notMade.join(u", ").toStdString();
}

// A lock left on the database the folder used before it was switched to another is let go at the
// start on the other one; the folder then keeps only the database open as one where locks may stay.
TEST_F(Terminals, ALockLeftOnTheDatabaseUsedBeforeASwitchIsLetGo)
{
    const QString other = programFolder() + QStringLiteral("office/Other.mdb");
    ASSERT_TRUE(QFile::copy(shared, other));
    ASSERT_TRUE(startOn(QStringLiteral("A")));
    const QString mine = Sys::sTrmNm;
    const QString before = zSvr::instance().address();
    closeMainWindow();
    const auto onShared = [this](const QString &sql) {
        platform::db::Database database;
        return database.open(shared, {}) && database.execute(sql);
    };
    ASSERT_TRUE(onShared(QStringLiteral("Delete From ms個人")));
    ASSERT_TRUE(onShared(QStringLiteral("Insert Into ms個人 (no個人, sa排他) Values (1001, '%1')").arg(mine)));

    ui.messages.clear();
    ASSERT_TRUE(StartTest::startOn(programFolder() + QStringLiteral("A"), other));
    EXPECT_EQ(Sys::sTrmNm, mine);
    const QString said = messageTexts().join(u'|');
    EXPECT_TRUE(said.contains(QStringLiteral("端末名 ") + mine + QStringLiteral(" (ﾃﾞｰﾀｰﾍﾞｰｽ "))) << said.toStdString();
    core::Variant kept;
    zClt::instance().R_PAry(QStringLiteral("Select sm端末歴 From ka共有"), kept);
    EXPECT_EQ(core::CStr(kept), zSvr::instance().address());
    EXPECT_NE(core::CStr(kept), before);
    closeMainWindow();
    platform::db::Database database;
    ASSERT_TRUE(database.open(shared, {}));
    const std::optional<platform::db::ResultSet> lock = database.query(QStringLiteral("Select sa排他 From ms個人"));
    ASSERT_TRUE(lock && lock->rowCount() == 1);
    EXPECT_EQ(core::CStr(lock->value(0, 0)), QString()) << "let go on the database used before";
}

// A name made for a lock column of 8 characters keeps its token whole, and start-up has nothing
// to cut from it.
TEST_F(Terminals, AMadeNameFitsTheLockColumnWithItsTokenWhole)
{
    ASSERT_TRUE(startOn(QStringLiteral("A")));
    zSvr::instance().D_ExeSq(QStringLiteral("Update dbDomn Set sFrmt='X * 8' Where sDomn='") + Sys::sCol排他 + u'\'');
    zClt::instance().D_ExeSq(QStringLiteral("Update ka共有 Set sa端末 = ''"));
    closeMainWindow();
    ui.messages.clear();
    ASSERT_TRUE(startOn(QStringLiteral("A")));
    EXPECT_LE(Sys::sTrmNm.size(), 8);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("-[0-9A-HJ-NP-Z]{4}$")).match(Sys::sTrmNm).hasMatch())
        << Sys::sTrmNm.toStdString();
    EXPECT_TRUE(ui.messages.empty()) << messageTexts().join(u'|').toStdString();
}

// The update log of the main database against the last synchronisation recorded here.
class UpdateLog : public StartTest {
protected:
    UpdateLog()
    {
        shell::setSyncDialog([this](const QString &sSvr, const QString &sSyDB, std::int32_t nMx, std::int32_t nLc) {
            dialogCalls << QStringLiteral("%1|%2|%3|%4").arg(sSvr, sSyDB).arg(nMx).arg(nLc);
            Sys::bBusy = false;  // as the dialog leaves it
        });
    }
    ~UpdateLog() override { shell::setSyncDialog({}); }

    // Log rows numbered first to last on the server; this terminal applied up to `applied`
    // from the server `recorded` (the connected one when empty).
    void prepare(int first, int last, int applied, const QString &recorded = QString())
    {
        zSvr &server = zSvr::instance();
        server.D_ExeSq(QStringLiteral("Delete From km更新"));
        ASSERT_TRUE(server.D_Tran(0));
        for (int number = first; number <= last; ++number)
            server.D_ExeSq(QStringLiteral("Insert Into km更新 (no更新, sa表名) Values (%1, 'ms担当')").arg(number));
        ASSERT_TRUE(server.D_Tran(1));
        zClt &local = zClt::instance();
        local.D_ExeSq(QStringLiteral("Delete From ka共有"));
        local.D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, saSyDB, no更新) Values (1, '%1', %2)")
                          .arg(recorded.isEmpty() ? server.sSvr : recorded)
                          .arg(applied));
        Sys::iDbKnd = 2;
        ui.messages.clear();
        dialogCalls.clear();
    }

    QStringList dialogCalls;
    const QString outOfStep = QStringLiteral("ｸﾗｲｱﾝﾄと同期が行われていないか\r");
    const QString runBatch = QStringLiteral("\r一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい");
};

TEST_F(UpdateLog, UpToAThousandPendingRowsGoToTheSynchronisationDialog)
{
    ASSERT_TRUE(start());
    prepare(1, 1000, 0);
    Sys::sySyncCHk();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(dialogCalls, QStringList{QStringLiteral("%1|%1|1000|0").arg(zSvr::instance().sSvr)});
    EXPECT_TRUE(Sys::bBusy) << "start-up is still running";

    prepare(5, 1005, 4);
    Sys::sySyncCHk();
    EXPECT_TRUE(dialogCalls.isEmpty());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("ﾏｽﾀ-の同期が必要な行数が 1001件あります  一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい")});
}

// Until the synchronisation window exists, the pending rows are applied by the data services:
// the terminal records the server's last number and never starts on stale copies unknowingly.
TEST_F(UpdateLog, WithoutTheSynchronisationWindowTheServicesBringTheCopiesUpToDate)
{
    ASSERT_TRUE(start());
    shell::setSyncDialog({});
    prepare(1, 12, 2);
    zSvr::instance().D_ExeSq(QStringLiteral("Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('同期', 1, 'A', '新しい区分')"));
    Sys::sySyncCHk();
    EXPECT_TRUE(ui.messages.empty());
    core::Variant recorded, applied, category;
    zClt::instance().R_PAry(QStringLiteral(" Select saSyDB,no更新 from ka共有 "), recorded, applied);
    EXPECT_EQ(core::CStr(recorded), zSvr::instance().sSvr);
    EXPECT_EQ(core::CLng(applied), 12);
    zClt::instance().R_PAry(QStringLiteral("Select sz区分 From kb区分 Where sk群='同期'"), category);
    EXPECT_EQ(core::CStr(category), QStringLiteral("新しい区分")) << "the local copy was refreshed";
    EXPECT_EQ(shell::sbWait::shown(), nullptr) << "the banner closes when it was not shown before";
}

TEST_F(UpdateLog, NothingIsAppliedWhenTheLogIsOutOfStep)
{
    ASSERT_TRUE(start());
    prepare(1, 10, 3, QStringLiteral("another server"));
    Sys::sySyncCHk();
    EXPECT_EQ(messageTexts(), QStringList{outOfStep + QStringLiteral("ｻｰﾊﾞｰが変更になっています") + runBatch});

    prepare(8, 10, 3);
    Sys::sySyncCHk();
    EXPECT_EQ(messageTexts(), QStringList{outOfStep + QStringLiteral("ｸﾗｲｱﾝﾄの更新情報と連続していません") + runBatch});
    EXPECT_TRUE(dialogCalls.isEmpty());
}

TEST_F(UpdateLog, NothingHappensWhenUpToDateOrInLessonMode)
{
    ASSERT_TRUE(start());
    prepare(1, 10, 10);
    Sys::sySyncCHk();
    prepare(1, 10, 3);
    Sys::iDbKnd = 0;
    Sys::sySyncCHk();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(dialogCalls.isEmpty());
}

TEST_F(UpdateLog, IsCheckedAtStartOutsideLessonModeWhenTheTerminalAsksForIt)
{
    ASSERT_TRUE(start());
    zClt::instance().D_ExeSq(QStringLiteral("Update ka共有 Set boSync = 1, saSyDB = 'elsewhere'"));
    closeMainWindow();
    defaultSettings = QStringLiteral("boLesson:0;");
    ui.messages.clear();
    ASSERT_TRUE(start());
    EXPECT_NE(Sys::iDbKnd, 0);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("名簿"));
    const QStringList messages = messageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("前回はﾚｯｽﾝﾓｰﾄﾞでしたが"))) << "the switch is said first";
    EXPECT_EQ(messages.back(), outOfStep + QStringLiteral("ｻｰﾊﾞｰが変更になっています") + runBatch);
}

}  // namespace
