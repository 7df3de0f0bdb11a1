// The clipboard's text form of a block: cells separated by TAB, rows ended by CR LF. A cell
// holding a TAB, a line break or a leading quote is quoted as spreadsheet programs quote it
// ("a""b"), so that a copied block pastes back into the same cells. Reading takes CR, LF and
// CR LF as row ends.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::spread {

using ClipRows = std::vector<QStringList>;

ClipRows parseClipText(const QString &text);

// Appends one row, TAB-separated, ended by CR LF.
void appendClipRow(QString &out, const QStringList &cells);

// One cell as the clip text writes it: quoted when it must be.
QString clipCell(const QString &cell);

}  // namespace platform::spread
