// How the cross-table reads the values and keys it fetched: Null and Empty are no value, Null
// and "" are one key.
#pragma once

#include "core/Convert.h"
#include "core/Variant.h"

#include <QString>

namespace search::pivot {

inline bool hasValue(const core::Variant &value) { return !value.isEmpty() && !value.isNull(); }

inline double number(const core::Variant &value) { return hasValue(value) ? core::CDbl(value) : 0.0; }

inline QString keyText(const core::Variant &value) { return hasValue(value) ? core::CStr(value) : QString(); }

}  // namespace search::pivot
