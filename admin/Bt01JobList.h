// The job list text of the batch-job window, as its controller gives it: entries separated by
// ",", each "caption:description"; an entry without a description is a separator row.
#pragma once

#include <QString>

#include <vector>

namespace admin {

struct Bt01Job {
    QString caption;
    QString description;  // empty: a separator row
    bool isSeparator() const { return description.isEmpty(); }
};

// Trailing commas are dropped and blanks next to the commas removed; each entry is split at its
// first ":" and both sides trimmed.
std::vector<Bt01Job> parseBt01Jobs(const QString &sJb);

}  // namespace admin
