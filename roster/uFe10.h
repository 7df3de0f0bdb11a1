// uFe10, the controller of the table and card window for the roster's address table, its label
// check and its five masters: per job the statement, the conditions, the pick list of the label
// check and the edit level (1 the rows read are edited, 2 rows are also added and deleted). The
// label check also hands its rows to the label tools and finds honorifics written into the
// workplace, title or name fields (chkSama).
#pragma once

#include "windows/tables/Fe10Controller.h"

#include <QPointer>

namespace roster {

class uFe10 final : public windows::Fe10Controller {
public:
    // Jobs other than the seven leave every value as it came.
    void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEd, QString &sJK1, QString &sJK2, QString &sLk,
                QString &sUnLk, QString &sCryA) override;
    void SetLcMnu(QString &sLc) override;
    void RetLcMnu(QString &sCp) override;
    // mFrm_eKhEAsk: the postcode and address completion of 個人住所.
    void eKhEAsk(QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bSho, bool &bMs,
                 bool &bMlt) override;
    // A master's code still used by persons is marked deleted only after the user agreed.
    void eKhEDelRw(std::int32_t &nRw, bool &bCn) override;

    // The condition that finds the persons of an honorific check ("?敬称1" the workplace and
    // office, "?敬称2" the title and name by the stored list, "?敬称3" the title and name by the
    // typed list, the default one when it is empty): " no個人 in (...)" with each number once in
    // the order found, " 1=0" when none is.
    static QString chkSama(const QString &check, const QString &typed = QString());

private:
    QString askHonorifics();

    // The window that was current at the last SetUsr: the one the tools and questions use.
    QPointer<windows::Fe10> m_window;
};

}  // namespace roster
