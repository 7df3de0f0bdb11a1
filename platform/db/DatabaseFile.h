// What a file on disk is, by its first bytes: the program's databases are SQLite files, even
// where they keep their ".mdb" names; a real Access (Jet or ACE) file is told apart so that it
// can be refused by name instead of failing somewhere later.
#pragma once

#include <QString>

namespace platform::db {

enum class DatabaseFileKind { Missing, Empty, SQLite, Access, Other };

DatabaseFileKind databaseFileKind(const QString &path);

// Copies a template database into place, whole or not at all (core/WholeFile.h); the copy is
// readable and writable by its owner alone, also when the template was installed read-only or
// readable by all. False (with the reason) when nothing was copied.
bool copyTemplate(const QString &from, const QString &to, QString *error = nullptr);

}  // namespace platform::db
