// The names in a folder, as lists, sorted by name, hidden ones included: the TAB-joined
// listings of zClt are built from these, and a caller that must not cut a name holding a TAB
// (the document tree) takes them as they are.
#pragma once

#include <QStringList>

namespace services {

QStringList subFolderNames(const QString &folder);
QStringList fileNames(const QString &folder);
// The files whose extension (the text after the last "."; the whole name without one) occurs
// anywhere in `filter` without regard to case, or every file for "*" and "*.*".
QStringList fileNames(const QString &folder, const QString &filter);

}  // namespace services
