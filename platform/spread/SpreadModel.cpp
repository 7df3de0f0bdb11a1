/*
 * Holds a grid's cells, rows, columns, captions and spans and serves them to Qt's views, counting
 * columns and rows from 1 where Qt's indexes start at 0. Looks are shared records kept by number:
 * intern adds them, and field and style settle a cell's look from its own record, then its row's,
 * its column's and the grid's default. Values come in as given through storeValue, or converted by
 * cell type through storeRow and storeShownBlock. Insertions and deletions keep rows, columns,
 * cell storage, captions and spans in step between Qt's begin and end calls. While setNotify is
 * off, cell changes are not signalled one by one.
 */
#include "platform/spread/SpreadModel.h"

#include "platform/spread/CellFormat.h"
#include "platform/spread/Formula.h"

#include "platform/com/OleColor.h"

#include "core/Convert.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace platform::spread {

using core::Variant;

namespace {

// Enough of a style to tell most styles apart; equal styles always hash alike.
size_t styleHash(const CellStyle &style)
{
    // Fields left out here, such as minimum and maximum, merely make two styles share a hash;
    // intern still compares the whole style. Adding a field is optional, but a field that
    // operator== ignores must stay out, or equal styles would hash apart.
    size_t hash = 0;
    const auto mix = [&hash](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
    const auto field = [&mix](const auto &value) {
        mix(value ? std::hash<std::decay_t<decltype(*value)>>()(*value) + 1 : 0);
    };
    const auto text = [&mix](const std::optional<QString> &value) { mix(value ? qHash(*value) + 1 : 0); };
    // The added 1 keeps a set field of value 0 apart from an unset one: the enum value 0 mixes in
    // 1, no value mixes in 0.
    mix(style.type ? size_t(*style.type) + 1 : 0);
    mix(style.hAlign ? size_t(*style.hAlign) + 1 : 0);
    mix(style.vAlign ? size_t(*style.vAlign) + 1 : 0);
    field(style.fore);
    field(style.back);
    field(style.fontSize);
    field(style.bold);
    field(style.locked);
    field(style.maxLength);
    text(style.fontName);
    text(style.caption);
    text(style.formula);
    text(style.dateFormat);
    text(style.mask);
    mix(style.border ? size_t(style.border->sides) * 31 + style.border->color + size_t(style.border->style) + 1 : 0);
    return hash;
}

int headerIndex(int row)
{
    // Row 0 is another name for the first caption row: 0 and kHeader both give 0, kHeader + 2
    // gives 2. The range is not checked, so whoever indexes m_headerHeights with the result tests
    // the row first.
    return row == 0 ? 0 : row - kHeader;
}

QColor toColor(Color color)
{
    // A flagged value names a system colour and has to be looked up; one that cannot be resolved
    // becomes light grey.
    if (color & com::systemColorFlag)
        return QColor(com::translateColor(color).value_or(qRgb(240, 240, 240)));
    // Red sits in the low byte and blue in the third, the reverse of Qt's QRgb: 0xFF8000 gives red
    // 0, green 128, blue 255.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Numbers and dates sort by value, before texts; blank cells (Empty, Null, "") after everything.
int sortClass(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return 2;
    case Variant::Type::String:
        return value.stringValue().isEmpty() ? 2 : 1;
    case Variant::Type::Bytes:
        return 1;
    default:
        return 0;
    }
}

// Hides or shows one item of rows or columns, or all of them for kAll.
template <class Items>
void setHidden(Items &items, int index, bool hidden)
{
    // One loop serves both cases: kAll runs from 1 to count, a single index runs once. An index
    // outside 1 to count changes nothing.
    const int count = int(items.size());
    for (int i = index == kAll ? 1 : index; i <= (index == kAll ? count : index); ++i) {
        if (i >= 1 && i <= count)
            items[size_t(i - 1)].hidden = hidden;
    }
}

}  // namespace

QColor spreadColor(Color color)
{
    return toColor(color);
}

// Initialised at compile time, so it can be used during static initialisation whatever order the
// translation units run in.
constinit const core::Variant SpreadModel::s_empty;

SpreadModel::SpreadModel(QObject *parent) : QAbstractTableModel(parent), m_default(defaultStyle())
{
    // Style number 0 has to exist before any row or column is made: their style numbers start
    // there, and field reads m_styles[0] without testing for it.
    m_styles.emplace_back();  // number 0: nothing set
    // One height for each of the three possible caption rows; a negative one stands for the
    // default row height.
    m_headerHeights.assign(3, -1);
}

int SpreadModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks for the children of a cell with a valid parent; a table has none, so the answer must
    // be 0 there.
    return parent.isValid() ? 0 : maxRows();
}

int SpreadModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : maxCols();
}

