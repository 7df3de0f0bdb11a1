// The databases the database benchmarks start from, made by the shipped SQL scripts: a new
// main database with its tables and codes, and a new local one with the dictionary and this
// terminal's row. A failure ends the run.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <functional>

namespace bench {

using Fill = std::function<void(platform::db::Database &)>;

void createMain(platform::db::Database &database, const QString &path);
void createLocal(platform::db::Database &database, const QString &path);
// The same, with what `fill` writes in one transaction when given, closed again.
void createMain(const QString &path, const Fill &fill = {});
void createLocal(const QString &path, const Fill &fill = {});

// Opens the local and main databases as start-up opens them; a failure ends the run.
void openServices();

}  // namespace bench
