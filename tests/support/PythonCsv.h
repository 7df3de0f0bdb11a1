// Tab- or comma-separated text read back by Python's csv module (dialects "excel-tab" and
// "excel", CR, LF or CR LF line ends): the independent reader that clipboard, export and
// label texts are checked against.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace testing_support {

// The rows and their cells; nothing when python3 is not installed (the caller skips). A run
// that fails is a test failure and gives no rows.
std::optional<QList<QStringList>> readTabTextWithPython(const QString &text);
std::optional<QList<QStringList>> readCommaTextWithPython(const QString &text);

}  // namespace testing_support
