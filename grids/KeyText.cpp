#include "grids/KeyText.h"

namespace grids {

QString escapedKeyValue(const QString &value)
{
    if (!value.contains(u'|') && !value.contains(u'\\'))
        return value;
    QString escaped;
    escaped.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c == u'|' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QStringList keyValuesOf(const QString &keyText, qsizetype fields)
{
    if (fields <= 1)
        return {keyText};
    QStringList values{QString()};
    for (qsizetype i = 0; i < keyText.size(); ++i) {
        const QChar c = keyText[i];
        if (c == u'\\' && i + 1 < keyText.size())
            values.back() += keyText[++i];
        else if (c == u'|')
            values << QString();
        else
            values.back() += c;
    }
    return values;
}

}  // namespace grids
