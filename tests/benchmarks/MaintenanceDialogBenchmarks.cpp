// The two table maintenance dialogs on a main database of 100,000 persons, against SQLite itself
// in one run. The reading search: one keystroke of a composition ("やま", then "やまだ", and back)
// until the reading box shows it and the list holds its rows, against a plain Qt line edit of the
// box's font and place taking the same composition, the same rows read by a range over the index
// of the folded reading, and the model of a plain table of the list's shape taking them (the table
// lays itself out later, outside the timing, where the list lays itself out within the keystroke:
// in the plain side's favour). The condition dialog: F4 until the list holds its first page of
// 500, against the same page select prepared on SQLite. Limits: 1.5 times each. Readings are
// stored in hiragana, katakana and half-width katakana alike.
// Each step is short (a tenth of a millisecond to a few), and a shared machine's speed changes from
// one second to the next: each side runs for a fifth of a second a round, next to the other side,
// nine rounds, and each ratio is the median of the rounds' ratios (PairedRounds.h). The
// keystrokes report the page faults each took and the longest one of a run.
#include "roster/vDpm.h"

#include "windows/dialogs/sbDpF.h"
#include "windows/dialogs/sbDpm.h"

#include "grids/uKoh.h"
#include "slip/ComposingLineEdit.h"

#include "data/zClt.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadView.h"

#include "core/KanaFold.h"
#include "core/StrConv.h"
#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/PlainRows.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kPersons = 100000;
constexpr int kPage = 500;

// Thirty syllables: two of them begin some 110 readings, three some four.
const std::array<const char16_t *, 30> kSyllables{
    u"あ", u"い", u"う", u"え", u"お", u"か", u"き", u"く", u"け", u"こ", u"さ", u"し", u"す", u"せ", u"そ",
    u"た", u"ち", u"つ", u"て", u"と", u"な", u"に", u"ぬ", u"ね", u"の", u"や", u"ま", u"だ", u"も", u"ろ"};

// Every third reading in katakana, every third in half-width katakana.
QString readingOf(int i)
{
    const QString hiragana = QString::fromUtf16(kSyllables[std::size_t(i % 30)]) +
                             QString::fromUtf16(kSyllables[std::size_t(i / 30 % 30)]) +
                             QString::fromUtf16(kSyllables[std::size_t(i / 900 % 30)]) + QStringLiteral("　") +
                             QString::number(i);
    switch (i % 3) {
    case 1: return core::StrConv(hiragana, core::vbKatakana);
    case 2: return core::StrConv(hiragana, core::vbKatakana | core::vbNarrow);
    default: return hiragana;
    }
}

void fillReadingPersons(platform::db::Database &database)
{
    platform::db::Statement staff = database.prepare(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '担当')"));
    staff.execute({});
    platform::db::Statement person = database.prepare(QStringLiteral(
        "Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sk担当) Values (?, ?, ?, ?, ?, ?, '01')"));
    for (int i = 0; i < kPersons; ++i) {
        person.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i), readingOf(i), QStringLiteral("株式会社サンプル商事"),
                        QStringLiteral("大阪支店"), QStringLiteral("課長")});
    }
}

struct Fixture : bench::BenchFixture {
    std::unique_ptr<QWidget> mainArea;
    windows::sbDpF *reading = nullptr;
    windows::sbDpm *conditions = nullptr;

    Fixture() : BenchFixture("maintenance-dialogs")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillReadingPersons);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sApFld = QStringLiteral(ZELTA_TEMPLATES);
        Sys::sActJob = QStringLiteral("住所一覧");
        Sys::sTrmNm = QStringLiteral("PC");
        zClt::instance().nKmx = kPage;
        windows::sbDpFControllerFactory::install(
            [](windows::sbDpF &window) { return std::make_unique<roster::vDpF>(window); });
        windows::sbDpmControllerFactory::install(
            [](windows::sbDpm &window) { return std::make_unique<roster::vDpm>(window); });
        mainArea = std::make_unique<QWidget>();
        mainArea->resize(1280, 860);
        mainArea->show();
        reading = new windows::sbDpF(mainArea.get());
        reading->load(QStringLiteral("ms個人"), QStringLiteral("かな検索と個人台帳の登録修正"));
        reading->show();
        conditions = new windows::sbDpm(mainArea.get());
        conditions->load(QStringLiteral("ms個人"), QStringLiteral("条件検索と個人台帳の登録修正"));
        conditions->show();
        QApplication::processEvents();
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

void compose(windows::sbDpF &dialog, const QString &preedit)
{
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(&dialog.readingBox(), &event);
}

// The rows each reading finds: its readings in all three scripts, and the entry row.
int rowsFound(const QString &reading)
{
    int rows = 0;
    for (int i = 0; i < kPersons; ++i)
        rows += core::kanaFold(readingOf(i)).startsWith(reading) ? 1 : 0;
    return rows;
}

// Page faults a keystroke takes (memory touched afresh) and the longest keystroke of a run, for
// each side.
class KeystrokeProfile {
public:
    explicit KeystrokeProfile(benchmark::State &state) : m_state(state), m_faults(faults()) {}
    ~KeystrokeProfile()
    {
        const double iterations = double(std::max<benchmark::IterationCount>(m_state.iterations(), 1));
        m_state.counters["faults"] = double(faults() - m_faults) / iterations;
        m_state.counters["longest us"] = double(m_longest.count()) / 1000.0;
    }
    void start() { m_start = std::chrono::steady_clock::now(); }
    void stop() { m_longest = std::max(m_longest, std::chrono::steady_clock::now() - m_start); }

private:
    static long faults()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    }
    benchmark::State &m_state;
    long m_faults;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::duration m_longest{};
};

