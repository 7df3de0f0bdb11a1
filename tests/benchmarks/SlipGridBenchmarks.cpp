// The slip grid against the least the same result can cost, in one run. Writing: 1,000 rows of
// 12 cells written into the grid (rows added, then every value set, as a slip is filled from
// a query) against the same values written into a plain vector of rows; limit 1.5 times. Painting:
// one screen of a 1,000-row slip against one screen of a 10-row slip, the screen ten rows high;
// limit 1.2 times, as the grid paints only the rows that are shown. Each ratio is the median
// of rounds' ratios, each round one run of each side next to each other, so that a shared
// machine's load falls on both sides of a pair alike (PairedRounds.h); each run with a grid of its
// own and a fixed number of steps (a count estimated from a side's first run would differ between
// the sides).
#include "platform/slipgrid/SlipGrid.h"

#include "tests/benchmarks/PairedRounds.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using core::Variant;
using platform::slipgrid::SlipGrid;

constexpr int kRows = 1000;
constexpr int kCells = 12;

// A rows layout of 12 cells: vKey, ten fields and dEnd, under a title band.
QString layoutFile(const QTemporaryDir &dir)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<slipLayout version=\"1\" type=\"rows\">\n<titleCells height=\"20\">");
    QString cells;
    for (int i = 0; i < kCells; ++i) {
        const QString name = i == 0 ? QStringLiteral("vKey") : i == kCells - 1 ? QStringLiteral("dEnd") : QStringLiteral("f%1").arg(i);
        const int x = i * 60;
        text += QStringLiteral("<cell name=\"t%1\" kind=\"3\" x=\"%2\" y=\"0\" w=\"60\" h=\"20\" value=\"項目%1\"/>").arg(i).arg(x);
        cells += QStringLiteral("<cell name=\"%1\" x=\"%2\" y=\"0\" w=\"60\" h=\"22\"/>").arg(name).arg(x);
    }
    text += QStringLiteral("</titleCells>\n<cells>") + cells + QStringLiteral("</cells>\n</slipLayout>\n");
    const QString path = dir.filePath(QStringLiteral("bench.tpl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
    return path;
}

// The values of one query result, made once: texts and numbers as a recordset hands them over.
const std::vector<Variant> &values()
{
    static const std::vector<Variant> all = [] {
        std::vector<Variant> made;
        for (int row = 0; row < kRows; ++row) {
            for (int cell = 0; cell < kCells; ++cell)
                made.push_back(cell % 3 == 0 ? Variant(std::int32_t(row * kCells + cell)) : Variant(QStringLiteral("値%1").arg(row * kCells + cell)));
        }
        return made;
    }();
    return all;
}

struct Grid {
    Grid()
    {
        grid.resize(740, 20 + 10 * 22);
        if (!grid.LoadLayout(layoutFile(dir), false))
            qFatal("layout: %s", qPrintable(grid.loadReasons().join(QLatin1Char(' '))));
        grid.show();
    }
    QTemporaryDir dir;
    SlipGrid grid;
};

void WriteRows_Grid(benchmark::State &state)
{
    Grid host;
    const std::vector<Variant> &all = values();
    for (auto _ : state) {
        host.grid.ClearRows();
        for (int row = 0; row < kRows; ++row) {
            host.grid.AddRow(-1, true);
            for (int cell = 0; cell < kCells; ++cell)
                host.grid.setCellValue(cell, row, all[static_cast<std::size_t>(row * kCells + cell)]);
        }
        benchmark::DoNotOptimize(host.grid.RowCount());
    }
}

void WriteRows_Vector(benchmark::State &state)
{
    const std::vector<Variant> &all = values();
    std::vector<std::vector<Variant>> rows;
    for (auto _ : state) {
        rows.clear();
        for (int row = 0; row < kRows; ++row) {
            rows.emplace_back(kCells);
            for (int cell = 0; cell < kCells; ++cell)
                rows.back()[static_cast<std::size_t>(cell)] = all[static_cast<std::size_t>(row * kCells + cell)];
        }
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
}

void PaintScreen(benchmark::State &state)
{
    Grid host;
    const std::vector<Variant> &all = values();
    for (int row = 0; row < state.range(0); ++row) {
        host.grid.AddRow(-1, true);
        for (int cell = 0; cell < kCells; ++cell)
            host.grid.setCellValue(cell, row, all[static_cast<std::size_t>(row % kRows * kCells + cell)]);
    }
    host.grid.setActiveRow(0);
    host.grid.setActiveCell(QStringLiteral("f1"));
    QImage screen(host.grid.size(), QImage::Format_ARGB32_Premultiplied);
    // Untimed: the first paint after the fill loads fonts and caches, for whichever side runs first.
    host.grid.render(&screen);
    for (auto _ : state) {
        host.grid.render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}

BENCHMARK(WriteRows_Grid)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(WriteRows_Vector)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(PaintScreen)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runAndReport(argc, argv,
                                      {{"WriteRows_Grid", "WriteRows_Vector", 1.5},
                                       {"PaintScreen/1000", "PaintScreen/10", 1.2, benchsupport::Clock::Wall, 101}});
}