QVariant SpreadModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // From here on positions count from 1, as in the rest of the class.
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The optional fields are read without a test throughout this method. That holds because
        // m_default carries a value for them, so the default must never lose one of these fields.
        const CellStyle look = style(col, row);
        // A check box shows its caption as text; its value is the tick, given under
        // Qt::CheckStateRole.
        if (*look.type == CellType::CheckBox)
            return *look.caption;
        // A button's own value wins over the caption, which is shown just while the cell is empty.
        if (*look.type == CellType::Button && value(col, row).isEmpty())
            return *look.caption;
        return displayText(value(col, row), look);
    }
    case Qt::CheckStateRole: {
        // Returning no value keeps the view from drawing a tick box in cells of other types.
        if (cellType(col, row) != CellType::CheckBox)
            return QVariant();
        const Variant &state = value(col, row);
        // 1 is checked and 2 is partially checked; other numbers, and values that are not a Long,
        // count as unchecked.
        const int number = state.type() == Variant::Type::Long ? state.longValue() : 0;
        return number == 2 ? Qt::PartiallyChecked : number == 1 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole:
        return toColor(*field(col, row, &CellStyle::back));
    case Qt::ForegroundRole: {
        const CellStyle look = style(col, row);
        // Red for negatives applies to Number and Percent cells holding a Double below zero, and
        // then overrides the cell's own text colour.
        const Variant &number = value(col, row);
        const bool negative = (*look.type == CellType::Number || *look.type == CellType::Percent)
                              && number.isNumber() && number.type() == Variant::Type::Double
                              && number.doubleValue() < 0;
        return negative && m_negativeRed ? QColor(Qt::red) : toColor(*look.fore);
    }
    case Qt::FontRole: {
        const QString &name = *field(col, row, &CellStyle::fontName);
        const double size = *field(col, row, &CellStyle::fontSize);
        const bool bold = *field(col, row, &CellStyle::bold);
        // The last font is kept and built again only when name, size or weight differ, so painting
        // a run of cells with one look does not make a new QFont for each of them.
        if (!m_lastFont || m_lastFont->family() != name || m_lastFont->pointSizeF() != size ||
            m_lastFont->bold() != bold) {
            m_lastFont.emplace(name);
            m_lastFont->setPointSizeF(size);
            m_lastFont->setBold(bold);
        }
        return *m_lastFont;
    }
    case Qt::TextAlignmentRole: {
        // Both tables are indexed by the enum's number, so their order must follow HAlign and
        // VAlign, and a new alignment needs an entry here.
        static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
        return QVariant::fromValue(horizontal[int(*field(col, row, &CellStyle::hAlign))]
                                   | vertical[int(*field(col, row, &CellStyle::vAlign))]);
    }
    default:
        return QVariant();
    }
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Qt's horizontal header knows a single row, so it gets the first caption row; the further
    // ones are reached through headerText.
    return orientation == Qt::Vertical ? headerText(0, section + 1) : headerText(section + 1, 0);
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const CellType type = cellType(col, row);
    // Protection counts for locked cells alone, while read only covers the whole grid.
    const bool writable = !m_readOnly && !(m_protect && locked(col, row));
    // Static texts, buttons and check boxes get no editor even where they are writable; they stay
    // enabled and selectable.
    if (writable && type != CellType::StaticText && type != CellType::Button && type != CellType::CheckBox)
        result |= Qt::ItemIsEditable;
    return result;
}

void SpreadModel::setReadOnly(bool on)
{
    // No signal goes out: flags and writable read this afresh, so the next call already follows
    // it.
    m_readOnly = on;
}

void SpreadModel::setProtect(bool on)
{
    m_protect = on;
}

bool SpreadModel::writable(int col, int row) const
{
    // Unlike flags this ignores the cell type, so a check box in an open grid is writable though
    // it has no editor. A position outside the grid is not.
    return isCell(col, row) && !m_readOnly && !(m_protect && locked(col, row));
}

void SpreadModel::setNegativeRed(bool on)
{
    m_negativeRed = on;
    cellsChanged(Block());
}

void SpreadModel::clearRow(Row &row, int firstKept, int lastKept)
{
    // Works over the stored width, and empties cells outside firstKept to lastKept. The kept cells
    // keep their values but lose their looks along with the rest of the row.
    const int width = int(m_cells.width());
    for (int col = 1; col <= width; ++col) {
        if (col < firstKept || col > lastKept)
            row.cells[size_t(col - 1)].value = core::Variant();
    }
    // The array goes back to its store before the pointer is dropped, since the row holds no other
    // record of it. A null own then means that no cell of the row has a look of its own.
    m_ownStyles.give(row.own);
    row.own = nullptr;
    row.style = 0;
    // Negative height means the default height, and a null header below means that the row number
    // is shown.
    row.height = -1;
    row.hidden = false;
    row.header = QString();
}

void SpreadModel::reshapeCells(int col, int count)
{
    // Read from the store and not from m_cols: insertCols and deleteCols have already changed
    // m_cols, and the rows still have the old width.
    const size_t width = m_cells.width();
    const size_t at = size_t(col - 1);
    // Moves one row into a line of the new store. With width 5, col 3 and count 2, items 0 and 1
    // stay, and items 2, 3 and 4 land at 4, 5 and 6. With count -2, items 2 and 3 are skipped and
    // item 4 lands at 2. Columns added at the end need no jump, as the loop ends before reaching
    // them.
    const auto moved = [&](auto &store, auto *&row) {
        auto *kept = store.take();
        for (size_t from = 0, to = 0; from < width; ++from) {
            if (count < 0 && from >= at && from < at + size_t(-count))
                continue;
            if (count > 0 && from == at)
                to += size_t(count);
            kept[to++] = std::move(row[from]);
        }
        row = kept;
    };
    // Rows point into the stores, so the old ones must live until the last row has been moved;
    // they are replaced after the loop.
    CellStore reshaped(size_t(int(width) + count));
    OwnStyleStore reshapedOwn(reshaped.width());
    for (Row &row : m_rows) {
        moved(reshaped, row.cells);
        // Rows without own styles stay without an array, which keeps the quick tests for plain
        // rows working.
        if (row.own)
            moved(reshapedOwn, row.own);
    }
    m_cells = std::move(reshaped);
    m_ownStyles = std::move(reshapedOwn);
}

void SpreadModel::setMaxCols(int cols)
{
    // A negative count is taken as 0. Growing and shrinking go through insertCols and deleteCols,
    // so views get the matching Qt signals and captions and spans follow.
    cols = std::max(0, cols);
    if (cols > maxCols())
        insertCols(maxCols() + 1, cols - maxCols());
    else if (cols < maxCols())
        deleteCols(cols + 1, maxCols() - cols);
}

void SpreadModel::setMaxRows(int rows)
{
    rows = std::max(0, rows);
    if (rows > maxRows())
        insertRows(maxRows() + 1, rows - maxRows());
    else if (rows < maxRows())
        deleteRows(rows + 1, maxRows() - rows);
}

void SpreadModel::insertCols(int col, int count)
{
    // maxCols() + 1 is allowed and appends; a position further out is pulled back to it.
    col = std::clamp(col, 1, maxCols() + 1);
    if (count <= 0)
        return;
    // Qt wants the first and last new index from 0: inserting 2 columns at 3 gives 2 and 3.
    // Nothing may change before this call, as views still read the old layout during it.
    beginInsertColumns(QModelIndex(), col - 1, col + count - 2);
    m_cols.insert(m_cols.begin() + (col - 1), size_t(count), Column());
    reshapeCells(col, count);
    // Captions are keyed by column, so they are rebuilt under shifted keys. Key 0, the corner,
    // stays put because col is at least 1.
    std::map<std::pair<int, int>, HeaderCell> headers;
    for (auto &[key, cell] : m_headers)
        headers[{key.first >= col ? key.first + count : key.first, key.second}] = cell;
    m_headers.swap(headers);
    shiftSpans(false, col, count);
    endInsertColumns();
}

