// Starting a companion program: always with an argument list, never through a shell, and never
// with an argument holding NUL or a line break. ShlWait waits for the program's end while the
// user interface goes on painting; the busy state refuses commands meanwhile, so that a second
// run cannot overwrite the exchange file, and Cancel ends the wait, not the program.
#pragma once

#include <QString>
#include <QStringList>

namespace output {

enum class RunEnd { Ended, Cancelled, Refused, NotStarted };

// The arguments may go to a program: no NUL, CR or LF in the program path or any argument.
bool safeArguments(const QString &program, const QStringList &arguments);
// Starts the program and goes on.
RunEnd ShlStart(const QString &program, const QStringList &arguments);
// Starts the program and returns when it has ended or the user stopped waiting.
RunEnd ShlWait(const QString &program, const QStringList &arguments);

}  // namespace output
