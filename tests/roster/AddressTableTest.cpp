// The address table, the label check and the masters as a user meets them: each job opens a
// table and card window with the roster's controller; a code typed into the blank row of 区分1
// and a name changed in 個人住所's card are written by F8 (read back with sqlite3).
#include "roster/Usr.h"
#include "roster/uFe10.h"

#include "windows/frame/AddressCompletion.h"
#include "windows/tables/Fe10.h"

#include "search/uLtJ.h"

#include "grids/uKhE.h"
#include "grids/uSho.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "tests/shell/StartFixture.h"
#include "tests/support/Waits.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class AddressTable : public shell_testing::StartTest {
protected:
    AddressTable() { roster::Usr::install(); }

    windows::Fe10 *open(const QString &job)
    {
        auto *window = qobject_cast<windows::Fe10 *>(chooseJob(job));
        if (window)
            window->askOkCancel = [](const QString &) { return true; };
        return window;
    }
    // The started program's 個人住所 with every row listed.
    windows::Fe10 *listAddresses()
    {
        EXPECT_TRUE(start());
        windows::Fe10 *window = open(u"個人住所"_s);
        if (window)
            window->fnMenu(5, 0);
        return window;
    }
    // Lists every row and types the texts into the first columns of the blank row at the end.
    static void typeIntoTheBlankRow(windows::Fe10 &window, const QStringList &texts)
    {
        window.fnMenu(5, 0);
        platform::spread::SpreadGrid &grid = window.table().GtObject();
        const int blank = grid.maxRows();
        ASSERT_GT(blank, 1);
        EXPECT_EQ(grid.text(4, blank), QString());
        for (int i = 0; i < texts.size(); ++i) {
            grid.setActiveCell(4 + i, blank);
            grid.userEdit(4 + i, blank, texts[i]);
        }
    }
    QString read(const QString &sql) const
    {
        QProcess process;
        process.start(u"sqlite3"_s, {u"-batch"_s, dataFile(u"Dbs/Lesson.mdb"_s), sql});
        if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0) {
            ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

TEST_F(AddressTable, ACodeTypedIntoTheBlankRowOfAMasterIsWrittenWithItsLogRow)
{
    ASSERT_TRUE(start());
    windows::Fe10 *window = open(u"区分1"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"まだ用意されていません"_s));
    EXPECT_EQ(window->editLevel(), 2);
    const QString logBefore = read(u"Select Count(*) From km更新 Where no更新 + 0 > 0"_s);
    typeIntoTheBlankRow(*window, {u"新しい区分"_s});
    EXPECT_EQ(window->dataState(), 4);
    window->fnMenu(3, 4);
    EXPECT_EQ(window->dataState(), 5);
    EXPECT_EQ(read(u"Select Count(*) From ms区分1 Where sk区分1 || '' = '新しい区分'"_s), u"1"_s);
    // The master has a local copy: its change-log row follows, where the database keeps a log
    // (a lesson's file database of one user keeps none).
    const int logged = Sys::iDbKnd == 0 ? 0 : 1;
    EXPECT_EQ(read(u"Select Count(*) From km更新 Where no更新 + 0 > 0"_s).toInt(), logBefore.toInt() + logged);
    if (logged) {
        EXPECT_EQ(read(u"Select sa表名 From km更新 Where no更新 + 0 > 0 Order By no更新 Desc Limit 1"_s), u"ms区分1"_s);
    }
    closeMainWindow();
}

