/*
 * Filters saved condition rows down to those whose field the list's definition also offers,
 * comparing fields exactly, case included, and ends each kept row with "/" again.
 */
#include "services/SavedFilterRows.h"

#include "services/QueryText.h"

#include <QSet>

namespace services::savedfilter {

QString conditionField(const QString &row)
{
    const qsizetype first = row.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : row.indexOf(u',', first + 1);
    if (second < 0)
        return QString();
    const qsizetype third = row.indexOf(u',', second + 1);
    return querytext::trimmed(third < 0 ? row.mid(second + 1) : row.mid(second + 1, third - second - 1));
}

QString keptConditionRows(const QString &stored, const QString &definition, QStringList &dropped)
{
    QSet<QString> offered;
    for (const QString &row : definition.split(u'/', Qt::SkipEmptyParts)) {
        // An empty field never enters the set, so a stored row with fewer than two "," cannot
        // match and goes to dropped.
        if (const QString field = conditionField(row); !field.isEmpty())
            offered.insert(field);
    }
    QString kept;
    for (const QString &row : stored.split(u'/', Qt::SkipEmptyParts)) {
        if (offered.contains(conditionField(row)))
            kept += row + u'/';
        else if (!querytext::trimmed(row).isEmpty())
            dropped << row;
    }
    return kept;
}

}  // namespace services::savedfilter
