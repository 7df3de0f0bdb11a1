// The position text of the grouped report: where each field of the header query stands in the
// report's grid ("1>No|2-9>勤務|10-13>お名前"), its caption and its alignment.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace grids {

// Alignment codes of a field by its type prefix: the grid's horizontal alignments, and 3 for a
// flag, shown as a check box.
enum ReportAlign { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignFlag = 3 };

// The code of a field from zClt::KsFdAln's letter.
int reportAlign(const QString &fieldName);

struct ReportItem {
    int first = 0;   // the first grid column
    int extent = 0;  // last column minus first; below 1 there is no span
    QString caption;
    int align = AlignRight;
    QString field;  // the header field's name, without its marker

    // The columns the item covers from first, cut at the grid's last column.
    int spanWithin(int lastCol) const;
};

// One item per "|"-separated entry, item i for header field i (fields as zClt::Q_Flds lists
// them, marker first). A trailing "|" changes nothing; an empty text gives no item.
std::vector<ReportItem> reportPositions(const QString &sPs, const QStringList &headerFields);

}  // namespace grids
