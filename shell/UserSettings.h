// The per-user settings the shell reads (single-job mode, the end-of-work question, the
// title), through the reader that start-up installs: the preference service of the common
// services. Until one is installed every key reads as Empty.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>

namespace shell {

using SettingReader = std::function<core::Variant(const QString &key)>;

void setUserSettingReader(SettingReader reader);
core::Variant userSetting(const QString &key);
// The setting equals 1, stored as a number or as text.
bool userFlag(const QString &key);

}  // namespace shell
