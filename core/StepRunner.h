// The program's report-and-continue convention: a procedure runs as a row of steps; a step that
// fails is reported to the object's reporter with the procedure's name and the next step still
// runs. Nothing is shown to the user. It suits set-up, layout and unload, not a write that must
// stop at its first failure (a procedure that must stop checks the result).
#pragma once

#include "core/ErrorReport.h"

#include <QString>

#include <stdexcept>
#include <utility>

namespace core {

// What a step throws when it cannot do its work (a cell the layout does not have, say).
class StepFailure : public std::runtime_error {
public:
    explicit StepFailure(const QString &what) : std::runtime_error(what.toStdString()) {}
};

class StepRunner {
public:
    StepRunner(const ErrorReporter &reporter, QString procedure)
        : m_reporter(reporter), m_procedure(std::move(procedure))
    {
    }

    // True when the step ran through.
    template <typename Step>
    bool operator()(Step &&step)
    {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const std::exception &error) {
            report(QString::fromStdString(error.what()));
            return false;
        }
    }

    int failures() const { return m_failures; }

private:
    void report(const QString &description)
    {
        ++m_failures;
        m_reporter.report(m_procedure, description);
    }

    const ErrorReporter &m_reporter;
    QString m_procedure;
    int m_failures = 0;
};

}  // namespace core
