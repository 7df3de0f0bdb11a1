// Quiet error reporting, the convention of every object of the program: a procedure that
// fails reports itself through its object's reporter and carries on as its own rules say.
// Nothing is shown. The report, and the statement that was running, go to the private
// diagnostic log (never to the clipboard: statements carry personal data), and the busy
// state ends so that the program does not stay locked (unless a window's command holds it: the
// command's own guard ends it).
#pragma once

#include <QString>

#include <cstdint>

namespace Sys {

// The central reporter: logs one line (object, procedure, description) and leaves the busy
// state, refreshing the pointer and the job panel as code 0 does, unless a window's command
// holds it (core/Busy.h). statementLogged tells that
// the object's reporter logged the failing statement first.
void syErrLog(const QString &object, const QString &procedure, bool statementLogged,
              const QString &description = QString());

// The reporter of the module Sys itself.
void sySysErr(const QString &procedure, const QString &description = QString(),
              const QString &statement = QString());

}  // namespace Sys

namespace core {

// The private reporter of one object: it knows the object's name.
class ErrorReporter {
public:
    explicit ErrorReporter(QString objectName) : m_object(std::move(objectName)) {}

    // A non-empty statement is logged first, then the central reporter runs.
    void report(const QString &procedure, const QString &description,
                const QString &statement = QString()) const;

    const QString &objectName() const { return m_object; }

private:
    QString m_object;
};

// Sees the failures reported after its making: a list that read nothing tells by it whether
// nothing was found or the reading failed.
class ReportWatch {
public:
    ReportWatch();
    bool failed() const;

private:
    std::uint64_t m_start;
};

}  // namespace core
