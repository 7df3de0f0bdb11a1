// This terminal's name, under which it holds records for editing: each data folder has one of
// its own, unique on the main database, so that two data folders on one computer (two accounts,
// a terminal server) or two computers of one name never hold records as one terminal.
#pragma once

#include <QString>

namespace Sys {

// Gives the data folder a terminal name when it has none: the computer's name and a token of
// its own, checked against the names in use on the main database and registered there, kept in
// the folder's terminal row with the computer and the folder it belongs to. A name the folder
// keeps (one the user set, or one made at an earlier start) is kept, and registered when this
// database does not know it yet; but a folder found on another computer or at another path
// asks whether it was moved (it keeps the name) or copied (it is given a new one). The
// computer's name alone, which earlier versions kept as the default, counts as none: every data
// folder on the computer had it.
void provideTerminalName();

enum class NameClaim {
    Claimed,       // registered for this terminal now
    InUse,         // another terminal has it on the main database
    ComputersOwn,  // the computer's name alone, which every data folder on it would take
    Unavailable,   // the names in use cannot be read or written on the main database
};
// Registers a name the user chose for this terminal, unless it cannot be its own: a name is in use
// when a registered one locks as it does, alike in as many characters as the lock column holds.
NameClaim claimTerminalName(const QString &name);

// Cuts the terminal name to the length of the lock column's format, with a warning; a format
// without a length sets no limit.
void syTrmLen();

}  // namespace Sys
