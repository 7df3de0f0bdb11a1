#include "core/ProgramModule.h"

#include "core/DiagnosticLog.h"

#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace core {

QFunctionPointer moduleFunction(const QString &moduleFile, const char *name, QString *reason)
{
    // A function found stays where it is: a loaded module stays loaded to the end of the run
    // (QLibrary never unloads on destruction), so a document saved a second time does not look
    // its functions up by name again.
    static QMutex guard;
    static QHash<QString, QFunctionPointer> found;
    const QString key = moduleFile + u'\n' + QLatin1StringView(name);
    {
        const QMutexLocker lock(&guard);
        if (const QFunctionPointer known = found.value(key))
            return known;
    }
    QLibrary module(moduleFile);
    if (const QFunctionPointer function = module.resolve(name)) {
        const QMutexLocker lock(&guard);
        found.insert(key, function);
        return function;
    }
    const QString why = module.errorString();
    DiagnosticLog::write(QStringLiteral("ProgramModule"), QString::fromLatin1(name), why);
    if (reason)
        *reason = why;
    return nullptr;
}

}  // namespace core
