#include "platform/spread/ClipText.h"

namespace platform::spread {

namespace {

bool needsQuotes(const QString &cell)
{
    return cell.contains(u'\t') || cell.contains(u'\r') || cell.contains(u'\n') || cell.startsWith(u'"');
}

bool isRowEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A quoted field: the text up to the closing quote that a TAB, a row end or the end follows.
// Returns the position after it, or -1 when the quote does not close that way (then the field
// is plain text that happens to start with a quote).
qsizetype readQuoted(const QString &text, qsizetype pos, QString &cell)
{
    QString value;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        if (text[i] != u'"') {
            value += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            value += u'"';
            ++i;
            continue;
        }
        if (i + 1 == text.size() || text[i + 1] == u'\t' || isRowEnd(text[i + 1])) {
            cell = value;
            return i + 1;
        }
        return -1;
    }
    return -1;
}

}  // namespace

ClipRows parseClipText(const QString &text)
{
    ClipRows rows;
    QStringList row;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        QString cell;
        qsizetype next = text[pos] == u'"' ? readQuoted(text, pos, cell) : -1;
        if (next < 0) {
            next = pos;
            while (next < size && text[next] != u'\t' && !isRowEnd(text[next]))
                ++next;
            cell = text.mid(pos, next - pos);
        }
        row.append(cell);
        pos = next;
        if (pos < size && text[pos] == u'\t') {
            ++pos;
            if (pos == size)
                row.append(QString());
            continue;
        }
        if (pos < size && text[pos] == u'\r')
            ++pos;
        if (pos < size && text[pos] == u'\n')
            ++pos;
        rows.push_back(std::move(row));
        row = QStringList();
    }
    if (!row.isEmpty())
        rows.push_back(std::move(row));
    return rows;
}

void appendClipRow(QString &out, const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += u'\t';
        out += clipCell(cells[i]);
    }
    out += QStringLiteral("\r\n");
}

QString clipCell(const QString &cell)
{
    if (!needsQuotes(cell))
        return cell;
    return u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace platform::spread
