/*
 * Turns the controller's job text into the ordered list whose positions the window's grid rows
 * follow.
 */
#include "admin/Bt01JobList.h"

#include <QStringList>

namespace admin {

std::vector<Bt01Job> parseBt01Jobs(const QString &sJb)
{
    QStringList entries = sJb.split(u',');
    // Blank entries go only at the end: "A:x,,B:y," gives three jobs, the middle one a separator.
    while (!entries.isEmpty() && entries.last().trimmed().isEmpty())
        entries.removeLast();
    std::vector<Bt01Job> jobs;
    jobs.reserve(entries.size());
    for (const QString &entry : entries) {
        const qsizetype colon = entry.indexOf(u':');
        if (colon < 0)
            jobs.push_back({entry.trimmed(), QString()});
        else
            jobs.push_back({entry.left(colon).trimmed(), entry.mid(colon + 1).trimmed()});
    }
    return jobs;
}

}  // namespace admin
