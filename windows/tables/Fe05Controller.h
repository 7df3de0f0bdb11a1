// What the editable table window Fe05 asks of the controller of its job and what it tells it: the
// job's definitions, the list window hooks and its events as direct calls whose reference
// arguments carry the controller's answers back. The window owns this interface; an application
// derives from it and installs a maker (Fe05ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

#include <cstdint>

namespace windows {

class Fe05;

class Fe05Controller : public ListController {
public:
    // The job's definitions: the condition definition, the SQL (or a table name with its alias),
    // the edit level (below 4 search and edit; 4 and up output mode, 5 and up "出力"), and the
    // comma lists of fields to protect and to leave editable. Called at set-up and for the
    // screen description.
    virtual void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEdt, QString &sLk, QString &sUnLk);

    // Events, in their declared order.
    // The WHERE text of an extraction, before the read; may be rewritten.
    virtual void eBfrSelect(QString &sWhr);
    // Before the update's question: bEr true cancels without a word, a text replaces the question.
    virtual void ePrUdtMsg(QString &sMsg, bool &bEr);
    // The table's relays: a lookup or question on a field, cells changed, a row about to be
    // written, the commit done, a row about to be deleted (bCn refuses), a new row, a right click.
    virtual void eKhEAsk(QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs, bool &bMlt);
    virtual void eKhECng(QString &sFds, std::int32_t &nR1, std::int32_t &nR2);
    virtual void eKhEPrUdt(QString &sEdt, QString &sTb, QString &sKy, std::int32_t &nR);
    // True when eKhEPrUdt has a rule: only then is it called, and each row written gets a
    // savepoint of its own for what the rule writes.
    virtual bool hasPreUpdateRule() const;
    virtual void eKhEAftUdt();
    virtual void eKhEDelRw(std::int32_t &nRw, bool &bCn);
    virtual void eKhENewRow(std::int16_t &iJb, std::int32_t &nRw);
    virtual void eKhERightClick(std::int32_t &nCL, std::int32_t &nRw);
    // The update command in output mode, after the question: the controller does the output.
    virtual void eUdtRet();
};

using Fe05ControllerFactory = ControllerFactory<Fe05Controller, Fe05>;

}  // namespace windows
