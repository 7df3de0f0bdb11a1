// uFe10, the controller of the table and card window for the roster's address table, its label
// check and its five masters: per job the statement, the conditions, the pick list of the label
// check and the edit level (1 the rows read are edited, 2 rows are also added and deleted).
#pragma once

#include "windows/Fe10Controller.h"

namespace roster {

class uFe10 final : public windows::Fe10Controller {
public:
    // Jobs other than the seven leave every value as it came.
    void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEd, QString &sJK1, QString &sJK2, QString &sLk,
                QString &sUnLk, QString &sCryA) override;
};

}  // namespace roster
