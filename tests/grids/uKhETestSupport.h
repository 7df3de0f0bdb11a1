// What the editable table's tests share: a new main database with persons, a table set up from
// a SELECT (through the element list, or with a list the test writes), a log of the events it
// raised with the answers a host gives, and typing as the user types.
#pragma once

#include "grids/uKhE.h"

#include "tests/services/QueryTestSupport.h"

#include <QStringList>

#include <functional>

namespace ukhe_test {

// Persons with their name and staff: the table most tests edit.
inline const QString kPersons = QStringLiteral("Select no個人, sz個人, sk担当 From ms個人");

class EventLog : public QObject {
public:
    explicit EventLog(grids::uKhE &view);
    QStringList log;
    int cancelDeleteAt = 0;    // eBfrDelRw cancels at this row
    bool nextRowAfterTab = true;
    std::function<void(QString &state, QString &table, QString &key, std::int32_t row)> beforeUpdate;
    std::function<void(QString &field, QString &sql, std::int16_t &answer)> ask;
    QStringList taken()
    {
        QStringList all = log;
        log.clear();
        return all;
    }
    // The entries that start with the prefix.
    QStringList of(const QString &prefix) const;
};

// The program as the views see it while a test runs: running, not busy, the update column
// "dy更新"; what it found is put back afterwards.
class RunningProgram {
public:
    RunningProgram();
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

private:
    bool m_run;
    bool m_busy;
    QString m_updateColumn;
    std::int32_t m_pageSize;
};

// The rows of `persons` persons in ms個人: number i, name "人i", staff "A" for odd and "B" for
// even numbers, updated at minute i.
QStringList personRows(int persons);

class TableTest : public query_test::QueryTest {
protected:
    TableTest();
    ~TableTest() override;

    // A new main database holding personRows(persons).
    void startWith(int persons, const QStringList &mainStatements = {}, const QStringList &localStatements = {});
    // The table set up for the SELECT through the element list of the mode.
    void setUp(const QString &sql, int mode);
    // Reads every row of the current query (first page).
    void readAll();
    // Columns from..last of a row joined with "|".
    QString rowText(int row, int from = 2) const;
    QStringList rows(int from = 2) const;
    // Types into a cell as the user does: the cell becomes current, then the edit is committed.
    void type(int col, int row, const QString &text);
    // A key as the grid reports it; the key code the view leaves (0 when it took the key).
    int keyDown(int key, int shift = 0);
    QString act(const QString &word, const QString &argument = QString(), bool *failed = nullptr);
    platform::spread::SpreadGrid &grid() { return view.GtObject(); }

    grids::uKhE view;
    EventLog events{view};

private:
    RunningProgram m_program;
};

}  // namespace ukhe_test
