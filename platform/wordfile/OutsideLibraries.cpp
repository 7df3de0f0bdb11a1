/*
 * Looks up a function by name in the module that ZELTA_WORDFILE_OUTSIDE names.
 */
#include "platform/wordfile/OutsideLibraries.h"

#include "core/ProgramModule.h"

namespace platform::wordfile::outside {

QFunctionPointer function(const char *name, QString *reason)
{
    return core::moduleFunction(QStringLiteral(ZELTA_WORDFILE_OUTSIDE), name, reason);
}

}  // namespace platform::wordfile::outside
