/*
 * Runs one menu command in the busy state, or refuses it when the program is already busy.
 */
#include "windows/frame/MenuCommand.h"

#include "core/Busy.h"
#include "core/Sys.h"

#include <exception>
#include <optional>

namespace windows {

bool runMenuCommand(const core::ErrorReporter &reporter, bool closesWindow, const std::function<void()> &command)
{
    if (Sys::bBusy)
        return false;
    {
        // Optional, because the guard must outlast the try block yet is not wanted for a command
        // that closes the window.
        std::optional<Sys::CommandBusyScope> busy;
        if (!closesWindow)
            busy.emplace();
        try {
            command();
        } catch (const std::exception &error) {
            reporter.report(QStringLiteral("fnMenu"), QString::fromUtf8(error.what()));
        }
    }
    if (closesWindow)
        Sys::syEvent(0);
    return true;
}

}  // namespace windows