const QString kShort = QStringLiteral("やま");
const QString kLong = QStringLiteral("やまだ");

void Keystroke_Dialog(benchmark::State &state)
{
    windows::sbDpF &dialog = *fixture().reading;
    static const int shortRows = rowsFound(kShort), longRows = rowsFound(kLong);
    // Every keystroke changes the reading, the first of a repetition too.
    static bool longer = false;
    // What earlier keystrokes posted (each change of the list's scroll range posts one event) is
    // delivered before a run, on both sides alike: never delivered, it piled up over the whole
    // program and grew its heap, a page touched afresh every twenty keystrokes.
    QCoreApplication::processEvents();
    KeystrokeProfile profile(state);
    for (auto _ : state) {
        profile.start();
        longer = !longer;
        compose(dialog, longer ? kLong : kShort);
        if (dialog.list().MaxRows() < (longer ? longRows : shortRows))
            state.SkipWithError("the list does not hold the rows of the reading");
        profile.stop();
    }
}

// What a plain Qt dialog does with the same keystroke: a line edit of the reading box's font and
// place takes the composition, and a table of the list's shape and place takes the rows read.
struct PlainSearch {
    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    bench::PlainRowsModel *rows = nullptr;
};

PlainSearch &plainSearch()
{
    static PlainSearch *const plain = [] {
        const windows::sbDpF &dialog = *fixture().reading;
        auto *made = new PlainSearch;
        made->window = std::make_unique<QWidget>();
        made->window->resize(dialog.size());
        const slip::ComposingLineEdit &reading = dialog.readingBox();
        made->box = new QLineEdit(made->window.get());
        made->box->setFont(reading.font());
        made->box->setGeometry(QRect(reading.mapTo(&dialog, QPoint()), reading.size()));
        const QTableView &list = dialog.list().GtObject().view();
        auto *table = new QTableView(made->window.get());
        made->rows = new bench::PlainRowsModel({}, list.model()->columnCount(), table);
        table->setModel(made->rows);
        bench::TableShape::of(list).applyTo(*table);
        table->setGeometry(QRect(list.mapTo(&dialog, QPoint()), list.size()));
        made->window->show();
        QApplication::processEvents();
        return made;
    }();
    return *plain;
}

// The same two compositions in turn: the same two ranges on the index of the folded reading.
void Keystroke_SQLite(benchmark::State &state)
{
    PlainSearch &plain = plainSearch();
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw,
        "SELECT K.no個人, K.sa個人, K.sz個人, K.sz勤務先, K.sz事業所, K.sz肩書 FROM ms個人 K "
        "WHERE kana_fold(K.sa個人) COLLATE JETTEXT >= ?1 AND kana_fold(K.sa個人) COLLATE JETTEXT < ?2 ORDER BY K.sa個人");
    const std::string shortFrom = kShort.toStdString(), longFrom = kLong.toStdString();
    const std::string shortTo = (kShort + QChar(0xFFFF)).toStdString(), longTo = (kLong + QChar(0xFFFF)).toStdString();
    if (sqlite3_column_count(statement) != plain.rows->columnCount({}))
        state.SkipWithError("the plain table's columns are not the list's");
    static bool longer = false;
    QCoreApplication::processEvents();
    KeystrokeProfile profile(state);
    for (auto _ : state) {
        profile.start();
        longer = !longer;
        QInputMethodEvent event(longer ? kLong : kShort, {});
        QApplication::sendEvent(plain.box, &event);
        const std::string &from = longer ? longFrom : shortFrom;
        const std::string &to = longer ? longTo : shortTo;
        sqlite3_bind_text(statement, 1, from.data(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, to.data(), int(to.size()), SQLITE_STATIC);
        std::vector<core::Variant> values;
        if (bench::readAll(statement, values) == 0)
            state.SkipWithError("the range found nothing");
        plain.rows->replaceValues(std::move(values));
        profile.stop();
    }
    sqlite3_finalize(statement);
}

void FirstPage_Dialog(benchmark::State &state)
{
    windows::sbDpm &dialog = *fixture().conditions;
    for (auto _ : state) {
        dialog.fnMenu(5, 0);
        if (dialog.list().MaxRows() < kPage)
            state.SkipWithError("the list does not hold its first page");
    }
}

void FirstPage_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw, "SELECT K.no個人, K.sa個人, K.sz個人, K.sz勤務先, K.sz事業所, K.sz肩書 FROM ms個人 K ORDER BY K.sa個人 LIMIT " +
                           std::to_string(kPage));
    bench::timeReadAll(state, statement, kPage);
}

BENCHMARK(Keystroke_Dialog)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(Keystroke_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(FirstPage_Dialog)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(FirstPage_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv,
                                      {{"Keystroke_Dialog", "Keystroke_SQLite", 1.5, benchsupport::Clock::Wall, 9},
                                       {"FirstPage_Dialog", "FirstPage_SQLite", 1.5, benchsupport::Clock::Wall, 9}});
}
