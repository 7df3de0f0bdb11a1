// What the two editable-table windows (the table Fe05 and the table and card Fe10) share on the
// list window frame: the condition grid and the editable table, the table's reach into the
// "編集(&E)" menu, the item sets of their data states, the paging items and F4 after a read, and
// the check and write of the changed rows.
#pragma once

#include "windows/lists/ListWindow.h"

#include "grids/uKhE.h"

#include "output/zDxm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace search {
class uJkn;
}

namespace windows {

class EditTableWindow : public ListWindow, public grids::EditMenuHost {
    Q_OBJECT
public:
    // The views, for the controller and the tests.
    search::uJkn &conditions() const { return *m_conditions; }
    grids::uKhE &table() const { return *m_table; }

    // The table's row items of the "編集(&E)" menu.
    void setEditItemEnabled(int index, bool enabled) override;
    void setEditItemChecked(int index, bool checked) override;

    // Fe05's update question in a plain box with OK and Cancel; true for OK. A dialog unless
    // replaced. (Fe10 asks its own in the application's Yes/No box.)
    std::function<bool(const QString &message)> askOkCancel;
    // The .dxml file to write (title, proposed path, filter; "" when cancelled); the shell's save
    // dialog unless replaced.
    zDxm::FileAsk askDxmlFile;

protected:
    EditTableWindow(const QString &name, std::span<const MenuItemDesign> design, std::span<const CommandGroup> groups,
                    const ListWindowItems &items, QWidget *parent);

    // A window's menu design with the "抽出(&S)", "編集(&E)" and "ﾂｰﾙ(&T)" menus both windows share
    // between `before` (the menu bar's first item and "操作(&F)") and `after`.
    static std::vector<MenuItemDesign> withReadAndEditMenus(std::span<const MenuItemDesign> before,
                                                            std::span<const MenuItemDesign> after);

    void commitTyping() override;
    // Data states 1 (no rows; `editable` false in a window that edits nothing), 2, 4 and 5.
    static std::span<const MenuStateCall> editStateCalls(int iMode, bool editable = true);

    // A command word to the table; an empty argument is none, the table then takes its default.
    void tableCommand(const QString &word, const QString &argument = QString());
    // After a read or page turn (iNxt: 1 a next page, 2 a previous one, 3 both): the paging
    // items, and F4 moves on to the next page while there is one.
    void showPaging(std::int16_t iNxt, bool rebindF4 = true);
    // The required cells, then every added, changed and deleted row, each row on its own (the
    // table stops at its first failing row). False with the table's message, if it gave one.
    bool writeRows(QString &message);
    // The table's pre-update event goes to `relay` only when the controller has a rule for it:
    // unheard, the table writes a row of one statement without a savepoint.
    using PreUpdateRelay = std::function<void(QString &sEdt, QString &sTb, QString &sKy, std::int32_t &nR)>;
    void relayPreUpdate(bool hasRule, PreUpdateRelay relay);

    search::uJkn *m_conditions = nullptr;
    grids::uKhE *m_table = nullptr;

private:
    QMetaObject::Connection m_preUpdateRelay;
};

}  // namespace windows
