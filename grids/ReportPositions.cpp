/*
 * Turns a position text into report items: it splits at "|", then at ">" for the caption and "-"
 * for the columns, and pairs each entry with the header field of the same index.
 */
#include "grids/ReportPositions.h"

#include "data/zClt.h"

#include <algorithm>

namespace grids {

namespace {

// The leading decimal number of a text, 0 when it has none.
int leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // Nine digits at most keep the result within an int, and the limit of 128 shuts out full-width
    // digits, which isDigit accepts.
    while (end < trimmed.size() && end < 9 && trimmed.at(end).isDigit() && trimmed.at(end).unicode() < 128)
        ++end;
    return end == 0 ? 0 : trimmed.left(end).toInt();
}

}  // namespace

int reportAlign(const QString &fieldName)
{
    const QString letter = zClt::instance().KsFdAln(fieldName);
    if (letter == u"L")
        return AlignLeft;
    if (letter == u"C")
        return AlignCentre;
    if (letter == u"B")
        return AlignFlag;
    return AlignRight;
}

int ReportItem::spanWithin(int lastCol) const
{
    if (extent < 1 || first < 1 || first > lastCol)
        return 1;
    // For columns 2-9 the extent is 7 and the span 8; a last column of 5 cuts it to 4.
    return std::min(extent + 1, lastCol - first + 1);
}

std::vector<ReportItem> reportPositions(const QString &sPs, const QStringList &headerFields)
{
    std::vector<ReportItem> items;
    QString text = sPs;
    zClt::instance().T_DelRwd(text, QStringLiteral("|"));
    if (text.trimmed().isEmpty())
        return items;
    const QStringList entries = text.split(u'|');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entry = entries.at(i).trimmed();
        const qsizetype mark = entry.indexOf(u'>');
        const QString columns = mark < 0 ? entry : entry.left(mark);
        ReportItem item;
        if (mark >= 0)
            item.caption = entry.mid(mark + 1).section(u'>', 0, 0);
        const qsizetype dash = columns.indexOf(u'-');
        item.first = leadingNumber(dash < 0 ? columns : columns.left(dash));
        // Without a dash the extent comes out at 0 or below, which spanWithin takes as one column:
        // "1>No" gives -1.
        const int last = dash < 0 ? 0 : leadingNumber(columns.mid(dash + 1));
        item.extent = last - item.first;
        item.field = headerFields.value(i).mid(1);
        item.align = reportAlign(item.field);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace grids
