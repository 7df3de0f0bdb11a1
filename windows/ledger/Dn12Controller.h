// What the slip entry window Dn12 asks of the controller of its job and what it tells it: the
// set-up hooks it calls while it loads, the hooks of its commands, and its fifteen events as
// direct calls. The window owns this interface; an application derives from it and installs a
// maker (Dn12ControllerFactory). Every member answers "absent": a hook leaves its arguments as
// the window passed them (empty texts, False flags), an event changes nothing.
#pragma once

#include "windows/frame/ControllerFactory.h"

#include "core/Variant.h"

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace windows {

class Dn12;

// Thrown by a controller's event inside the save's transaction to refuse the save: the window
// rolls back, puts its views back as they were and shows the message once the transaction ended.
class SaveRefused : public std::runtime_error {
public:
    explicit SaveRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class Dn12Controller {
public:
    virtual ~Dn12Controller() = default;

    // Set-up, in the order the window calls them while it loads.
    virtual void SetUsrHd(QString &sSQ, QString &sTtl, QString &sEnb, QString &sFL, QString &sCrA, QString &sMcl,
                          bool &bHG, bool &bNdn, bool &bRep);
    virtual void SetMsSuu(std::int16_t &iMsS);
    // Receives what the previous call left (for sheet 0 the header's values).
    virtual void SetUsrMs(std::int16_t iNdx, QString &sSQ, QString &sFL, QString &sEnb, QString &sMcl, QString &sCp,
                          bool &bHG, bool &bWky);
    virtual void SetUsrSn(QString &sQ, QString &sJk, QString &sOcp, QString &sOWh, QString &sTx);
    virtual void SetLcMnu(QString &sLc);
    // Binds extra function keys, after the window's own.
    virtual void SetFky();
    virtual void SetDef();

    // Commands: "Act" (first activation), "usFnc", "印刷設定", "UsrX.nn.kk".
    virtual void SetAct(const QString &sJb);
    // The menu state applied: 1 empty, 2 shown, 3 shown protected, 4 edited, 6 copied as new.
    virtual void EdtMode(std::int16_t iMode);
    // A local tools entry, by its caption cut before "(".
    virtual void RetLcMnu(QString &sCp);

    // Events 1 to 3 of the window.
    virtual void eFrmPrUdt(QString &sEd, QString &sKy, bool &bNg);
    virtual void eFrmAftUdt(QString &sEd, QString &sKy);
    virtual void eFrmSlc(QString &sNo, bool &bLck);
    // After a save was committed, before the record is read again: the place for a dialog of
    // the controller's own, which must not hold the write transaction open.
    virtual void eFrmAftCmt(QString &sEd, QString &sKy);
    // Events 4 to 15: the header's and the detail sheets' events passed on; what the controller
    // writes into an argument goes back to the view. iNdx is the detail sheet.
    virtual void eDnpNewRow();
    virtual void eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs);
    virtual void eDnpChng(core::Variant &vVL, QString &sCel, bool &bAsk);
    virtual void eDnpPrUdt(QString &sEd, QString &vKy);
    virtual void eDnpAftUdt(QString &sEd, QString &vKy);
    virtual void eDnpEntCell(QString &sCel);
    virtual void eDnrNewRow(std::int16_t iNdx);
    virtual void eDnrAsk(std::int16_t iNdx, QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns,
                         bool &bMs, bool &bMlt);
    virtual void eDnrChng(std::int16_t iNdx, core::Variant &vVL, QString &sCel, std::int32_t &nRw, QString &sNxt,
                          bool &bAsk);
    virtual void eDnrPrUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw);
    virtual void eDnrAftUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw);
    virtual void eDnrEntCell(std::int16_t iNdx, QString &sCel, std::int32_t &nRw);
};

// The maker the application installs: it gets the window the controller serves.
using Dn12ControllerFactory = ControllerFactory<Dn12Controller, Dn12>;

}  // namespace windows