// A save the main database refuses because its file cannot be written names the file, a new row
// of an editable table (区分1's blank row, F8) as every other save: its number, its row and its
// change log are all refused by the file, and each route says so.
TEST_F(AddressTable, ANewRowRefusedByADatabaseFileThatCannotBeWrittenNamesTheFile)
{
    // An office's main database, which keeps a change log (the lesson's keeps none).
    QTemporaryDir office;
    const QString file = office.filePath(u"Zelta.mdb"_s);
    ASSERT_TRUE(QFile::copy(builtApData(u"Dbs/Lesson$$$.mdb"_s), file));
    ASSERT_TRUE(startOn(office.filePath(u"home"_s), file));
    ASSERT_NE(Sys::iDbKnd, 0);
    // Immutable for root as well, who may write any file its rights refuse; the main database is
    // opened again on it, as a start on such a file opens it.
    const auto lock = [&file](bool on) {
        return QProcess::execute(u"chattr"_s, {on ? u"+i"_s : u"-i"_s, file}) == 0;
    };
    if (::geteuid() == 0 ? !lock(true) : !QFile::setPermissions(file, QFileDevice::ReadOwner))
        GTEST_SKIP() << "the file cannot be made unwritable here (chattr needs root and an ext file system)";
    const auto unlock = qScopeGuard([&] {
        if (::geteuid() == 0)
            lock(false);
        else
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    bool failed = false;
    zSvr::instance().D_OpenMDB(file, failed);
    ASSERT_FALSE(failed);
    windows::Fe10 *window = open(u"区分1"_s);
    ASSERT_NE(window, nullptr);
    typeIntoTheBlankRow(*window, {u"読めぬ区分"_s});
    ui.messages.clear();
    window->fnMenu(3, 4);
    const QString notice = u"ﾃﾞｰﾀｰﾍﾞｰｽ("_s + file
                           + u")に書き込めません\r更新は保存されていません\rﾌｧｲﾙとﾌｫﾙﾀﾞの権限を確認して下さい"_s;
    const QStringList said = messageTexts();
    EXPECT_EQ(said.count(notice), 1) << said.join(u'|').toStdString();
    EXPECT_EQ(window->dataState(), 4) << "the row stays to be saved again";
    closeMainWindow();
}

// The editable table names no stamp in its inserts: the database's default gives a new master
// row the time it was added.
TEST_F(AddressTable, ANewMasterRowTakesTheTimeItWasAdded)
{
    ASSERT_TRUE(start());
    const QString before = QDateTime::currentDateTime().addSecs(-2).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    const struct {
        const char16_t *job, *table, *key;
    } masters[] = {{u"区分1", u"ms区分1", u"sk区分1"}, {u"担当者", u"ms担当", u"sk担当"}};
    for (const auto &master : masters) {
        const QString table = QString::fromUtf16(master.table);
        SCOPED_TRACE(table.toStdString());
        windows::Fe10 *window = open(QString::fromUtf16(master.job));
        ASSERT_NE(window, nullptr);
        typeIntoTheBlankRow(*window, {u"Z9"_s, u"新任"_s});
        window->fnMenu(3, 4);
        const QString row = u" From "_s + table + u" Where "_s + QString::fromUtf16(master.key) + u" || '' = 'Z9'"_s;
        ASSERT_EQ(read(u"Select Count(*)"_s + row), u"1"_s) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(read(u"Select Count(*)"_s + row + u" And dy更新 >= '"_s + before + u"'"_s), u"1"_s)
            << read(u"Select dy更新"_s + row).toStdString();
    }
    closeMainWindow();
}

// Ctrl+F7 on a code that persons still use asks first, naming how many; declined, the row stays
// as it was; agreed, F8 deletes the code. A code that no person uses goes without a question.
TEST_F(AddressTable, DeletingAMasterCodeInUseAsksNamingHowManyPersonsUseIt)
{
    ASSERT_TRUE(start());
    windows::Fe10 *window = open(u"区分1"_s);
    ASSERT_NE(window, nullptr);
    typeIntoTheBlankRow(*window, {u"未使用"_s});
    window->fnMenu(3, 4);
    window->fnMenu(5, 0);
    const QString used = read(u"Select sk区分1 || '' From ms個人 Where sk区分1 || '' <> '' Group By 1 Order By Count(*) Desc"
                              u" Limit 1"_s);
    const QString persons = read(u"Select Count(*) From ms個人 Where sk区分1 || '' = '"_s + used + u"'"_s);
    ASSERT_GT(persons.toInt(), 0);
    platform::spread::SpreadGrid &grid = window->table().GtObject();
    const auto rowOf = [&](const QString &code) {
        for (int row = 1; row <= grid.maxRows(); ++row) {
            if (core::CStr(window->table().GetText(u"sk区分1"_s, row)) == code)
                return row;
        }
        return 0;
    };
    const auto deleteRow = [&](int row) {
        grid.setActiveCell(4, row);
        window->fnMenu(3, 9);
        return grid.text(2, row);
    };
    const int usedRow = rowOf(used);
    ASSERT_GT(usedRow, 0);

    ui.messages.clear();
    ui.refuse = true;
    EXPECT_NE(deleteRow(usedRow), u"削除"_s);
    EXPECT_EQ(messageTexts(), QStringList{used + u" は "_s + persons + u" 人の個人が使用しています\r削除して良いですか"_s});

    ui.refuse = false;
    EXPECT_EQ(deleteRow(usedRow), u"削除"_s);
    ui.messages.clear();
    EXPECT_EQ(deleteRow(rowOf(u"未使用"_s)), u"削除"_s);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    window->fnMenu(3, 4);
    EXPECT_EQ(read(u"Select Count(*) From ms区分1 Where sk区分1 || '' In ('"_s + used + u"', '未使用')"_s), u"0"_s);
    closeMainWindow();
}

// A staff member added in 担当者 is in this terminal's local copy, which the lookups read, as
// soon as F8 has written it; a deleted one leaves it as soon.
TEST_F(AddressTable, AMasterSavedInItsWindowReachesTheLocalCopyAtOnce)
{
    ASSERT_TRUE(start());
    windows::Fe10 *window = open(u"担当者"_s);
    ASSERT_NE(window, nullptr);
    const auto localNames = [] {
        const auto rows = zClt::instance().oLcDb()->query(u"Select sz担当 From ms担当 Where sk担当 = 'Z8'"_s);
        return rows && rows->rowCount() > 0 ? core::CStr(rows->value(0, 0)) : QString();
    };
    typeIntoTheBlankRow(*window, {u"Z8"_s, u"新任者"_s});
    window->fnMenu(3, 4);
    ASSERT_EQ(read(u"Select Count(*) From ms担当 Where sk担当 || '' = 'Z8'"_s), u"1"_s);
    EXPECT_EQ(localNames(), u"新任者"_s);

    window->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = window->table().GtObject();
    for (int row = 1; row <= grid.maxRows(); ++row) {
        if (grid.text(4, row) == u"Z8") {
            grid.setActiveCell(4, row);
            window->fnMenu(3, 9);
        }
    }
    window->fnMenu(3, 4);
    EXPECT_EQ(localNames(), QString());
    closeMainWindow();
}

TEST_F(AddressTable, ANameChangedInTheCardMarksItsRowAndF8WritesIt)
{
    ASSERT_TRUE(start());
    windows::Fe10 *window = open(u"個人住所"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->editLevel(), 1);
    EXPECT_FALSE(window->hasPickList());
    window->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = window->table().GtObject();
    ASSERT_GE(grid.maxRows(), 2);
    grid.setActiveCell(5, 2);
    const QString number = grid.text(4, 2);
    platform::spread::SpreadGrid &card = window->card().GtObject();
    EXPECT_EQ(card.text(2, 1), number);
    card.setActiveCell(2, 2);
    card.userEdit(2, 2, u"札幌 花子"_s);
    EXPECT_EQ(grid.text(2, 2), u"修正"_s);
    window->fnMenu(3, 4);
    EXPECT_EQ(read(u"Select sz個人 From ms個人 Where no個人 + 0 = "_s + number), u"札幌 花子"_s);
    closeMainWindow();
}

// A paste longer than its column is not taken, and said; what fits is written whole.
TEST_F(AddressTable, APasteLongerThanItsColumnIsRefusedAndSaid)
{
    windows::Fe10 *window = listAddresses();
    ASSERT_NE(window, nullptr);
    grids::uKhE &table = window->table();
    platform::spread::SpreadGrid &grid = table.GtObject();
    QString field = u"sz住所2"_s;
    std::int32_t col = 0;
    table.SetColID(field, col);
    ASSERT_GT(col, 0);
    const QString number = grid.text(4, 2);
    const QString stored = u"Select sz住所2 From ms個人 Where no個人 + 0 = "_s + number;
    const QString before = read(stored);
    grid.setActiveCell(col, 2);
    ui.panel.clear();
    grid.pasteText(col, 2, QString(51, u'あ'));
    EXPECT_EQ(grid.text(col, 2), before);
    ASSERT_FALSE(ui.panel.empty());
    EXPECT_EQ(ui.panel.back().first, u"入力できるのは50文字までです 長すぎる入力は入りません"_s);
    const QString fits(50, u'い');
    grid.userEdit(col, 2, fits);
    EXPECT_EQ(grid.text(2, 2), u"修正"_s);
    window->fnMenu(3, 4);
    EXPECT_EQ(read(stored), fits);
    closeMainWindow();
}

// What a caption row shows above a column: its own caption, or that of a span from a column
// before it.
QString captionAbove(const platform::spread::SpreadGrid &grid, int col)
{
    for (const platform::spread::Span &span : grid.model().spans()) {
        const bool firstCaptionRow = span.row == 0 || span.row == platform::spread::kHeader;
        if (firstCaptionRow && col >= span.col && col < span.col + span.cols)
            return grid.headerText(span.col, 0);
    }
    return grid.headerText(col, 0);
}

// Every column a user sees in the table windows' tables is captioned in words of the program,
// never left blank or named by its letter.
TEST_F(AddressTable, EveryShownColumnOfEachTableCarriesItsCaption)
{
    ASSERT_TRUE(start());
    for (const QString &job : {u"個人住所"_s, u"宛名ﾁｪｯｸﾘｽﾄ"_s, u"区分1"_s, u"敬称"_s, u"担当者"_s}) {
        windows::Fe10 *window = open(job);
        ASSERT_NE(window, nullptr) << job.toStdString();
        const platform::spread::SpreadGrid &grid = window->table().GtObject();
        for (int col = 4; col <= grid.maxCols(); ++col) {
            if (grid.colHidden(col))
                continue;
            const QString caption = captionAbove(grid, col).trimmed();
            EXPECT_FALSE(caption.isEmpty()) << job.toStdString() << " column " << col;
            EXPECT_NE(caption, QString(QChar(u'A' + col - 1))) << job.toStdString() << " column " << col;
        }
    }
    closeMainWindow();
}

// The address component stood in by a fake that records what it was asked and answers an
// Osaka address; the table's or the card's question on a field of 個人住所.
class AddressCompletion : public AddressTable {
protected:
    AddressCompletion()
    {
        windows::usAdComp() = [this](QString &postcode, QString &address1, QString &address2, QString &workplace,
                                     int, int, int) {
            asked << postcode + u'|' + address1 + u'|' + address2 + u'|' + workplace;
            postcode = answerPostcode;
            address1 = u"大阪府大阪市北区梅田"_s;
            address2 = u"梅田ビル"_s;
        };
    }
    ~AddressCompletion() override { windows::usAdComp() = nullptr; }

    static std::int16_t ask(windows::Fe10 &window, const QString &field, bool card)
    {
        QString sFL = field, sEn, sQ;
        std::int16_t iAns = 7;
        bool bMs = false, bMlt = false;
        if (card)
            window.card().eAsk(sFL, sEn, sQ, iAns, bMs);
        else
            window.table().eAsk(sFL, sEn, sQ, iAns, bMs, bMlt);
        return iAns;
    }

    QStringList asked;
    QString answerPostcode = u"530-0001"_s;
};

TEST_F(AddressCompletion, AnAnswerFillsTheRowAndTheCardAndF8StoresIt)
{
    windows::Fe10 *window = listAddresses();
    ASSERT_NE(window, nullptr);
    grids::uKhE &table = window->table();
    table.GtObject().setActiveCell(5, 2);
    const QString number = core::CStr(table.GetText(u"no個人"_s, 2));
    const QString workplace = core::CStr(table.GetText(u"sz勤務先"_s, 2));
    const QString postcode = core::CStr(table.GetText(u"sa郵便"_s, 2));
    ASSERT_FALSE(postcode.isEmpty());

    EXPECT_EQ(ask(*window, u"sa郵便"_s, false), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], postcode + u"|||"_s + workplace) << "asked with the postcode and the workplace";
    EXPECT_EQ(core::CStr(table.GetText(u"sz住所1"_s, 2)), u"大阪府大阪市北区梅田"_s);
    EXPECT_EQ(core::CStr(window->card().GetText(u"sz住所2"_s)), u"梅田ビル"_s);
    EXPECT_EQ(table.GtObject().text(2, 2), u"修正"_s);

    // From the card, on the first address line: asked with both lines.
    EXPECT_EQ(ask(*window, u"sz住所1"_s, true), 0);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith(u"|大阪府大阪市北区梅田|梅田ビル|"_s)) << asked[1].toStdString();
    window->fnMenu(3, 4);
    EXPECT_EQ(read(u"Select sa郵便 || '/' || sz住所1 || '/' || sz住所2 From ms個人 Where no個人 + 0 = "_s + number),
              u"530-0001/大阪府大阪市北区梅田/梅田ビル"_s);
    closeMainWindow();
}

