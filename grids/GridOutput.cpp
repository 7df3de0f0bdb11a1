/*
 * Hands a grid to the output windows for printing or export, asking for the windows anew at each
 * call and showing a message box when the pointer returned is null.
 */
#include "grids/GridOutput.h"

#include "services/OutputDialogs.h"

#include "core/Messages.h"

namespace grids {

void printThroughDialogs(platform::spread::SpreadGrid &grid, const QString &caption)
{
    if (services::OutputDialogs *dialogs = services::outputDialogs())
        dialogs->printGrid(grid, caption);
    else
        Sys::syMsgBox(QStringLiteral("情報:印刷の画面が組み込まれていません"));
}

void exportThroughDialogs(platform::spread::SpreadGrid &grid, const QString &kind)
{
    if (services::OutputDialogs *dialogs = services::outputDialogs())
        dialogs->exportGrid(grid, kind);
    else
        Sys::syMsgBox(QStringLiteral("情報:出力の画面が組み込まれていません"));
}

}  // namespace grids
