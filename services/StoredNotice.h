// What a window says after it stored a setting of its own in the local database (its layout,
// column widths, print options): that it was kept only once the store answered so, and a
// refusal every time, with the file and the reason, also where a kept setting is not said.
#pragma once

#include "core/WholeFile.h"

#include <QString>

namespace services {

// The setting as the messages name it: "現在の画面設定" for a window's layout.
extern const QString kLayoutSetting;

enum class SayKept { Yes, No };

// On the status line: "<setting>を 保存しました" when stored and sayKept, else for a refusal
// "<setting>を 保存できませんでした: " with the reason and the file.
void sayStored(const QString &setting, bool stored, const core::WriteFailure &failure, SayKept sayKept = SayKept::Yes);

}  // namespace services