// An empty field or no answer changes nothing but answers 0; another field, and another job,
// are not asked about at all.
TEST_F(AddressCompletion, NothingChangesWithoutAValueOrAnAnswer)
{
    ASSERT_TRUE(start());
    windows::Fe10 *window = open(u"個人住所"_s);
    ASSERT_NE(window, nullptr);
    window->fnMenu(5, 0);
    grids::uKhE &table = window->table();
    table.GtObject().setActiveCell(5, 2);
    const QString address = core::CStr(table.GetText(u"sz住所1"_s, 2));

    answerPostcode.clear();
    EXPECT_EQ(ask(*window, u"sz住所1"_s, false), 0);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(core::CStr(table.GetText(u"sz住所1"_s, 2)), address) << "no postcode came back";

    std::int32_t row = 2;
    table.SetText(u"sa郵便"_s, row, QString());
    EXPECT_EQ(ask(*window, u"sa郵便"_s, false), 0);
    EXPECT_EQ(ask(*window, u"sz個人"_s, true), 7);
    EXPECT_EQ(asked.size(), 1) << "neither an empty postcode nor another field is asked about";

    windows::Fe10 *check = open(u"宛名ﾁｪｯｸﾘｽﾄ"_s);
    ASSERT_NE(check, nullptr);
    check->pickList().setILstNdx(2);
    check->fnMenu(5, 0);
    check->table().GtObject().setActiveCell(5, 1);
    EXPECT_EQ(ask(*check, u"sa郵便"_s, false), 7);
    EXPECT_EQ(asked.size(), 1);
    closeMainWindow();
}

