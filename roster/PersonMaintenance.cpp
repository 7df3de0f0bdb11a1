/*
 * Supplies the person table's statements and reacts to the editor's cells. A question on a cell
 * goes through answerAsk, which leads either to a pick list of other persons' workplaces or to the
 * address completion. A changed telephone number goes through prefectureFromTelephone instead.
 * Cells are written inside a busy scope, while a chosen workplace is handed back as a statement.
 */
#include "roster/PersonMaintenance.h"

#include "roster/JoinMarks.h"
#include "roster/Usr.h"

#include "windows/frame/AddressCompletion.h"

#include "search/s_Snsh.h"

#include "slip/uDnp.h"

#include "data/zClt.h"

#include "platform/db/SqlText.h"

#include "core/Busy.h"
#include "core/Convert.h"

namespace roster::personmaintenance {

bool setUp(const QString &sTb, QString &sWhr, QString &sFL, QString &sQK, QString &sQD, bool &bHno)
{
    // Drops the two-character prefix: "ms個人" gives "個人". This and bHno are set before the test, so
    // other tables receive them too.
    sFL = sTb.mid(2);
    bHno = true;
    if (sFL != u"個人")
        return false;
    sQK = QStringLiteral("Select K.no個人,K.sa個人, K.sz個人, K.sz勤務先, K.sz事業所, K.sz肩書") +
          QStringLiteral(" From ms個人 K Order By K.sa個人");
    sQD = QStringLiteral("Select K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書") +
          QStringLiteral(", K.sa個人, K.sz個人, K.sk敬称, K.sa電話, K.saFAX, K.sk担当, T.sz担当, K.sb継承, K.sz継承, "
                         "K.sz登録補足") +
          QStringLiteral(", K.sa郵便, K.sz住所1, K.sz住所2, K.saMap, K.saMAIL, K.sz住所補足") +
          QStringLiteral(", K.sk区分1, K.sk区分2, K.bo中元, K.bo歳暮, K.bo年賀, K.bo暑中") +
          QStringLiteral(", K.bo中元U, K.bo歳暮U, K.bo年賀U, K.bo暑中U, K.bo喪中, K.sa喪中, K.sz賀状補足") +
          QStringLiteral(", K.saKwd, K.sz補足, K.dy更新") + QStringLiteral(" From ms個人 K, ms担当 T") +
          QStringLiteral(" Where K.sk担当 = T.sk担当 ");
    // K is the alias that both statements above give ms個人.
    sWhr = QStringLiteral(" K.no個人=?");
    return true;
}

namespace {

// The workplace of another person, chosen from those whose workplace matches the entry.
void takeWorkplace(slip::uDnp &editor, const QString &sEn, QString &sQ, QString &sNxt)
{
    zClt &clt = zClt::instance();
    QString sql = QStringLiteral("Select no個人, sz勤務先_sz事業所 As sz勤務, sa郵便, sz住所1_sz住所2 As sz住所 From ms個人");
    // "sz勤務先_sz事業所" becomes "sz勤務先 + ' ' + sz事業所", so a row where either is Null shows a Null
    // workplace.
    sql = joinMarks(sql);
    QString entry = sEn;
    clt.Q_EntWhr(sql, QStringLiteral("sz勤務先"), entry, nullptr, 3, false);
    search::s_Snsh &list = search::s_Snsh::instance();
    // A result of 2 ends here without showing the list, and sQ and sNxt stay as they came.
    if (list.iSQSet(sql, QStringLiteral("no個人"), entry, false) == 2)
        return;
    std::int32_t y = 0, x = 0, height = 0;
    editor.GtCllPs(y, x, height);
    data::Array2D answer;
    std::int16_t button = 0;
    list.Act(y, x, height, answer, button);
    // The key is read from answer(0, 1) below, so the second dimension must hold at least two
    // entries.
    if (button != 1 || answer.count2() < 2)
        return;
    // The statement leaves through sQ as plain text with no values beside it, so the key is filled
    // in here. It is built in a local, which keeps sQ unchanged if that fails.
    QString chosen = QStringLiteral("Select sz勤務先, sz事業所, sa郵便, sz住所1, sz住所2, saMap From ms個人 Where no個人=?");
    // The key is a number: a bare placeholder takes nothing else.
    if (!platform::db::fillPlaceholders(chosen, {core::Variant(answer(0, 1))}))
        return;
    sQ = chosen;
    editor.StDnSql(sQ);
    sNxt = QStringLiteral("sz事業所");
}

}  // namespace

void completePersonAddress(slip::uDnp &editor, const QString &sFL)
{
    std::int32_t top = 0, left = 0, height = 0;
    editor.GtCllPs(top, left, height);
    windows::AddressTexts answer;
    const auto cell = [&editor](const QString &field) { return core::CStr(editor.GetText(field)); };
    // GtCllPs gives top before left, but completeAddress takes left before top.
    if (!windows::completeAddress(sFL, cell, left, top, height, answer))
        return;
    {
        Sys::NestedBusyScope busy;
        editor.SetText(QStringLiteral("sa郵便"), answer.postcode);
        editor.SetText(QStringLiteral("sz住所1"), answer.address1);
        editor.SetText(QStringLiteral("sz住所2"), answer.address2);
        editor.SetText(QStringLiteral("sz勤務先"), answer.workplace);
    }
    // Called after the inner block, once the busy scope has ended.
    editor.EdtMd(QStringLiteral("修正"));
}


void answerAsk(slip::uDnp &editor, const QString &sFL, const QString &sEn, QString &sQ, QString &sNxt,
               std::int16_t &iAns, bool bMs)
{
    // With bMs set, an empty workplace still passes and gets iAns 3, but no list opens for it.
    if ((sFL == u"sz勤務先" || sFL == u"sz個人") && sEn.isEmpty() && !bMs)
        return;
    if (sFL == u"sz勤務先") {
        iAns = 3;
        if (!sEn.isEmpty())
            takeWorkplace(editor, sEn, sQ, sNxt);
    } else if (sFL == u"sa郵便" || sFL == u"sz住所1") {
        // iAns is 3 even when the user then chooses nothing.
        iAns = 3;
        completePersonAddress(editor, sFL);
    }
}

void prefectureFromTelephone(slip::uDnp &editor, const core::Variant &vVL, const QString &sCel)
{
    if (sCel != u"sa電話")
        return;
    // usKenByTel edits this copy in place, and the cell is written back only when done is set.
    QString address = core::CStr(editor.GetText(QStringLiteral("sz住所1")));
    bool done = false;
    Usr::usKenByTel(vVL, address, done);
    if (!done)
        return;
    Sys::BusyScope busy;
    editor.SetText(QStringLiteral("sz住所1"), address);
}

void clearCheckCaption(slip::uDnp &editor)
{
    editor.SetChkTx(QStringLiteral("bo確認"), QString());
}

}  // namespace roster::personmaintenance