void SpreadModel::deleteCols(int col, int count)
{
    if (col < 1 || col > maxCols() || count <= 0)
        return;
    // Trimmed to the last column: deleting 5 columns from column 8 of 10 removes 3.
    count = std::min(count, maxCols() - col + 1);
    beginRemoveColumns(QModelIndex(), col - 1, col + count - 2);
    m_cols.erase(m_cols.begin() + (col - 1), m_cols.begin() + (col - 1 + count));
    reshapeCells(col, -count);
    std::map<std::pair<int, int>, HeaderCell> headers;
    // Captions of the deleted columns match neither branch and are dropped; those behind move left
    // by count.
    for (auto &[key, cell] : m_headers) {
        if (key.first < col)
            headers[key] = cell;
        else if (key.first >= col + count)
            headers[{key.first - count, key.second}] = cell;
    }
    m_headers.swap(headers);
    shiftSpans(false, col, -count);
    endRemoveColumns();
}

void SpreadModel::insertRows(int row, int count)
{
    row = std::clamp(row, 1, maxRows() + 1);
    if (count <= 0)
        return;
    beginInsertRows(QModelIndex(), row - 1, row + count - 2);
    // Made in place at the end and turned into place: rows added at the end (a read of many rows)
    // are written once.
    const size_t kept = m_rows.size();
    // The new rows have no cell storage yet; the loop below gives each one its line before
    // anything can read it.
    m_rows.resize(kept + size_t(count));
    for (size_t added = kept; added < m_rows.size(); ++added)
        m_rows[added].cells = m_cells.take();
    // Brings the added rows from the end to their place without disturbing the order of the
    // others. Rows hold pointers to their cells, so no cell is moved. At the end the two first
    // arguments are equal and nothing turns.
    std::rotate(m_rows.begin() + (row - 1), m_rows.begin() + std::ptrdiff_t(kept), m_rows.end());
    rowsRearranged();
    shiftSpans(true, row, count);
    endInsertRows();
}

void SpreadModel::deleteRows(int row, int count)
{
    if (row < 1 || row > maxRows() || count <= 0)
        return;
    count = std::min(count, maxRows() - row + 1);
    beginRemoveRows(QModelIndex(), row - 1, row + count - 2);
    const auto first = m_rows.begin() + (row - 1), last = first + count;
    // Dropping the stores as a whole saves handing back the lines one by one.
    if (count == maxRows()) {
        m_rows.clear();
        m_cells.clear();
        m_ownStyles.clear();
    } else {
        for (auto line = first; line != last; ++line) {
            // The lines go back before the rows are erased, since a Row holds plain pointers and
            // would take the last trace of them along.
            m_cells.give(line->cells);
            m_ownStyles.give(line->own);
        }
        m_rows.erase(first, last);
    }
    rowsRearranged();
    shiftSpans(true, row, -count);
    endRemoveRows();
}

void SpreadModel::resetRows(int count, int first, std::optional<Block> filled)
{
    // Rows above first are kept whatever count says. With 10 rows, a count of 12 from row 4 clears
    // rows 4 to 10 and adds 11 and 12; a count of 6 deletes 7 to 10 and clears 4 to 6.
    first = std::clamp(first, 1, maxRows() + 1);
    count = std::max(first - 1, count);
    if (count < maxRows())
        deleteRows(count + 1, maxRows() - count);
    const int kept = maxRows();
    // Read before the rows are cleared, as clearing wipes the heights and hidden flags; ownHeaders
    // is gathered row by row for the same reason. Both decide which signals are needed at the end.
    const bool ownSizes = rowsHaveOwnSizes(first, kept);
    bool ownHeaders = false;
    for (int row = first; row <= kept; ++row) {
        Row &line = m_rows[size_t(row - 1)];
        ownHeaders = ownHeaders || !line.header.isNull();
        // Rows crossing the filled block keep the values inside its columns; the other rows lose
        // all their values.
        if (filled && row >= filled->row1 && row <= filled->row2)
            clearRow(line, filled->col1, filled->col2);
        else
            clearRow(line);
    }
    rowsRearranged();
    // Rows above keep their looks.
    if (first == 1)
        m_cellStyles = false;
    if (std::erase_if(m_spans, [first](const Span &span) { return span.row >= first; }) > 0)
        emit spansChanged();
    // Does nothing when no rows are missing. The added rows are announced by Qt's insert signals,
    // so the signals below cover the reused rows alone.
    insertRows(kept + 1, count - kept);
    if (kept < first)
        return;
    cellsChanged({kAll, first, kAll, kept});
    if (ownHeaders)
        emit headerDataChanged(Qt::Vertical, first - 1, kept - 1);
    if (ownSizes)
        emit sizesChanged(true, first, kept);
}

// Spans at or after the insertion point move with their cells; a span in deleted cells goes.
void SpreadModel::shiftSpans(bool rows, int at, int delta)
{
    std::vector<Span> kept;
    for (Span span : m_spans) {
        // A reference into the loop's own copy of the span, so changing it changes what is kept.
        int &start = rows ? span.row : span.col;
        if (start >= at) {
            // delta is negative here, so at - delta is the first position behind the deleted ones:
            // deleting 2 at 4 drops spans starting at 4 or 5 and moves one starting at 7 to 5.
            // Just the start is looked at, and the size stays as it was.
            if (delta < 0 && start < at - delta)
                continue;
            start += delta;
        }
        kept.push_back(span);
    }
    m_spans.swap(kept);
    emit spansChanged();
}

void SpreadModel::storeValue(int col, int row, Variant value)
{
    if (!isCell(col, row))
        return;
    // The value is stored as it comes; a caller that needs it in the cell's type passes it through
    // converted first.
    m_rows[size_t(row - 1)].cells[size_t(col - 1)].value = std::move(value);
    if (m_notify) {
        const QModelIndex at = index(row - 1, col - 1);
        emit dataChanged(at, at);
    }
}

Variant SpreadModel::converted(int col, int row, const Variant &value) const
{
    return convertedAs(cellType(col, row), col, row, value);
}

Variant SpreadModel::convertedAs(CellType type, int col, int row, const Variant &value) const
{
    // Only a text read as a typed value and a check box need the cell's whole look; the type
    // alone does for the rest, which keeps a fill of many cells from gathering every look.
    return needsWholeLook(value, type) ? fromValue(value, style(col, row)) : fromValue(value, type);
}

