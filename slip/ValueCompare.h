// The comparison that decides whether a slip cell was edited: numbers (dates and Booleans
// among them) by value, texts exactly, Empty equal to "" and to 0, a number never equal to a
// text. A comparison with Null has no answer and so never finds a difference.
#pragma once

#include "core/Variant.h"

namespace slip {

bool valuesDiffer(const core::Variant &a, const core::Variant &b);

// A row's stored key that marks it as new, never stored: Empty, Null, "" or the number 0.
bool isNewRowKey(const core::Variant &key);

}  // namespace slip
