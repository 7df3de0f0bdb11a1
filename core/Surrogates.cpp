/*
 * Scans UTF-16 text once, stepping over whole pairs, and stops at the first surrogate left without
 * its partner.
 */
#include "core/Surrogates.h"

namespace core {

bool hasUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

}  // namespace core
