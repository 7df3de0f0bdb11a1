/*
 * Opens the document with the desktop and, when that succeeds, names the data file to choose.
 */
#include "roster/Usr.h"

#include "platform/win/DesktopOpen.h"

#include "core/Messages.h"

namespace roster {

void Usr::usMrgDoc(const QString &sDoc, const QString &sCsv)
{
    if (platform::win::openWithDesktop(sDoc))
        Sys::syMsgBox(QStringLiteral("情報:差込印刷のデータとして ") + sCsv + QStringLiteral(" を指定して下さい"));
}

}  // namespace roster
