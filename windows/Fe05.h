// Fe05, the editable table window: a condition grid narrows what is read, the editable table
// shows one record per row with its row state, and the update command writes every changed row
// in one batch. From edit level 4 on the window is in output mode: no conditions, and the update
// command hands over to the controller. The job's SQL, conditions and edit level come from its
// controller (Fe05Controller).
#pragma once

#include "windows/Fe05Controller.h"
#include "windows/ListWindow.h"

#include "grids/uKhE.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace search {
class uJkn;
}

namespace windows {

class Fe05 : public ListWindow, public grids::EditMenuHost {
    Q_OBJECT
public:
    explicit Fe05(QWidget *parent = nullptr);
    ~Fe05() override;

    // The views, for the controller and the tests.
    search::uJkn &conditions() const { return *m_conditions; }
    grids::uKhE &table() const { return *m_table; }
    std::int16_t editLevel() const { return m_iEdt; }

    // The table's row items of the "編集(&E)" menu.
    void setEditItemEnabled(int index, bool enabled) override;
    void setEditItemChecked(int index, bool checked) override;

    // The update's question in a plain box with OK and Cancel; true for OK. A dialog unless
    // replaced.
    std::function<bool(const QString &message)> askOkCancel;
    // The .dxml file to write (title, proposed path, filter; "" when cancelled); the shell's save
    // dialog unless replaced.
    std::function<QString(const QString &title, const QString &file, const QString &filter)> askDxmlFile;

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
    void tableCommand(const QString &word, const QString &argument = QString());
    void bindExtractKey(bool nextPage);

    // Extraction, paging, clearing and the update (Fe05Update.cpp)
    void fn抽出(bool bRdo, bool bRnt);
    void fn再抽出(bool bPrv);
    void sj抽出後(std::int16_t iNxt);
    void fn消去(bool bAll);
    void fn更新();

    ControllerSlot<Fe05Controller, Fe05> m_controller{*this};
    search::uJkn *m_conditions = nullptr;
    grids::uKhE *m_table = nullptr;
    std::int16_t m_iEdt = 0;
};

}  // namespace windows
