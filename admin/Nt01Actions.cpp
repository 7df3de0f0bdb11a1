// The five buttons of the database settings window. The new database ends where a step did not
// happen (the dialog cancelled, the template missing, a database in use chosen, the copy declined
// or failed, the link not written), so that nothing is reported as made or connected that is not.
#include "admin/Nt01.h"

#include "admin/ConnectionDialog.h"
#include "admin/OtherWindows.h"

#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/odbc/DataLink.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QFileInfo>
#include <QPlainTextEdit>

#include <algorithm>

namespace admin {
namespace {

// The databases this program has open or opens by itself: the main one, the local one and the
// practice file. Replacing one would leave the program writing into an unlinked file.
bool isInUse(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    const platform::db::Database *local = zClt::instance().oLcDb();
    const QString inUse[] = {zSvr::instance().sSvr, local ? local->path() : QString(),
                             Sys::sUsrFld + QStringLiteral("Dbs/Lesson.mdb")};
    return std::any_of(std::begin(inUse), std::end(inUse),
                       [&target](const QString &file) { return QFileInfo(file).canonicalFilePath() == target; });
}

}  // namespace

QString Nt01::dataLinkPath()
{
    return Sys::sUsrFld + QStringLiteral("Dbs/") + Sys::sExeNm + QStringLiteral(".udl");
}

void Nt01::cmRet_Click(int index)
{
    if (index == 2) {
        // The dialog is the user's; nothing waits on its outcome.
        if (editConnection) {
            editConnection(dataLinkPath());
        } else {
            ConnectionDialog dialog(dataLinkPath(), this);
            dialog.exec();
        }
        return;
    }
    runCommand(QStringLiteral("cmRet_Click"), [&] {
        switch (index) {
        case 0: synchronise(); break;
        case 1: compactLocal(); break;
        case 3: renewProcedure(); break;
        case 4: newDatabase(); break;
        default: break;
        }
    });
}

// A failed copy is never reported as the end of the synchronisation: its point stays unrecorded.
void Nt01::synchronise()
{
    const bool complete = zClt::instance().D_UdtLc(*this);
    LstMsg(complete ? QStringLiteral("ｻ-ﾊﾞ-との同期が終了しました")
                    : QStringLiteral("ｻ-ﾊﾞ-との同期に失敗した表があります 同期は記録していません"));
}

// The other windows close first, after asking: their lists hold the file open. The work tables
// are emptied next; the compaction runs also when that failed.
void Nt01::compactLocal()
{
    const QString name = QStringLiteral(" ﾛ-ｶﾙMDB");
    if (QString keptOpen; !closeOtherWindows(*this, keptOpen)) {
        LstMsg(compactionStoppedLine(name, keptOpen));
        return;
    }
    zClt &clt = zClt::instance();
    core::StepRunner step(m_reporter, QStringLiteral("cmRet_Click"));
    step([&] { clt.D_DelWrk(QStringLiteral("rp,cr,wk")); });
    bool failed = true;
    clt.B_Cls();
    clt.D_Cmpct(failed);
    LstMsg(name + (failed ? QStringLiteral("の最適化に失敗しました") : QStringLiteral("を最適化が終了しました")));
}

void Nt01::renewProcedure()
{
    if (Sys::iDbKnd != 3)
        return;
    core::StepRunner step(m_reporter, QStringLiteral("cmRet_Click"));
    step([&] { tSQL::instance().UpDateSQL(); });
    LstMsg(QStringLiteral("ｽﾄｱｰﾄﾞﾌﾟﾛｼｼﾞｬｰの更新が終了しました"));
}

void Nt01::newDatabase()
{
    const QString path = askNewDatabase ? askNewDatabase() : QString();
    if (path.isEmpty())
        return;
    zClt &clt = zClt::instance();
    const QString dataTemplate = Sys::sUsrFld + QStringLiteral("Dbs/Moto.mdb");
    const QString source = QFileInfo::exists(dataTemplate) ? dataTemplate : Sys::sApFld + QStringLiteral("Moto.mdb");
    if (!QFileInfo(source).isFile()) {
        Sys::syMsgBox(dataTemplate + QStringLiteral(" が見つかりません"), nullptr, Sys::sAppTtl);
        return;
    }
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        Sys::syMsgBox(QStringLiteral("注意:") + path + QStringLiteral(" はﾃﾝﾌﾟﾚｰﾄです 別の名前を指定して下さい"),
                      nullptr, Sys::sAppTtl);
        return;
    }
    if (isInUse(path)) {
        Sys::syMsgBox(QStringLiteral("注意:") + path +
                          QStringLiteral(" はﾌﾟﾛｸﾞﾗﾑが使用中のﾃﾞｰﾀｰﾍﾞｰｽです 別の名前を指定して下さい"),
                      nullptr, Sys::sAppTtl);
        return;
    }
    // Personal data: the new database is the owner's alone, whatever the template allowed.
    bool copyFailed = false;
    core::WriteFailure failure;
    clt.F_Copy(source, path, &copyFailed, &failure, core::FileAccess::OwnerOnly);
    if (copyFailed) {
        // A declined replacement keeps the earlier file and says nothing more; a failed copy
        // keeps it too, and says why.
        if (!failure.reason.isEmpty())
            Sys::syMsgBox(QStringLiteral("警告:") + path + QStringLiteral(" を作成できませんでした\r") + failure.reason,
                          nullptr, Sys::sAppTtl);
        return;
    }
    bool declined = false;
    Sys::syMsgBox(path + QStringLiteral("を作成しました\r接続先を ") + path + QStringLiteral(" に設定しますか"), &declined,
                  Sys::sAppTtl);
    if (declined)
        return;

    // The link is replaced whole: one that cannot be written leaves the earlier connection.
    const QString link = dataLinkPath();
    QString error;
    if (!platform::odbc::DataLink::writeJet(link, QFileInfo(path).absoluteFilePath(), &error)) {
        m_reporter.report(QStringLiteral("cmRet_Click"), error);
        Sys::syMsgBox(QStringLiteral("警告:") + error, nullptr, Sys::sAppTtl);
        return;
    }
    QString report = link + QStringLiteral(" の接続設定をしました\r");
    if (core::CDbl(clt.PvGtCL(QStringLiteral("boLesson"))) != 0) {
        report += QStringLiteral("現在ﾚｯｽﾝﾓｰﾄﾞなので、接続先は ") + Sys::sUsrFld + QStringLiteral("Dbs/Lesson.mdbです\r") +
                  QStringLiteral("新規のﾃﾞｰﾀｰﾍﾞｰｽを使用開始する場合は、環境設定の画面でﾚｯｽﾝﾓｰﾄﾞのﾁｪｯｸを外して下さい\r") +
                  QStringLiteral("ﾚｯｽﾝﾓｰﾄﾞのﾁｪｯｸを外してﾌﾟﾛｸﾞﾗﾑを再起動し、新しいﾃﾞｰﾀｰﾍﾞｰｽの使用を開始して下さい\r\r");
    }
    report += QStringLiteral("接続先の変更を有効にするには、ﾌﾟﾛｸﾞﾗﾑを再起動して下さい");
    Sys::syMsgBox(report, nullptr, Sys::sAppTtl);
    m_txMDB->setPlainText(report);
}

}  // namespace admin
