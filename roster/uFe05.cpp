#include "roster/uFe05.h"

#include "roster/Usr.h"

#include "core/Sys.h"

namespace roster {

QString uFe05::flagSql()
{
    return QStringLiteral("Select K.no個人, K.sz勤務先, K.sz個人, K.sa個人") +
           QStringLiteral(", K.bo中元, K.bo中元U, K.bo歳暮, K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U") +
           QStringLiteral(", K.bo喪中, K.sa喪中, K.bo確認, K.sz賀状補足") + QStringLiteral(" From ms個人 K ");
}

// Level 1: the conditions are shown and the table is edited and written in one batch. The
// fields to leave editable stay as they came.
void uFe05::SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEdt, QString &sLk, QString &)
{
    iEdt = 1;
    sJk = Usr::usLstCols();
    if (Sys::sActJob == u"賀状ﾌﾗｸﾞ")
        sSQ = flagSql();
    sJk = sJk.trimmed();
    sSQ = sSQ.trimmed();
    sLk = sLk.trimmed();
}

}  // namespace roster
