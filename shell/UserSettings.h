// The per-user settings the shell reads (single-job mode, the end-of-work question, the
// title), through the preference service of the common services (zClt::PvGtCL) unless another
// reader is installed.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>

namespace shell {

using SettingReader = std::function<core::Variant(const QString &key)>;

// An empty reader puts the preference service back.
void setUserSettingReader(SettingReader reader);
core::Variant userSetting(const QString &key);
// The setting equals 1, stored as a number or as text.
bool userFlag(const QString &key);

}  // namespace shell
