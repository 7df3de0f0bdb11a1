// The panes of the current window's splitter, named by a pane key, "/" and a direction letter:
// W for the width, anything else for the height ("pDnp/H"). A window without a splitter is
// left alone.
#pragma once

#include <QString>

namespace Sys {

// The common look: the key bar's pane "pFky" 270 twips high and locked, a border and thin bars.
void syPnIni();
// The pane's width or height in twips; 0 when there is no such pane.
double syPnGS(const QString &key);
// Sets the pane's width or height unless the size is below 3 or beyond the splitter's own;
// with `lock` the pane then keeps it.
void syPnSS(const QString &key, double size, bool lock);
// Unlocks each pane of a comma list ("pDnp/H,pDnp/W,"); keys that name no pane are skipped.
void syPnUnLk(const QString &list);

}  // namespace Sys
