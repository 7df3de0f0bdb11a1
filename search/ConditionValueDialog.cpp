/*
 * Keeps the installed dialog source in a function-local static that starts as null, so a request
 * before installation gets nullptr.
 */
#include "search/ConditionValueDialog.h"

namespace search {

namespace {

ConditionValueDialogSource &installed()
{
    static ConditionValueDialogSource source = nullptr;
    return source;
}

}  // namespace

void setConditionValueDialogSource(ConditionValueDialogSource source) { installed() = source; }

ConditionValueDialog *installedConditionValueDialog() { return installed() ? installed()() : nullptr; }

}  // namespace search
