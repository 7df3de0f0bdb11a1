// The spreadsheet grid against the least the same result can cost, in one run. On 100,000 rows
// of 12 columns (six text, four number, two date): the grid filled from clip text, against the
// same text split and converted into a plain vector of values (limit 1.5 times); a two-key sort of
// the grid's rows, against std::stable_sort over row indices with the same comparison (limit 1.5
// times); and a screen painted at row 99,950 of that grid, against the same screen of a grid of
// 100 rows (limit 1.2 times). Each ratio is the median of rounds' ratios, each round
// one run of each side with a fixed count next to each other, so that a shared machine's load
// falls on both sides of a pair alike (PairedRounds.h).
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadModel.h"
#include "tests/benchmarks/PairedRounds.h"

#include "core/Convert.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

using namespace platform::spread;
using core::Variant;

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 12;

// Column types: 1-6 text, 7-10 number, 11-12 date.
CellType typeOf(int col)
{
    return col <= 6 ? CellType::Edit : col <= 10 ? CellType::Number : CellType::Date;
}

const QString &clipText()
{
    static const QString text = [] {
        QString out;
        for (int r = 0; r < kRows; ++r) {
            const unsigned key = unsigned(r) * 2654435761u;
            out += QStringLiteral("山田%1\t%2\tｶﾅ\t東京都\t%3\tメモ").arg(key % 997).arg(r).arg(key % 13);
            for (int c = 0; c < 4; ++c)
                out += QStringLiteral("\t%1").arg((key >> c) % 100000);
            out += QStringLiteral("\t2024/%1/%2\t1999/12/31\r\n").arg(key % 12 + 1).arg(key % 28 + 1);
        }
        return out;
    }();
    return text;
}

void setUp(SpreadGrid &grid, int rows)
{
    grid.setMaxCols(kCols);
    grid.setMaxRows(rows);
    for (int c = 1; c <= kCols; ++c)
        grid.setCellType({c, kAll, c, kAll}, typeOf(c));
}

// The baseline: each line split at its TABs, each cell read as its column's type.
void Fill100k_Plain(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<Variant> values;
        values.reserve(size_t(kRows) * kCols);
        const QString &text = clipText();
        for (const QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
            int col = 1;
            for (const QStringView cell : line.split(u'\t')) {
                switch (typeOf(col++)) {
                case CellType::Number:
                    values.emplace_back(cell.toDouble());
                    break;
                case CellType::Date:
                    values.push_back(Variant::date(core::parseDateText(cell.toString()).value_or(0)));
                    break;
                default:
                    values.emplace_back(cell.toString());
                }
            }
        }
        benchmark::DoNotOptimize(values.data());
    }
}

void Fill100k_Grid(benchmark::State &state)
{
    SpreadGrid grid;
    setUp(grid, kRows);
    for (auto _ : state)
        grid.setBlockText(1, 1, clipText());
}

const std::vector<SpreadModel::SortKey> kKeys{{5, true}, {7, false}};

int compareRows(const std::vector<std::vector<Variant>> &rows, size_t x, size_t y)
{
    for (const SpreadModel::SortKey &key : kKeys) {
        const int result =
            SpreadModel::compareForSort(rows[x][size_t(key.col - 1)], rows[y][size_t(key.col - 1)], key.ascending);
        if (result != 0)
            return result;
    }
    return 0;
}

void Sort100k_Plain(benchmark::State &state)
{
    SpreadGrid grid;
    setUp(grid, kRows);
    grid.setBlockText(1, 1, clipText());
    std::vector<std::vector<Variant>> rows(kRows, std::vector<Variant>(kCols));
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            rows[size_t(r - 1)][size_t(c - 1)] = grid.cellValue(c, r);
    for (auto _ : state) {
        std::vector<size_t> order(kRows);
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return compareRows(rows, x, y) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}

void Sort100k_Grid(benchmark::State &state)
{
    SpreadGrid grid;
    setUp(grid, kRows);
    for (auto _ : state) {
        state.PauseTiming();
        grid.setBlockText(1, 1, clipText());
        state.ResumeTiming();
        grid.sortRows(1, kRows, kKeys);
    }
}

// One screen of the grid painted into an image, as the screen gets it.
void paintAt(benchmark::State &state, int rows, int topRow)
{
    SpreadGrid grid;
    setUp(grid, rows);
    grid.setBlockText(1, 1, clipText().left(clipText().indexOf(u'\n') + 1).repeated(rows));
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();
    grid.setTopRow(topRow);
    QApplication::processEvents();
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    // Untimed: the first paint loads fonts and caches, for whichever side runs first.
    grid.render(&image);
    for (auto _ : state) {
        grid.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

void PaintDeep_Grid(benchmark::State &state)
{
    paintAt(state, kRows, kRows - 50);
}

void PaintDeep_Plain(benchmark::State &state)
{
    paintAt(state, 100, 1);
}

BENCHMARK(Fill100k_Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Fill100k_Grid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Sort100k_Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Sort100k_Grid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintDeep_Plain)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PaintDeep_Grid)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    return benchsupport::runAndReport(argc, argv, {{"Fill100k_Grid", "Fill100k_Plain", 1.5, benchsupport::Clock::Wall, 9},
                                                   {"Sort100k_Grid", "Sort100k_Plain", 1.5, benchsupport::Clock::Wall, 9},
                                                   {"PaintDeep_Grid", "PaintDeep_Plain", 1.2}});
}
