// uDn12, the controller of the person ledger 個人台帳: what the slip entry window shows for this
// job, a person with the contacts of that person. It answers the window's set-up hooks with the
// person and contact statements, layouts, captions and search conditions, keeps the job's own
// settings items (the flag F9 sets, the fields checked for duplicates), holds the entry rules of
// a person and prints the person card.
#pragma once

#include "windows/ledger/Dn12Controller.h"

#include "core/Variant.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace documents {
class sbRtx;
}

namespace roster {

class uDn12 final : public windows::Dn12Controller {
public:
    // The window whose hooks and events this controller answers.
    explicit uDn12(windows::Dn12 &window);
    // Stores the duplicate-check list and releases the card window.
    ~uDn12() override;

    void SetUsrHd(QString &sSQ, QString &sTtl, QString &sEnb, QString &sFL, QString &sCrA, QString &sMcl, bool &bHG,
                  bool &bNdn, bool &bRep) override;
    void SetMsSuu(std::int16_t &iMsS) override;
    void SetUsrMs(std::int16_t iNdx, QString &sSQ, QString &sFL, QString &sEnb, QString &sMcl, QString &sCp, bool &bHG,
                  bool &bWky) override;
    void SetUsrSn(QString &sQ, QString &sJk, QString &sOcp, QString &sOWh, QString &sTx) override;
    void SetFky() override;
    void SetDef() override;
    void SetLcMnu(QString &sLc) override;
    void SetAct(const QString &sJb) override;
    void RetLcMnu(QString &sCp) override;

    void eFrmPrUdt(QString &sEd, QString &sKy, bool &bNg) override;
    // The duplicate search and the address completion on the header (uDn12Duplicates.cpp).
    void eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs) override;
    // The entry rules of header cells and contact rows (uDn12Rules.cpp).
    void eDnpChng(core::Variant &vVL, QString &sCel, bool &bAsk) override;
    void eDnpEntCell(QString &sCel) override;
    void eDnrAsk(std::int16_t iNdx, QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns,
                 bool &bMs, bool &bMlt) override;
    void eDnrChng(std::int16_t iNdx, core::Variant &vVL, QString &sCel, std::int32_t &nRw, QString &sNxt,
                  bool &bAsk) override;
    void eDnrEntCell(std::int16_t iNdx, QString &sCel, std::int32_t &nRw) override;
    void eDnrPrUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw) override;
    void eDnrAftUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw) override;
    // The related persons: found before the header is written, listed after the commit.
    void eDnpPrUdt(QString &sEd, QString &vKy) override;
    // Inside the save's transaction: a staff code naming no staff member refuses the save; the
    // update stamp is read here and shown after the commit.
    void eFrmAftUdt(QString &sEd, QString &sKy) override;
    void eFrmAftCmt(QString &sEd, QString &sKy) override;

    // The header statement: a person with the name of the staff member in charge.
    static QString fn個人SQL();
    // The duplicate search on a header field (sz勤務先, sz個人, sa電話): its list of persons, join
    // marks replaced and without the entry's condition, and its take-over statement, which ends
    // in "no個人=" for the chosen number (uDn12Duplicates.cpp). Empty for another field.
    static QString fnDupListSql(const QString &field);
    static QString fnDupTakeOverSql(const QString &field);
    // The persons who share the shown person's value of a header field, in the record list with
    // its slip (uDn12Similar.cpp).
    void fn類似検索(const QString &field);

    // The map programs' exchange and the browser that opens a map link; left empty, the
    // program's map launcher and the desktop (tests put fakes here).
    struct MapTools {
        std::function<void(QString &sDat, bool bYahoo)> exchange;
        std::function<void(const QString &link)> browse;
    };
    static MapTools &mapTools();

    // State the tests read.
    const QString &duplicateFields() const { return m_dupFields; }
    const QString &f9Field() const { return m_f9Field; }
    const QString &cardState() const { return m_cardState; }
    documents::sbRtx *cardWindow() const { return m_card.get(); }

private:
    // The settings items and F9 (uDn12Settings.cpp).
    void fnUsrMnu();
    void fnUsrX(int nn, int kk);
    void fnF9();
    // The greeting history of the person shown, the similar searches and the masters
    // (uDn12Tools.cpp).
    void fn賀状履歴();
    void fnSearchOrMaster(const QString &sCp);
    // The web map and the stored map link (uDn12Map.cpp).
    void fnMap検索(bool bYahoo);
    void fnMapURL();
    // The person card (uDn12Card.cpp).
    void fn台帳出力();
    void fn文書準備();
    void fn文書解放();
    core::Variant gtHdVL(const QString &field) const;
    QString gtDrTx(const QString &field, std::int32_t row) const;
    void fn担当確認(const QString &sKy);
    void fn更新日読込(const QString &sEd, const QString &sKy);
    // One delivery address per kind and person, in the database: the contacts this save marked
    // keep the mark, every other contact of the person loses it, inside the save's transaction
    // (another terminal may have marked one since this one read the person). Throws when that
    // could not be written; the user is told which contact lost the mark.
    void fn届先一件(const QString &sKy);
    void fn更新日表示();

    windows::Dn12 &mFrm;
    // ".", then each field checked for duplicates followed by "."; empty when never stored.
    QString m_dupFields;
    // The greeting flag F9 sets; empty while F9 is unassigned.
    QString m_f9Field;
    // The saved person's number followed by those of the persons who shared a changed value.
    QString m_related;
    // The stamp the save being committed stored, read inside its transaction.
    std::optional<core::Variant> m_savedStamp;
    // Per delivery kind (bo届先G, bo届先L): the contact row the save being written marks, and
    // once written its contact's number.
    QHash<QString, std::int32_t> m_markingRows;
    QHash<QString, core::Variant> m_markedContacts;
    std::unique_ptr<documents::sbRtx> m_card;
    // "" no card window, "*" prepared, "個人台帳" the template loaded.
    QString m_cardState;
};

}  // namespace roster
