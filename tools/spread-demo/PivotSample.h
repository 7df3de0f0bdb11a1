// The cross-table sample of spread-demo: a generated sales table in a scratch data folder, run
// through the cross-table engine into the grid.
#pragma once

#include <QString>

namespace platform::spread {
class SpreadGrid;
}

// kind "names" (name rows and columns, "その他" buckets), "shares" (two values, shares of the row)
// or "periods" (months with a lead-in). False, with the reason, when the sample cannot be made.
bool showPivotSample(platform::spread::SpreadGrid &grid, const QString &kind, QString &error);
