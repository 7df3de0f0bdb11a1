// What the diagnostic log took since a point. The log keeps only its latest lines, so a count taken
// before a step says nothing once the log is full: the lines seen then are found again at the
// front of what it keeps now, however many of the oldest have gone meanwhile.
#pragma once

#include "core/DiagnosticLog.h"

#include <QStringList>

namespace testing_support {

class LoggedSince {
public:
    LoggedSince() : m_before(core::DiagnosticLog::recent()) {}

    QStringList lines() const
    {
        const QStringList now = core::DiagnosticLog::recent();
        // The fewest lines gone from the front that leave the rest of the earlier lines at the
        // front of the log now; what follows them is new.
        for (qsizetype gone = 0; gone <= m_before.size(); ++gone) {
            const qsizetype kept = m_before.size() - gone;
            if (kept <= now.size() && now.mid(0, kept) == m_before.mid(gone))
                return now.mid(kept);
        }
        return now;
    }

private:
    QStringList m_before;
};

}  // namespace testing_support
