// The shared file and colour dialogs of the settings editor, the export and companion tools.
#pragma once

#include <QString>

#include <cstdint>

namespace Sys {

// The open (or, with `save`, the save) dialog: the chosen path, empty when cancelled. `filter`
// is "description|pattern|description|pattern...", several patterns of one type separated by
// ";". The dialog starts in `folder` when the file name holds no folder of its own and
// `folder` exists.
QString syFlDlg(const QString &title, const QString &file, const QString &filter, const QString &folder, bool save);

// The colour dialog, preset with `colour` (0x00BBGGRR, or a system colour); `colour` becomes
// the chosen one, or -1 when cancelled.
void syClrDlg(std::int32_t &colour);

}  // namespace Sys
