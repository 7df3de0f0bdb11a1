// This terminal's name, under which it holds records for editing: each data folder has one of
// its own, unique on the main database, so that two data folders on one computer (two accounts,
// a terminal server) or two computers of one name never hold records as one terminal.
#pragma once

#include "shell/DataFolder.h"

#include "data/zClt.h"

#include "core/WholeFile.h"

#include <QString>

namespace Sys {

// Gives the data folder a terminal name when it has none: the computer's name and a token of
// its own, checked against the names in use on the main database and registered there under the
// folder's id, given back in the folder's terminal row with the folder's identity and the main
// database open now (among the databases where its locks may stay). A name the folder keeps (one
// the user set, or one made at an earlier start) is kept, and registered when this database does
// not know it yet; but a folder found to be another than the one the name was kept in (at
// another path, on another computer, or a copy at the same path: here is its identity now), or
// whose name the database has registered for another folder, asks whether it was moved (it
// keeps the name) or copied (it is given a new one, and an id of its own). The computer's name
// alone, which earlier versions kept as the default, counts as none: every data folder on the
// computer had it.
// width: lockColumnWidth(), read once for the start. The row is given back for keepTerminalRow()
// to write, so that the question is never asked inside a transaction of the local database.
zClt::TerminalRow provideTerminalName(const shell::DataFolder::Identity &here, int width);

// Keeps the row provideTerminalName() gave back in the local database. False when it could not be
// written (logged).
bool keepTerminalRow(const zClt::TerminalRow &row);

// Logs that the terminal row written by keepTerminalRow() was lost with the transaction it
// was written in, which could not be committed.
void terminalRowLost(const core::WriteFailure &failure);

// The length the lock column's format allows (the number after its "*"), 0 for no limit.
int lockColumnWidth();

enum class NameClaim {
    Claimed,       // registered for this terminal now, or this data folder's own already
    InUse,         // another terminal has it on the main database
    ComputersOwn,  // the computer's name alone, which every data folder on it would take
    Unavailable,   // the names in use cannot be read or written on the main database
};
// Registers a name the user chose for this terminal, unless it cannot be its own: a name is in use
// when a registered one locks as it does (alike in as many characters as the lock column holds)
// and is another data folder's. A name this folder has had is its own until no lock uses it.
NameClaim claimTerminalName(const QString &name);

// The id under which main databases register this data folder's names: made at its first start
// and kept in its terminal row; a copy of the folder is given one of its own.
QString terminalFolderId();
// The same from the terminal row the caller has read; an id made now is kept there and in the row.
QString terminalFolderId(zClt::TerminalRow &row);

// Cuts the terminal name to length (lockColumnWidth()), with a warning; 0 sets no limit.
void syTrmLen(int length);

}  // namespace Sys
