/*
 * Supports a lookup from the application hook to the follow-up read. The chosen value is first
 * filled into the statement, and the filled text then goes to the reader, which picks the local or
 * the main database.
 */
#include "services/LookupSupport.h"

#include "data/AppHooks.h"
#include "data/FieldRowArray.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"

namespace services {

void askApplicationLookup(const QString &table, const QString &field, const QString &entry, QString &sql,
                          std::int16_t &answer, QString &next)
{
    Usr::usLkUp(table, field, entry, sql, answer, next);
}

QString fillFollowUp(const QString &sql, const QString &column, const core::Variant &value)
{
    const QString literal = zClt::instance().QsVL(column, value);
    const QString text = core::CStr(value).replace(u'\'', QStringLiteral("''"));
    QString filled;
    bool quoted = false;
    // The quote state flips at each single quote; a doubled quote flips it twice and so leaves it
    // unchanged. With the value O'Neil, '?%' becomes 'O''Neil%', while a bare ? takes the literal
    // from QsVL.
    for (const QChar c : sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?')
            filled += quoted ? text : literal;
        else
            filled += c;
    }
    return filled;
}

bool readFollowUp(const QString &sql, bool local, data::Array2D &pairs)
{
    // Cleared before anything is read, so both false returns leave the caller with no old pairs.
    pairs = data::Array2D();
    // The pair reader gives its columns' empty values when nothing was found: the row is
    // looked for first.
    QString query = sql;
    // These rows serve only to tell whether the statement finds one; the values come from the
    // second read below.
    data::FieldRowArray rows;
    bool found = false;
    if (local) {
        std::int32_t count = 0;
        zClt::instance().R_Ary(query, rows, count);
        found = rows.rowCount() > 0;
    } else {
        zSvr::instance().R_AryK(query, rows, found);
    }
    if (!found)
        return false;
    data::Array2D values;
    if (local)
        zClt::instance().R_FdVL(sql, values, found);
    else
        zSvr::instance().R_FdVL(sql, values, found);
    if (!found || values.isEmpty())
        return false;
    // The reader gives (0, i) names and (1, i) values.
    pairs = data::Array2D(values.count2(), 2);
    for (int i = 0; i < values.count2(); ++i) {
        pairs(i, 0) = values(0, i);
        pairs(i, 1) = values(1, i);
    }
    return true;
}

}  // namespace services
