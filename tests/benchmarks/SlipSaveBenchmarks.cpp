// Saving a new person in the person ledger's slip entry window against SQLite itself, in one run,
// on a main database of 100,000 persons: a person with three contacts and a 20 KB document, from F8
// (Dn12::fnMenu(3, 9), the window's save Dn12::sj更新 with its header's and sheets' writes) to
// "更新しました" (the re-read after the save switched off, as the user's setting may say), the window's
// repaint as its wait banner goes included, against the same writes prepared on SQLite in one
// transaction: the counters of the person, its contacts and its document read and stepped, the
// document, the person and three contacts inserted (the person ledger keeps no change-log rows for
// persons, so neither side writes one), then the saved state shown in plain Qt widgets and painted
// (PlainSavedState). Limits: 1.5 times in wall time, 2 times in processor time (the disk's waits
// left out), on the median of fifteen rounds' ratios, each round one run of each side next to each other
// (a single pass moves by a third either way on a busy machine, and the commit's disk syncs vary
// with the other work on the disk; PairedRounds.h). Each side reports its paint events per save
// ("paints"). The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "roster/Usr.h"
#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "documents/editor/uTxm.h"

#include "slip/NoEvents.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "platform/db/Database.h"
#include "platform/slipgrid/SlipGrid.h"

#include "data/zClt.h"

#include "core/Sys.h"
#include "core/UiHost.h"
#include "core/yIni.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/OffscreenNotices.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPersons = 100000;

// Counts the paint events that widgets receive while armed: each side reports its paints per
// save, so that a save that starts repainting what it did not change shows in the report.
class PaintCount final : public QObject {
public:
    PaintCount() { qApp->installEventFilter(this); }

    void arm() { m_armed = true; }
    void disarm() { m_armed = false; }
    void report(benchmark::State &state) const
    {
        state.counters["paints"] = benchmark::Counter(double(m_paints), benchmark::Counter::kAvgIterations);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_armed && event->type() == QEvent::Paint && watched->isWidgetType())
            ++m_paints;
        return false;
    }

private:
    bool m_armed = false;
    long m_paints = 0;
};
constexpr int kContacts = 3;

void fillSavePersons(platform::db::Database &database)
{
    platform::db::Statement staff = database.prepare(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values (?, ?)"));
    staff.execute({QStringLiteral("01"), QStringLiteral("担当者")});
    platform::db::Statement person = database.prepare(
        QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa個人, sk担当, dy更新) Values (?, ?, ?, '01', ?)"));
    for (int i = 0; i < kPersons; ++i)
        person.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        core::Variant::date(44000.5 + i % 700)});
    platform::db::Statement counter =
        database.prepare(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values (?, ?)"));
    counter.execute({QStringLiteral("ms個人"), 1000 + kPersons});
}

// About 20 KB of note text.
QString noteText()
{
    QString text;
    while (text.size() < 10000)
        text += QStringLiteral("打合せの記録。来月の会合に出席予定、資料は事前に送付。\r\n");
    return text;
}

// The user at the screen: says yes to "ﾃﾞｰﾀｰを追加します" and reads the status line.
class SavingUser final : public Sys::UiHost {
public:
    void refreshBusy(bool) override {}
    bool showMessage(const Sys::MessageRequest &request) override
    {
        lastMessage = request.message;
        return false;
    }
    void playSound(const QString &) override {}
    void panelText(const QString &text, int) override { status = text; }
    void progress(int, std::optional<int>) override {}
    void setClipboardText(const QString &) override {}

    QString lastMessage;
    QString status;
};

struct SaveFixture : bench::BenchFixture {
    SavingUser user;
    std::unique_ptr<QWidget> mainArea;
    windows::Dn12 *window = nullptr;
    QString note = noteText();

