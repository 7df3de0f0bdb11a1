// The shared popup menus the grid views and dialogs pop up at the pointer (width settings,
// table output, row editing, greeting flags). A host puts -1 into the answer, pops a group up,
// and reads the index of the item clicked, -1 when the user dismissed the menu. The menus live
// above the services; the program installs them at start-up, tests a fake.
#pragma once

#include <cstdint>

namespace services {

class PopupMenus {
public:
    // The groups by the index the hosts address.
    enum Group : int {
        ConditionWidths = 0,  // "条件"
        ListWidths = 1,       // "参照"
        RowEdit = 2,          // "行編集"
        TableOutput = 4,      // "表出力"
        FlagsSent = 5,        // "フラグ(出)"
        FlagsReceived = 6,    // "フラグ(受け)"
    };

    virtual ~PopupMenus() = default;

    virtual std::int16_t iAns() const = 0;
    virtual void setAns(std::int16_t index) = 0;
    // Prepares "行編集": the answer -1, paste only with text on the clipboard, inserting,
    // deleting and restoring rows only in edit mode 2.
    virtual void prRange(std::int16_t iEdt) = 0;
    // Shows the group at the pointer; returns when the menu has closed, the answer then set.
    virtual void popUp(int group) = 0;
};

// The installed menus; null while none are installed. The object must outlive its installation.
PopupMenus *popupMenus();
void setPopupMenus(PopupMenus *menus);

}  // namespace services
