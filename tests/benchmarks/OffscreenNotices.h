// The offscreen platform says on each show of a tool window, and of a window whose size hints
// change, that it cannot do what a window system would: its notices are no work of either side
// and are kept off the error output (a window system raises a window without a word).
#pragma once

#include <QString>
#include <QtGlobal>

namespace bench {

inline QtMessageHandler &defaultMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void dropOffscreenNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(u"This plugin does not support"))
        defaultMessageHandler()(type, context, message);
}

// Called before the application object is made.
inline void keepOffscreenNoticesOut()
{
    defaultMessageHandler() = qInstallMessageHandler(dropOffscreenNotices);
}

}  // namespace bench
