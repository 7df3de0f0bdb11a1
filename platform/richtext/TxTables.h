// Tables of a story by id. Rows and columns count from 1. Cell start and end answer character
// numbers from 1 like fields do: the caret goes before a cell's first character at start - 1,
// and a cell's text with the boundary after it is (start - 1, length + 1). A cell's text
// joins its paragraphs with CR LF.
#pragma once

#include <QString>

#include <vector>

class QTextCursor;
class QTextDocument;
class QTextTable;

namespace platform::richtext {

class TxDocument;

class TxTables {
public:
    TxTables(TxDocument &document, QTextDocument &story) : m_document(document), m_story(story) {}

    // Tables in the order of their first character, nested ones included.
    std::vector<QTextTable *> all() const;
    QTextTable *byId(int id) const;
    static int idOf(const QTextTable *table);
    // Id of the innermost table holding the cursor, or 0.
    static int idAt(const QTextCursor &cursor);

    // Tables nest no deeper than in the documents read (wordfile::MaxTableDepth), as each level
    // doubles the time of a layout: whether a table may start inside `depth` tables, or at the
    // cursor. Inside an edit block Qt's frames are not yet known: a reader counts for itself.
    static bool roomInside(int depth);
    static bool roomAt(const QTextCursor &cursor) { return roomInside(depthAt(cursor)); }
    // How many tables hold the cursor.
    static int depthAt(const QTextCursor &cursor);
    // A row holds no more cells than in the documents read (wordfile::MaxRowCells), which a Word
    // 97-2003 file, the form remarks are stored in, holds: whether a table may have `columns`.
    static bool roomFor(int columns);
    // Inserts a table at the cursor and answers its id (0 when the size is not positive, wider
    // than a row takes, or the cursor has no room for a table).
    int insert(QTextCursor &cursor, int rows, int columns);

    bool cellText(int id, int row, int column, QString &text) const;
    bool setCellText(int id, int row, int column, const QString &text);
    int cellStart(int id, int row, int column) const;
    int cellEnd(int id, int row, int column) const;

    bool insertRows(int id, int row, int count);     // before `row`; row count + 1 appends
    bool insertColumns(int id, int column, int count);  // none past the bound on a row's cells
    bool removeRows(int id, int row, int count);     // the table goes with its last row
    bool removeColumns(int id, int column, int count);
    // Splits before `row` (2 to row count); answers the new table's id or 0.
    int split(int id, int row);

private:
    QTextTable *cellTable(int id, int row, int column) const;

    TxDocument &m_document;
    QTextDocument &m_story;
};

}  // namespace platform::richtext
