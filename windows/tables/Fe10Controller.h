// What the table and card window Fe10 asks of the controller of its job and what it tells it: the
// job's definitions, the list window hooks and its nine events as direct calls whose reference
// arguments carry the controller's answers back. The window owns this interface; an application
// derives from it and installs a maker (Fe10ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

#include <cstdint>

namespace windows {

class Fe10;

class Fe10Controller : public ListController {
public:
    // The job's definitions: the condition definition, the SQL (or a table name with its alias),
    // the edit level (1 rows changed and deleted, 2 also added), the pick list's captions and
    // WHERE fragments (each followed by "|"; a fragment that begins with "?" is answered by
    // RetLcMnu), the comma lists of fields to protect and to leave editable, and the carry-over
    // groups offered. Called at set-up and for the screen description.
    virtual void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEd, QString &sJK1, QString &sJK2, QString &sLk,
                        QString &sUnLk, QString &sCryA);

    // Events, in their declared order.
    // The WHERE text of a read, before it runs; may be rewritten.
    virtual void eBfrSelect(QString &sWhr);
    // After each read or page turn.
    virtual void eAftSelect();
    // A lookup or question on a field of the table (bSho false) or of the card (bSho true).
    virtual void eKhEAsk(QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bSho, bool &bMs,
                         bool &bMlt);
    // Values changed in rows nR1 to nR2, in the table or in the card.
    virtual void eKhEChng(QString &sFds, std::int32_t &nR1, std::int32_t &nR2, bool &bSho);
    // Before each row write of the batch commit.
    virtual void eKhEPrUdt(QString &sEdt, QString &sTb, QString &sKy, std::int32_t &nR);
    // True when eKhEPrUdt has a rule: only then is it called, and each row written gets a
    // savepoint of its own for what the rule writes.
    virtual bool hasPreUpdateRule() const;
    // After a successful batch commit.
    virtual void eKhEAftUdt();
    // Before a row is deleted; bCn true keeps it.
    virtual void eKhEDelRw(std::int32_t &nRw, bool &bCn);
    // The cursor entered a new or empty row.
    virtual void eKhENewRow(std::int16_t &iJb, std::int32_t &nRw);
    // Before a row edit; the word may be changed, or emptied to cancel it.
    virtual void eKhERwEdt(QString &sEd);
};

using Fe10ControllerFactory = ControllerFactory<Fe10Controller, Fe10>;

}  // namespace windows
