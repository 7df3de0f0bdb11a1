// Fd10, the checked list window: the user narrows a list with an optional pick list and the
// condition grid, extracts the matching records into an editable row grid, corrects values row
// by row (or lets the controller's tools change many rows) and writes every changed row in one
// update. The SELECT, conditions, pick list, row layout, sort fields and the view-only flag come
// from its controller (Fd10Controller).
#pragma once

#include "windows/lists/Fd10Controller.h"
#include "windows/lists/ListWindow.h"

#include <QString>

#include <functional>
#include <span>

class QMenu;

namespace search {
class uJkn;
class uLtJ;
}  // namespace search
namespace slip {
class uDnr;
}

namespace windows {

class Fd10 : public ListWindow {
    Q_OBJECT
public:
    explicit Fd10(QWidget *parent = nullptr);
    ~Fd10() override;

    search::uLtJ &pickList() const { return *m_pickList; }
    search::uJkn &conditions() const { return *m_conditions; }
    slip::uDnr &rows() const { return *m_rows; }
    bool hasPickList() const { return m_bLtJ; }
    bool viewOnly() const { return m_bVew; }

    // Shows the rows' popup ("明細行"); at the pointer unless replaced.
    std::function<void(QMenu &menu)> popUpRowMenu;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    void fn位置(int iJb) override;
    std::span<const MenuStateCall> dataStateCalls(int iMode) const override;
    ListController &listController() override { return controller(); }
    void commitTyping() override;

private:
    Fd10Controller &controller() { return m_controller(); }

    // Frame, opening, layout and unload (Fd10.cpp)
    void buildViews();

    // Menus, keys, dispatch and the rows' events (Fd10Menus.cpp)
    void fnFkySet();
    void connectViews();
    void onRowPopup(bool bUnd);

    // Extraction, reset and update (Fd10Update.cpp)
    void fn抽出();
    // The pick list's condition (a "?" item resolved by the controller); false when the
    // controller left a "?" item unanswered.
    bool pickListCondition(QString &sLw, QString &sOrd);
    void fn消去();
    void fn更新();

    ControllerSlot<Fd10Controller, Fd10> m_controller{*this};
    search::uLtJ *m_pickList = nullptr;
    search::uJkn *m_conditions = nullptr;
    slip::uDnr *m_rows = nullptr;
    bool m_bLtJ = false;
    bool m_bVew = false;
};

}  // namespace windows
