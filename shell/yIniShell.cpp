// The settings object's shell helpers: they belong to the shell, which knows the desktop.
#include "core/yIni.h"

#include "shell/Fld.h"

#include <QStandardPaths>

namespace core {

// Handles two folder flags. Any other flag, or a location Qt cannot determine, gives an empty
// path, so test for that before joining a file name to it.
QString yIni::FsGtSpFld(int nFlg) const
{
    QStandardPaths::StandardLocation location;
    switch (nFlg) {
    case Fld::kAppDataFolder: location = QStandardPaths::GenericDataLocation; break;
    case Fld::kDocumentsFolder: location = QStandardPaths::DocumentsLocation; break;
    default: return QString();
    }
    QString path = QStandardPaths::writableLocation(location);
    // A location reported as "/" alone would also come out empty.
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

void yIni::W_ExpFd(const QString &sFld, bool bOpn) const
{
    Fld::fdOpenFl(sFld, bOpn);
}

void yIni::W_HtmView(const QString &sURL) const
{
    Fld::fdOpenFl(sURL, true);
}

void yIni::W_Help(const QString &sJob) const
{
    // Lower-cased first, so the case of the job name makes no difference to the help link.
    Fld::fdHelpLnk(sJob.toLower());
}

}  // namespace core
