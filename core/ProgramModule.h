// Parts of the program kept in modules of their own and loaded the first time they are used:
// the outside libraries they bring (audio, Word file containers and pictures) would otherwise be
// loaded, and cost time, at every start of the program.
#pragma once

#include <QString>

namespace core {

// The named function of the module file, loading the module once; null when the module or the
// function cannot be loaded, with the reason, which also goes to the diagnostic log.
QFunctionPointer moduleFunction(const QString &moduleFile, const char *name, QString *reason = nullptr);

template <typename Function>
Function *moduleFunction(const QString &moduleFile, const char *name, QString *reason = nullptr)
{
    return reinterpret_cast<Function *>(moduleFunction(moduleFile, name, reason));
}

}  // namespace core
