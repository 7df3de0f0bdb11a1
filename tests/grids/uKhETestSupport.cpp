/*
 * Gives the table tests a database of numbered persons, a view on it and a text log of the view's
 * signals. A test calls startWith, then setUp, then readAll; the last two empty the log, so that
 * it holds only what the test's own steps raise. Edits and keys go in through the grid, command
 * words through the view. Answers that a test stores in the log travel back through the signals'
 * reference arguments. The program-wide settings are shared by the whole process and are therefore
 * put back after each test.
 */
#include "tests/grids/uKhETestSupport.h"

#include "data/zSvr.h"

#include "core/Sys.h"

namespace ukhe_test {

using grids::uKhE;

// The direct connections run each slot inside the emit, so an answer written to a reference
// argument is there when the view reads it. With this as context, Qt drops the connections when
// the log is destroyed.
EventLog::EventLog(uKhE &view)
{
    connect(&view, &uKhE::eMovRw, this, [this](QString &code, QString &) { log << QStringLiteral("eMovRw ") + code; },
            Qt::DirectConnection);
    connect(&view, &uKhE::eChng, this, [this](QString &fields, std::int32_t &first, std::int32_t &last) {
        log << QStringLiteral("eChng %1 %2-%3").arg(fields).arg(first).arg(last);
    }, Qt::DirectConnection);
    connect(&view, &uKhE::eEdtRw, this, [this](bool &edited) { log << QStringLiteral("eEdtRw %1").arg(edited); },
            Qt::DirectConnection);
    connect(&view, &uKhE::eBfrDelRw, this, [this](std::int32_t &row, bool &cancel) {
        log << QStringLiteral("eBfrDelRw %1").arg(row);
        // Written both ways: with cancelDeleteAt 1, row 1 is refused and row 2 allowed. The
        // default 0 refuses nothing, as rows count from 1.
        cancel = row == cancelDeleteAt;
    }, Qt::DirectConnection);
    connect(&view, &uKhE::eNewRow, this, [this](std::int16_t &kind, std::int32_t &row) {
        log << QStringLiteral("eNewRow %1 %2").arg(kind).arg(row);
    }, Qt::DirectConnection);
    connect(&view, &uKhE::eEntTAB, this, [this](std::int32_t &row, bool &next) {
        log << QStringLiteral("eEntTAB %1").arg(row);
        next = nextRowAfterTab;
    }, Qt::DirectConnection);
    connect(&view, &uKhE::ePrUdt, this, [this](QString &state, QString &table, QString &key, std::int32_t &row) {
        // Logged before the test's function runs, so the entry shows the values the view sent and
        // not those the test changes.
        log << QStringLiteral("ePrUdt %1 %2 %3").arg(state, key).arg(row);
        if (beforeUpdate)
            beforeUpdate(state, table, key, row);
    }, Qt::DirectConnection);
    connect(&view, &uKhE::eAsk, this,
            [this](QString &field, QString &entered, QString &sql, std::int16_t &answer, bool &explicitRequest, bool &) {
                log << QStringLiteral("eAsk %1 %2 %3").arg(field, entered).arg(explicitRequest);
                if (ask)
                    ask(field, sql, answer);
            },
            Qt::DirectConnection);
    connect(&view, &uKhE::eRightClick, this, [this](std::int32_t &col, std::int32_t &row) {
        log << QStringLiteral("eRightClick %1 %2").arg(col).arg(row);
    }, Qt::DirectConnection);
}

// Matches by prefix only, in the order logged: "eBfrDelRw 1" also finds an entry for row 10. The
// log is left as it is.
QStringList EventLog::of(const QString &prefix) const
{
    QStringList found;
    for (const QString &entry : log) {
        if (entry.startsWith(prefix))
            found << entry;
    }
    return found;
}

RunningProgram::RunningProgram()
    : m_run(Sys::bRun), m_busy(Sys::bBusy), m_updateColumn(Sys::sCol更新), m_pageSize(zClt::instance().nKmx)
{
    Sys::bRun = true;
    Sys::bBusy = false;
    Sys::sCol更新 = QStringLiteral("dy更新");
}

RunningProgram::~RunningProgram()
{
    Sys::bRun = m_run;
    Sys::bBusy = m_busy;
    Sys::sCol更新 = m_updateColumn;
    // The constructor only remembers the page size; a test may set its own, and it ends here.
    zClt::instance().nKmx = m_pageSize;
}

// Person 61 becomes 人61 with staff A at 01:01:00. The minutes make each person's time differ, and
// the hour stays within a day only below 1440 persons. Zero persons give an empty list.
QStringList personRows(int persons)
{
    QStringList statements;
    for (int i = 1; i <= persons; ++i) {
        statements << QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当, dy更新) Values (%1, '人%1', '%2', "
                                     "#2024/01/01 %3:%4:00#)")
                          .arg(i)
                          .arg(i % 2 ? QStringLiteral("A") : QStringLiteral("B"))
                          .arg(i / 60, 2, 10, QLatin1Char('0'))
                          .arg(i % 60, 2, 10, QLatin1Char('0'));
    }
    return statements;
}

TableTest::TableTest() = default;

// This body runs before the members are destroyed, so the view is switched off while
// RunningProgram's settings still hold, and before B_Cls is called on the server and the client.
TableTest::~TableTest()
{
    view.cOff();
    zSvr::instance().B_Cls();
    zClt::instance().B_Cls();
}

void TableTest::startWith(int persons, const QStringList &mainStatements, const QStringList &localStatements)
{
    // The persons come first, so that a test's own statements can change them.
    start(query_test::Naming::Prefixed, query_test::Main::New, localStatements, personRows(persons) + mainStatements);
    view.resize(800, 500);
}

void TableTest::setUp(const QString &sql, int mode)
{
    QStringList items;
    QString elements;
    clt.M_FmEls(sql, mode, items, elements);
    // The element list carries the mode the host asked for in its header's last field.
    view.cOn(nullptr, sql, items, elements);
    events.taken();
}

void TableTest::readAll()
{
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, false, next);
    events.taken();
}

QString TableTest::rowText(int row, int from) const
{
    QStringList cells;
    const platform::spread::SpreadGrid &g = const_cast<uKhE &>(view).GtObject();
    for (int col = from; col <= g.maxCols(); ++col)
        cells << g.text(col, row);
    return cells.join(u'|');
}

QStringList TableTest::rows(int from) const
{
    QStringList all;
    const int count = const_cast<uKhE &>(view).GtObject().maxRows();
    for (int row = 1; row <= count; ++row)
        all << rowText(row, from);
    return all;
}

void TableTest::type(int col, int row, const QString &text)
{
    grid().setActiveCell(col, row);
    grid().userEdit(col, row, text);
}

int TableTest::keyDown(int key, int shift)
{
    // The signal can change the local key, so a key the view took comes back as 0.
    grid().events()->KeyDown(key, shift);
    return key;
}

QString TableTest::act(const QString &word, const QString &argument, bool *failed)
{
    QString data = argument;
    bool error = false;
    view.spAct(word, &data, &error);
    if (failed)
        *failed = error;
    return data;
}

}  // namespace ukhe_test
