/*
 * Puts the outcome of a list's read on the status panel, a failure taking precedence over the
 * found text.
 */
#include "grids/ListStatus.h"

namespace grids {

void sayListStatus(const core::ReportWatch &read, const QString &found, Sys::PanelKind kind)
{
    if (read.failed())
        Sys::syPanelTx(QStringLiteral("ﾃﾞｰﾀｰを読めませんでした 抽出は行われていません"), Sys::PanelWarning);
    else if (!found.isEmpty())
        Sys::syPanelTx(found, kind);
}

}  // namespace grids