void SpreadModel::storeRow(int col, int row, std::span<const Variant> values)
{
    if (!isCell(col, row))
        return;
    // Values beyond the last column are dropped. An empty list gives last = col - 1, so neither
    // the loop nor the signal runs.
    const int last = std::min(maxCols(), col + int(values.size()) - 1);
    Row &line = m_rows[size_t(row - 1)];
    for (int c = col; c <= last; ++c) {
        Cell &cell = line.cells[size_t(c - 1)];
        const Variant &value = values[size_t(c - col)];
        // A cell without a look of its own or its row's (every cell of a page just read) has its
        // column's type; a text into a text cell is kept as it is, sharing its characters.
        const CellType type = line.ownStyle(c) == 0 && line.style == 0 ? columnType(c) : cellType(c, row);
        if (value.type() == Variant::Type::String && isTextLike(type))
            cell.value = value;
        else
            cell.value = convertedAs(type, c, row, value);
    }
    // One signal for the whole stretch in place of one for each cell.
    if (m_notify && last >= col)
        emit dataChanged(index(row - 1, col - 1), index(row - 1, last - 1));
}

std::optional<Variant> SpreadModel::shownValue(int col, int row, const Variant &value) const
{
    const CellType type = cellType(col, row);
    // These cases need the type alone, which spares looking up the limits.
    if (isTextLike(type) || value.type() == Variant::Type::String)
        return fromShownValue(value, type);
    // A partial look holding just what the conversion reads. The rules in storeShownBlock carry
    // the same four fields, so a field added here has to be added there too.
    CellStyle look;
    look.type = type;
    look.minimum = field(col, row, &CellStyle::minimum);
    look.maximum = field(col, row, &CellStyle::maximum);
    look.threeState = field(col, row, &CellStyle::threeState);
    return fromShownValue(value, look);
}

std::vector<SpreadModel::UnsettledCell> SpreadModel::storeShownBlock(
    int col, int row, int cols, int rows, const std::function<void(int, std::span<Cell>)> &value)
{
    // Cells whose value could not be settled are gathered here with their position and value, for
    // the caller to finish.
    std::vector<UnsettledCell> unsettled;
    if (cols <= 0 || rows <= 0 || !isCell(col, row))
        return unsettled;
    const int lastCol = std::min(maxCols(), col + cols - 1);
    const size_t width = size_t(lastCol - col + 1);
    // What shownValue reads of a cell whose row and self have no look of their own: its column's.
    std::vector<CellStyle> rules(width);
    for (int c = col; c <= lastCol; ++c) {
        // Reads the column's record and falls back to the grid's default. Own and row looks are
        // left out, so a rule serves just those cells that have neither.
        const CellStyle &own = m_styles[m_cols[size_t(c - 1)].style];
        const auto ofColumn = [&own, this](auto member) { return (own.*member) ? own.*member : m_default.*member; };
        CellStyle &rule = rules[size_t(c - col)];
        rule.type = ofColumn(&CellStyle::type);
        rule.minimum = ofColumn(&CellStyle::minimum);
        rule.maximum = ofColumn(&CellStyle::maximum);
        rule.threeState = ofColumn(&CellStyle::threeState);
    }
    // A block wider than the grid is written into a row of its own, its cells past the last
    // column then dropped.
    std::vector<Cell> wider(width < size_t(cols) ? size_t(cols) : 0);
    const int lastRow = std::min(maxRows(), row + rows - 1);
    for (int r = row; r <= lastRow; ++r) {
        Row &line = m_rows[size_t(r - 1)];
        // A view of the grid's own cells: the callback writes straight into them and gets the row
        // counted from 0 within the block.
        const std::span<Cell> cells(line.cells + (col - 1), width);
        if (wider.empty()) {
            value(r - row, cells);
        } else {
            value(r - row, wider);
            std::move(wider.begin(), wider.begin() + std::ptrdiff_t(width), cells.begin());
        }
        // Most rows have no look of their own, nor any of their cells.
        const bool plainRow = line.style == 0 && line.own == nullptr;
        for (int c = col; c <= lastCol; ++c) {
            Variant &given = cells[size_t(c - col)].value;
            // The row's test is made once; the cell's own style is looked up only in rows that
            // have some. Cells with a look at either level go through shownValue, which reads all
            // levels.
            const bool byColumn = plainRow || (line.style == 0 && line.ownStyle(c) == 0);
            const CellStyle &rule = rules[size_t(c - col)];
            // A text cell keeps a text as it comes, not copied through its shown text.
            if (byColumn && given.type() == Variant::Type::String && isTextLike(*rule.type))
                continue;
            std::optional<Variant> kept = byColumn ? fromShownValue(given, rule) : shownValue(c, r, given);
            if (kept)
                given = std::move(*kept);
            else
                unsettled.push_back({c, r, std::move(given)});
        }
    }
    // Sent after the conversion, so views do not read values still in their raw form.
    if (m_notify)
        emit dataChanged(index(row - 1, col - 1), index(lastRow - 1, lastCol - 1));
    return unsettled;
}

template <class T>
const std::optional<T> &SpreadModel::field(int col, int row, std::optional<T> CellStyle::*member) const
{
    // Takes the first level that sets the field, from the cell to its row, its column and the
    // grid. style lays the same levels over each other in the opposite order, and the two must
    // agree. The result refers into the style table or the default, so it should not be held
    // across a change of styles.
    if (isCell(col, row)) {
        const Row &line = m_rows[size_t(row - 1)];
        if (const std::optional<T> &own = m_styles[line.ownStyle(col)].*member)
            return own;
        if (const std::optional<T> &ofRow = m_styles[line.style].*member)
            return ofRow;
        if (const std::optional<T> &ofColumn = m_styles[m_cols[size_t(col - 1)].style].*member)
            return ofColumn;
    }
    // Also the answer for a position outside the grid.
    return m_default.*member;
}

CellStyle SpreadModel::style(int col, int row) const
{
    // Starts with the weakest level and lays the stronger ones over it: if the column sets a back
    // colour and the cell a different one, the cell's stays. Gathering a whole look costs more
    // than field, which suits a caller needing one or two values.
    CellStyle look = m_default;
    if (isCell(col, row)) {
        const Row &line = m_rows[size_t(row - 1)];
        // Style 0 sets nothing, and is what most levels of most cells hold.
        for (const StyleId id : {m_cols[size_t(col - 1)].style, line.style, line.ownStyle(col)}) {
            if (id != 0)
                look.overlay(m_styles[id]);
        }
    }
    return look;
}

