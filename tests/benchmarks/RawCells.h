// The baseline of a read of many rows: the engine's best for the result the program keeps.
// Every value takes a cell of 16 bytes, numbers and dates in place, and every text is appended
// into shared blocks of UTF-16, as the program's results hold them; the texts come from SQLite
// already in UTF-16 (sqlite3_column_text16), from one prepared statement. Nothing is allocated
// per value, so a ratio against it measures what the layers add to the read itself.
#pragma once

#include <QByteArray>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

class RawCells {
public:
    // Steps the statement to its end, appending every row; the texts of dateColumn (when one
    // is given) read as dates where they hold one, as the program reads a date column. Room is
    // made for expectedRows at the start. The number of rows read; the statement is reset.
    size_t readAll(sqlite3_stmt *statement, size_t expectedRows, int dateColumn = -1);

    size_t cellCount() const { return m_cells.size(); }
    // The UTF-16 units of the texts held, for a check that they were read.
    size_t textUnits() const { return m_textUnits; }

private:
    enum class Kind : std::uint8_t { Null, Whole, Number, Date, Text, Bytes };
    // 16 bytes: a text's length (or a byte array's index) beside its kind, then the value, or
    // where the text lies: its block in the high half, its offset there in the low one.
    struct Cell {
        Kind kind;
        std::uint32_t size;
        union {
            std::int64_t whole;
            double number;
            std::uint64_t text;
        };
    };
    static_assert(sizeof(Cell) == 16);
    static constexpr size_t kBlockUnits = 16384;

    void appendText(const char16_t *units, size_t count);

    std::vector<Cell> m_cells;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::vector<QByteArray> m_bytes;
    size_t m_used = 0;  // units of the last block
    size_t m_textUnits = 0;
};

// Times reading every row of the statement into new cells, each iteration; finalizes it at the
// end. A read that does not give the expected number of rows is an error of the run.
void timeReadCells(benchmark::State &state, sqlite3_stmt *statement, size_t expectedRows, int dateColumn = -1);

}  // namespace bench
