/*
 * Writes and reads back the escaping of joined key values, so both sides must change together, and
 * takes the field names out of a key template.
 */
#include "grids/KeyText.h"

#include <QRegularExpression>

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
    // The list starts with one empty value, so an empty text still gives one value and "a||b"
    // gives three.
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

// The reference is to one shared list: a call with another template rewrites what an earlier call
// returned.
const QStringList &keyFieldsOf(const QString &keyTemplate)
{
    static QString kept;
    static QStringList fields;
    static bool known = false;
    if (known && keyTemplate == kept)
        return fields;
    static const QRegularExpression andWord(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
    fields.clear();
    for (const QString &term : keyTemplate.split(andWord))
        fields << term.section(u'=', 0, 0).trimmed();
    kept = keyTemplate;
    known = true;
    return fields;
}

}  // namespace grids
