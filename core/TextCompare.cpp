#include "core/TextCompare.h"

namespace core {

char16_t foldForCompare(char16_t unit)
{
    if (unit >= 0xFF01 && unit <= 0xFF5E)  // full-width ASCII block
        unit = char16_t(unit - 0xFF01 + 0x21);
    else if (unit == 0x3000)  // ideographic space
        unit = u' ';
    // Statements and keywords are mostly ASCII, whose only folding is A to Z.
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 0x20) : unit;
    return QChar(unit).toCaseFolded().unicode();
}

QString foldForCompare(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        c = QChar(foldForCompare(c.unicode()));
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
