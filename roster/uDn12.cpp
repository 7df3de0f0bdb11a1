#include "roster/uDn12.h"

#include "roster/Usr.h"

#include "windows/ledger/Dn12.h"

#include "documents/print/sbRtx.h"
#include "shell/uFky.h"
#include "slip/uDnp.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <stdexcept>
#include <utility>

namespace roster {

uDn12::uDn12(windows::Dn12 &window) : mFrm(window) {}

// A person is found only when its staff code exists in the staff master (inner join).
QString uDn12::fn個人SQL()
{
    return QStringLiteral("Select K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書") +
           QStringLiteral(", K.sa個人, K.sz個人, K.sk敬称, K.sa電話, K.saFAX, K.sk担当, T.sz担当, K.sb継承, K.sz継承, "
                          "K.sz登録補足") +
           QStringLiteral(", K.sa郵便, K.sz住所1, K.sz住所2, K.saMap, K.saMAIL, K.sz住所補足") +
           QStringLiteral(", K.sk区分1, K.sk区分2, K.bo中元, K.bo歳暮, K.bo年賀, K.bo暑中") +
           QStringLiteral(", K.bo中元U, K.bo歳暮U, K.bo年賀U, K.bo暑中U, K.bo喪中, K.sa喪中, K.sz賀状補足") +
           QStringLiteral(", K.saKwd, K.sz補足, K.no備考, K.dy更新") + QStringLiteral(" From ms個人 K, ms担当 T") +
           QStringLiteral(" Where K.sk担当 = T.sk担当 And K.no個人=?");
}

// The memory columns and the print options are left as the window passed them: the document's
// key is the header's only memory column, and the printer items stay hidden.
void uDn12::SetUsrHd(QString &sSQ, QString &sTtl, QString &sEnb, QString &sFL, QString &sCrA, QString &, bool &bHG,
                     bool &bNdn, bool &)
{
    sSQ = fn個人SQL();
    sFL = QStringLiteral("個人");
    sTtl = QStringLiteral("no個人,sz個人");
    // The staff name comes from the joined master and takes entry, so that staff can be chosen
    // by typing a name.
    sEnb = QStringLiteral("sz担当");
    sCrA = QStringLiteral("勤務先,敬称,担当,継承,区分1,区分2,Gift･賀状");
    bHG = false;
    bNdn = false;
    // What is typed into the name gives its reading.
    mFrm.header().SetFrKnCel(QStringLiteral("sz個人"), QStringLiteral("sa個人"));
    fnUsrMnu();
}

void uDn12::SetMsSuu(std::int16_t &iMsS)
{
    if (Sys::bRun)
        iMsS = 1;
}

// The same contact sheet for every index.
void uDn12::SetUsrMs(std::int16_t, QString &sSQ, QString &sFL, QString &sEnb, QString &sMcl, QString &sCp, bool &bHG,
                     bool &bWky)
{
    sSQ = QStringLiteral("Select R.no連絡先, R.sz勤務先, R.sz事業所, R.sz肩書, R.sa電話 ") +
          QStringLiteral(", R.sk連絡, R.bo届先G, R.bo届先L, R.sa郵便, R.sz住所1, R.sz住所2, R.dy更新") +
          QStringLiteral(" From tb連絡先 R Where R.no個人=?");
    sFL = QStringLiteral("連絡先");
    sEnb.clear();
    sMcl = QStringLiteral("no連絡先");
    sCp = QStringLiteral("自宅等");
    bHG = false;
    bWky = false;
}

// The toolbar searches the name with its reading, and the workplace.
void uDn12::SetUsrSn(QString &sQ, QString &sJk, QString &sOcp, QString &sOWh, QString &sTx)
{
    sQ = QStringLiteral("Select K.no個人, K.sz個人, K.sz勤務先 + ' ' +  K.sz事業所 + ' ' +  K.sz肩書 As sz勤務") +
         QStringLiteral(" From ms個人 K ");
    sJk = Usr::usLstCols();
    sOcp.clear();
    sOWh.clear();
    sTx = QStringLiteral("K.sz個人-K.sa個人,k.sz勤務先");
}

// F6 prints the card, the first tools entry.
void uDn12::SetFky()
{
    mFrm.keyBar().cKey(QStringLiteral("F6"), 6, 0, QStringLiteral("台帳"));
}

// The confirmation flag's check box shows no text beside it.
void uDn12::SetDef()
{
    mFrm.header().SetChkTx(QStringLiteral("bo確認"), QString());
}

void uDn12::eFrmPrUdt(QString &, QString &, bool &)
{
    m_markingRows.clear();
    m_markedContacts.clear();
}

// A person is read back through the header's join with the staff master, so a save that would
// store a staff code naming no staff member is refused. It is checked inside the save's
// transaction, on the row as written: no other terminal's change of the master comes between.
void uDn12::fn担当確認(const QString &sKy)
{
    bool numeric = false;
    const qlonglong number = sKy.toLongLong(&numeric);
    if (!numeric)
        throw std::runtime_error("the saved person has no number to check its staff member by");
    core::Variant count;
    bool read = false;
    zSvr::instance().R_PAry_OLE(QStringLiteral("Select Count(*) From ms個人 K, ms担当 T"
                                               " Where K.sk担当 = T.sk担当 And K.no個人=") +
                                    QString::number(number),
                                read, {&count});
    if (!read)
        throw std::runtime_error("the staff member of the saved person could not be checked");
    if (core::CLng(count) == 0)
        throw windows::SaveRefused(QStringLiteral("警告:担当者ﾏｽﾀにない担当です。担当を選んでから更新してください"));
}

// Without the re-read after a save the window keeps the values as typed; the update stamp is
// the database's own (an update stamps it, an insert takes the column's default), so it is
// shown as stored, and the card printed next shows it. It is read inside the save's transaction,
// where the row is the one just written, so that no read of its own follows the commit.
void uDn12::fn更新日読込(const QString &sEd, const QString &sKy)
{
    m_savedStamp.reset();
    bool numeric = false;
    const qlonglong number = sKy.toLongLong(&numeric);
    if (sEd == u"削除" || mFrm.readsAgainAfterSave() || !numeric)
        return;
    core::Variant stamp;
    zSvr::instance().R_PAry(QStringLiteral("Select dy更新 From ms個人 Where no個人=") + QString::number(number), stamp);
    m_savedStamp = stamp;
}

void uDn12::eFrmAftUdt(QString &sEd, QString &sKy)
{
    if (sEd != u"削除") {
        fn担当確認(sKy);
        fn届先一件(sKy);
    }
    fn更新日読込(sEd, sKy);
}

void uDn12::fn更新日表示()
{
    if (const std::optional<core::Variant> stamp = std::exchange(m_savedStamp, std::nullopt))
        mFrm.header().showStored(QStringLiteral("dy更新"), *stamp);
}

}  // namespace roster
