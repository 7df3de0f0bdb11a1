#include "roster/LabelRows.h"

#include "grids/uKhE.h"
#include "grids/uKoh.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "core/Convert.h"

namespace roster {

QString SlipHeaderRows::text(int, const QString &field) const
{
    return core::CStr(m_header.GetText(field));
}

// A list that keeps an empty row for entry after its rows does not show a person there.
int ListRows::count() const
{
    const int rows = m_list.MaxRows();
    return m_list.blankRowAfterFill() && rows > 0 ? rows - 1 : rows;
}

// The list answers an unknown field with an empty text.
QString ListRows::text(int row, const QString &field) const
{
    return core::CStr(m_list.GetText(field, row + 1));
}

int TableRows::count() const
{
    return m_table.MaxRows();
}

// The table reads an unknown field as its active column, so the field is looked up first.
QString TableRows::text(int row, const QString &field) const
{
    std::int32_t column = 0;
    m_table.helper().StFdCr(field, column);
    return column > 0 ? core::CStr(m_table.GetText(column, row + 1)) : QString();
}

// The entry row that an editable rows view keeps at the end is no row shown.
int RowViewRows::count() const
{
    // The entry row an editable view keeps at its end is no person; a view-only one keeps none.
    const int rows = m_rows.MaxRows();
    const bool entryRowLast = m_rows.addSwitch() && rows > 0 && text(rows - 1, QStringLiteral("no個人")).isEmpty();
    return entryRowLast ? rows - 1 : rows;
}

QString RowViewRows::text(int row, const QString &field) const
{
    return core::CStr(m_rows.GetText(field, row));
}

}  // namespace roster