    SaveFixture() : BenchFixture("slip-save")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillSavePersons);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sApFld = QStringLiteral(ZELTA_TEMPLATES);
        Sys::sActJob = QStringLiteral("個人台帳");
        Sys::sTrmNm = QStringLiteral("PC");
        Sys::setUiHost(&user);
        // The application's settings with the re-read switched off: a text without the colours
        // would make every field required.
        core::yIni::instance().SetGtx(QStringLiteral("環境設定"),
                                      QString::fromUtf16(roster::Usr::kDefaultSettings) + QStringLiteral("bo更新再表示:0;"));
        zClt::instance().P_StDt();
        windows::Dn12ControllerFactory::install(
            [](windows::Dn12 &shown) { return std::make_unique<roster::uDn12>(shown); });
        window = bench::showInMainArea<windows::Dn12>(mainArea);
    }

    // A new person typed in: name, reading, staff, three contacts and the note.
    void typePerson(int n)
    {
        window->fnMenu(5, 3);
        slip::uDnp &header = window->header();
        header.SetText(QStringLiteral("sz個人"), QStringLiteral("新規 花子%1").arg(n));
        header.SetText(QStringLiteral("sa個人"), QStringLiteral("ｼﾝｷ%1").arg(n));
        header.SetText(QStringLiteral("sk担当"), QStringLiteral("01"));
        platform::slipgrid::SlipGrid &grid = window->sheet(0).grid();
        for (int c = 0; c < kContacts; ++c) {
            const int row = grid.RowCount() - 1;
            grid.setCellValue(QStringLiteral("sz住所1"), row, QStringLiteral("東京都千代田区丸の内%1-%2").arg(n).arg(c));
            grid.setCellValue(QStringLiteral("sa電話"), row, QStringLiteral("03-1234-%1").arg(c));
            grid.setCellValue(slip::kKeyCell, row, QStringLiteral("追加"));
            grid.AddRow(-1, true);
        }
        window->document().SetText(note);
        window->document().bDcEdt(true);
        // On screen before F8 is pressed, as the user typed it.
        bench::paintPending();
    }
};

SaveFixture &saveFixture()
{
    static SaveFixture *instance = new SaveFixture;
    return *instance;
}

void SavePerson_Window(benchmark::State &state)
{
    SaveFixture &fixture = saveFixture();
    PaintCount paints;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.typePerson(++n);
        fixture.user.status.clear();
        state.ResumeTiming();
        paints.arm();
        fixture.window->fnMenu(3, 9);
        paints.disarm();
        if (fixture.user.status != u"更新しました") {
            state.SkipWithError(qPrintable(QStringLiteral("the person was not saved: ") + fixture.user.lastMessage));
            break;
        }
    }
    paints.report(state);
}

// What the window shows of a saved person, in plain Qt widgets of the same kind in a window of
// the ledger's size: the record's number in a line edit that then takes no input, the edit
// mode's word and mark in labels, F8's word on a button. The window's save repaints these (its
// toolbar's number, mode and mark, its key bar's F8) and more (the number's cell, the rows'
// marks) as its banner goes; the plain side repaints these four.
class PlainSavedState {
public:
    PlainSavedState() : m_window(std::make_unique<QWidget>())
    {
        m_window->resize(1280, 860);
        auto *bar = new QHBoxLayout(m_window.get());
        m_mark = new QLabel;
        QPixmap mark(15, 14);
        mark.fill(Qt::darkBlue);
        m_mark->setPixmap(mark);
        m_mode = new QLabel;
        m_mode->setMinimumWidth(73);
        m_number = new QLineEdit;
        m_number->setFixedWidth(376);
        m_key = new QPushButton;
        for (QWidget *widget : std::initializer_list<QWidget *>{m_mark, m_mode, m_number, m_key})
            bar->addWidget(widget, 0, Qt::AlignTop);
        bar->addStretch();
        m_number->installEventFilter(&m_painted);
        m_window->show();
    }

    // As a new person shows before the typing: no number, "新規", F8 "追加"; painted.
    void showNew()
    {
        m_mark->hide();
        m_mode->setText(QStringLiteral("新規"));
        m_number->clear();
        m_number->setEnabled(true);
        m_key->setText(QStringLiteral("追加"));
        waitForPaint();
    }

    // The saved person's number, "修正" with its mark, F8 "更新", until painted.
    bool showSaved(int number)
    {
        m_mark->show();
        m_mode->setText(QStringLiteral("修正"));
        m_number->setText(QString::number(number));
        m_number->setEnabled(false);
        m_key->setText(QStringLiteral("更新"));
        return waitForPaint();
    }

private:
    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    };

    bool waitForPaint()
    {
        m_painted.painted = false;
        QElapsedTimer clock;
        clock.start();
        while (!m_painted.painted && clock.elapsed() < 10000)
            QApplication::processEvents();
        return m_painted.painted;
    }

    std::unique_ptr<QWidget> m_window;
    QLabel *m_mark = nullptr;
    QLabel *m_mode = nullptr;
    QLineEdit *m_number = nullptr;
    QPushButton *m_key = nullptr;
    PaintWatch m_painted;
};

