#include "core/TextCompare.h"

namespace core {

QString foldForCompare(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)  // full-width ASCII block
            u = char16_t(u - 0xFF01 + 0x21);
        else if (u == 0x3000)  // ideographic space
            u = u' ';
        // Statements and keywords are mostly ASCII, whose only folding is A to Z.
        if (u < 0x80)
            c = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u);
        else
            c = QChar(u).toCaseFolded();
    }
    return folded;
}

int compareText(const QString &a, const QString &b)
{
    return foldForCompare(a).compare(foldForCompare(b));
}

qsizetype inStrText(const QString &text, const QString &find, qsizetype start)
{
    if (start < 1 || start > text.size() + 1)
        return 0;
    if (find.isEmpty())
        return start;
    return foldForCompare(text).indexOf(foldForCompare(find), start - 1) + 1;
}

}  // namespace core
