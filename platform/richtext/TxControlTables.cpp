// Tables of the current story (identifiers 108, 120 to 122, 117 to 119, 132, 133, 129, 159,
// 160, 185, 109, 158, 115, 110, 111, 161 to 163, 184).
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxTables.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"

#include <QTextCursor>
#include <QTextTable>

namespace platform::richtext {

// A read-only editor or a table that could not be made returns false, and the caret then stays
// where it was.
bool TxControl::insertTable(int rows, int columns, int)
{
    if (m_edit->isReadOnly())
        return false;
    QTextCursor cursor = textCursor();
    const int id = TxTables(*m_document, *currentStory()).insert(cursor, rows, columns);
    if (!id)
        return false;
    setCursor(cursor);
    return true;
}

// Returns the id of the table that holds the caret; the callers below take 0 as no table.
int TxControl::tableAtCaret() const
{
    TxTables(*m_document, *currentStory()).all();  // tables that came without an id get one
    return TxTables::idAt(textCursor());
}

// Counts from 1, which leaves 0 free to mean that the caret is outside tables. Qt's own cell
// coordinates count from 0, hence the added 1 here and in caretRow.
int TxControl::caretColumn() const
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    return table ? table->cellAt(cursor).column() + 1 : 0;
}

int TxControl::caretRow() const
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    return table ? table->cellAt(cursor).row() + 1 : 0;
}

// The id is looked up in the story being edited, and an id not found there gives 0.
int TxControl::columnCount(int table) const
{
    QTextTable *found = TxTables(*m_document, *currentStory()).byId(table);
    return found ? found->columns() : 0;
}

int TxControl::rowCount(int table) const
{
    QTextTable *found = TxTables(*m_document, *currentStory()).byId(table);
    return found ? found->rows() : 0;
}

QString TxControl::cellText(int table, int row, int column) const
{
    QString text;
    TxTables(*m_document, *currentStory()).cellText(table, row, column, text);
    return text;
}

bool TxControl::setCellText(int table, int row, int column, const QString &text)
{
    return TxTables(*m_document, *currentStory()).setCellText(table, row, column, text);
}

int TxControl::cellStart(int table, int row, int column) const
{
    return TxTables(*m_document, *currentStory()).cellStart(table, row, column);
}

int TxControl::cellEnd(int table, int row, int column) const
{
    return TxTables(*m_document, *currentStory()).cellEnd(table, row, column);
}

// Returns an invalid QVariant when the table or cell does not exist, and also when the attribute
// was never set. Rows and columns count from 1.
QVariant TxControl::cellAttribute(int table, int row, int column, int attribute) const
{
    QTextTable *found = TxTables(*m_document, *currentStory()).byId(table);
    if (!found || row < 1 || column < 1 || row > found->rows() || column > found->columns())
        return {};
    // Attributes are custom properties of the cell's format, spaced 0x100 apart: attribute 2 is
    // read from CellAttribute + 0x200.
    return found->cellAt(row - 1, column - 1).format().property(prop::CellAttribute + attribute * 0x100);
}

// Uses the same property numbers as cellAttribute. The limit of 0xFF bounds the offset at 0xFF00.
bool TxControl::setCellAttribute(int table, int row, int column, int attribute, const QVariant &value)
{
    QTextTable *found = TxTables(*m_document, *currentStory()).byId(table);
    if (!found || row < 1 || column < 1 || row > found->rows() || column > found->columns() || attribute < 0 || attribute > 0xFF)
        return false;
    QTextTableCell cell = found->cellAt(row - 1, column - 1);
    QTextCharFormat format = cell.format();
    format.setProperty(prop::CellAttribute + attribute * 0x100, value);
    // format() returned a copy, so the change reaches the table only when the format is set back
    // on the cell.
    cell.setFormat(format);
    return true;
}