// The same rows written by prepared statements in one transaction, then the saved state shown
// in plain widgets (PlainSavedState); each counter is read and stepped as the program's
// allocator does. Each transaction follows the same typing as the
// window's save does: commits run back to back take half the time of one that follows any pause
// of a millisecond or more (typing, a sleep, a spin), and a user's save always follows one.
void SavePerson_SQLite(benchmark::State &state)
{
    SaveFixture &fixture = saveFixture();
    sqlite3 *raw = fixture.raw;
    QByteArray bytes;
    {
        QString text, title;
        bool ok = false;
        fixture.window->document().SetText(fixture.note);
        fixture.window->document().GetData(bytes, text, title, ok);
        if (!ok)
            state.SkipWithError("no document bytes");
    }
    sqlite3_stmt *readCounter = bench::rawPrepare(raw, "SELECT no伝票 FROM ka伝票 WHERE sk伝票 = ?1");
    sqlite3_stmt *stepCounter = bench::rawPrepare(raw, "UPDATE ka伝票 SET no伝票 = ?2 WHERE sk伝票 = ?1");
    sqlite3_stmt *newCounter = bench::rawPrepare(raw, "INSERT INTO ka伝票 (sk伝票, no伝票) VALUES (?1, ?2)");
    // Every new record draws its stamp, as the program's inserts do.
    sqlite3_stmt *document = bench::rawPrepare(raw, "INSERT INTO rt備考 (no備考, ob備考, no版) VALUES (?1, ?2, ?1)");
    sqlite3_stmt *person = bench::rawPrepare(
        raw, "INSERT INTO ms個人 (no個人, sz個人, sa個人, sk担当, no備考, dy更新, no版) VALUES (?1, ?2, ?3, '01', ?4, ?5, ?1)");
    sqlite3_stmt *contact = bench::rawPrepare(
        raw, "INSERT INTO tb連絡先 (no連絡先, no個人, sz住所1, sa電話, dy更新, no版) VALUES (?1, ?2, ?3, ?4, ?5, ?1)");
    const auto draw = [&](const char *counter, int count) {
        sqlite3_bind_text(readCounter, 1, counter, -1, SQLITE_STATIC);
        int last = 1000;
        const bool found = sqlite3_step(readCounter) == SQLITE_ROW;
        if (found)
            last = sqlite3_column_int(readCounter, 0);
        sqlite3_reset(readCounter);
        sqlite3_stmt *write = found ? stepCounter : newCounter;
        sqlite3_bind_text(write, 1, counter, -1, SQLITE_STATIC);
        sqlite3_bind_int(write, 2, last + count);
        sqlite3_step(write);
        sqlite3_reset(write);
        return last + 1;
    };
    const auto run = [](sqlite3_stmt *statement) {
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return done;
    };
    const std::string stamp = "2026-12-13 12:00:00";
    PlainSavedState shown;
    PaintCount paints;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.typePerson(n + 1);
        shown.showNew();
        state.ResumeTiming();
        paints.arm();
        ++n;
        bool ok = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const int number = draw("ms個人", 1);
        const int note = draw("rt備考", 1);
        sqlite3_bind_int(document, 1, note);
        sqlite3_bind_blob(document, 2, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        ok = run(document) && ok;
        const std::string name = "新規 花子" + std::to_string(n), reading = "ｼﾝｷ" + std::to_string(n);
        sqlite3_bind_int(person, 1, number);
        sqlite3_bind_text(person, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(person, 3, reading.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(person, 4, note);
        sqlite3_bind_text(person, 5, stamp.c_str(), -1, SQLITE_STATIC);
        ok = run(person) && ok;
        const int firstContact = draw("tb連絡先", kContacts);
        for (int c = 0; c < kContacts; ++c) {
            const std::string address = "東京都千代田区丸の内" + std::to_string(n) + "-" + std::to_string(c);
            const std::string phone = "03-1234-" + std::to_string(c);
            sqlite3_bind_int(contact, 1, firstContact + c);
            sqlite3_bind_int(contact, 2, number);
            sqlite3_bind_text(contact, 3, address.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(contact, 4, phone.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(contact, 5, stamp.c_str(), -1, SQLITE_STATIC);
            ok = run(contact) && ok;
        }
        ok = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (!ok)
            state.SkipWithError(sqlite3_errmsg(raw));
        else if (!shown.showSaved(number))
            state.SkipWithError("the saved state was not painted");
        paints.disarm();
    }
    paints.report(state);
    for (sqlite3_stmt *statement : {readCounter, stepCounter, newCounter, document, person, contact})
        sqlite3_finalize(statement);
}

BENCHMARK(SavePerson_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePerson_SQLite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::keepOffscreenNoticesOut();
    QApplication application(argc, argv);
    saveFixture();
    return benchsupport::runAndReport(argc, argv,
                                      {{"SavePerson_Window", "SavePerson_SQLite", 1.5},
                                       {"SavePerson_Window", "SavePerson_SQLite", 2.0, benchsupport::Clock::Processor}});
}
