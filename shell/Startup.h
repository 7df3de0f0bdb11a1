// The program's start: the program-wide values, the data folder and its databases, the
// settings, both databases opened, the terminal-name and update-log checks, the application's
// start hook, and the main window placed and shown with the start window and the job panel.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace Sys {

// Runs start-up in order and returns with the main window shown and the program idle. False
// when the program must end: a message has said why, no window is left and no shut-down step
// has run. The program file gives the program folder (with apData/) and, less its extension
// and a trailing "_dv", the name of the main database files.
[[nodiscard]] bool Main(const QString &programFile = QCoreApplication::applicationFilePath());

// Compares this terminal's last synchronisation with the server's update log: up to 1000
// pending rows go to the synchronisation dialog, anything else out of step asks for the batch
// synchronisation. Nothing in lesson mode.
void sySyncCHk();

}  // namespace Sys