CellStyle SpreadModel::columnStyle(int col) const
{
    CellStyle look = m_default;
    if (col >= 1 && col <= maxCols())
        look.overlay(m_styles[m_cols[size_t(col - 1)].style]);
    return look;
}

CellStyle SpreadModel::ownStyle(int col, int row) const
{
    if (!isCell(col, row))
        return CellStyle();
    // Just what the cell itself sets, without row, column or default; unset fields stay unset.
    return m_styles[m_rows[size_t(row - 1)].ownStyle(col)];
}

CellType SpreadModel::columnType(int col) const
{
    // The column is not checked here, so it must lie between 1 and maxCols().
    const std::optional<CellType> &own = m_styles[m_cols[size_t(col - 1)].style].type;
    return own ? *own : *m_default.type;
}

CellType SpreadModel::cellType(int col, int row) const
{
    return *field(col, row, &CellStyle::type);
}

bool SpreadModel::locked(int col, int row) const
{
    return *field(col, row, &CellStyle::locked);
}

StyleId SpreadModel::intern(const CellStyle &style)
{
    // Keeps the rule that number 0 is the one empty style, which lets callers test for it without
    // looking at the record.
    if (style.isEmpty())
        return 0;
    const size_t key = styleHash(style);
    // Equal hashes do not prove equal styles, so candidates with the same key are compared in
    // full.
    const auto [first, last] = m_styleIndex.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (m_styles[it->second] == style)
            return it->second;
    }
    // Records are shared by number and are not changed once added. A changed look gets a number of
    // its own, or every other cell with the old number would change along with it.
    m_styles.push_back(style);
    if (style.formula && !style.formula->isEmpty())
        ++m_formulaStyles;
    const auto id = StyleId(m_styles.size() - 1);
    m_styleIndex.emplace(key, id);
    return id;
}

void SpreadModel::setOwnStyle(Row &line, int col, StyleId id)
{
    if (!line.own) {
        // Clearing a cell in a row without own styles must not give the row an array.
        if (id == 0)
            return;
        line.own = m_ownStyles.take();
    }
    line.own[size_t(col - 1)] = id;
    // Stays set even when the styles are cleared later; that costs setStyle an extra walk over the
    // rows but misses nothing.
    m_cellStyles = m_cellStyles || id != 0;
}

StyleId SpreadModel::applied(StyleId id, const CellStyle &overrides, std::map<StyleId, StyleId> &done,
                             bool removing)
{
    // Nothing set stays nothing set.
    if (removing && id == 0)
        return 0;
    // Remembers what became of each style number: 10,000 cells sharing 3 styles take 3 merges. The
    // map fits one set of overrides and one direction, which is why setStyle keeps one for setting
    // and one for removing.
    if (const auto found = done.find(id); found != done.end())
        return found->second;
    // A copy, since the record belongs to everything that carries this number.
    CellStyle changed = m_styles[id];
    if (removing)
        changed.remove(overrides);
    else
        changed.overlay(overrides);
    // An unchanged style keeps its number without a search through the index.
    const StyleId result = changed == m_styles[id] ? id : intern(changed);
    done[id] = result;
    return result;
}

void SpreadModel::setStyle(const Block &block, const CellStyle &overrides)
{
    const bool allCols = block.col1 == kAll;
    const bool allRows = block.row1 == kAll;
    // The corners may come in either order: columns 5 to 2 are taken as 2 to 5. The result is then
    // cut to the grid.
    const int c1 = allCols ? 1 : std::max(1, std::min(block.col1, block.col2 == kAll ? block.col1 : block.col2));
    const int c2 = allCols ? maxCols() : std::min(maxCols(), std::max(block.col1, block.col2));
    const int r1 = allRows ? 1 : std::max(1, std::min(block.row1, block.row2 == kAll ? block.row1 : block.row2));
    const int r2 = allRows ? maxRows() : std::min(maxRows(), std::max(block.row1, block.row2));
    std::map<StyleId, StyleId> set, cleared;
    if (allCols && allRows) {
        // For the whole grid the default takes the new look, and the same fields are removed from
        // columns, rows and cells, which would otherwise hide it.
        m_default.overlay(overrides);
        // The remembered copies have the old default worked into them, so they no longer hold.
        m_designCopies.clear();
        for (Column &column : m_cols)
            column.style = applied(column.style, overrides, cleared, true);
    } else if (allRows) {
        for (int c = c1; c <= c2; ++c)
            m_cols[size_t(c - 1)].style = applied(m_cols[size_t(c - 1)].style, overrides, set, false);
    }
    // A whole column's look walks its rows only to clear what cells set on their own.
    const int lastRow = allRows && !allCols && !m_cellStyles ? 0 : r2;
    for (int r = r1; r <= lastRow; ++r) {
        Row &line = m_rows[size_t(r - 1)];
        if (allCols && allRows)
            line.style = applied(line.style, overrides, cleared, true);
        else if (allCols)
            line.style = applied(line.style, overrides, set, false);
        // When a whole row, column or grid is set, cells lose these fields so that the level above
        // shows through. For a plain block the cells themselves take them.
        const bool level = allCols || allRows;
        for (int c = c1; c <= c2; ++c) {
            const StyleId cell = line.ownStyle(c);
            if (level && cell == 0)
                continue;  // nothing of its own to clear
            setOwnStyle(line, c, applied(cell, overrides, level ? cleared : set, level));
        }
    }
    cellsChanged(block);
}

