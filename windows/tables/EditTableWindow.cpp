/*
 * Supplies the menus, item states and table commands that an editable-table window adds to the
 * list window frame. The static helpers give a derived window its menu design and, for each data
 * state, the items to switch. The other methods work on the condition grid and the table, which
 * the derived window creates after this constructor has run, so none of them may be called before
 * that. A write goes through the required-cell check first, and the table can call back into the
 * edit menu.
 */
#include "windows/tables/EditTableWindow.h"

#include "search/uJkn.h"

#include "shell/uFky.h"

#include "platform/spread/SpreadGrid.h"

#include <QAction>
#include <QMessageBox>

namespace windows {
namespace {

// Without rows there is nothing to print, export or copy, nor to edit.
const MenuStateCall kEditTableEmptyOutput[] = {{2, u"2.3.4", false}};
const MenuStateCall kEditTableEmpty[] = {{2, u"2.3.4", false}, {3, u"1.2.4.6.7.9.10.12", false}};
// Freshly read rows hold no edits, so the row items open while cancel (1, 2) and update (4) stay
// shut until state 4. The mode items 14 and 15 are in none of these sets and keep their setting.
const MenuStateCall kEditTableRows[] = {{2, u"2.3.4", true}, {3, u"6.7.9.10.12", true}, {3, u"1.2.4", false}};
const MenuStateCall kEditTableEdited[] = {{3, u"1.2.4", true}};
const MenuStateCall kEditTableWritten[] = {{3, u"1.2.4", false}};

// "抽出(&S)", "編集(&E)" (whose row items the table reaches by number) and "ﾂｰﾙ(&T)".
const MenuItemDesign kEditTableReadAndEditMenus[] = {
    {u"mnJb", 1, u"抽出(&S)", nullptr},
    {u"mnSelc", 0, u"新規抽出", u"mnJb", 1, "F4"},
    {u"mnSelc", 1, u"次の ** 件(&N)", u"mnJb", 1, nullptr, MenuItemDesign::Disabled},
    {u"mnSelc", 2, u"前の ** 件(&P)", u"mnJb", 1, nullptr, MenuItemDesign::Disabled},
    {u"mnSelc", 3, u"-", u"mnJb", 1},
    {u"mnSelc", 4, u"最近更新した登録(&R)", u"mnJb", 1, "F3"},
    {u"mnSelc", 5, u"-", u"mnJb", 1},
    {u"mnSelc", 6, u"初期化(&A)", u"mnJb", 1, "F2"},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 1, u"編集取消(&U)", u"mnJb", 2, "F6"},
    {u"mnEdit", 2, u"指定行 編集取消", u"mnJb", 2, "F7"},
    {u"mnEdit", 3, u"-", u"mnJb", 2},
    {u"mnEdit", 4, u"更新(&U)", u"mnJb", 2, "F8"},
    {u"mnEdit", 5, u"-", u"mnJb", 2},
    {u"mnEdit", 6, u"行挿入(&I)", u"mnJb", 2},
    {u"mnEdit", 7, u"次行に複写", u"mnJb", 2},
    {u"mnEdit", 8, u"-", u"mnJb", 2},
    {u"mnEdit", 9, u"行削除(&D)", u"mnJb", 2, "Ctrl+F7"},
    {u"mnEdit", 10, u"行復活", u"mnJb", 2},
    {u"mnEdit", 11, u"-", u"mnJb", 2},
    {u"mnEdit", 12, u"一括削除", u"mnJb", 2},
    {u"mnEdit", 13, u"-", u"mnJb", 2},
    {u"mnEdit", 14, u"常時入力ﾓｰﾄﾞ", u"mnJb", 2, nullptr, MenuItemDesign::Checkable},
    {u"mnEdit", 15, u"ﾌﾞﾛｯｸ選択ﾓｰﾄﾞ", u"mnJb", 2, nullptr, MenuItemDesign::Checkable},
    {u"mnJb", 4, u"ﾂｰﾙ(&T)", nullptr},
    {u"mnLocal", 0, u"?", u"mnJb", 4},
};

}  // namespace

