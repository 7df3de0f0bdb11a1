#include "roster/uFs10.h"

#include "roster/JoinMarks.h"
#include "roster/LabelFiles.h"
#include "roster/Usr.h"

#include "windows/dialogs/sbDpF.h"
#include "windows/dialogs/sbDpm.h"
#include "windows/lists/Fs10.h"

#include "output/sbNSm.h"
#include "output/zAte.h"

#include "platform/win/DesktopOpen.h"

#include "core/Sys.h"

#include <QFileInfo>

namespace roster {
namespace {

struct ListJob {
    const char16_t *job;
    std::initializer_list<const char16_t *> pieces;
};

// Each statement as its pieces; every "_" joins two columns with a blank between them.
const ListJob kListJobs[] = {
    {u"勤務先一覧",
     {u"Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務",
      u", K.sz個人, K.sa個人, K.sk敬称, K.sa電話, K.saFAX, K.sk担当, T.sz担当, K.sz登録補足",
      u" From ms個人 K, ms担当 T Where K.sk担当=T.sk担当 "}},
    {u"住所一覧",
     {u"Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人",
      u", K.sa電話, K.saFAX, K.sa郵便, K.sz住所1, K.sz住所2, K.sz住所補足", u" From ms個人 K"}},
    {u"電話等の一覧",
     {u"Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人", u", K.sa電話, K.saFAX, K.saMail",
      u" From ms個人 K"}},
    {u"賀状等一覧",
     {u"Select K.no個人, K.sk担当, T.sz担当, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務",
      u", K.sz個人, K.bo中元, K.bo中元U, K.bo歳暮, K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U",
      u", K.bo喪中, K.sa喪中, K.bo確認, K.sz賀状補足", u" From ms個人 K, ms担当 T Where K.sk担当 = T.sk担当 "}},
    {u"宛名印刷",
     {u"Select K.sa郵便, K.sz住所1, K.sz住所2, K.sz勤務先, K.sz事業所, K.sz肩書, K.sz個人, K.sk敬称, K.saMAIL",
      u" From ms個人 K"}},
    {u"ﾕｰｻﾞｰﾘｽﾄ",
     {u"Select K.no個人, K.sz勤務先, K.sz事業所, K.sz肩書, K.sa個人, K.sz個人, K.sk敬称, K.sa電話, K.saFAX",
      u", K.sa郵便, K.sz住所1, K.sz住所2, K.saMap, K.saMail, K.sk担当, T.sz担当, K.sb継承, K.sz継承",
      u", K.sk区分1, K.sk区分2, K.bo確認, K.bo中元, K.bo中元U, K.bo歳暮, K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, "
      u"K.bo暑中U",
      u", K.bo喪中, K.sa喪中, K.saKwd, K.sz登録補足, K.sz住所補足, K.sz賀状補足, K.sz補足, K.dy更新",
      u" From ms担当 T, ms個人 K", u" Where T.sk担当 = K.sk担当 "}},
};

const QString kLabelJob = QStringLiteral("宛名印刷");

}  // namespace

QString uFs10::listSql(const QString &job)
{
    for (const ListJob &list : kListJobs) {
        if (job != QString::fromUtf16(list.job))
            continue;
        QString sql;
        for (const char16_t *piece : list.pieces)
            sql += QString::fromUtf16(piece);
        return joinMarks(sql);
    }
    return QString();
}

// The same answer on every call: at set-up, for the screen description and for a filter. The
// honorific rules are read anew each time, so that labels follow a list changed meanwhile.
void uFs10::SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &, float &, QString &, QString &)
{
    m_window = qobject_cast<windows::Fs10 *>(Sys::oActFrm);
    sJk = Usr::usLstCols();
    sJK1.clear();
    sJK2.clear();
    if (const QString sql = listSql(Sys::sActJob); !sql.isEmpty())
        sSQ = sql;
    if (Sys::sActJob == kLabelJob)
        zAte::instance().GetNoSama();
}

QString uFs10::toolsList(const QString &job, const QStringList &templates)
{
    if (job != kLabelJob)
        return QStringLiteral("かな検索|条件検索");
    // Without documents no blank item stands between 宛名印刷 and the line.
    QString list = QStringLiteral("宛名印刷|");
    for (const QString &name : templates)
        list += name + u'|';
    return list + QStringLiteral("-|差込印刷|-|条件検索|かな検索|-|重複敬称|ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く|-|空行挿入|");
}

// Built once, when the window sets itself up: documents added later show when it opens again.
void uFs10::SetLcMnu(QString &sLc)
{
    sLc = toolsList(Sys::sActJob, Sys::sActJob == kLabelJob ? labels::templateEntries() : QStringList());
}

void uFs10::RetLcMnu(QString &sCp)
{
    if (!m_window)
        return;
    const ListRows rows(m_window->list());
    if (sCp == u"宛名印刷") {
        labels::atAtena(rows, labels::LabelJob::LabelList);
    } else if (sCp == u"差込印刷") {
        labels::atSasikomi(rows);
    } else if (sCp == u"重複敬称") {
        sbNSm dialog(m_window);
        dialog.Act();
    } else if (sCp == u"ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く") {
        if (QFileInfo(Sys::sUsrFld).isDir())
            platform::win::openWithDesktop(Sys::sUsrFld);
    } else if (sCp == u"条件検索") {
        windows::sbDpm::Act(QStringLiteral("ms個人"), QStringLiteral("条件検索と個人台帳の登録修正"));
    } else if (sCp == u"かな検索") {
        windows::sbDpF::Act(QStringLiteral("ms個人"), QStringLiteral("かな検索と個人台帳の登録修正"));
    } else if (sCp == u"空行挿入") {
        // Blank labels at the head of the shown list only; the next extraction drops them.
        labels::atBlankRows(m_window->list());
    } else if (Sys::sActJob == kLabelJob) {
        labels::atLabel(rows, labels::LabelJob::LabelList, sCp);
    }
}

}  // namespace roster