// Each job's definitions; the label check adds its seven ready-made conditions.
TEST(AddressTableSetUp, EachJobGivesItsStatementConditionsAndLevel)
{
    const QString saved = Sys::sActJob;
    const struct {
        const char16_t *job;
        std::int16_t level;
        const char16_t *conditions;
        const char16_t *statement;
        int pickItems;
    } jobs[] = {
        {u"個人住所", 1, nullptr,
         u"Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sz事業所, K.sz肩書,K.sa電話, K.saFAX, K.sa郵便, "
         u"K.sz住所1, K.sz住所2 From ms個人 K",
         0},
        {u"宛名ﾁｪｯｸﾘｽﾄ", 1, nullptr,
         u"Select K.no個人, K.sz勤務先, K.sz事業所, K.sz肩書, K.sz個人, K.sa個人, K.sa郵便, K.sz住所1, K.sz住所2 "
         u"From ms個人 K",
         7},
        {u"区分1", 2, u"区分,,N.sk区分1", u"Select N.sk区分1, N.gs並順, N.sz補足, N.dy更新 From ms区分1 N Order By N.gs並順", 0},
        {u"区分2", 2, u"区分,,N.sk区分2", u"Select N.sk区分2, N.gs並順, N.sz補足, N.dy更新 From ms区分2 N Order By N.gs並順", 0},
        {u"敬称", 2, u"区分,,N.sk敬称", u"Select N.sk敬称, N.gs並順, N.sz補足, N.dy更新 From ms敬称 N Order By N.gs並順", 0},
        {u"連絡区分", 2, u"区分,,N.sk連絡", u"Select N.sk連絡, N.gs並順, N.sz補足, N.dy更新 From ms連絡 N Order By N.gs並順", 0},
        {u"担当者", 2, u"担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/", u"ms担当 N", 0},
    };
    roster::uFe10 controller;
    for (const auto &c : jobs) {
        SCOPED_TRACE(QString::fromUtf16(c.job).toStdString());
        Sys::sActJob = QString::fromUtf16(c.job);
        QString sJk, sSQ, sJK1, sJK2, sLk, sUnLk, sCryA;
        std::int16_t iEd = 0;
        controller.SetUsr(sJk, sSQ, iEd, sJK1, sJK2, sLk, sUnLk, sCryA);
        EXPECT_EQ(iEd, c.level);
        EXPECT_EQ(sJk, c.conditions ? QString::fromUtf16(c.conditions) : roster::Usr::usLstCols());
        EXPECT_EQ(sSQ, QString::fromUtf16(c.statement));
        EXPECT_EQ(sJK1.count(u'|'), c.pickItems);
        EXPECT_EQ(sJK2.count(u'|'), c.pickItems);
        EXPECT_TRUE(sLk.isEmpty() && sUnLk.isEmpty() && sCryA.isEmpty());
    }
    Sys::sActJob = u"他の業務"_s;
    QString sJk = u"given"_s, sSQ, sJK1, sJK2, sLk, sUnLk, sCryA;
    std::int16_t iEd = 7;
    controller.SetUsr(sJk, sSQ, iEd, sJK1, sJK2, sLk, sUnLk, sCryA);
    EXPECT_EQ(sJk, u"given"_s);
    EXPECT_EQ(iEd, 7);
    Sys::sActJob = saved;
}

}  // namespace