// The result owns its items, so a caller that passes it on as a span must keep the vector alive
// meanwhile.
std::vector<MenuItemDesign> EditTableWindow::withReadAndEditMenus(std::span<const MenuItemDesign> before,
                                                                  std::span<const MenuItemDesign> after)
{
    std::vector<MenuItemDesign> design(before.begin(), before.end());
    design.insert(design.end(), std::begin(kEditTableReadAndEditMenus), std::end(kEditTableReadAndEditMenus));
    design.insert(design.end(), after.begin(), after.end());
    return design;
}

EditTableWindow::EditTableWindow(const QString &name, std::span<const MenuItemDesign> design,
                                 std::span<const CommandGroup> groups, const ListWindowItems &items, QWidget *parent)
    : ListWindow(name, design, groups, items, parent)
{
    // Enter accepts, as OK is the default button; closing the box with Esc counts as Cancel and
    // gives false.
    askOkCancel = [this](const QString &message) {
        return QMessageBox::question(this, QString(), message, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    };
}

void EditTableWindow::setEditItemEnabled(int index, bool enabled)
{
    // An index without a menu item is ignored.
    if (QAction *item = menuItem(QStringLiteral("mnEdit"), index))
        item->setEnabled(enabled);
}

void EditTableWindow::setEditItemChecked(int index, bool checked)
{
    if (QAction *item = menuItem(QStringLiteral("mnEdit"), index))
        item->setChecked(checked);
}

// A value still being typed into a condition or a cell counts for the command.
void EditTableWindow::commitTyping()
{
    m_conditions->commitTyping();
    m_table->GtObject().commitEdit();
}

std::span<const MenuStateCall> EditTableWindow::editStateCalls(int iMode, bool editable)
{
    switch (iMode) {
    // The two arrays differ in length, so one branch is converted to a span to give both a common
    // type.
    case 1: return editable ? std::span<const MenuStateCall>(kEditTableEmpty) : kEditTableEmptyOutput;
    case 2: return kEditTableRows;
    case 4: return kEditTableEdited;
    case 5: return kEditTableWritten;
    default: return {};
    }
}

void EditTableWindow::tableCommand(const QString &word, const QString &argument)
{
    // The table takes a pointer to a changeable string, so it gets a local copy; anything written
    // back is dropped.
    QString sDt = argument;
    m_table->spAct(word, argument.isEmpty() ? nullptr : &sDt);
}

void EditTableWindow::showPaging(std::int16_t iNxt, bool rebindF4)
{
    // With iNxt 1, F4 runs item 1 (next page); with 2, the last page, it returns to item 0, a new
    // extraction. Any other value but 3 disables both paging items.
    const bool next = iNxt == 1 || iNxt == 3;
    menuItem(QStringLiteral("mnSelc"), 1)->setEnabled(next);
    menuItem(QStringLiteral("mnSelc"), 2)->setEnabled(iNxt == 2 || iNxt == 3);
    if (!rebindF4)
        return;
    if (next)
        m_keyBar->cKey(QStringLiteral("F4"), 5, 1, QStringLiteral("再抽出"));
    else
        m_keyBar->cKey(QStringLiteral("F4"), 5, 0, QStringLiteral("抽出"));
}

bool EditTableWindow::writeRows(QString &message)
{
    bool bEr = false;
    m_table->spAct(QStringLiteral("必須"), &message, &bEr);
    if (bEr)
        return false;
    // Text left by a passed check must not look like an error; the write gets no message pointer,
    // so its failure returns false with an empty message.
    message.clear();
    m_table->spAct(QStringLiteral("更新"), nullptr, &bEr);
    return !bEr;
}

void EditTableWindow::relayPreUpdate(bool hasRule, PreUpdateRelay relay)
{
    // Dropping the earlier connection first keeps a repeated call from relaying each event twice.
    // The direct connection lets the relay's changes to the reference arguments reach the table
    // before its signal returns.
    disconnect(m_preUpdateRelay);
    m_preUpdateRelay = hasRule ? connect(m_table, &grids::uKhE::ePrUdt, this, std::move(relay), Qt::DirectConnection)
                               : QMetaObject::Connection();
}

}  // namespace windows
