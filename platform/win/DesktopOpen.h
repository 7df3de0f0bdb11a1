// Opening files and addresses with the program the desktop associates with them. Opening is
// the job, running is not: only file, http, https and mailto addresses reach the desktop, and a
// file that is a program, a script or a desktop entry (also behind a link or under another
// name or extension) is refused with a warning that names it.
#pragma once

#include <QString>
#include <QUrl>

namespace platform::win {

// A text with a scheme is an address; anything else a path on this machine.
QUrl addressOf(const QString &text);

// Why the desktop must not open the address; empty when it may.
QString openRefusal(const QUrl &url);

// Opens the address, or shows the refusal as a warning that starts with `shown`. False when
// nothing was opened; a desktop that fails to open an allowed address (no program for it) is
// logged and said the same way.
bool openWithDesktop(const QUrl &url, const QString &shown);
bool openWithDesktop(const QString &pathOrAddress);

}  // namespace platform::win
