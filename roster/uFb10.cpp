#include "roster/uFb10.h"

#include "roster/JoinMarks.h"

#include "core/Messages.h"
#include "core/Sys.h"

namespace roster {
namespace {

const QString kAnnualUpdateJob = QStringLiteral("年次更新");

}  // namespace

// Every "_" joins two columns with a blank between them.
QString uFb10::listSql()
{
    return joinMarks(QStringLiteral("Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務"
                          ", K.sz個人, K.bo中元, K.bo中元U, K.bo歳暮, K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U"
                          ", K.bo喪中, K.sa喪中, K.sz賀状補足"
                          " From ms個人 K "));
}

// Another job leaves both as they came. The history tools come with the run; until then the
// tools menu stays hidden.
void uFb10::SetUsr(QString &sSQ, QString &)
{
    if (Sys::sActJob == kAnnualUpdateJob)
        sSQ = listSql();
}

void uFb10::RetDt()
{
    if (Sys::sActJob == kAnnualUpdateJob)
        Sys::syMsgBox(QStringLiteral("情報:") + kAnnualUpdateJob + QStringLiteral(" の実行はまだ用意されていません"));
}

}  // namespace roster
