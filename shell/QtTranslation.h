// Qt's own dialogs and buttons (the colour dialog, the standard buttons) speak the program's
// language: Qt's Japanese translation, installed on the application at start-up.
#pragma once

#include <QLibraryInfo>
#include <QString>

namespace shell {

// Installs qtbase_ja from the folder on the running application; false when there is no such
// translation there, and Qt's English texts stay.
bool installQtTranslation(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace shell
