// A query's result as text, to compare what a database holds before and after: rows on lines,
// columns joined by "|".
#pragma once

#include "platform/db/ResultSet.h"

#include "core/Convert.h"

#include <QStringList>

namespace testing_support {

inline QString rowsText(const platform::db::ResultSet &rows)
{
    QStringList lines;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QStringList columns;
        for (int c = 0; c < rows.columnCount(); ++c)
            columns << core::CStr(rows.value(r, c));
        lines << columns.join(u'|');
    }
    return lines.join(u'\n');
}

}  // namespace testing_support
