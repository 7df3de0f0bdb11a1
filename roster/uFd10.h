// uFd10, the controller of the delivery and New Year card checks in the checked list window: per
// job the rows' SELECT, the quick conditions and the sort fields; for 届先確認 the quick
// conditions by greeting kind, resolved into conditions on the greeting flags, with the kind
// remembered. The delivery addresses, the colouring of the rows in mourning and the tools menus
// come later; until then the tools menu stays hidden.
#pragma once

#include "windows/Fd10Controller.h"

namespace roster {

class uFd10 final : public windows::Fd10Controller {
public:
    void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sFL, QString &sSrt,
                bool &bVew) override;
    void GetWhrE(QString &sWhr) override;

    // The kind of the last quick condition resolved ("中元"); empty until one was.
    const QString &kind() const { return m_kind; }

private:
    QString m_kind;
};

}  // namespace roster
