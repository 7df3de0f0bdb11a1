// What the tests of the maintenance dialogs share: the started program on the practice database
// with the roster installed, a person list as the current window (the dialogs open over it), and
// the main database read and written behind the program's back with sqlite3.
#pragma once

#include "windows/lists/Fs10.h"

#include "tests/shell/StartFixture.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace maintenance_testing {

class MaintenanceTest : public shell_testing::StartTest {
protected:
    MaintenanceTest();
    ~MaintenanceTest() override;

    // The list window of the job chosen at set-up (住所一覧).
    windows::Fs10 *list() const { return m_list; }
    // A query on the main database with sqlite3 (text compared "Collate Binary": the program's
    // own collation is not there); rows joined by "\n", columns by "|".
    QString read(const QString &sql) const;
    // A statement run by another terminal.
    void write(const QString &sql) const;
    // A schema change made with sqlite3 (a trigger that makes a write fail).
    void changeSchema(const QString &sql) const;
    // The table as another terminal would see it after a rename (every read of it fails), or
    // back again. Written into the schema itself: sqlite3 cannot rename a table whose database
    // holds the program's collation.
    void hideTable(const QString &table, bool hidden) const;
    QStringList panelTexts() const;
    std::vector<int> panelKinds() const;

private:
    windows::Fs10 *m_list = nullptr;
};

}  // namespace maintenance_testing
