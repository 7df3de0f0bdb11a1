// The grid export against the least the same result can cost, in one run. On a grid of 100,000
// rows of 12 columns (six text, four number, two date): the CSV and the XML file bytes built
// from the grid, against the same bytes built from a plain vector of the grid's texts (limit 1.5
// times each); and the export window's working copy of the grid, against copying the grid's
// texts into that vector (limit 1.5 times). Each ratio is the median of rounds' ratios,
// each round one build of each side next to each other, so that a shared machine's load falls on
// both sides of a pair alike (PairedRounds.h).
#include "output/ExportText.h"

#include "platform/spread/SpreadGrid.h"
#include "tests/benchmarks/PairedRounds.h"

#include "core/Codepage.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace platform::spread;

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 12;

CellType typeOf(int col)
{
    return col <= 6 ? CellType::Edit : col <= 10 ? CellType::Number : CellType::Date;
}

SpreadGrid &grid()
{
    static SpreadGrid *filled = [] {
        auto *g = new SpreadGrid;
        g->setMaxCols(kCols);
        g->setMaxRows(kRows);
        for (int c = 1; c <= kCols; ++c)
            g->setCellType({c, 2, c, kAll}, typeOf(c));
        CellStyle separators;
        separators.separator = true;
        g->setStyle({7, 2, 10, kAll}, separators);
        QString text = QStringLiteral("氏名\tカナ\t区分\t住所\t番号\tメモ\t金額\t数量\t単価\t点\t登録日\t更新日\r\n");
        for (int r = 1; r < kRows; ++r) {
            const unsigned key = unsigned(r) * 2654435761u;
            text += QStringLiteral("山田%1\t%2\tｶﾅ\t東京都 \"本店\"\t%3\tメモ, 備考").arg(key % 997).arg(r).arg(key % 13);
            for (int c = 0; c < 4; ++c)
                text += QStringLiteral("\t%1").arg((key >> c) % 100000);
            text += QStringLiteral("\t2024/%1/%2\t1999/12/31\r\n").arg(key % 12 + 1).arg(key % 28 + 1);
        }
        g->setBlockText(1, 1, text);
        return g;
    }();
    return *filled;
}

// The grid's display texts, row after row: what the baselines start from.
const std::vector<QString> &texts()
{
    static const std::vector<QString> all = [] {
        std::vector<QString> out;
        out.reserve(size_t(kRows) * kCols);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                out.push_back(grid().text(c, r));
        return out;
    }();
    return all;
}

bool isNumberColumn(int col)
{
    return typeOf(col) == CellType::Number;
}

QByteArray plainCsv()
{
    const std::vector<QString> &cells = texts();
    QString out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const QString &cell = cells[size_t(r) * kCols + size_t(c)];
            if (c > 0)
                out += u',';
            if (r == 0 || !isNumberColumn(c + 1) || cell.contains(u',')) {
                out += u'"';
                if (cell.contains(u'"'))
                    out += QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\""));
                else
                    out += cell;
                out += u'"';
            } else {
                out += cell;
            }
        }
        out += QStringLiteral("\r\n");
    }
    return core::cp932::encode(out);
}

QByteArray plainXml()
{
    const std::vector<QString> &cells = texts();
    std::vector<QString> names;
    for (int c = 1; c <= kCols; ++c)
        names.push_back(output::xmlElementName(cells[size_t(c - 1)], c));
    QString out = QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<Job>\r\n");
    for (int r = 1; r < kRows; ++r) {
        out += QStringLiteral("\t<DATA>\r\n");
        for (int c = 0; c < kCols; ++c) {
            out += QStringLiteral("\t  <") + names[size_t(c)] + u'>';
            const QString &cell = cells[size_t(r) * kCols + size_t(c)];
            // Most cells hold no markup character and are appended as they are.
            if (cell.contains(u'&') || cell.contains(u'<') || cell.contains(u'>'))
                out += QString(cell).replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
            else
                out += cell;
            out += QStringLiteral("</") + names[size_t(c)] + QStringLiteral(">\r\n");
        }
        out += QStringLiteral("\t</DATA>\r\n");
    }
    out += QStringLiteral("</Job>\r\n");
    return core::cp932::encode(out);
}

void Csv100k_Plain(benchmark::State &state)
{
    texts();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainCsv().size());
}

void Csv100k_Grid(benchmark::State &state)
{
    grid();
    for (auto _ : state)
        benchmark::DoNotOptimize(output::csvBytes(grid(), kCols, kRows).bytes.size());
}

void Xml100k_Plain(benchmark::State &state)
{
    texts();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainXml().size());
}

void Xml100k_Grid(benchmark::State &state)
{
    grid();
    for (auto _ : state)
        benchmark::DoNotOptimize(output::xmlBytes(grid(), kCols, kRows, QStringLiteral("Job")).bytes.size());
}

void Copy100k_Plain(benchmark::State &state)
{
    grid();
    for (auto _ : state) {
        std::vector<QString> out;
        out.reserve(size_t(kRows) * kCols);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                out.push_back(grid().text(c, r));
        benchmark::DoNotOptimize(out.data());
    }
}

void Copy100k_Grid(benchmark::State &state)
{
    grid();
    SpreadGrid copy;
    for (auto _ : state)
        copy.copyFrom(grid());
}

BENCHMARK(Csv100k_Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Csv100k_Grid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Xml100k_Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Xml100k_Grid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Copy100k_Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Copy100k_Grid)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    // Both ways must give the same bytes for the comparison to mean anything.
    if (plainCsv() != output::csvBytes(grid(), kCols, kRows).bytes || plainXml() != output::xmlBytes(grid(), kCols, kRows, QStringLiteral("Job")).bytes) {
        std::fprintf(stderr, "the baselines do not build the export's bytes\n");
        return 1;
    }
    return benchsupport::runAndReport(argc, argv, {{"Csv100k_Grid", "Csv100k_Plain", 1.5},
                                                   {"Xml100k_Grid", "Xml100k_Plain", 1.5, benchsupport::Clock::Wall, 7},
                                                   {"Copy100k_Grid", "Copy100k_Plain", 1.5}});
}