// A report copies the same template rows group after group: what each look makes of a target's
// own is worked out once, by the style records involved, and found again on later copies.
void SpreadModel::copyDesign(const Block &block, int col, int row)
{
    // The source block is read in full before anything is written, so a target overlapping it does
    // not copy cells already overwritten.
    struct Source {
        Variant value;
        StyleId column = 0, line = 0, own = 0;  // outside the grid: nothing set, the grid's look
    };
    std::vector<Source> cells;
    cells.reserve(size_t(std::max(0, block.col2 - block.col1 + 1)) * size_t(std::max(0, block.row2 - block.row1 + 1)));
    for (int r = block.row1; r <= block.row2; ++r) {
        for (int c = block.col1; c <= block.col2; ++c) {
            if (!isCell(c, r)) {
                cells.emplace_back();
                continue;
            }
            const Row &line = m_rows[size_t(r - 1)];
            const Cell &cell = line.cells[size_t(c - 1)];
            cells.push_back({cell.value, m_cols[size_t(c - 1)].style, line.style, line.ownStyle(c)});
        }
    }
    size_t i = 0;
    for (int r = block.row1; r <= block.row2; ++r) {
        for (int c = block.col1; c <= block.col2; ++c, ++i) {
            const int toCol = col + (c - block.col1);
            const int toRow = row + (r - block.row1);
            if (!isCell(toCol, toRow))
                continue;
            Source &source = cells[i];
            Row &line = m_rows[size_t(toRow - 1)];
            const StyleId own = line.ownStyle(toCol);
            // The outcome depends on these four style numbers and the default; the numbers keep
            // their meaning, and setStyle drops the remembered copies when the default changes.
            const DesignCopy key{source.column, source.line, source.own, own};
            auto found = m_designCopies.find(key);
            if (found == m_designCopies.end()) {
                // The source's look is settled in full, default included, and becomes the target
                // cell's own. The copy therefore looks like its source even where the target's row
                // or column has another look.
                CellStyle look = m_default;
                look.overlay(m_styles[source.column]);
                look.overlay(m_styles[source.line]);
                look.overlay(m_styles[source.own]);
                CellStyle changed = m_styles[own];
                changed.overlay(look);
                found = m_designCopies.emplace(key, changed == m_styles[own] ? own : intern(changed)).first;
            }
            setOwnStyle(line, toCol, found->second);
            // Each source cell serves one target, so its value can be moved out.
            line.cells[size_t(toCol - 1)].value = std::move(source.value);
        }
    }
    cellsChanged({col, row, col + (block.col2 - block.col1), row + (block.row2 - block.row1)});
}

void SpreadModel::setHeaderRows(int count)
{
    // Three is the limit set by the entries of m_headerHeights.
    m_headerRows = std::clamp(count, 0, 3);
    emit headerChanged();
}

QString SpreadModel::headerText(int col, int row) const
{
    if ((col == 0 || col == kHeader) && row >= 1) {
        if (row > maxRows())
            return QString();
        // Null and empty differ here: a null header shows the row's number, while an empty text
        // that is not null shows nothing.
        const QString &text = m_rows[size_t(row - 1)].header;
        return text.isNull() ? QString::number(shownRowNumber(row)) : text;
    }
    const int index = headerIndex(row);
    // The corner can be asked for as column 0 or kHeader, and is stored under 0.
    const int key = col == kHeader ? 0 : col;
    const auto found = m_headers.find({key, index});
    if (found != m_headers.end())
        return found->second.text;
    // Unwritten captions of the first caption row show the column letters.
    return index == 0 && key >= 1 ? columnLetters(key) : QString();
}

int SpreadModel::shownRowNumber(int row) const
{
    // The hidden rows are listed once and used until the list is marked stale, so numbering a
    // screen of rows does not walk the whole grid for each.
    if (!m_hiddenRowsKnown) {
        m_hiddenRows.clear();
        for (int r = 1; r <= maxRows(); ++r) {
            if (m_rows[size_t(r - 1)].hidden)
                m_hiddenRows.push_back(r);
        }
        m_hiddenRowsKnown = true;
    }
    // The list is in rising order, as the search needs. The shown number is the row less the
    // hidden rows above it: with rows 2 and 5 hidden, row 6 shows 4.
    const auto before = std::lower_bound(m_hiddenRows.begin(), m_hiddenRows.end(), row);
    return row - int(before - m_hiddenRows.begin());
}

void SpreadModel::setHeaderText(int col, int row, const QString &text)
{
    if ((col == 0 || col == kHeader) && row >= 1) {
        if (row <= maxRows()) {
            // A null text brings the row number back.
            m_rows[size_t(row - 1)].header = text;
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        }
    } else {
        m_headers[{col == kHeader ? 0 : col, headerIndex(row)}].text = text;
    }
    emit headerChanged();
}

CellStyle SpreadModel::headerStyle(int col, int row) const
{
    // Captions start from the grid's default, centred on the button colour, and what
    // setHeaderStyle stored is laid over that.
    CellStyle look = m_default;
    look.hAlign = HAlign::Center;
    look.back = com::systemButtonFace;
    const auto found = m_headers.find({col == kHeader ? 0 : col, headerIndex(row)});
    if (found != m_headers.end())
        look.overlay(m_styles[found->second.style]);
    return look;
}

void SpreadModel::setHeaderStyle(int col, int row, const CellStyle &overrides)
{
    HeaderCell &cell = m_headers[{col == kHeader ? 0 : col, headerIndex(row)}];
    // Once an entry exists, headerText returns its text and no longer falls back to the column
    // letters. Writing them in here keeps a caption that was merely styled from going blank.
    if (cell.text.isNull() && headerIndex(row) == 0 && col >= 1)
        cell.text = columnLetters(col);
    CellStyle look = m_styles[cell.style];
    look.overlay(overrides);
    cell.style = intern(look);
    emit headerChanged();
}

double SpreadModel::colWidth(int col) const
{
    if (col == 0 || col == kHeader)
        return m_headerWidth;
    if (col < 1 || col > maxCols())
        return 0;
    const double width = m_cols[size_t(col - 1)].width;
    // Negative means not set, so the column follows later changes of the default width. Hidden
    // columns still report their width; colHidden tells them apart.
    return width < 0 ? m_defaultColWidth : width;
}

void SpreadModel::setColWidth(int col, double width)
{
    // Held at 0 or more, since a negative width would read as the default.
    width = std::max(0.0, width);
    if (col == 0 || col == kHeader) {
        m_headerWidth = width;
    } else if (col == kAll) {
        m_defaultColWidth = width;
        // Columns lose their own widths so that the new default reaches them.
        for (Column &column : m_cols)
            column.width = column.ownWidth = -1;
    } else if (col >= 1 && col <= maxCols()) {
        m_cols[size_t(col - 1)].width = width;
        // A width set on purpose replaces the one remembered by fitColWidth.
        m_cols[size_t(col - 1)].ownWidth = -1;
    }
    emit sizesChanged(false, 0, 0);
}

