#include "documents/editor/DocumentFileDialog.h"

#include "documents/editor/DocumentPaths.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace documents {

QStringList DocumentFileDialog::nameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        if (label.isEmpty() && patterns.isEmpty())
            continue;
        // The label shows its own patterns in parentheses; Qt reads the patterns from there.
        const qsizetype open = label.lastIndexOf(u'(');
        if (open >= 0 && label.endsWith(u')'))
            label.truncate(open);
        filters << label + u'(' + patterns + u')';
    }
    return filters;
}

QString DocumentFileDialog::show(QWidget *parent, Kind kind, const QString &title, const QString &filter)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (kind == Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Choosing an existing file is the answer itself, as the program's dialogs always took it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    const QStringList filters = nameFilters(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        const int index = filterIndex >= 1 && filterIndex <= filters.size() ? filterIndex : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    // A folder that is not there would leave the dialog in the program's working folder.
    dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : DocumentPaths::documentFolder());
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    fileName = chosen;
    folder = QFileInfo(chosen).absolutePath();
    const qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
    if (chosenFilter >= 0)
        filterIndex = int(chosenFilter) + 1;
    return chosen;
}

}  // namespace documents
