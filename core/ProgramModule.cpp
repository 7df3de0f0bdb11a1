#include "core/ProgramModule.h"

#include "core/DiagnosticLog.h"

#include <QLibrary>

namespace core {

QFunctionPointer moduleFunction(const QString &moduleFile, const char *name, QString *reason)
{
    // A loaded module stays loaded to the end of the run: QLibrary never unloads on destruction.
    QLibrary module(moduleFile);
    if (const QFunctionPointer function = module.resolve(name))
        return function;
    const QString why = module.errorString();
    DiagnosticLog::write(QStringLiteral("ProgramModule"), QString::fromLatin1(name), why);
    if (reason)
        *reason = why;
    return nullptr;
}

}  // namespace core
