#include "shell/CompanionTools.h"

namespace shell {
namespace {

CompanionTools *&installed()
{
    static CompanionTools *tools = nullptr;
    return tools;
}

}  // namespace

void setCompanionTools(CompanionTools *tools)
{
    installed() = tools;
}

CompanionTools *companionTools()
{
    return installed();
}

}  // namespace shell
