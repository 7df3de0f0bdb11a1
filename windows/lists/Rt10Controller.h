// What the report list window Rt10 asks of the controller of its job: the report's definitions
// and the list window hooks. The window owns this interface; an application derives from it and
// installs a maker (Rt10ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

#include <cstdint>

namespace windows {

class Rt10;

class Rt10Controller : public ListController {
public:
    // The header query, the detail query (its "?" takes a header row's first column), the header
    // columns' places ("1>No|2-9>勤務"), the condition definition, the two pick-list definitions,
    // the report's column offset and the sort fields (comma list). Called at set-up and for the
    // screen description.
    virtual void SetUsr(QString &sQH, QString &sQM, QString &sPs, QString &sJk, QString &sJK1, QString &sJK2,
                        std::int32_t &nLft, QString &sSrt);
};

using Rt10ControllerFactory = ControllerFactory<Rt10Controller, Rt10>;

}  // namespace windows
