#include "services/PopupMenus.h"

namespace services {

namespace {
PopupMenus *installed = nullptr;
}

PopupMenus *popupMenus() { return installed; }

void setPopupMenus(PopupMenus *menus) { installed = menus; }

}  // namespace services
