// uDn12, the controller of the person ledger 個人台帳: what the slip entry window shows for this
// job, a person with the contacts of that person. It answers the window's set-up hooks with the
// person and contact statements, layouts, captions and search conditions.
#pragma once

#include "windows/Dn12Controller.h"

namespace roster {

class uDn12 final : public windows::Dn12Controller {
public:
    // The window whose hooks and events this controller answers.
    explicit uDn12(windows::Dn12 &window) : mFrm(window) {}

    void SetUsrHd(QString &sSQ, QString &sTtl, QString &sEnb, QString &sFL, QString &sCrA, QString &sMcl, bool &bHG,
                  bool &bNdn, bool &bRep) override;
    void SetMsSuu(std::int16_t &iMsS) override;
    void SetUsrMs(std::int16_t iNdx, QString &sSQ, QString &sFL, QString &sEnb, QString &sMcl, QString &sCp, bool &bHG,
                  bool &bWky) override;
    void SetUsrSn(QString &sQ, QString &sJk, QString &sOcp, QString &sOWh, QString &sTx) override;
    void SetDef() override;
    void SetLcMnu(QString &sLc) override;
    void RetLcMnu(QString &sCp) override;

    // The related persons: found before the header is written, listed after the commit.
    void eDnpPrUdt(QString &sEd, QString &vKy) override;
    void eFrmAftCmt(QString &sEd, QString &sKy) override;

    // The header statement: a person with the name of the staff member in charge.
    static QString fn個人SQL();
    // The persons who share the shown person's value of a header field, in the record list with
    // its slip (uDn12Similar.cpp).
    void fn類似検索(const QString &field);

private:
    // The greeting history of the person shown (uDn12Tools.cpp).
    void fn賀状履歴();

    windows::Dn12 &mFrm;
    // The saved person's number followed by those of the persons who shared a changed value.
    QString m_related;
};

}  // namespace roster
