// The program-wide option that codes and symbols are typed in one form: half-width capitals with
// single blanks, applied to what the user typed into a code field of a grid view.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>

namespace grids {

// When the option is on and the field is a code ("sa" or "sk"), the typed text is normalised;
// when that changed it, the tidy text is written back and then the user is told so.
void tidyCodeEntry(const QString &field, const QString &typed,
                   const std::function<void(const core::Variant &tidy)> &writeBack);

}  // namespace grids
