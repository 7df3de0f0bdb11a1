// Text holding half of a surrogate pair without its other half: no character at all, which a
// codec, a driver or a database may take apart from the text around it. Such text comes from a
// damaged UTF-16 file, a clipboard or a value cut between the halves of a pair.
#pragma once

#include <QStringView>

namespace core {

// Whether a high surrogate stands without the low one after it, or a low one without the high
// one before it.
bool hasUnpairedSurrogate(QStringView text);

}  // namespace core
