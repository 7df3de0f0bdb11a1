// The current window's local tools menu "mnLocal" and sort menu "mnSort", filled from the lists
// the windows' controllers give. A window without such a menu is skipped silently.
#pragma once

#include <QString>

namespace Sys {

// Gives the local tools menu one item per caption of `list` ("a|b|c"), made as needed; the
// list loses its trailing "|". Items beyond the list stay; an empty list disables item 0.
void syLcMnu(QString &list);

// Gives the sort menu one item per field of the comma list `fields`, captioned with the field's
// label, and checks item 0. `map` pairs each item index with its field as given:
// "0<a.x>1<y>". An empty field list leaves everything as it is.
void sySrtMnu(const QString &fields, QString &map);

// The sort of the first checked item of the sort menu: "@" and its field from `map`; empty
// when no item is checked. An empty map leaves `field` as it is.
void sySrtFd(const QString &map, QString &field);

}  // namespace Sys
