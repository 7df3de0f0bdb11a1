// The person ledger's slip entry window against SQLite itself, in one run, on a main database of
// 100,000 persons each with a contact and a few with messages. "最近更新した登録" (F3) until the candidate
// list holds its 100 rows, against the same select prepared on SQLite with its values written into
// a plain vector. Opening a person with three contacts and five messages until the window is
// painted (fnKensaku: the wait banner, the header, the contact sheet, the document, the message
// list with its last message shown; then the window's pending layout and paint), against the same
// selects prepared on SQLite whose values go into plain Qt widgets of the same kind and number in a
// window of the same size, painted too. Two such persons take turns, so that every opening changes
// what the window shows. Limits: 1.5 times each, on the median of fifteen rounds' ratios, each round
// one short run of each side next to each other (a single pass moves by half either way on a busy
// machine; PairedRounds.h). For the record, the same opening with the window hidden against the
// selects alone: the views' work without painting. The files lie in the temporary folder, or in
// ZELTA_BENCH_DIR when set.
#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "grids/uKoh.h"
#include "slip/uDnp.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include "tests/benchmarks/LedgerWindow.h"
#include "tests/benchmarks/OffscreenNotices.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPersons = 100000;
constexpr int kStaff = 12;
constexpr int kPerson = 1001;  // this person and the next: three contacts, five messages each
constexpr int kMessages = 5;
constexpr int kOtherMessages = 20000;

