/*
 * Finds, reads and edits the tables of one story, each known to callers by an id kept as a
 * property of its table format. No list of tables is held: a lookup walks the story's frames
 * afresh, and gives an id to a table that has none on the way. Rows and columns count from 1 for
 * callers and are turned into Qt's 0-based indexes at each call. Requests that fail the checks
 * return false, 0 or null before the story's content is changed.
 */
#include "platform/richtext/TxTables.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxTypes.h"
#include "platform/wordfile/Document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace platform::richtext {

namespace {

// Goes down into every frame, tables included, so tables nested in cells or in plain frames are
// found too.
void collect(QTextFrame *frame, std::vector<QTextTable *> &out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            out.push_back(table);
        collect(child, out);
    }
}

QTextTableFormat defaultTableFormat(int id)
{
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setProperty(prop::TableId, id);
    return format;
}

}  // namespace

// Although const, this can change the story: tables without an id get their format set here.
// byId() and all that relies on it share that effect.
std::vector<QTextTable *> TxTables::all() const
{
    std::vector<QTextTable *> tables;
    collect(m_story.rootFrame(), tables);
    // Text order, whatever order the frames were listed in; a table comes before those nested in
    // its cells, as its first position is lower.
    std::stable_sort(tables.begin(), tables.end(),
                     [](QTextTable *a, QTextTable *b) { return a->firstPosition() < b->firstPosition(); });
    // Tables that came in without an id (pasted, loaded) get one here.
    for (QTextTable *table : tables) {
        if (!idOf(table)) {
            QTextTableFormat format = table->format();
            format.setProperty(prop::TableId, m_document.nextId());
            table->setFormat(format);
        }
    }
    return tables;
}

int TxTables::idOf(const QTextTable *table)
{
    return table ? table->format().intProperty(prop::TableId) : 0;
}

int TxTables::idAt(const QTextCursor &cursor)
{
    return idOf(cursor.currentTable());
}

QTextTable *TxTables::byId(int id) const
{
    // 0 is what idOf() gives for no table or no id, so it must not match one.
    if (id <= 0)
        return nullptr;
    for (QTextTable *table : all())
        if (idOf(table) == id)
            return table;
    return nullptr;
}

bool TxTables::roomInside(int depth)
{
    return depth < int(wordfile::MaxTableDepth);
}

