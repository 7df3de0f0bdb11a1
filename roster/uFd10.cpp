#include "roster/uFd10.h"

#include "roster/JoinMarks.h"
#include "roster/Usr.h"

#include "output/zAte.h"

#include "core/Sys.h"

namespace roster {
namespace {

const QString kDeliveryCheckJob = QStringLiteral("届先確認");
const QString kNewYearCheckJob = QStringLiteral("年賀確認");

// The columns both checks start with; every "_" joins two columns with a blank between them.
constexpr char16_t kCheckColumns[] = u"Select K.no個人"
                                     u", K.sz勤務先_K.sz事業所_K.sz肩書_K.sz個人 As sz登録名"
                                     u", K.bo確認, K.sz住所補足"
                                     u", '' As sk連絡, K.sa郵便, K.sz住所1, K.sz住所2"
                                     u", K.sz勤務先, K.sz事業所, K.sz肩書, K.sz個人, K.sk敬称";

struct GreetingKind {
    const char16_t *kind;
    const char16_t *condition;
};

const GreetingKind kGreetingKinds[] = {
    {u"中元", u"K.bo中元>0"},
    {u"歳暮", u"K.bo歳暮>0"},
    {u"中元･歳暮", u"K.bo中元>0 or K.bo歳暮>0"},
    {u"年賀", u"K.bo年賀>0"},
    {u"暑中", u"K.bo暑中>0"},
    {u"年賀･暑中", u"K.bo暑中>0 or K.bo年賀>0"},
};

QString checkQuery(const QString &tail)
{
    QString sql = QString::fromUtf16(kCheckColumns) + tail;
    return joinMarks(sql);
}

}  // namespace

// Another job leaves the statement and the sort fields as they came.
void uFd10::SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sFL, QString &sSrt,
                   bool &bVew)
{
    sJK1.clear();
    sJK2.clear();
    sFL = Sys::sActJob;
    sJk = Usr::usLstCols();
    bVew = false;
    if (Sys::sActJob == kDeliveryCheckJob) {
        sJK1 = QStringLiteral("中元|歳暮|中元･歳暮|年賀|暑中|年賀･暑中");
        sJK2 = QStringLiteral("?中元|?歳暮|?中元･歳暮|?年賀|?暑中|?年賀･暑中");
        sSQ = checkQuery(QStringLiteral(" From ms個人 K"));
    } else if (Sys::sActJob == kNewYearCheckJob) {
        sJK1 = QStringLiteral("全て|発行済|発行待|喪中|要確認");
        sJK2 = QStringLiteral("|K.bo年賀=2|K.bo年賀=1|K.bo喪中=1|K.bo確認=1");
        sSQ = checkQuery(QStringLiteral(", K.bo喪中, K.sa喪中, K.bo年賀 From ms個人 K Where bo年賀<>0"));
    } else {
        return;
    }
    sSrt = QStringLiteral("K.no個人,K.sz勤務先,K.sa個人");
    // The honorific list's settings columns are made on its first use.
    if (Sys::sActJob == kDeliveryCheckJob)
        zAte::instance().GetNoSama();
}

// An unknown kind leaves the text as it is; the kind is remembered all the same.
void uFd10::GetWhrE(QString &sWhr)
{
    if (sWhr.isEmpty())
        return;
    m_kind = sWhr.mid(1);
    for (const GreetingKind &kind : kGreetingKinds) {
        if (m_kind == QStringView(kind.kind)) {
            sWhr = QString::fromUtf16(kind.condition);
            return;
        }
    }
}

}  // namespace roster
