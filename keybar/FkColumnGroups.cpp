/*
 * Checks a text such as "5|5|2" and turns it into cumulative column ends, changing the caller's
 * groups only once the whole text is accepted.
 */
#include "keybar/FkColumnGroups.h"

#include <QStringList>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

FkColumnGroups::FkColumnGroups() : m_text(u"5|5|2"_s), m_ends{5, 10, 12} {}

HRESULT FkColumnGroups::parse(const QString &text, FkColumnGroups &groups)
{
    if (text.isEmpty())
        return CTL_E_INVALIDUSEOFNULL;
    for (QChar c : text)
        if (c != u'|' && (c < u'0' || c > u'9'))
            return CTL_E_INVALIDPATTERNSTRING;
    if (text.startsWith(u'|'))
        return CTL_E_INVALIDPATTERNSTRING;
    std::vector<std::int16_t> ends;
    int total = 0;
    for (const QString &piece : text.split(u'|', Qt::SkipEmptyParts)) {
        int columns = 0;
        for (QChar digit : piece) {
            columns = columns * 10 + digit.digitValue();
            // Tested after each digit, so a long run of digits is refused before the int can
            // overflow.
            if (total + columns > maxColumns)
                return CTL_E_INVALIDPATTERNSTRING;
        }
        // Refuses pieces such as "0" and "00", so the ends strictly rise.
        if (columns == 0)
            return CTL_E_INVALIDPATTERNSTRING;
        total += columns;
        ends.push_back(static_cast<std::int16_t>(total));
    }
    groups.m_text = text;
    groups.m_ends = std::move(ends);
    return S_OK;
}

}  // namespace keybar
