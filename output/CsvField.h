// The one CSV field writer of the program: every CSV it writes (the export window's, the label
// files, the mail-merge file) quotes its fields here, as spreadsheets, word processors' mail
// merge and Python's csv read them (RFC 4180).
#pragma once

#include <QString>
#include <QStringView>

namespace output {

// Appends the field: quoted, inner quotes doubled, when it holds a comma, a quote or a line
// break, or whenever `quoted` asks for it; as it is otherwise.
void appendCsvField(QString &out, QStringView text, bool quoted = false);

// The field alone.
QString csvField(const QString &text);

}  // namespace output
