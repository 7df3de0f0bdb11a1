/*
 * Copies the rows of a prepared statement into cells of one size, row after row. Numbers and dates
 * lie in the cell itself, texts go through appendText into shared blocks, and byte arrays into a
 * list of their own. The timing function repeats such a read into a new object each iteration,
 * which works because the read leaves the statement reset.
 */
#include "tests/benchmarks/RawCells.h"

#include "platform/db/StoredDate.h"

#include <QStringView>

#include <algorithm>
#include <cstring>

namespace bench {

void RawCells::appendText(const char16_t *units, size_t count)
{
    // A text never straddles two blocks. With 16380 units used, a text of 10 would end at 16390,
    // past 16384, so it opens a new block; one longer than 16384 gets a block of its own length.
    if (m_blocks.empty() || m_used + count > kBlockUnits) {
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(std::max(count, kBlockUnits)));
        m_used = 0;
    }
    std::memcpy(m_blocks.back().get() + m_used, units, count * sizeof(char16_t));
    Cell cell{Kind::Text, std::uint32_t(count), {}};
    // Block 2 and offset 100 give 8589934692. An index, unlike a pointer, needs only m_blocks to
    // be found again.
    cell.text = std::uint64_t(m_blocks.size() - 1) << 32 | m_used;
    m_cells.push_back(cell);
    m_used += count;
    m_textUnits += count;
}

size_t RawCells::readAll(sqlite3_stmt *statement, size_t expectedRows, int dateColumn)
{
    const int columns = sqlite3_column_count(statement);
    m_cells.reserve(m_cells.size() + expectedRows * size_t(columns));
    size_t rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            Cell cell{Kind::Null, 0, {}};
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                cell.kind = Kind::Whole;
                cell.whole = sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                cell.kind = Kind::Number;
                cell.number = sqlite3_column_double(statement, c);
                break;
            case SQLITE_TEXT: {
                // The text is asked for first, so that the byte count is that of its UTF-16 form.
                const auto *units = static_cast<const char16_t *>(sqlite3_column_text16(statement, c));
                const size_t count = size_t(sqlite3_column_bytes16(statement, c)) / sizeof(char16_t);
                if (c == dateColumn) {
                    if (const std::optional<double> serial =
                            platform::db::storeddate::toSerial(QStringView(units, qsizetype(count)))) {
                        cell.kind = Kind::Date;
                        cell.number = *serial;
                        break;
                    }
                }
                appendText(units, count);
                // appendText has already added the cell; leaving the switch instead would add a
                // second one. A date does leave it, to be added below.
                continue;
            }
            case SQLITE_BLOB:
                // Bytes are rare in a list: one array each, as the program keeps them.
                cell.kind = Kind::Bytes;
                // The index of the array about to be added, not its length.
                cell.size = std::uint32_t(m_bytes.size());
                m_bytes.emplace_back(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                                     sqlite3_column_bytes(statement, c));
                break;
            default:
                break;
            }
            m_cells.push_back(cell);
        }
        ++rows;
    }
    sqlite3_reset(statement);
    return rows;
}

void timeReadCells(benchmark::State &state, sqlite3_stmt *statement, size_t expectedRows, int dateColumn)
{
    for (auto _ : state) {
        RawCells cells;
        if (cells.readAll(statement, expectedRows, dateColumn) != expectedRows || cells.textUnits() == 0)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(cells);
    }
    sqlite3_finalize(statement);
}

}  // namespace bench
