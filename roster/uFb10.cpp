/*
 * Handles one job of the batch window: it lists the persons with their greeting flags, runs the
 * yearly close-off, and shows or deletes a stored year's history. The window calls in through
 * SetUsr, RetDt and RetLcMnu, each of which first compares Sys::sActJob with the job's name and
 * does nothing for another job. The update itself is done by runAnnualUpdate; the code here asks
 * beforehand, passes its log lines to the window and has the window refresh afterwards. Both
 * history tools ask for a year first.
 */
#include "roster/uFb10.h"

#include "roster/AnnualUpdate.h"
#include "roster/BoundSql.h"
#include "roster/JoinMarks.h"
#include "roster/YearAnswer.h"

#include "windows/batch/Fb10.h"

#include "grids/uKoh.h"

#include "data/Connection.h"
#include "data/FieldRowArray.h"
#include "data/StoredRecords.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Messages.h"
#include "core/StrConv.h"
#include "core/Sys.h"

#include <QDate>

namespace roster {
namespace {

const QString kAnnualUpdateJob = QStringLiteral("年次更新");

// The confirmation before the run; each "~" becomes a line break.
constexpr const char16_t *kAnnualUpdateQuestion[] = {
    u"進物・年賀のフラグを年間分として履歴に書き込みます~",
    u"フラグが予定又は、実施となっている分は、個人登録には全て予定となります~~",
    u"例えば 本年(2010年)、歳暮を出したという記録は、~",
    u"2010年は、出したとして履歴に書き込み、個人マスタの方は、出す予定に変わります~~",
    u"喪中等で出さなかった場合にフラグをオフにしてしまうと、個人マスタは出さない予定になってしまうので注意が必要です~",
    u"喪中での正しい処理は、出す予定はそのままで、喪中のフラグをオンです~",
    u"喪中のフラグは全て、履歴に移って個人マスタはクリアされます~~",
    u"年次更新を行って良いですか",
};

}  // namespace

// A null window is allowed: each use of m_window tests it first, so the database work does not
// depend on a window.
uFb10::uFb10(windows::Fb10 *window) : m_window(window) {}

// Every "_" joins two columns with a blank between them.
QString uFb10::listSql()
{
    return joinMarks(QStringLiteral("Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務"
                          ", K.sz個人, K.bo中元, K.bo中元U, K.bo歳暮, K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U"
                          ", K.bo喪中, K.sa喪中, K.sz賀状補足"
                          " From ms個人 K "));
}

QString uFb10::historySql()
{
    // Names and workplace come from ms個人 as they stand now, and only the flags, mourning and note
    // come from the year's row. The inner join leaves out history whose person is no longer in
    // ms個人.
    return joinMarks(QStringLiteral("Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人"
                          ", T.bo中元, T.bo中元U, T.bo歳暮, T.bo歳暮U, T.bo年賀, T.bo年賀U, T.bo暑中, T.bo暑中U"
                          ", T.bo喪中, T.sa喪中, T.sz賀状補足"
                          " From ms個人 K , tb賀状履歴 T"
                          " Where K.no個人= T.no個人 And T.nk年次=? Order By K.no個人"));
}

// Another job leaves both as they came.
void uFb10::SetUsr(QString &sSQ, QString &sLc)
{
    if (Sys::sActJob != kAnnualUpdateJob)
        return;
    sSQ = listSql();
    sLc = QStringLiteral("過去参照|過去削除");
}

void uFb10::RetDt()
{
    if (Sys::sActJob == kAnnualUpdateJob)
        fn年次更新();
}

void uFb10::RetLcMnu(QString &sCp)
{
    // These captions must match the ones SetUsr puts into sLc, or the entry does nothing. The
    // check also guards the plain else below, which deletes for whatever is not 過去参照.
    if (Sys::sActJob != kAnnualUpdateJob || (sCp != u"過去参照" && sCp != u"過去削除"))
        return;
    const std::optional<int> year = askYear(QStringLiteral("年を指定して下さい"), QString(), QString());
    if (!year)
        return;
    if (sCp == u"過去参照")
        showHistory(*year);
    else
        deleteHistory(*year);
}

void uFb10::log(const QString &line)
{
    if (m_window)
        m_window->LstMsg(line);
}

void uFb10::fn年次更新()
{
    QString question;
    for (const char16_t *piece : kAnnualUpdateQuestion)
        question += QString::fromUtf16(piece);
    if (!Sys::syAskOkCancel(question.replace(u'~', u'\r')))
        return;
    const std::optional<int> year =
        askYear(QStringLiteral("年を指定して下さい　すでに履歴として保存されている場合は上書きされます"),
                kAnnualUpdateJob, QString::number(QDate::currentDate().year()));
    // Both questions come before the run, so cancelling either one leaves the data untouched.
    if (!year)
        return;
    bool done = false;
    {
        // The inner block destroys the batched log before the outcome is announced and the list is
        // read again.
        BatchedLog batched([this](const QString &lines) { log(lines); });
        done = runAnnualUpdate(*year, [&batched](const QString &line) { batched.add(line); });
    }
    if (!done) {
        Sys::syMsgBox(QStringLiteral("警告:年次更新を中止しました"));
        return;
    }
    Sys::syMsgBox(QStringLiteral("年次更新が終了しました 再表示します"));
    // The window refuses commands while busy, so the run leaves the busy state first.
    Sys::syEvent(0);
    if (m_window)
        m_window->fnMenu(5, 0);
}

void uFb10::showHistory(int year)
{
    // A read that failed and a year without rows are two outcomes.
    platform::db::ResultSet rows;
    QString failure;
    if (!readBound(QStringLiteral("RetLcMnu"), historySql(), {core::Variant(std::int32_t(year))}, rows, &failure)) {
        Sys::syMsgBox(QStringLiteral("警告:") + QString::number(year)
                      + QStringLiteral(" 年の賀状履歴を読めませんでした\r") + failure);
        return;
    }
    // An empty year returns before the list is touched, so the rows already shown stay.
    if (rows.isEmpty()) {
        Sys::syMsgBox(QStringLiteral("登録がありません"));
        return;
    }
    if (m_window)
        m_window->list().dtAryEnt(data::FieldRowArray(std::move(rows)));
    log(QString::number(year) + QStringLiteral(" 年の賀状履歴を表示しました"));
}

void uFb10::deleteHistory(int year)
{
    if (!Sys::syAskOkCancel(QString::number(year) + QStringLiteral(" 年の賀状履歴を削除して良いですか")))
        return;
    // The history of a person held for editing is deleted only once no one holds the person; a
    // delete the database refused and one that found no rows are two outcomes.
    const auto refused = [year](const QString &reason) {
        Sys::syMsgBox(QStringLiteral("警告:") + QString::number(year)
                      + QStringLiteral(" 年の賀状履歴を削除できませんでした\r") + reason);
    };
    zSvr &server = zSvr::instance();
    data::Connection *connection = mainConnection(QStringLiteral("RetLcMnu"));
    // D_Tran(0) begins the transaction, 1 commits it and 2 rolls it back; every exit between begin
    // and commit has to roll back.
    if (!connection || !server.D_Tran(0)) {
        refused(connection ? connection->lastError() : QString());
        return;
    }
    // Asked inside the transaction and before the delete. A refusal here rolls back without a
    // message from this method.
    if (!data::StoredRecords::instance().noneHeld({QStringLiteral("tb賀状履歴")}, QStringLiteral("過去削除"))) {
        server.D_Tran(2);
        return;
    }
    qint64 deleted = 0;
    QString failure;
    if (!executeBound(QStringLiteral("RetLcMnu"), QStringLiteral("Delete From tb賀状履歴 Where nk年次=?"),
                      {core::Variant(std::int32_t(year))}, &deleted, &failure)) {
        server.D_Tran(2);
        refused(failure);
        return;
    }
    if (!server.D_Tran(1)) {
        // A failed commit may or may not leave the transaction open, so it is rolled back only if
        // it still is.
        if (server.inTransaction())
            server.D_Tran(2);
        refused(connection->lastError());
        return;
    }
    // Reached only after a successful commit: deleting nothing is not an error, but it gets a
    // message instead of a log line.
    if (deleted == 0) {
        Sys::syMsgBox(QStringLiteral("登録がありません"));
        return;
    }
    log(QString::number(year) + QStringLiteral(" 年の賀状履歴(") + core::fullWidthNumber(deleted) +
        QStringLiteral("件)を削除しました"));
}

}  // namespace roster