// A where of 2 means after the caret's row, any other value before it. With the caret in row 3, 2
// passes on 4 and the others pass on 3. insertColumns and splitTable count the same way.
bool TxControl::insertRows(int where, int count)
{
    const int table = tableAtCaret();
    if (!table || m_edit->isReadOnly())
        return false;
    return TxTables(*m_document, *currentStory()).insertRows(table, caretRow() + (where == 2 ? 1 : 0), count);
}

bool TxControl::insertColumns(int where, int count)
{
    const int table = tableAtCaret();
    if (!table || m_edit->isReadOnly())
        return false;
    return TxTables(*m_document, *currentStory()).insertColumns(table, caretColumn() + (where == 2 ? 1 : 0), count);
}

bool TxControl::splitTable(int where)
{
    const int table = tableAtCaret();
    if (!table || m_edit->isReadOnly())
        return false;
    return TxTables(*m_document, *currentStory()).split(table, caretRow() + (where == 2 ? 1 : 0)) != 0;
}

// Deletes the rows touched by the selection, or the caret's row when nothing is selected. The
// range comes from Qt for a selection of cells and is worked out from the two ends for ordinary
// text.
bool TxControl::deleteRows()
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (m_edit->isReadOnly())
        return false;
    if (!table) {
        // A selection that holds whole tables (see the table selection of the editor).
        QTextCursor at(currentStory());
        // Such a selection starts in front of the table, so one position further on lies in its
        // first cell.
        at.setPosition(cursor.selectionStart() + 1);
        table = at.currentTable();
        if (!table)
            return false;
    }
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    // The column values are needed only to complete the call; whole rows are deleted whichever
    // columns are selected.
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    } else {
        // The ends are pulled into the table because the selection may reach beyond it on either
        // side, where cellAt would find no cell.
        const int startRow = table->cellAt(std::max(cursor.selectionStart(), table->firstPosition())).row();
        const QTextTableCell endCell = table->cellAt(std::min(cursor.selectionEnd(), table->lastPosition()));
        firstRow = std::max(0, startRow);
        // Rows count from 0 here: a selection from row 1 to row 3 gives 3 - 1 + 1 = 3 rows. An end
        // without a valid cell counts as the last row.
        rows = (endCell.isValid() ? endCell.row() : table->rows() - 1) - firstRow + 1;
    }
    if (rows <= 0)
        return false;
    const int id = TxTables::idOf(table);
    // TxTables counts rows from 1, so the first row is shifted by one.
    return TxTables(*m_document, *currentStory()).removeRows(id, firstRow + 1, rows);
}

// Works on the caret's column alone, even when the selection spans several.
bool TxControl::deleteColumns()
{
    const int table = tableAtCaret();
    if (!table || m_edit->isReadOnly())
        return false;
    return TxTables(*m_document, *currentStory()).removeColumns(table, caretColumn(), 1);
}

bool TxControl::gridLines() const { return m_document->gridLines; }

// The grid lines are a setting of the document; changing them needs a repaint but no new layout.
void TxControl::setGridLines(bool on)
{
    m_document->gridLines = on;
    m_edit->viewport()->update();
}

bool TxControl::canInsertTable() const { return !m_edit->isReadOnly() && TxTables::roomAt(textCursor()); }
bool TxControl::canDeleteRows() const { return !m_edit->isReadOnly() && tableAtCaret() != 0; }
// Asks about the width after the insertion: with 4 columns, there must be room for 5.
bool TxControl::canInsertColumns() const
{
    return canDeleteRows() && TxTables::roomFor(columnCount(tableAtCaret()) + 1);
}
// The last remaining column is not offered for deletion. In the same way, canSplitTable asks for
// more than one row, since a single row has no place to divide.
bool TxControl::canDeleteColumns() const { return canDeleteRows() && columnCount(tableAtCaret()) > 1; }
bool TxControl::canInsertRows() const { return canDeleteRows(); }
bool TxControl::canSplitTable() const { return canDeleteRows() && rowCount(tableAtCaret()) > 1; }

}  // namespace platform::richtext
