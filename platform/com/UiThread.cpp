#include "platform/com/UiThread.h"

#include <QCoreApplication>
#include <QThread>

namespace com {

bool onUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace com
