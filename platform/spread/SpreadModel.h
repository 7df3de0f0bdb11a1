// The content of a spreadsheet grid: values, looks, captions, spans, sizes, as a Qt table model
// (model row r - 1 and column c - 1 hold grid cell (c, r)). Values are kept dense per row, so a
// row moves, sorts and deletes as one piece; looks are shared style records referred to by
// number, so a block of a hundred thousand cells with one look costs one record.
#pragma once

#include "platform/spread/CellStore.h"
#include "platform/spread/SpreadTypes.h"

#include "core/Variant.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform::spread {

class SpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpreadModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Row headers for the vertical header view; captions are painted by SpreadHeader.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int maxCols() const { return int(m_cols.size()); }
    int maxRows() const { return int(m_rows.size()); }
    void setMaxCols(int cols);
    void setMaxRows(int rows);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    // The rows from first on replaced by empty rows with nothing of their own, up to count rows in
    // all, as dropping those rows and adding new ones would leave them; the rows above stay as
    // they are. Rows that stay keep their storage and are not announced as removed and inserted:
    // a page read over a page of the same size changes no structure. The values in filled, cells
    // of those rows that the caller writes straight after, are let go as they are written over.
    void resetRows(int count, int first = 1, std::optional<Block> filled = std::nullopt);

    bool isCell(int col, int row) const { return col >= 1 && col <= maxCols() && row >= 1 && row <= maxRows(); }
    // Inline: a commit or a fill reads tens of thousands of cells. The empty value is a class
    // static: a function's static, with its guard, kept the compiler from inlining this.
    const core::Variant &value(int col, int row) const
    {
        return isCell(col, row) ? m_rows[size_t(row - 1)].cells[size_t(col - 1)].value : s_empty;
    }
    // Stores as it is: callers convert first.
    void storeValue(int col, int row, core::Variant value);
    // A value as the cell keeps it by its type, as the program writes it.
    core::Variant converted(int col, int row, const core::Variant &value) const;
    // Cells (col, row), (col + 1, row), ... take the values converted; values past the last
    // column are left out. One change notice for the row.
    void storeRow(int col, int row, std::span<const core::Variant> values);
    // What the cell keeps of the value's text written as shown text, where the value alone tells
    // (see fromShownValue); a fill of many cells then reads no text and gathers no whole look.
    std::optional<core::Variant> shownValue(int col, int row, const core::Variant &value) const;
    // The same for the block of cols columns and rows rows from (col, row), value(r, cells)
    // writing each row's values straight into its cells, kept where shownValue tells, with what
    // each column takes worked out once; cells outside the grid are left out. Gives back the
    // cells whose values need their text read.
    struct UnsettledCell {
        int col;
        int row;
        core::Variant value;
    };
    std::vector<UnsettledCell> storeShownBlock(int col, int row, int cols, int rows,
                                               const std::function<void(int, std::span<Cell>)> &value);

    // The look of a cell with every field resolved.
    CellStyle style(int col, int row) const;
    // A whole column's look: the grid's defaults with the column's own settings over them.
    CellStyle columnStyle(int col) const;
    CellType cellType(int col, int row) const;
    bool locked(int col, int row) const;
    // Read-only mode and lock protection decide which cells take user input, pastes and clears.
    void setReadOnly(bool on);
    bool readOnly() const { return m_readOnly; }
    void setProtect(bool on);
    bool protect() const { return m_protect; }
    bool writable(int col, int row) const;
    void setNegativeRed(bool on);
    bool negativeRed() const { return m_negativeRed; }
    // Sets the fields of overrides on the block; whole rows and columns keep them at their level.
    void setStyle(const Block &block, const CellStyle &overrides);
    // Each cell of the block (inside the grid) gives its value and its look, every field
    // resolved, to the cell at the same place from (col, row) on, over that cell's own look;
    // targets outside the grid are left out. The block may overlap its copy.
    void copyDesign(const Block &block, int col, int row);
    // The cell's own overrides, for copying a cell's design.
    CellStyle ownStyle(int col, int row) const;

    // Captions: rows kHeader.. (0 is kHeader) of a column; row headers: column kHeader of a row.
    int headerRows() const { return m_headerRows; }
    void setHeaderRows(int count);
    QString headerText(int col, int row) const;
    void setHeaderText(int col, int row, const QString &text);
    CellStyle headerStyle(int col, int row) const;
    void setHeaderStyle(int col, int row, const CellStyle &overrides);

    // Sizes: widths in characters of the grid font, heights in points; 0 addresses the header.
    double colWidth(int col) const;
    void setColWidth(int col, double width);
    // A width the column shows only while its window is narrow (a fit to the window): the
    // column keeps its own width, which a print lays out for the paper, until a width is set.
    void fitColWidth(int col, double width);
    double ownColWidth(int col) const;
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    double defaultRowHeight() const { return m_defaultRowHeight; }
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    // Some row of first..last has a height of its own or is hidden.
    bool rowsHaveOwnSizes(int first, int last) const;
    void setRowHidden(int row, bool hidden);

    // Spans over data cells and caption rows (row kHeader.. or 0).
    const std::vector<Span> &spans() const { return m_spans; }
    void addSpan(const Span &span);
    void removeSpan(int col, int row);
    void clearSpans();
    // The span that covers the cell, if any.
    const Span *spanAt(int col, int row) const;

    // Formula cells: their value is the formula's result after recalc().
    bool hasFormulas() const { return m_formulaStyles > 0; }
    void recalc();

    // Rows first..last ordered by the keys (column, ascending), stable: equal rows keep
    // their order. Row headers, looks and heights move with their rows; the views' cells,
    // selection and active cell keep their places.
    struct SortKey {
        int col = 0;
        bool ascending = true;
    };
    void sortRows(int first, int last, const std::vector<SortKey> &keys);
    // The order sorting uses: numbers and dates by value before texts, texts by their UTF-16
    // units, blank cells (Empty, Null, "") after everything, and in a sort last in either direction.
    static int compareValues(const core::Variant &a, const core::Variant &b);
    // The order of one sort key: compareValues, turned for a descending key, with blank cells
    // after the others either way.
    static int compareForSort(const core::Variant &a, const core::Variant &b, bool ascending);

    // Everything the grid's own save would keep (cells, looks, sizes, captions, spans, modes),
    // taken over from another model in one reset: the in-memory working copy of a grid.
    void copyFrom(const SpreadModel &other);

    // While off, writes send no change notices; turning it on sends one for the whole grid.
    void setNotify(bool on);
    bool notifies() const { return m_notify; }
    void cellsChanged(const Block &block);

