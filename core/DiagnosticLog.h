// The private diagnostic log: one line per reported error or failing statement. Statements
// carry personal data, so the file in the data folder is readable by its owner only and the
// clipboard is never used for it. Before the data folder is known, lines are kept in memory.
#pragma once

#include <QString>
#include <QStringList>

namespace core::DiagnosticLog {

// Appends "time <TAB> object <TAB> procedure <TAB> message"; line breaks and tabs inside the
// fields are written as \r, \n and \t so that every entry stays one line.
void write(const QString &object, const QString &procedure, const QString &message);

// sUsrFld + "diagnostic.log", or "" while the data folder is unknown.
QString path();

// The latest entries of this run, oldest first (at most 200).
QStringList recent();

}  // namespace core::DiagnosticLog
