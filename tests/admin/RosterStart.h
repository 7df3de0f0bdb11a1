// The administration windows' tests start the roster program as a user does: in lesson mode, or
// outside it on a main database of its own (Dbs/Zelta.mdb), where the terminal has a row in
// ka共有 and the local copies are filled by the client synchronisation.
#pragma once

#include "tests/shell/StartFixture.h"

#include "core/Variant.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace admin_testing {

class RosterStart : public shell_testing::StartTest {
protected:
    RosterStart();

    // Starts the roster program; outside lesson mode the terminal's row is written first.
    bool startRoster(bool lesson);
    // The first column of a query on the local database, as texts.
    static QStringList localColumn(const QString &sql);
    // Each row of a query on the local database, its columns joined by the separator.
    static QStringList localRows(const QString &sql, const QString &separator);
    // Runs statements on the main or the local database through the services; the test fails
    // when one fails.
    static void onMain(const QStringList &statements);
    static void onLocal(const QStringList &statements);
    // Runs plain SQLite statements on the main or the local database file through a connection
    // of their own, as another program would (triggers, say).
    static void rawOnMain(const QString &sql);
    static void rawOnLocal(const QString &sql);

    // Hooks the test answers before the roster's ("D_MsUdt" and the like).
    std::function<void(const QString &name, std::vector<core::Variant> &arguments)> hooks;

private:
    bool m_lesson = true;
};

}  // namespace admin_testing