void SpreadModel::fitColWidth(int col, double width)
{
    if (col < 1 || col > maxCols())
        return;
    Column &column = m_cols[size_t(col - 1)];
    // The width from before the first fit is kept through later ones: a column of 10 fitted to 14
    // and then 12 still has 10 as its own width, which ownColWidth returns. Setting 20 by
    // setColWidth makes that 20.
    if (column.ownWidth < 0)
        column.ownWidth = colWidth(col);
    column.width = std::max(0.0, width);
    emit sizesChanged(false, 0, 0);
}

double SpreadModel::ownColWidth(int col) const
{
    if (col >= 1 && col <= maxCols() && m_cols[size_t(col - 1)].ownWidth >= 0)
        return m_cols[size_t(col - 1)].ownWidth;
    return colWidth(col);
}

double SpreadModel::rowHeight(int row) const
{
    // The test for caption rows comes first and also guards the index into m_headerHeights.
    if (row == 0 || (row >= kHeader && row < kHeader + 3)) {
        const double height = m_headerHeights[size_t(headerIndex(row))];
        return height < 0 ? m_defaultRowHeight : height;
    }
    if (row < 1 || row > maxRows())
        return 0;
    const double height = m_rows[size_t(row - 1)].height;
    return height < 0 ? m_defaultRowHeight : height;
}

void SpreadModel::setRowHeight(int row, double height)
{
    // As with widths, a negative height would mean the default.
    height = std::max(0.0, height);
    if (row == 0 || (row >= kHeader && row < kHeader + 3)) {
        m_headerHeights[size_t(headerIndex(row))] = height;
        emit headerChanged();
        return;
    }
    if (row == kAll) {
        m_defaultRowHeight = height;
        // Rows with heights of their own give them up and follow the new default.
        for (Row &line : m_rows)
            line.height = -1;
        emit sizesChanged(true, 1, maxRows());
    } else if (row >= 1 && row <= maxRows()) {
        m_rows[size_t(row - 1)].height = height;
        emit sizesChanged(true, row, row);
    }
}

bool SpreadModel::colHidden(int col) const
{
    return col >= 1 && col <= maxCols() && m_cols[size_t(col - 1)].hidden;
}

void SpreadModel::setColHidden(int col, bool hidden)
{
    setHidden(m_cols, col, hidden);
    emit sizesChanged(false, 0, 0);
}

bool SpreadModel::rowHidden(int row) const
{
    return row >= 1 && row <= maxRows() && m_rows[size_t(row - 1)].hidden;
}

bool SpreadModel::rowsHaveOwnSizes(int first, int last) const
{
    // The range is cut to the grid, so an empty or outside range answers false.
    for (int r = std::max(1, first); r <= std::min(maxRows(), last); ++r) {
        const Row &line = m_rows[size_t(r - 1)];
        if (line.hidden || line.height >= 0)
            return true;
    }
    return false;
}

void SpreadModel::setRowHidden(int row, bool hidden)
{
    setHidden(m_rows, row, hidden);
    rowsRearranged();
    // For kAll the signal has to name real rows, from the first to the last.
    emit sizesChanged(true, row == kAll ? 1 : row, row == kAll ? maxRows() : row);
    // The shown rows below count afresh.
    if (m_notify && maxRows() > 0)
        emit headerDataChanged(Qt::Vertical, row == kAll ? 0 : std::clamp(row - 1, 0, maxRows() - 1), maxRows() - 1);
}

void SpreadModel::addSpan(const Span &span)
{
    // A span of one cell joins nothing and is ignored, as is one without columns or rows.
    if (span.cols < 1 || span.rows < 1 || (span.cols == 1 && span.rows == 1))
        return;
    // Row 0 is stored as kHeader, so that a caption span has one form; removeSpan and spanAt turn
    // row 0 into it as well.
    Span added = span;
    if (added.row == 0)
        added.row = kHeader;
    removeSpan(added.col, added.row);
    // A span never overlaps another: the older one that it touches goes.
    std::erase_if(m_spans, [&](const Span &other) {
        // Ends are exclusive: a span of 3 columns at 2 covers 2 to 4, so one starting at 5 only
        // touches its edge and stays. Both directions must overlap for the older span to go.
        return other.col < added.col + added.cols && added.col < other.col + other.cols
               && other.row < added.row + added.rows && added.row < other.row + other.rows;
    });
    m_spans.push_back(added);
    emit spansChanged();
}

void SpreadModel::removeSpan(int col, int row)
{
    if (row == 0)
        row = kHeader;
    std::erase_if(m_spans, [&](const Span &span) { return span.col == col && span.row == row; });
    emit spansChanged();
}

void SpreadModel::copyFrom(const SpreadModel &other)
{
    if (&other == this)
        return;
    // Views drop their indexes here and read everything again after endResetModel, so the steps
    // between may leave the model half filled.
    beginResetModel();
    m_rows.clear();
    // Rows point into their own model's stores, so they cannot be copied as they are; each gets a
    // line from this model's stores and the contents are copied into it.
    m_cells = CellStore(other.m_cells.width());
    m_ownStyles = OwnStyleStore(other.m_ownStyles.width());
    m_rows.reserve(other.m_rows.size());
    for (const Row &source : other.m_rows) {
        Row &line = m_rows.emplace_back();
        line.cells = m_cells.take();
        std::copy_n(source.cells, m_cells.width(), line.cells);
        if (source.own) {
            line.own = m_ownStyles.take();
            std::copy_n(source.own, m_ownStyles.width(), line.own);
        }
        // Style numbers can be taken over unchanged because the whole style table is copied below.
        // Copying one without the other would give rows the wrong looks.
        line.style = source.style;
        line.height = source.height;
        line.hidden = source.hidden;
        line.header = source.header;
    }
    rowsRearranged();
    m_cellStyles = other.m_cellStyles;
    m_cols = other.m_cols;
    m_styles = other.m_styles;
    m_styleIndex = other.m_styleIndex;
    m_default = other.m_default;
    m_designCopies = other.m_designCopies;
    m_formulaStyles = other.m_formulaStyles;
    m_headerRows = other.m_headerRows;
    m_headers = other.m_headers;
    m_headerHeights = other.m_headerHeights;
    m_headerWidth = other.m_headerWidth;
    m_defaultColWidth = other.m_defaultColWidth;
    m_defaultRowHeight = other.m_defaultRowHeight;
    m_spans = other.m_spans;
    m_readOnly = other.m_readOnly;
    m_protect = other.m_protect;
    m_negativeRed = other.m_negativeRed;
    endResetModel();
    // These go out whatever m_notify says, and that setting itself is not copied.
    emit headerChanged();
    emit spansChanged();
    emit sizesChanged(false, 1, maxCols());
    emit sizesChanged(true, 1, maxRows());
}

