// Fe05, the editable table window: a condition grid narrows what is read, the editable table
// shows one record per row with its row state, and the update command writes every changed row
// in one batch. From edit level 4 on the window is in output mode: no conditions, and the update
// command hands over to the controller. The job's SQL, conditions and edit level come from its
// controller (Fe05Controller).
#pragma once

#include "windows/tables/EditTableWindow.h"
#include "windows/tables/Fe05Controller.h"

#include <QString>

#include <cstdint>
#include <span>

namespace windows {

class Fe05 : public EditTableWindow {
    Q_OBJECT
public:
    explicit Fe05(QWidget *parent = nullptr);
    ~Fe05() override;

    std::int16_t editLevel() const { return m_iEdt; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    void fn位置(int iJb) override;
    std::span<const MenuStateCall> dataStateCalls(int iMode) const override;
    ListController &listController() override { return controller(); }

private:
    Fe05Controller &controller() { return m_controller(); }
    bool outputMode() const { return m_iEdt >= 4; }

    // The design of the menus and keys (Fe05Menus.cpp)
    static std::span<const MenuItemDesign> menuDesign();
    static std::span<const CommandGroup> commandGroups();
    static ListWindowItems sharedItems();

    // Frame and opening (Fe05.cpp)
    void buildViews();
    void fn初期();
    void fnDxml();

    // Commands, keys and the views' events (Fe05Menus.cpp)
    void fnFky();
    void connectViews();

    // Extraction, paging, clearing and the update (Fe05Update.cpp)
    void fn抽出(bool bRdo, bool bRnt);
    void fn再抽出(bool bPrv);
    void sj抽出後(std::int16_t iNxt);
    void fn消去(bool bAll);
    void fn更新();

    ControllerSlot<Fe05Controller, Fe05> m_controller{*this};
    std::int16_t m_iEdt = 0;
};

}  // namespace windows
