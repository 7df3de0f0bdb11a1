/*
 * Keeps one fixed table of papers and answers lookups by text or position from it, so a position
 * found by text also fits the page size and the size in points.
 */
#include "output/PaperList.h"

namespace output {

const std::vector<PaperEntry> &paperList()
{
    static const std::vector<PaperEntry> entries{
        {QStringLiteral("A4 (210 × 297 mm)"), 9, QPageSize::A4},
        {QStringLiteral("A3 (297 × 420 mm)"), 8, QPageSize::A3},
        {QStringLiteral("A5 (148 × 210 mm)"), 11, QPageSize::A5},
        {QStringLiteral("B4 (257 × 364 mm)"), 12, QPageSize::JisB4},
        {QStringLiteral("B5 (182 × 257 mm)"), 13, QPageSize::JisB5},
    };
    return entries;
}

int paperIndex(const QString &text)
{
    const auto &entries = paperList();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text == text)
            return int(i);
    }
    return -1;
}

QPageSize pageSizeOf(int index)
{
    const auto &entries = paperList();
    // A position outside the list, such as the -1 that paperIndex gives for an unknown text, falls
    // back to the first entry, A4.
    return QPageSize(index >= 0 && index < int(entries.size()) ? entries[size_t(index)].size : entries.front().size);
}

QSizeF paperPoints(int index, PageOrientation orientation)
{
    const QSizeF portrait = pageSizeOf(index).size(QPageSize::Point);
    return orientation == PageOrientation::Portrait ? portrait : portrait.transposed();
}

}  // namespace output
