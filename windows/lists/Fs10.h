// Fs10, the search list window: the user fills in conditions (and may pick an entry of a pick
// list) and gets a read-only list of records, page by page, which can be sorted, narrowed by a
// right click on a column header, filtered through saved filters, trimmed, given a simple graph
// column, printed, exported, copied and described in a .dxml file. The job's SQL, conditions and
// tools come from its controller (Fs10Controller).
#pragma once

#include "windows/lists/Fs10Controller.h"
#include "windows/lists/ListWindow.h"

#include "services/FilterMenu.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace grids {
class uKoh;
}
namespace search {
class uJkn;
class uLtJ;
}  // namespace search

namespace windows {

class Fs10 : public ListWindow, public services::FilterMenu {
    Q_OBJECT
public:
    explicit Fs10(QWidget *parent = nullptr);
    ~Fs10() override;

    // The views, for the controller and the tests.
    search::uLtJ &pickList() const { return *m_pickList; }
    search::uJkn &conditions() const { return *m_conditions; }
    grids::uKoh &list() const { return *m_list; }
    bool hasPickList() const { return m_bLtJ; }

    // The filter in force, "" for none; the formula and graph texts.
    const QString &filterName() const { return m_sFlt; }
    const QString &formulaText() const { return m_sFmr; }
    const QString &graphText() const { return m_sGrp; }

    // The filter dialog: the condition definition, the field labels, the current filter (in and
    // out) and where it shows; the shared dialog unless replaced.
    std::function<void(QString &sJk, QString &sSL, QString &sJb, std::int32_t &nTp, std::int32_t &nLf)> askFilter;
    // The .dxml file to write (title, proposed path, filter; "" when cancelled); the shell's save
    // dialog unless replaced.
    std::function<QString(const QString &title, const QString &file, const QString &filter)> askDxmlFile;

    // The filter menu the saved filters fill.
    void setFilterMenuVisible(bool visible) override;
    void setFilterItem(int index, const QString &caption) override;
    int filterItemCount() const override;
    QString filterItemCaption(int index) const override;
    void setFilterItemChecked(int index, bool checked) override;
    void setFilterItemVisible(int index, bool visible) override;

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
    Fs10Controller &controller() { return m_controller(); }

    // The design of the menus and keys (Fs10Menus.cpp)
    static std::span<const MenuItemDesign> menuDesign();
    static std::span<const CommandGroup> commandGroups();
    static ListWindowItems sharedItems();
    static std::span<const KeyBinding> keys();

    // Frame and opening (Fs10.cpp)
    void buildViews();
    void connectViews();
    void fn初期(bool bRst);
    void setUpGraph();

    // Commands and keys (Fs10Menus.cpp)
    void connectMenus();
    void printList();
    void listCommand(const QString &word, bool withCode = false);
    void onRowRightClick();
    void bindExtractKey(bool nextPage);

    // Extraction and paging (Fs10Extract.cpp)
    void fn抽出(const QString &sAdd);
    void fn再抽出(bool bPrv);
    void sj抽出後(std::int16_t iNxt);

    // Filters and the screen description (Fs10Filters.cpp)
    void onFilterItem(int index);
    void editFilters();
    void applyFilter();
    void fnDxml();

    ControllerSlot<Fs10Controller, Fs10> m_controller{*this};
    search::uLtJ *m_pickList = nullptr;
    search::uJkn *m_conditions = nullptr;
    grids::uKoh *m_list = nullptr;

    bool m_bLtJ = false;
    QString m_sFlt;
    QString m_sFmr;
    QString m_sGrp;
    float m_gRwHi = 0;
};

}  // namespace windows
