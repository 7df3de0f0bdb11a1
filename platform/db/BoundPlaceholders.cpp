/*
 * Turns question marks inside quoted SQL texts into real placeholders by splitting the text around
 * them, and records the kind of each in the order they appear. values() matches a record to those
 * kinds by position.
 */
#include "platform/db/BoundPlaceholders.h"

#include "core/Convert.h"

#include <QStringList>

namespace platform::db {

std::vector<core::Variant> BoundPlaceholders::values(const std::vector<core::Variant> &record) const
{
    std::vector<core::Variant> bound;
    bound.reserve(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        const core::Variant value = i < record.size() ? record[i] : core::Variant::null();
        // Only a bare placeholder keeps the value's type. A null stays null where it is the whole
        // text, but elsewhere inside a text it goes through CStr like any other value.
        const bool keep = kinds[i] == Kind::Bare || (kinds[i] == Kind::WholeText && value.isNull());
        bound.push_back(keep ? value : core::Variant(core::CStr(value)));
    }
    return bound;
}

BoundPlaceholders boundPlaceholders(const QString &sql)
{
    BoundPlaceholders bound;
    QString &out = bound.sql;
    out.reserve(sql.size() + 16);
    const QStringView text(sql);
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'?') {
            out += u'?';
            bound.kinds.push_back(BoundPlaceholders::Kind::Bare);
            ++i;
            continue;
        }
        if (c != u'\'' && c != u'"') {
            out += c;
            ++i;
            continue;
        }
        // A quoted text; a doubled quote stays inside it.
        qsizetype end = i + 1;
        // A doubled quote is stepped over as a pair.
        while (end < text.size() && (text[end] != c || (end + 1 < text.size() && text[end + 1] == c)))
            end += text[end] == c ? 2 : 1;
        const QStringView inside = text.mid(i + 1, end - i - 1);
        // A text without a closing quote is copied unchanged, and its question marks are not
        // counted.
        if (end >= text.size() || !inside.contains(u'?')) {
            out += text.mid(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        QStringList pieces;
        const QList<QStringView> parts = inside.split(u'?');
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                pieces << QStringLiteral("?");
                bound.kinds.push_back(inside.size() == 1 ? BoundPlaceholders::Kind::WholeText
                                                         : BoundPlaceholders::Kind::InText);
            }
            if (!parts[p].isEmpty())
                pieces << c + parts[p].toString() + c;
        }
        // '%?%' becomes ('%' + ? + '%'), while '?' leaves one piece and becomes a plain ?.
        out += pieces.size() == 1 ? pieces.front() : u'(' + pieces.join(QStringLiteral(" + ")) + u')';
        i = end + 1;
    }
    return bound;
}

}  // namespace platform::db
