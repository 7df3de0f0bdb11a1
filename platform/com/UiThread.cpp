/*
 * Compares the calling thread with the application object's, so requireUiThread also ends the
 * process while no application object exists.
 */
#include "platform/com/UiThread.h"

#include <QCoreApplication>
#include <QThread>

namespace com {

bool onUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void requireUiThread(const char *component)
{
    if (!onUiThread())
        qFatal("%s: components live on the user-interface thread only", component);
}

}  // namespace com
