#include "data/AppHooks.h"

namespace Usr {

namespace {

HookHandler &handler()
{
    static HookHandler installed;
    return installed;
}

}  // namespace

void usHook(const QString &sHook, HookArguments &vAry)
{
    if (handler())
        handler()(sHook, vAry);
}

void setHookHandler(HookHandler newHandler)
{
    handler() = std::move(newHandler);
}

}  // namespace Usr