void fillPersons(platform::db::Database &database)
{
    platform::db::Statement staff = database.prepare(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values (?, ?)"));
    for (int s = 1; s <= kStaff; ++s)
        staff.execute({QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("担当者 %1").arg(s)});
    platform::db::Statement person = database.prepare(
        QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sk担当, sa電話, sz住所1, dy更新) "
                       "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    platform::db::Statement contact = database.prepare(
        QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, sa郵便, sz住所1, gs並順) "
                       "Values (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        const int number = kPerson + i;
        person.execute({number, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("株式会社サンプル商事"), QStringLiteral("大阪支店"), QStringLiteral("課長"),
                        QStringLiteral("%1").arg(1 + i % kStaff, 2, 10, QLatin1Char('0')),
                        QStringLiteral("06-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QStringLiteral("大阪府大阪市北区梅田%1-1").arg(i % 9), core::Variant::date(44000.5 + (i * 7919) % 700)});
        contact.execute({i + 1, number, QStringLiteral("自宅"), QString(), QStringLiteral("06-9999-0000"),
                         QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区梅田1-1"), 1});
    }
    for (int extra = 1; extra <= 4; ++extra)
        contact.execute({kPersons + extra, kPerson + (extra - 1) / 2, QStringLiteral("勤務先"),
                         QStringLiteral("株式会社 みなと商事 %1").arg(extra), QStringLiteral("03-9876-543%1").arg(extra),
                         QStringLiteral("100-0005"), QStringLiteral("東京都千代田区丸の内2-%1").arg(extra), 2 + (extra - 1) % 2});
    platform::db::Statement message = database.prepare(
        QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書, dy登録, dy更新) Values (?, 'M', ?, ?, ?, ?, ?)"));
    for (int n = 1; n <= 2 * kMessages + kOtherMessages; ++n)
        message.execute({n, n <= 2 * kMessages ? kPerson + (n - 1) / kMessages : kPerson + 2 + n % 5000,
                         QStringLiteral("打合せ記録 %1").arg(n),
                         QStringLiteral("電話で連絡あり。来月の会合に出席予定。 %1").arg(n), QStringLiteral("2024-01-01 09:00:00"),
                         QStringLiteral("2024-02-%1 10:00:00").arg(1 + n % 28, 2, 10, QLatin1Char('0'))});
}

struct Fixture : bench::LedgerWindow {
    Fixture() : LedgerWindow("slip-window", fillPersons) {}
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

void RecentRecords_Window(benchmark::State &state)
{
    windows::Dn12 &window = *fixture().window;
    for (auto _ : state) {
        window.candidates().setMaxRows(0);
        window.fnMenu(5, 1);
        if (window.candidates().MaxRows() != 100)
            state.SkipWithError("the candidate list does not hold 100 rows");
    }
}

void RecentRecords_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw, "SELECT K.no個人, K.sz個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書 AS sz勤務 "
                       "FROM ms個人 K ORDER BY K.dy更新 DESC, K.no個人 DESC LIMIT 100");
    bench::timeReadAll(state, statement, 100);
}

// The two persons in turn, each until the window has run its pending layout and paint.
void openPersonsInTurn(benchmark::State &state)
{
    windows::Dn12 &window = *fixture().window;
    const QString numbers[] = {QString::number(kPerson), QString::number(kPerson + 1)};
    int turn = 0;
    for (auto _ : state) {
        const QString &number = numbers[turn++ % 2];
        window.fnKensaku(number);
        QApplication::processEvents();
        if (window.header().sDno() != number)
            state.SkipWithError("the person was not opened");
    }
}

void OpenPerson_Window(benchmark::State &state)
{
    openPersonsInTurn(state);
}

void OpenPersonUnpainted_Window(benchmark::State &state)
{
    fixture().mainArea->hide();
    openPersonsInTurn(state);
    fixture().mainArea->show();
}

// The selects that open a person: the person with the name of the staff in charge, the
// contacts, the message list and the last message, each prepared once.
class PersonSelects {
public:
    explicit PersonSelects(sqlite3 *raw)
        : m_statements{
              bench::rawPrepare(raw, "SELECT K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書, K.sa個人, K.sz個人, K.sk敬称, "
                                     "K.sa電話, K.saFAX, K.sk担当, T.sz担当, K.sb継承, K.sz継承, K.sz登録補足, K.sa郵便, K.sz住所1, "
                                     "K.sz住所2, K.saMap, K.saMAIL, K.sz住所補足, K.sk区分1, K.sk区分2, K.bo中元, K.bo歳暮, K.bo年賀, "
                                     "K.bo暑中, K.bo中元U, K.bo歳暮U, K.bo年賀U, K.bo暑中U, K.bo喪中, K.sa喪中, K.sz賀状補足, K.saKwd, "
                                     "K.sz補足, K.no備考, K.dy更新, K.sa排他 FROM ms個人 K, ms担当 T "
                                     "WHERE K.sk担当 = T.sk担当 AND K.no個人 = ?1"),
              bench::rawPrepare(raw, "SELECT R.no連絡先, R.sz勤務先, R.sz事業所, R.sz肩書, R.sa電話, R.sk連絡, R.bo届先G, "
                                     "R.bo届先L, R.sa郵便, R.sz住所1, R.sz住所2, R.dy更新, R.gs並順 FROM tb連絡先 R "
                                     "WHERE R.no個人 = ?1 ORDER BY R.gs並順"),
              bench::rawPrepare(raw, "SELECT noMbx, sz表題 FROM msMbx WHERE sa文書 = 'M' AND no文書 = ?1 ORDER BY dy更新"),
              bench::rawPrepare(raw, "SELECT sz表題, st文書, dy登録, dy更新 FROM msMbx WHERE noMbx = ?1")}
    {
    }
    ~PersonSelects()
    {
        for (sqlite3_stmt *statement : m_statements)
            sqlite3_finalize(statement);
    }
    PersonSelects(const PersonSelects &) = delete;
    PersonSelects &operator=(const PersonSelects &) = delete;

    sqlite3_stmt *person() const { return m_statements[0]; }
    sqlite3_stmt *contacts() const { return m_statements[1]; }
    sqlite3_stmt *messages() const { return m_statements[2]; }
    sqlite3_stmt *message() const { return m_statements[3]; }
    const std::vector<sqlite3_stmt *> &all() const { return m_statements; }

private:
    std::vector<sqlite3_stmt *> m_statements;
};

// Each select into a plain vector of values.
void OpenPerson_SQLite(benchmark::State &state)
{
    const PersonSelects selects(fixture().raw);
    const std::vector<sqlite3_stmt *> &statements = selects.all();
    const size_t expected[] = {1, 3, kMessages, 1};
    int turn = 0;
    for (auto _ : state) {
        const int person = kPerson + turn++ % 2;
        std::vector<core::Variant> values;
        values.reserve(64);
        for (size_t i = 0; i < statements.size(); ++i) {
            // The last message is the last row of the list: its number two values from the end.
            const int key = i + 1 < statements.size() ? person : values[values.size() - 2].longValue();
            sqlite3_bind_int(statements[i], 1, key);
            if (bench::readAll(statements[i], values) != expected[i])
                state.SkipWithError("a select read another number of rows");
        }
        benchmark::DoNotOptimize(values);
    }
}

QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

bool isFlagColumn(sqlite3_stmt *statement, int column)
{
    return std::strncmp(sqlite3_column_name(statement, column), "bo", 2) == 0;
}

// The values of a person as a hand-made form shows them: a line edit per header field the window
// shows (a check box for a flag), the contact rows in a table on the first tab, and on another
// tab, as in the window, the message titles in a list with the last message in a title box, a
// date box and a text box; in a window of the ledger's size.
class PlainPersonForm {
public:
    // The header's last three columns (the memory column, the update date, the lock) are not shown.
    static constexpr int kHiddenHeaderColumns = 3;
    // Of the contact rows, the columns between the key and the update date and order.
    static constexpr int kFirstContactColumn = 1;
    static constexpr int kContactColumns = 10;

    explicit PlainPersonForm(sqlite3_stmt *person) : m_window(std::make_unique<QWidget>())
    {
        m_window->resize(1280, 860);
        auto *layout = new QVBoxLayout(m_window.get());
        m_caption = new QLabel(m_window.get());
        layout->addWidget(m_caption);
        auto *header = new QGridLayout;
        layout->addLayout(header);
        const int shown = sqlite3_column_count(person) - kHiddenHeaderColumns;
        for (int c = 0; c < shown; ++c) {
            const int row = c % 18;
            const int pair = 2 * (c / 18);
            header->addWidget(new QLabel(QString::fromUtf8(sqlite3_column_name(person, c)), m_window.get()), row, pair);
            QWidget *field = isFlagColumn(person, c) ? static_cast<QWidget *>(new QCheckBox(m_window.get()))
                                                     : new QLineEdit(m_window.get());
            header->addWidget(field, row, pair + 1);
            m_fields.push_back(field);
        }
        auto *tabs = new QTabWidget(m_window.get());
        layout->addWidget(tabs, 1);
        m_contacts = new QTableWidget(0, kContactColumns);
        tabs->addTab(m_contacts, QStringLiteral("自宅等"));
        auto *messages = new QWidget;
        auto *messageLayout = new QGridLayout(messages);
        m_messages = new QListWidget;
        m_title = new QLineEdit;
        m_date = new QLineEdit;
        m_body = new QTextEdit;
        messageLayout->addWidget(m_messages, 0, 0, 2, 1);
        messageLayout->addWidget(m_title, 0, 1);
        messageLayout->addWidget(m_date, 0, 2);
        messageLayout->addWidget(m_body, 1, 1, 1, 2);
        tabs->addTab(messages, QStringLiteral("できごと"));
        m_window->show();
        QApplication::processEvents();
    }

    // Reads the person's row and sets each shown value; false when there is none.
    bool setPerson(sqlite3_stmt *person)
    {
        if (sqlite3_step(person) != SQLITE_ROW) {
            sqlite3_reset(person);
            return false;
        }
        m_caption->setText(columnText(person, 0) + QLatin1Char(' ') + columnText(person, 6));
        for (size_t c = 0; c < m_fields.size(); ++c) {
            if (auto *flag = qobject_cast<QCheckBox *>(m_fields[c]))
                flag->setChecked(sqlite3_column_int(person, int(c)) != 0);
            else
                static_cast<QLineEdit *>(m_fields[c])->setText(columnText(person, int(c)));
        }
        sqlite3_reset(person);
        return true;
    }

    // The number of rows read.
    int setContacts(sqlite3_stmt *contacts)
    {
        int row = 0;
        for (; sqlite3_step(contacts) == SQLITE_ROW; ++row) {
            if (row == m_contacts->rowCount())
                m_contacts->insertRow(row);
            for (int c = 0; c < kContactColumns; ++c)
                setContactCell(contacts, row, c);
        }
        sqlite3_reset(contacts);
        m_contacts->setRowCount(row);
        return row;
    }

    // The number of messages listed; the last one is the current item.
    int setMessages(sqlite3_stmt *messages)
    {
        m_messages->clear();
        for (; sqlite3_step(messages) == SQLITE_ROW; m_lastMessage = sqlite3_column_int(messages, 0))
            m_messages->addItem(columnText(messages, 1));
        sqlite3_reset(messages);
        m_messages->setCurrentRow(m_messages->count() - 1);
        return m_messages->count();
    }
    int lastMessage() const { return m_lastMessage; }

    bool setMessage(sqlite3_stmt *message)
    {
        if (sqlite3_step(message) != SQLITE_ROW) {
            sqlite3_reset(message);
            return false;
        }
        m_title->setText(columnText(message, 0));
        m_body->setPlainText(columnText(message, 1));
        m_date->setText(columnText(message, 3));
        sqlite3_reset(message);
        return true;
    }

private:
    void setContactCell(sqlite3_stmt *contacts, int row, int column)
    {
        const int at = kFirstContactColumn + column;
        QTableWidgetItem *item = m_contacts->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            m_contacts->setItem(row, column, item);
        }
        if (isFlagColumn(contacts, at))
            item->setCheckState(sqlite3_column_int(contacts, at) != 0 ? Qt::Checked : Qt::Unchecked);
        else
            item->setText(columnText(contacts, at));
    }

    std::unique_ptr<QWidget> m_window;
    QLabel *m_caption = nullptr;
    std::vector<QWidget *> m_fields;
    QTableWidget *m_contacts = nullptr;
    QListWidget *m_messages = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_date = nullptr;
    QTextEdit *m_body = nullptr;
    int m_lastMessage = 0;
};

// The selects into the plain form, until it has painted.
void OpenPerson_SQLiteQtWidgets(benchmark::State &state)
{
    const PersonSelects selects(fixture().raw);
    PlainPersonForm form(selects.person());
    int turn = 0;
    for (auto _ : state) {
        const int person = kPerson + turn++ % 2;
        for (sqlite3_stmt *statement : {selects.person(), selects.contacts(), selects.messages()})
            sqlite3_bind_int(statement, 1, person);
        bool read = form.setPerson(selects.person()) && form.setContacts(selects.contacts()) == 3
                    && form.setMessages(selects.messages()) == kMessages;
        sqlite3_bind_int(selects.message(), 1, form.lastMessage());
        read = read && form.setMessage(selects.message());
        QApplication::processEvents();
        if (!read)
            state.SkipWithError("a select read another number of rows");
    }
}

BENCHMARK(RecentRecords_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(RecentRecords_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(OpenPerson_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(OpenPerson_SQLiteQtWidgets)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(OpenPersonUnpainted_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(OpenPerson_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::keepOffscreenNoticesOut();
    QApplication application(argc, argv);
    fixture();
    benchsupport::initialize(argc, argv);
    benchsupport::RatioReporter reporter({{"RecentRecords_Window", "RecentRecords_SQLite", 1.5},
                                          {"OpenPerson_Window", "OpenPerson_SQLiteQtWidgets", 1.5}});
    benchsupport::runBenchmarks(reporter);
    benchmark::Shutdown();
    const bool within = reporter.reportRatios();
    // For the record, without a limit: the views' work against the selects alone.
    const double unpainted = reporter.timeOf("OpenPersonUnpainted_Window");
    const double selects = reporter.timeOf("OpenPerson_SQLite");
    if (unpainted > 0 && selects > 0)
        std::printf("%-28s %-28s %8.2f\n", "OpenPersonUnpainted_Window", "OpenPerson_SQLite", unpainted / selects);
    return within ? 0 : 1;
}