void SpreadModel::clearSpans()
{
    m_spans.clear();
    emit spansChanged();
}

const Span *SpreadModel::spanAt(int col, int row) const
{
    if (row == 0)
        row = kHeader;
    if (col == 0)
        col = kHeader;
    // Spans do not overlap, so the first hit is the answer. The pointer leads into m_spans and is
    // good until the spans next change.
    for (const Span &span : m_spans) {
        if (span.contains(col, row))
            return &span;
    }
    return nullptr;
}

void SpreadModel::recalc()
{
    if (!hasFormulas())
        return;
    // Formulas read the grid live, row by row from left to right, so one sees the fresh results of
    // cells before it.
    const CellReader reader = [this](int col, int row) { return value(col, row); };
    for (int r = 1; r <= maxRows(); ++r) {
        for (int c = 1; c <= maxCols(); ++c) {
            const QString &formula = *field(c, r, &CellStyle::formula);
            if (formula.isEmpty())
                continue;
            const std::optional<double> result = evaluateFormula(formula, r, reader);
            // A formula that gives no result empties its cell. The value is written directly,
            // without storeValue, so that the pass ends in one signal.
            m_rows[size_t(r - 1)].cells[size_t(c - 1)].value = result ? Variant(*result) : Variant();
        }
    }
    cellsChanged(Block());
}

int SpreadModel::compareValues(const Variant &a, const Variant &b)
{
    const int classA = sortClass(a);
    const int classB = sortClass(b);
    if (classA != classB)
        return classA < classB ? -1 : 1;
    if (classA == 0) {
        // Numbers, dates and the like are compared as doubles, and a value that cannot be read as
        // one counts as 0.
        const double x = core::toDouble(a).value_or(0);
        const double y = core::toDouble(b).value_or(0);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Compared by character code with case counting, so "B" comes before "a".
    if (classA == 1 && a.type() == Variant::Type::String && b.type() == Variant::Type::String)
        return a.stringValue().compare(b.stringValue());
    return 0;
}

int SpreadModel::compareForSort(const Variant &a, const Variant &b, bool ascending)
{
    // Blanks are settled before the direction is applied, so they stay last both ways: 3, blank, 5
    // sorted downwards gives 5, 3, blank.
    const bool blankA = sortClass(a) == 2, blankB = sortClass(b) == 2;
    if (blankA != blankB)
        return blankA ? 1 : -1;
    const int result = compareValues(a, b);
    return ascending ? result : -result;
}

void SpreadModel::sortRows(int first, int last, const std::vector<SortKey> &keys)
{
    first = std::max(1, first);
    last = std::min(maxRows(), last);
    // Keys for columns outside the grid are dropped; without a usable key or at least two rows
    // there is nothing to sort.
    std::vector<SortKey> valid;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(valid),
                 [this](const SortKey &key) { return key.col >= 1 && key.col <= maxCols(); });
    if (last <= first || valid.empty())
        return;
    // The key values of each row side by side (texts shared, not copied), so that comparing two
    // rows reads one place and not two rows' cells wherever earlier sorts left them.
    const size_t count = size_t(last - first + 1);
    const size_t width = valid.size();
    std::vector<Variant> keyCells;
    keyCells.reserve(count * width);
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = 0; k < width; ++k)
            keyCells.push_back(m_rows[size_t(first - 1) + i].cells[size_t(valid[k].col - 1)].value);
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    // The keys are tried in turn until one differs. Rows equal in all of them keep their present
    // order, as the sort is stable, so an earlier sort by another column still shows.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        for (size_t k = 0; k < width; ++k) {
            // Row x has its keys from x * width on: with 2 keys, the second key of row 3 (from 0)
            // is at 7.
            const int result = compareForSort(keyCells[x * width + k], keyCells[y * width + k], valid[k].ascending);
            if (result != 0)
                return result < 0;
        }
        return false;
    });
    // The rows' contents change places; the views' cells, selection and active cell stay where
    // they are, and the grid applies the heights that moved with the rows.
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    // order[i] is the old place of the row that goes to place i. The rows pass through a second
    // vector because writing in place would overwrite rows still to be moved. A row takes its
    // look, height, hidden flag and header along.
    for (const size_t from : order)
        sorted.push_back(std::move(m_rows[size_t(first - 1) + from]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + (first - 1));
    rowsRearranged();
    cellsChanged({kAll, first, kAll, last});
    if (m_notify)
        emit headerDataChanged(Qt::Vertical, first - 1, last - 1);
}

void SpreadModel::setNotify(bool on)
{
    // Only the change from off to on catches up, with one signal for the cells and one for the
    // captions. Insertions, deletions, sizes and spans are signalled even while this is off.
    const bool resume = on && !m_notify;
    m_notify = on;
    if (resume) {
        cellsChanged(Block());
        emit headerChanged();
    }
}

void SpreadModel::cellsChanged(const Block &block)
{
    // An empty grid has no index to report, and clamping to a range from 1 to 0 would be
    // undefined.
    if (!m_notify || maxRows() == 0 || maxCols() == 0)
        return;
    const int c1 = block.col1 == kAll ? 1 : std::clamp(block.col1, 1, maxCols());
    // kAll as the first column means all columns, and as the last one means up to the grid's end;
    // rows follow the same rule.
    const int c2 = block.col1 == kAll || block.col2 == kAll ? maxCols() : std::clamp(block.col2, 1, maxCols());
    const int r1 = block.row1 == kAll ? 1 : std::clamp(block.row1, 1, maxRows());
    const int r2 = block.row1 == kAll || block.row2 == kAll ? maxRows() : std::clamp(block.row2, 1, maxRows());
    // Qt wants the top left corner first, so corners given the other way round are put in order
    // here.
    emit dataChanged(index(std::min(r1, r2) - 1, std::min(c1, c2) - 1), index(std::max(r1, r2) - 1, std::max(c1, c2) - 1));
}

}  // namespace platform::spread
