// The label documents kept in the data folder's "宛名印刷": the template entries of the label
// tools menus. A menu item arrives cut before its first "(", so the document is found again
// among the names the menu was built from.
#pragma once

#include <QString>
#include <QStringList>

namespace roster {

// The folder, ending in "/".
QString labelTemplateFolder();
// The names of its "*.doc" files, sorted; a missing folder is said (the file list's message)
// and lists none.
QStringList labelTemplates();
// The listed name that the cut caption stands for; empty when none does, or when several do
// (which is said, since guessing would merge the wrong document).
QString labelTemplateOf(const QStringList &templates, const QString &caption);

}  // namespace roster
