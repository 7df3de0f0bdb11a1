// The frame of every business window's fnMenu (menu group, item index): a command given while
// the program is busy is dropped without a trace; any other runs inside the busy state, held by
// a scope guard that ends it on every path and that an error report inside the command does not
// end. Only the command that closes the window runs outside it; the busy state is clear after it
// as well. A failure that escapes the command is reported with the procedure name "fnMenu".
#pragma once

#include "core/ErrorReport.h"

#include <functional>
#include <vector>

namespace windows {

// One entry of a window's dispatch table: the item of a menu group and what it runs.
template <typename Window>
struct MenuCommand {
    static constexpr int kAnyItem = -1;

    int group;
    int index;  // kAnyItem: every item of the group, the index handed to `run`
    std::function<void(Window &window, int index)> run;
};

// Runs the table's command for the item; false when the table has none (the pair does nothing).
template <typename Window>
bool dispatchMenuCommand(Window &window, const std::vector<MenuCommand<Window>> &table, int group, int index)
{
    for (const MenuCommand<Window> &command : table) {
        if (command.group == group && (command.index == index || command.index == MenuCommand<Window>::kAnyItem)) {
            command.run(window, index);
            return true;
        }
    }
    return false;
}

// False when the command was dropped because the program was busy.
bool runMenuCommand(const core::ErrorReporter &reporter, bool closesWindow, const std::function<void()> &command);

}  // namespace windows
