/*
 * Processes pending Qt events, so handlers can run inside the caller's call.
 */
#include "shell/Events.h"

#include <QCoreApplication>

namespace shell {

void letMessagesRun()
{
    QCoreApplication::processEvents();
}

}  // namespace shell
