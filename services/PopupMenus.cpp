/*
 * Keeps the installed menus as an unowned pointer; a later call replaces the earlier one.
 */
#include "services/PopupMenus.h"

namespace services {

namespace {
PopupMenus *installedPopupMenus = nullptr;
}

PopupMenus *popupMenus() { return installedPopupMenus; }

void setPopupMenus(PopupMenus *menus) { installedPopupMenus = menus; }

}  // namespace services
