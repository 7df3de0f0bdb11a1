// A document with 1,000 messages loaded into the message box with its whole-text view open
// (the list and every message's four lines), against one select of the same columns in the
// list's order prepared directly on SQLite, with the same texts and formats appended to a
// QTextDocument. Limit: 1.5 times.
#include "documents/messages/uMbx.h"
#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include "platform/db/Database.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QApplication>
#include <QListWidget>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// Times a message box refilling itself from a main database against a hand-written SQLite read
// that builds a similar text document. Both sides share one lazily built fixture, which fills the
// database once and holds the box and a raw connection to the same file. The application object
// must exist before the fixture, because the box is a widget. The paired runner then compares the
// two timings and sets the exit status.
constexpr int kMessages = 1000;

struct Fixture : bench::BenchFixture {
    documents::uMbx box;

    Fixture() : BenchFixture("message-box")
    {
        const QString path = mainPath();
        bench::createMain(path);
        bool failed = false;
        zSvr::instance().D_OpenMDB(path, failed);
        if (failed)
            qFatal("the main database %s did not open", qPrintable(path));
        data::Connection &connection = *zSvr::instance().connection();
        // One transaction covers all the inserts, so SQLite does not commit 1,000 times; it ends
        // before the raw connection is opened, which therefore finds the rows.
        connection.beginTransaction();
        for (int n = 1; n <= kMessages; ++n)
            connection.execute(QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書, dy登録, dy更新) "
                                              "Values (?, 'M', 7, ?, ?, ?, ?)"),
                               {n, QStringLiteral("打合せ記録 %1").arg(n),
                                QStringLiteral("電話で連絡あり。来月の会合に出席予定。∥住所変更の届けを受け付けた。 %1").arg(n),
                                QStringLiteral("2024-01-01 09:00:00"),
                                QStringLiteral("2024-02-%1 10:00:00").arg(1 + n % 28, 2, 10, QLatin1Char('0'))});
        connection.commitTransaction();
        raw = bench::rawOpen(path);
        std::int16_t mode = -1;
        box.cOn(QStringLiteral("M"), QString(), QString(), mode);
        box.resize(900, 600);
        box.setPrLvw(false);
    }
};

Fixture &fixture()
{
    // Built on the first call and never deleted, so its destructor does not run at exit.
    static Fixture *f = new Fixture;
    return *f;
}

void Load1000_MessageBox(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.box.mbAct(QStringLiteral("抽出"), QStringLiteral("7"));
    // Checked after the timed loop, so the count costs no measured time and reflects the last
    // load.
    if (f.box.list()->count() != kMessages)
        state.SkipWithError("not every message was listed");
}
BENCHMARK(Load1000_MessageBox)->Unit(benchmark::kMillisecond)->MinTime(0.1);

void Load1000_SqliteAndTextDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_stmt *list = bench::rawPrepare(f.raw, "SELECT noMbx, sz表題, st文書, dy登録, dy更新 FROM msMbx "
                                                  "WHERE sa文書 = 'M' AND no文書 = 7 ORDER BY dy更新");
    for (auto _ : state) {
        std::vector<core::Variant> rows;
        bench::readAll(list, rows);
        // Rewinds the statement so the next iteration can run it again without preparing it anew.
        sqlite3_reset(list);
        QTextDocument document;
        QTextCursor cursor(&document);
        const auto line = [&cursor](const QString &text, bool bold, QColor colour, double size, double indent) {
            QTextCharFormat format;
            format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
            format.setForeground(colour);
            format.setFontFamilies({QStringLiteral("ＭＳ Ｐゴシック")});
            format.setFontPointSize(size);
            QTextBlockFormat block;
            block.setLeftMargin(indent);
            // A new block inherits the format of the one before, so the margin is set on every
            // line, even when it is 0.
            cursor.setBlockFormat(block);
            cursor.insertText(text, format);
            cursor.insertBlock();
        };
        // The values lie flat, five to a record. Skipping noMbx makes values[0] the title: the
        // second record starts at 5 and its title is at 6.
        for (std::size_t row = 0; row < rows.size(); row += 5) {
            const core::Variant *values = &rows[row + 1];
            line(core::CStr(values[0]), true, QColor(0, 0, 128), 10, 0);
            line(QStringLiteral("･･････････  (  作成日 ") + core::CStr(values[2]) + QStringLiteral("  更新日 ")
                     + core::CStr(values[3]) + QStringLiteral(") "),
                 false, Qt::gray, 8, 20);
            line(core::CStr(values[1]), false, Qt::black, 9, 20);
            line(QString(), false, Qt::black, 9, 0);
        }
        benchmark::DoNotOptimize(document.characterCount());
    }
    sqlite3_finalize(list);
}
BENCHMARK(Load1000_SqliteAndTextDocument)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    // Set before the application is constructed, since Qt picks its platform plugin then; a value
    // already given is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();
    // The measured side comes first: 30 ms against 20 ms is a ratio of 1.5. Both names must match
    // registered benchmarks, or an unfiltered run fails.
    return benchsupport::runAndReport(argc, argv, {{"Load1000_MessageBox", "Load1000_SqliteAndTextDocument", 1.5}});
}
