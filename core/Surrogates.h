// Half of a surrogate pair standing alone is no character: no encoder can write it as it is (the
// UTF-8 of a file, a server driver's conversion), and a codec, a driver or a database may take it
// apart from the text around it. Such text comes from a damaged UTF-16 file, a clipboard or a
// value cut between the halves of a pair; it is refused wherever it would be entered or stored,
// rather than stored as something else.
#pragma once

#include <QStringView>

namespace core {

// Whether a high surrogate stands without the low one after it, or a low one without the high
// one before it.
bool hasUnpairedSurrogate(QStringView text);

}  // namespace core
