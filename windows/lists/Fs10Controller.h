// What the search list window Fs10 asks of the controller of its job and what it tells it: the
// job's definitions, the list window hooks and its four events as direct calls. The window owns
// this interface; an application derives from it and installs a maker (Fs10ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

#include <cstdint>

namespace windows {

class Fs10;

class Fs10Controller : public ListController {
public:
    // The job's definitions: the condition definition string, the list SQL (or a table name),
    // the two pick-list definitions, the sort fields (comma list), the row height, the formula
    // and the graph texts. Called at set-up, for the screen description and for a filter's
    // reset, with the window's own row height, formula and graph texts.
    virtual void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sSrt, float &gRwHi,
                        QString &sFmr, QString &sGrp);

    // Events, in their declared order.
    // Row nRw of the list was double-clicked.
    virtual void eKohSlc(std::int32_t &nRw);
    // A new extraction starts.
    virtual void eBfrSelect();
    // Rows were fetched (a new extraction or a page move).
    virtual void eAftrSelect();
    // A row was right-clicked; bRet set true keeps the window's popup menu shut.
    virtual void eRightClick(bool &bRet);
};

using Fs10ControllerFactory = ControllerFactory<Fs10Controller, Fs10>;

}  // namespace windows
