// Closing the other job windows before a compaction: their lists hold the database files open,
// and a file cannot be compacted while another statement reads it.
#pragma once

#include <QString>

class QWidget;

namespace admin {

// Asks once whether every other job window may close, then closes them, each asking about its
// own unsaved edits. False when the user declined (keptOpen empty) or a window stayed open
// (keptOpen its job name); true at once when no other window is open.
bool closeOtherWindows(const QWidget &keep, QString &keptOpen);

// The log line of a compaction that did not run for that reason.
QString compactionStoppedLine(const QString &file, const QString &keptOpen);

}  // namespace admin