signals:
    void spansChanged();
    void headerChanged();
    // Column sizes, or the sizes of rows first..last, changed.
    void sizesChanged(bool rows, int first, int last);

private:
    // What value() gives for a place outside the grid.
    static const core::Variant s_empty;

    // A row's cells, maxCols of them, belong to m_cells, and the looks they set on their own, if
    // any does, to m_ownStyles: a row moves as two pointers, and is copied only on purpose.
    struct Row {
        Row() = default;
        Row(Row &&) = default;
        Row &operator=(Row &&) = default;
        Row(const Row &) = delete;
        Row &operator=(const Row &) = delete;

        StyleId ownStyle(int col) const { return own ? own[size_t(col - 1)] : 0; }

        // Widest fields first, leaving no padding between them: a read of many rows writes each row.
        Cell *cells = nullptr;
        StyleId *own = nullptr;  // nullptr: no cell of the row has a look of its own
        double height = -1;      // -1: the grid's default
        QString header;          // null: the row number
        StyleId style = 0;
        bool hidden = false;
    };
    struct Column {
        StyleId style = 0;
        double width = -1;
        double ownWidth = -1;  // while a fit shows the column at width; -1 when it shows its own
        bool hidden = false;
    };
    struct HeaderCell {
        QString text;
        StyleId style = 0;
    };

    StyleId intern(const CellStyle &style);
    // The cell's own look; a row takes a place for its cells' own looks at the first one set.
    void setOwnStyle(Row &line, int col, StyleId id);
    const CellStyle &styleRecord(StyleId id) const { return m_styles[id]; }
    // Applies overrides to the style numbered id, reusing the result for equal ids in one call.
    StyleId applied(StyleId id, const CellStyle &overrides, std::map<StyleId, StyleId> &done, bool removing);
    template <class T>
    const std::optional<T> &field(int col, int row, std::optional<T> CellStyle::*member) const;
    void shiftSpans(bool rows, int at, int delta);
    // The type of a cell that has no look of its own or its row's.
    CellType columnType(int col) const;
    core::Variant convertedAs(CellType type, int col, int row, const core::Variant &value) const;
    // Columns firstKept to lastKept keep their values (the caller writes them next).
    void clearRow(Row &row, int firstKept = 0, int lastKept = -1);
    // The number a row header shows when it has no text of its own: hidden rows are not counted,
    // so the shown rows read 1, 2, 3 ... whatever rows the grid keeps out of sight.
    int shownRowNumber(int row) const;
    // Rows were added, removed, reordered, shown or hidden: the hidden ones are listed again.
    void rowsRearranged() { m_hiddenRowsKnown = false; }
    // Every row's cells moved to a store as wide as the columns will be: count empty cells at
    // col, or with count negative, -count cells from col left out.
    void reshapeCells(int col, int count);

    // Declared before the rows, whose cells they hold.
    CellStore m_cells;
    OwnStyleStore m_ownStyles;
    std::vector<Row> m_rows;
    // The hidden rows in order, listed when a row number is first asked for after a change.
    mutable std::vector<int> m_hiddenRows;
    mutable bool m_hiddenRowsKnown = false;
    // Some cell may have a look of its own; false only when none can.
    bool m_cellStyles = false;
    std::vector<Column> m_cols;
    std::vector<CellStyle> m_styles;
    // The interned styles by their hash: an equal style is interned once, so that writing the
    // same looks again (a report copying its template rows per group) does not grow the list.
    std::unordered_multimap<size_t, StyleId> m_styleIndex;
    CellStyle m_default;
    // The font a cell was last shown in: the cells of a screen mostly share one, and building it
    // for each took a tenth of a cell's painting.
    mutable std::optional<QFont> m_lastFont;
    // What a design copy made of a target's own look: by the source's column, row and own
    // records and the target's own record, while the grid's defaults stay.
    using DesignCopy = std::array<StyleId, 4>;
    std::map<DesignCopy, StyleId> m_designCopies;
    int m_formulaStyles = 0;
    int m_headerRows = 1;
    std::map<std::pair<int, int>, HeaderCell> m_headers;  // (col, caption row index 0..)
    std::vector<double> m_headerHeights;
    double m_headerWidth = 4;
    double m_defaultColWidth = 9;
    double m_defaultRowHeight = 12;
    std::vector<Span> m_spans;
    bool m_notify = true;
    bool m_readOnly = false;
    bool m_protect = true;
    bool m_negativeRed = false;
};

// A grid colour as a drawing colour; system colours come from the palette.
QColor spreadColor(Color color);

}  // namespace platform::spread
