/*
 * Lists a folder's entries through one shared QDir query; the filtered overload narrows the plain
 * file list by extension.
 */
#include "services/FolderListing.h"

#include "core/TextCompare.h"

#include <QDir>

namespace services {
namespace {

QStringList entriesOf(const QString &folder, QDir::Filters kind)
{
    // Leaving out "." and ".." keeps a caller that descends into the subfolders from looping. A
    // folder that does not exist gives an empty list.
    return QDir(folder).entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

QStringList subFolderNames(const QString &folder)
{
    return entriesOf(folder, QDir::Dirs);
}

QStringList fileNames(const QString &folder)
{
    return entriesOf(folder, QDir::Files);
}

QStringList fileNames(const QString &folder, const QString &filter)
{
    const bool every = filter == u"*" || filter == u"*.*";
    QStringList names;
    for (const QString &name : fileNames(folder)) {
        const QString extension = name.mid(name.lastIndexOf(u'.') + 1);
        // The extension is searched for in the filter text, so "*.txt;*.csv" accepts "txt", "csv"
        // and also "tx".
        if (every || core::inStrText(filter, extension) > 0)
            names << name;
    }
    return names;
}

}  // namespace services
