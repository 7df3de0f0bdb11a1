// What the list table's tests share: a new main database with the rows a test asks for, a
// list table recording the events it raised, and the program-wide values the tests change
// put back afterwards.
#pragma once

#include "grids/uKoh.h"

#include "tests/services/QueryTestSupport.h"

#include <QStringList>

namespace ukoh_test {

// Records the list's events; eSlct refuses while `refuse` is set.
class EventLog : public QObject {
public:
    explicit EventLog(grids::uKoh &view);
    QStringList log;
    bool refuse = false;
    QString lastStatement;  // as eBfrSlc saw it
    QStringList taken()
    {
        QStringList all = log;
        log.clear();
        return all;
    }
};

class ListTest : public query_test::QueryTest {
protected:
    ListTest();
    ~ListTest() override;

    // A new main database holding `persons` rows of ms個人: number i, name "人i", staff "A" for
    // odd and "B" for even numbers, updated at minute i; plus the month table tm月.
    void startWith(int persons, const QStringList &mainStatements = {});
    // The texts of a grid row, columns 1 to the last, joined with "|".
    QString rowText(grids::uKoh &view, int row) const;
    // Column 1 of every row.
    QStringList firstColumn(grids::uKoh &view) const;
    QStringList panelTexts() const;

    grids::uKoh view;
    EventLog events{view};

private:
    bool m_run;
    bool m_busy;
    QString m_updateColumn;
    std::int32_t m_pageSize;
};

}  // namespace ukoh_test
