// The papers both print previews offer: the entry text the settings store, the platform's
// paper-size code, and the page size (B4 and B5 are the JIS sizes).
#pragma once

#include "output/PageOrientation.h"

#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <vector>

namespace output {

struct PaperEntry {
    QString text;
    int code = 0;
    QPageSize::PageSizeId size = QPageSize::A4;
};

const std::vector<PaperEntry> &paperList();
// The position of the entry with exactly this text, or -1.
int paperIndex(const QString &text);
// The paper of the entry (the first one for a position outside the list) in points, turned for
// landscape.
QSizeF paperPoints(int index, PageOrientation orientation);
QPageSize pageSizeOf(int index);

}  // namespace output
