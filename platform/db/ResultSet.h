// A query result read whole: the columns as Jet names them and the rows' values, row by row.
// The readers of the data services turn it into their arrays, collections and texts.
//
// A value takes 16 bytes: numbers and dates in place, texts in blocks of UTF-16 that the result
// fills one text after another, so that a large result holds no heap block per value. A text
// handed out shares its block (QString's own reference count keeps the block alive), so reading
// a value copies nothing; a text changed later by its holder is copied then, as any shared
// QString is.
#pragma once

#include "core/Variant.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform::db {

struct ResultColumn {
    QString name;          // Jet's name: the alias, the column, "Expr1000", "A.col" for twins
    QString declaredType;  // the table column's declared type, empty for an expression
    bool date = false;     // stored date texts read back as dates
};

class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(std::vector<ResultColumn> columns) : m_columns(std::move(columns)) {}
    // A copy fills blocks of its own: the texts it shares with this one stay as they are.
    ResultSet(const ResultSet &other);
    ResultSet &operator=(const ResultSet &other);
    ResultSet(ResultSet &&other) noexcept;
    ResultSet &operator=(ResultSet &&other) noexcept;

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    qsizetype rowCount() const { return m_columns.empty() ? 0 : qsizetype(m_count / m_columns.size()); }
    bool isEmpty() const { return m_count == 0; }

    core::Variant value(qsizetype row, int column) const
    {
        return valueOf(cellAt(size_t(row) * m_columns.size() + size_t(column)));
    }
    // The same written over into: a text replaces a text there without a value made in between.
    void valueInto(qsizetype row, int column, core::Variant &into) const;
    // The same read in place, for a pass over many values: the type, and a text's characters
    // (empty for any other value), without a Variant or a reference to the text's block.
    core::Variant::Type typeAt(qsizetype row, int column) const
    {
        return cellAt(size_t(row) * m_columns.size() + size_t(column)).type;
    }
    QStringView textAt(qsizetype row, int column) const;

    void appendValue(const core::Variant &value);
    // The same without a Variant in between, for the readers of the engine.
    void appendNull() { append(Cell{core::Variant::Type::Null, 0, {}}); }
    void appendWhole(std::int64_t value);  // a Long, or a Double beyond 32 bits
    void appendDouble(double value) { append(Cell::ofNumber(core::Variant::Type::Double, value)); }
    void appendDate(double serial) { append(Cell::ofNumber(core::Variant::Type::Date, serial)); }
    void appendUtf8(const char *text, qsizetype bytes);
    void appendBytes(QByteArray bytes);
    // A value of another result, copied as it is held there.
    void appendFrom(const ResultSet &other, qsizetype row, int column);

    // Every value, row after row, moved out; the result is left empty.
    std::vector<core::Variant> takeValues() { return takeLeading(columnCount()); }
    // The same of each row's first columns only; the others are dropped with the rows.
    std::vector<core::Variant> takeLeading(int columns);
    // Room for a small result in one piece; a large one takes whole chunks as it grows.
    void reserveRows(qsizetype rows);
    // Every row dropped, the columns kept: a reader taking a large result a batch at a time
    // reuses the same cells and the free end of the last text block. Texts handed out before
    // keep the blocks they share.
    void clearRows();

private:
    struct Cell {
        core::Variant::Type type;
        std::uint32_t size;  // a text's length in UTF-16 units; a byte array's index
        union {
            std::int64_t whole;
            double number;
            struct {
                std::uint32_t block;
                std::uint32_t offset;
            } text;
        };

        static Cell ofNumber(core::Variant::Type type, double value)
        {
            Cell cell{type, 0, {}};
            cell.number = value;
            return cell;
        }
    };
    static_assert(sizeof(Cell) == 16);
    // A null text (QString()) keeps its block number out of range.
    static constexpr std::uint32_t kNullText = 0xFFFFFFFFu;

    // Cells in fixed chunks: a large result grows without moving what it already holds. A chunk
    // stays well under the allocator's 128 KiB threshold, above which each one would be mapped
    // afresh and fault in page by page on every read.
    static constexpr int kChunkBits = 11;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;
    // Texts are written into blocks of this many UTF-16 units (a longer text gets its own).
    static constexpr qsizetype kBlockUnits = 16384;
    static constexpr qsizetype kFirstBlockUnits = 256;

    const Cell &cellAt(size_t at) const { return m_chunks[at >> kChunkBits][at & (kChunkSize - 1)]; }
    void append(const Cell &cell)
    {
        if (m_chunks.empty() || m_chunks.back().size() == kChunkSize)
            addChunk();
        m_chunks.back().push_back(cell);
        ++m_count;
    }
    void addChunk();
    core::Variant valueOf(const Cell &cell) const;
    QString textOf(const Cell &cell) const;
    // Room for units UTF-16 units and the zero after them in the block being filled.
    char16_t *textRoom(qsizetype units);
    void appendText(qsizetype units);
    void appendString(const QString &text);

    std::vector<ResultColumn> m_columns;
    std::vector<std::vector<Cell>> m_chunks;  // row after row
    std::vector<std::vector<Cell>> m_spareChunks;  // emptied by clearRows, taken again first
    size_t m_count = 0;
    std::vector<QString> m_blocks;  // whole blocks; the texts handed out share them
    std::vector<QByteArray> m_bytes;
    // Where the next text goes: the free end of the last block, written only by this result.
    char16_t *m_free = nullptr;
    qsizetype m_room = 0;
};

}  // namespace platform::db
