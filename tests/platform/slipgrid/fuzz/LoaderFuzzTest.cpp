// Loads mutated templates for a bounded time: every input either loads into a layout that
// keeps the loader's promises or is refused with at least one reason that names its line. A
// deterministic mutation loop: the same seed gives the same inputs on every run;
// ZELTA_FUZZ_SECONDS sets the time (default 10).
#include "platform/slipgrid/SlipGrid.h"
#include "tests/support/TestPaths.h"

#include "platform/slipgrid/SlipLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace platform::slipgrid;
using namespace Qt::StringLiterals;

// Every choice draws from one random engine, so each pick depends on how many came before it.
// Adding or removing a pick changes all later inputs of the run.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    // Takes the bytes by value, so the seed template stays as it was. One to five edits are
    // applied, ending early once nothing is left, because an empty array has no position to edit.
    QByteArray mutate(QByteArray bytes)
    {
        static const QList<QByteArray> tokens = {"<cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>", "</cells>", "<cells>", "\"",
                                                 "=\"99999999999\"", "=\"-1\"", "kind=\"7\"", "tabIndex=\"0\"", "&amp;", "&#0;", "<!--",
                                                 "<![CDATA[", "type=\"rows\"", "standard=\"true\"", "0x8000001E", "vKey", "<titleCells>"};
        const int steps = pick(1, 5);
        for (int i = 0; i < steps && !bytes.isEmpty(); ++i) {
            const int at = pick(0, static_cast<int>(bytes.size()) - 1);
            switch (pick(0, 5)) {
            case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(0, 7))); break;
            case 1: bytes.insert(at, tokens[pick(0, static_cast<int>(tokens.size()) - 1)]); break;
            // A span that reaches past the end is cut there by QByteArray, as is the one copied by
            // mid() below.
            case 2: bytes.remove(at, pick(1, 40)); break;
            // A position of 0 empties the input and ends the loop.
            case 3: bytes.truncate(at); break;
            case 4: bytes.insert(at, bytes.mid(pick(0, static_cast<int>(bytes.size()) - 1), pick(1, 200))); break;
            default: bytes[at] = static_cast<char>(pick(0, 255));
            }
        }
        return bytes;
    }

    // The distribution needs low <= high, so a reversed range falls back to low: pick(0, -1) gives
    // 0.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(m_random); }

private:
    std::mt19937 m_random;
};

// What a loaded layout promises the grid: names valid and unique, dEnd or the standard shape,
// tab indexes unique and below the count.
void expectSound(const SlipLayout &layout)
{
    QSet<QString> names;
    QSet<int> tabs;
    for (int i = 0; i < layout.cells.Count(); ++i) {
        const SlipCell &cell = *layout.cells.Item(i);
        ASSERT_TRUE(isValidCellName(cell.Name));
        // Names are compared case-folded, so "A" and "a" count as the same cell.
        ASSERT_FALSE(names.contains(cell.Name.toCaseFolded()));
        names.insert(cell.Name.toCaseFolded());
        ASSERT_LT(cell.TabIndex, layout.cells.Count());
        // Unique and below the count together: four cells cannot share a tab index or use 4.
        ASSERT_FALSE(tabs.contains(cell.TabIndex));
        tabs.insert(cell.TabIndex);
    }
    ASSERT_TRUE(layout.standard || layout.cells.indexOf(u"dEnd"_s) >= 0);
}

TEST(LoaderFuzz, MutatedTemplatesLoadSoundlyOrAreRefusedWithAReason)
{
    // A value that is not a number reads as 0 seconds. The loop then does not run, and the check
    // on rounds at the end fails.
    const int seconds = qEnvironmentVariableIsSet("ZELTA_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("ZELTA_FUZZ_SECONDS") : 10;
    QList<QByteArray> seeds;
    for (const QString &name : QDir(testing_support::sourcePath(u"apdata/files/"_s)).entryList({u"*.tpl"_s})) {
        QFile file(testing_support::sourcePath(u"apdata/files/"_s) + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        seeds << file.readAll();
    }
    // The loop takes rounds modulo the number of seeds, which must not be 0.
    ASSERT_FALSE(seeds.isEmpty());
    Mutator mutator(20261212);
    QTemporaryDir folder;
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    int loaded = 0;
    for (; clock.elapsed() < seconds * 1000; ++rounds) {
        // Takes the seeds in turn: with five of them, round 7 mutates seed 2.
        const QByteArray input = mutator.mutate(seeds[rounds % seeds.size()]);
        const LoadedLayout result = parseLayout(input, u"t.tpl"_s);
        if (result.layout) {
            ++loaded;
            // A result is either a layout without reasons or reasons without a layout.
            ASSERT_TRUE(result.reasons.isEmpty());
            expectSound(*result.layout);
            // The grid takes whatever loads: rows, values and painting stay in bounds.
            if (rounds % 50 == 0) {
                // Done only when a round divisible by 50 also loaded; if round 50 is refused, the
                // next chance is round 100.
                SlipGrid grid;
                grid.resize(300, 200);
                const QString path = folder.filePath(u"t.tpl"_s);
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(input);
                // Closing flushes the text, so that the grid reads the whole file.
                file.close();
                ASSERT_TRUE(grid.LoadLayout(path, false));
                grid.AddRow(-1, true);
                grid.AddRow(-1, true);
                for (int i = 0; i < grid.Cells().Count(); ++i)
                    grid.setCellValue(i, 1, core::Variant(u"x"_s));
                // Renders the grid into a pixmap, which runs its painting without showing a
                // window.
                grid.grab();
            }
        } else {
            // The input is printed so that a failing case can be replayed.
            ASSERT_FALSE(result.reasons.isEmpty()) << input.toStdString();
            for (const QString &reason : result.reasons)
                ASSERT_TRUE(reason.startsWith(u"line "_s)) << reason.toStdString();
        }
    }
    std::printf("%d mutated templates, %d loaded\n", rounds, loaded);
    EXPECT_GT(rounds, 0);
}

}  // namespace
