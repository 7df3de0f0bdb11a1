// Half of a surrogate pair standing alone is no character: no encoder can write it as it is (the
// UTF-8 of a file, a server driver's conversion), so text holding one is refused wherever it
// would be stored, rather than stored as something else.
#pragma once

#include <QStringView>

namespace core {

// Whether a high half is not followed by a low one, or a low half not preceded by a high one.
inline bool hasUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (!c.isHighSurrogate() || i + 1 == text.size() || !text[i + 1].isLowSurrogate())
            return true;
        ++i;
    }
    return false;
}

}  // namespace core