// Counts the tables around the cursor, from its own frame up to the root: 0 in plain text, 2 in a
// table within a table's cell. Frames that are not tables add nothing.
int TxTables::depthAt(const QTextCursor &cursor)
{
    int depth = 0;
    for (const QTextFrame *frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
        depth += qobject_cast<const QTextTable *>(frame) ? 1 : 0;
    return depth;
}

bool TxTables::roomFor(int columns)
{
    return columns <= int(wordfile::MaxRowCells);
}

int TxTables::insert(QTextCursor &cursor, int rows, int columns)
{
    // Checked before the selection is removed, so a refused insert leaves the selected text in
    // place.
    if (rows <= 0 || columns <= 0 || !roomFor(columns) || !roomAt(cursor))
        return 0;
    const int id = m_document.nextId();
    // One edit block makes the removal of the selection and the new table a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertTable(rows, columns, defaultTableFormat(id));
    cursor.endEditBlock();
    return id;
}

// The shared check for the cell methods: null for an unknown id or a cell outside the table, so
// that callers can subtract 1 from row and column without a further test.
QTextTable *TxTables::cellTable(int id, int row, int column) const
{
    QTextTable *table = byId(id);
    if (!table || row < 1 || column < 1 || row > table->rows() || column > table->columns())
        return nullptr;
    return table;
}

bool TxTables::cellText(int id, int row, int column, QString &text) const
{
    QTextTable *table = cellTable(id, row, column);
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(row - 1, column - 1);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    text = cursor.selectedText();
    // selectedText() separates paragraphs with Qt's own character; callers get CR LF instead, so
    // the text can be longer than the cell's span of caret positions.
    text.replace(QChar(kQtParagraph), QStringLiteral("\r\n"));
    text.replace(QChar(kQtLine), QChar(kLineBreak));
    text.replace(QChar(kQtObject), QChar(kObjectChar));
    return true;
}

bool TxTables::setCellText(int id, int row, int column, const QString &text)
{
    QTextTable *table = cellTable(id, row, column);
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(row - 1, column - 1);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.beginEditBlock();
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    // Read before the old text goes, while the cursor still stands at its end: the new text takes
    // on the format found there.
    const QTextCharFormat format = cursor.charFormat();
    cursor.removeSelectedText();
    QString qtText = text;
    // Pairs go first, then lone CRs. The other way round, "a\r\nb" would become "a\n\nb" and gain
    // an empty paragraph. insertText() starts a new paragraph at each \n.
    qtText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qtText.replace(QChar(u'\r'), QChar(u'\n'));
    qtText.replace(QChar(kLineBreak), QChar(kQtLine));
    cursor.insertText(qtText, format);
    cursor.endEditBlock();
    return true;
}

// Numbers the cell's first character from 1, while cellEnd() gives its last caret position. A cell
// spanning positions 10 to 15 yields 11 and 15; an empty cell at 10 yields 11 and 10. Both give 0
// when there is no such cell.
int TxTables::cellStart(int id, int row, int column) const
{
    QTextTable *table = cellTable(id, row, column);
    return table ? table->cellAt(row - 1, column - 1).firstPosition() + 1 : 0;
}

int TxTables::cellEnd(int id, int row, int column) const
{
    QTextTable *table = cellTable(id, row, column);
    return table ? table->cellAt(row - 1, column - 1).lastPosition() : 0;
}

bool TxTables::insertRows(int id, int row, int count)
{
    QTextTable *table = byId(id);
    // One row past the end is allowed and appends: in a table of 3 rows, row 4 becomes index 3.
    if (!table || count <= 0 || row < 1 || row > table->rows() + 1)
        return false;
    table->insertRows(row - 1, count);
    return true;
}

bool TxTables::insertColumns(int id, int column, int count)
{
    QTextTable *table = byId(id);
    // The limit applies to the width after the insertion, not to the number of columns added.
    if (!table || count <= 0 || column < 1 || column > table->columns() + 1 || !roomFor(table->columns() + count))
        return false;
    table->insertColumns(column - 1, count);
    return true;
}

bool TxTables::removeRows(int id, int row, int count)
{
    QTextTable *table = byId(id);
    // The last row to go must exist: with 5 rows, removing 2 from row 4 ends at row 5 and passes,
    // removing 3 would end at row 6 and is refused.
    if (!table || count <= 0 || row < 1 || row + count - 1 > table->rows())
        return false;
    table->removeRows(row - 1, count);
    return true;
}

bool TxTables::removeColumns(int id, int column, int count)
{
    QTextTable *table = byId(id);
    if (!table || count <= 0 || column < 1 || column + count - 1 > table->columns())
        return false;
    table->removeColumns(column - 1, count);
    return true;
}

int TxTables::split(int id, int row)
{
    QTextTable *table = byId(id);
    // Row 1 is refused because no row would be left in the first table.
    if (!table || row < 2 || row > table->rows())
        return 0;
    // Qt cannot cut a table: the rows from `row` on are copied into a new table put after it
    // (a paragraph between them keeps them apart) and then dropped from the first.
    const int rows = table->rows() - row + 1;
    // With 5 rows and `row` 3, rows is 3: indexes 2 to 4 move, and the first table keeps 2 rows.
    const int columns = table->columns();
    QTextCursor from = table->cellAt(row - 1, 0).firstCursorPosition();
    from.setPosition(table->cellAt(table->rows() - 1, columns - 1).lastPosition(), QTextCursor::KeepAnchor);
    std::vector<QTextDocumentFragment> cells;
    // The fragments are copies, taken row by row; the filling loop below must run in the same
    // order, as k alone pairs a fragment with its cell.
    for (int r = row - 1; r < table->rows(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            cells.push_back(cursor.selection());
        }
    }
    QTextCursor after(&m_story);
    after.beginEditBlock();
    // One past the table's last position is the first place outside it; an insertion before that
    // would land in its last cell.
    after.setPosition(table->lastPosition() + 1);
    after.insertBlock();
    const int newId = m_document.nextId();
    QTextTableFormat format = table->format();
    // The copied format still carries the first table's id, and two tables with one id could not
    // be told apart by byId().
    format.setProperty(prop::TableId, newId);
    QTextTable *second = after.insertTable(rows, columns, format);
    std::size_t k = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QTextCursor cell = second->cellAt(r, c).firstCursorPosition();
            cell.insertFragment(cells[k++]);
        }
    }
    // Last, once the new table holds the copies, and within the same edit block, so that one undo
    // brings back the whole table.
    table->removeRows(row - 1, rows);
    after.endEditBlock();
    return newId;
}

}  // namespace platform::richtext
