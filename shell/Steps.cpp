/*
 * Calls the action and turns a std::exception from it into a report reading "step: what()", then
 * returns normally.
 */
#include "shell/Steps.h"

#include "core/ErrorReport.h"

#include <exception>

namespace Sys {

void runStep(const QString &procedure, const QString &step, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        sySysErr(procedure, step + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace Sys
