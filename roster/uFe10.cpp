#include "roster/uFe10.h"

#include "roster/Usr.h"

#include "output/zAte.h"

#include "core/Sys.h"

namespace roster {
namespace {

// The category-style masters and the word that names their table and code.
struct Fe10Master {
    const char16_t *job;
    const char16_t *word;
};

const Fe10Master kFe10Masters[] = {
    {u"区分1", u"区分1"}, {u"区分2", u"区分2"}, {u"敬称", u"敬称"}, {u"連絡区分", u"連絡"}};

}  // namespace

void uFe10::SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEd, QString &sJK1, QString &sJK2, QString &, QString &,
                   QString &)
{
    const QString &job = Sys::sActJob;
    if (job == u"個人住所") {
        iEd = 1;
        sJk = Usr::usLstCols();
        sSQ = QStringLiteral("Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sz事業所, K.sz肩書") +
              QStringLiteral(",K.sa電話, K.saFAX, K.sa郵便, K.sz住所1, K.sz住所2") + QStringLiteral(" From ms個人 K");
        return;
    }
    if (job == u"宛名ﾁｪｯｸﾘｽﾄ") {
        iEd = 1;
        sJk = Usr::usLstCols();
        sSQ = QStringLiteral("Select K.no個人, K.sz勤務先, K.sz事業所, K.sz肩書") +
              QStringLiteral(", K.sz個人, K.sa個人, K.sa郵便, K.sz住所1, K.sz住所2") + QStringLiteral(" From ms個人 K");
        sJK1 = QStringLiteral("肩書有・名前無|肩書・名前無|郵便番号無|住所無|勤務先事業所に敬称|肩書名前に敬称|"
                              "肩書名前に敬称(指定)|");
        sJK2 = QStringLiteral("K.sz肩書<>'' And K.sz個人=''|K.sz肩書='' And K.sz個人=''|K.sa郵便=''|"
                              "K.sz住所1='' And K.sz住所2=''|") +
               QStringLiteral("?敬称1|?敬称2|?敬称3|");
        // Creates the settings columns of the honorific list on first use.
        zAte::instance().GetNoSama();
        return;
    }
    if (job == u"担当者") {
        iEd = 2;
        sJk = QStringLiteral("担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/");
        sSQ = QStringLiteral("ms担当 N");
        return;
    }
    for (const Fe10Master &master : kFe10Masters) {
        if (job != QString::fromUtf16(master.job))
            continue;
        const QString word = QString::fromUtf16(master.word);
        iEd = 2;
        sJk = QStringLiteral("区分,,N.sk?").replace(u'?', word);
        sSQ = QStringLiteral("Select N.sk?, N.gs並順, N.sz補足, N.dy更新 From ms? N Order By N.gs並順").replace(u'?', word);
        return;
    }
}

}  // namespace roster
