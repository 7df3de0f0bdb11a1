// Rt10, the report list window: the user fills in conditions (and may pick an entry of a pick
// list) and gets a grouped report, each row of a header query followed by the rows a detail query
// gives for it, which can be sorted, printed, exported, copied and described in a .dxml file.
// The queries, conditions and tools come from its controller (Rt10Controller).
#pragma once

#include "windows/lists/ListWindow.h"
#include "windows/lists/Rt10Controller.h"

#include "output/zDxm.h"

#include <QString>

#include <cstdint>
#include <span>

namespace grids {
class uKhR;
}
namespace search {
class uJkn;
class uLtJ;
}  // namespace search

namespace windows {

class Rt10 : public ListWindow {
    Q_OBJECT
public:
    explicit Rt10(QWidget *parent = nullptr);
    ~Rt10() override;

    search::uLtJ &pickList() const { return *m_pickList; }
    search::uJkn &conditions() const { return *m_conditions; }
    grids::uKhR &report() const { return *m_report; }
    bool hasPickList() const { return m_bLtJ; }

    // The .dxml file to write; the shell's save dialog unless replaced.
    zDxm::FileAsk askDxmlFile;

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
    Rt10Controller &controller() { return m_controller(); }

    static std::span<const KeyBinding> keys();

    // Frame, opening and layout (Rt10.cpp)
    void buildViews();

    // Menus, commands, extraction and the description (Rt10Menus.cpp)
    void onRightClick();
    void fn抽出();
    void fn消去();
    void fnDxml();

    ControllerSlot<Rt10Controller, Rt10> m_controller{*this};
    search::uLtJ *m_pickList = nullptr;
    search::uJkn *m_conditions = nullptr;
    grids::uKhR *m_report = nullptr;
    bool m_bLtJ = false;
    // The header rows the last extraction found; 0 after a reset.
    std::int32_t m_nFound = 0;
};

}  // namespace windows
