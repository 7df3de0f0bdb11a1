/*
 * Flattens text to one line, replacing each break or TAB in place.
 */
#include "core/OneLineText.h"

namespace core {

QString oneLineText(QString text)
{
    // Must come before the loop, which would turn the pair into two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'\r':
        case u'\n':
        case u'\t':
        case u'\u2028':
        case u'\u2029':
            c = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

}  // namespace core
