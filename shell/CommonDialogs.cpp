/*
 * Runs the file and colour dialogs modally over the main window and hands back plain values. A
 * cancelled file dialog gives an empty path, a cancelled colour dialog -1. File patterns and
 * colours are converted between the program's own forms and those of Qt on the way.
 */
#include "shell/CommonDialogs.h"

#include "data/zClt.h"
#include "platform/com/OleColor.h"
#include "shell/aMDI.h"

#include <QColorDialog>
#include <QFileDialog>

namespace Sys {
namespace {

// "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv)" and "All (*.*)"; a description
// without a pattern is dropped.
QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return filters;
}

}  // namespace

QString syFlDlg(const QString &title, const QString &file, const QString &filter, const QString &folder, bool save)
{
    QFileDialog dialog(shell::aMDI::instance(), title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers decide what happens to a file that is there already.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A file name with a path brings its own folder through selectFile(), so the given folder is
    // used only for a bare name.
    const bool fileHasFolder = file.contains(u'/') || file.contains(u'\\');
    if (!fileHasFolder && zClt::instance().FbExFolder(folder))
        dialog.setDirectory(folder);
    if (const QStringList filters = nameFilters(filter); !filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.first());
    }
    if (!file.isEmpty())
        dialog.selectFile(file);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void syClrDlg(std::int32_t &colour)
{
    QColorDialog dialog(shell::aMDI::instance());
    // A value that cannot be translated leaves the dialog on its own starting colour.
    if (const std::optional<QRgb> preset = com::translateColor(static_cast<com::OleColor>(colour)))
        dialog.setCurrentColor(QColor(*preset));
    // Cancelling overwrites the caller's colour with -1, so a caller that wants to keep the old
    // one must hold a copy.
    colour = dialog.exec() == QDialog::Accepted ? static_cast<std::int32_t>(com::toOleColor(dialog.selectedColor().rgb()))
                                                : -1;
}

}  // namespace Sys
