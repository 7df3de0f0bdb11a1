/*
 * Keeps the installed launcher in one function-local static pointer, null until set and not owned.
 */
#include "shell/CompanionTools.h"

namespace shell {
namespace {

CompanionTools *&installedTools()
{
    static CompanionTools *tools = nullptr;
    return tools;
}

}  // namespace

void setCompanionTools(CompanionTools *tools)
{
    installedTools() = tools;
}

CompanionTools *companionTools()
{
    return installedTools();
}

}  // namespace shell
