// The application's named hook: the framework raises it at fixed points (before a change-log row
// is written, before a reference table is copied) so that the roster module can adjust the
// arguments. Its elements are passed by reference. Until the roster module installs its handler,
// and for every name it does not handle, the hook leaves the arguments as they are.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>
#include <vector>

namespace Usr {

using HookArguments = std::vector<core::Variant>;
using HookHandler = std::function<void(const QString &sHook, HookArguments &vAry)>;

void usHook(const QString &sHook, HookArguments &vAry);

// An empty handler puts the default back.
void setHookHandler(HookHandler handler);

}  // namespace Usr
