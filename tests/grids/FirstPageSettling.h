// Lets the event loop run until a table has fixed the result of its first page: the copy waits
// for the page's paint (or finds the table hidden) and then goes a slice per turn of the loop.
#pragma once

#include <QDeadlineTimer>
#include <QTest>

namespace grids_test {

// False when the table was still settling after five seconds.
template <typename Table>
bool settle(const Table &table)
{
    const QDeadlineTimer deadline(5000);
    while (table.settling() && !deadline.hasExpired())
        QTest::qWait(1);
    return !table.settling();
}

}  // namespace grids_test
