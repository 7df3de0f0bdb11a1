/*
 * Shared behaviour for windows built around an editable table: which commands each data state
 * enables, when unsaved edits may be dropped, and how changed rows are written. Data state 4 means
 * edited: it turns on items 1, 2 and 4 of group 3 and makes closing ask first. Condition and table
 * work goes through m_conditions and m_table, mostly as command words passed to spAct.
 */
#include "windows/EditTableWindow.h"

#include "search/uJkn.h"

#include "shell/uFky.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Messages.h"

#include <QAction>
#include <QMessageBox>

namespace windows {
namespace {

// Without rows there is nothing to print, export or copy, nor to edit.
const MenuStateCall kEditTableEmptyOutput[] = {{2, u"2.3.4", false}};
const MenuStateCall kEditTableEmpty[] = {{2, u"2.3.4", false}, {3, u"1.2.4.6.7.9.10.12", false}};
const MenuStateCall kEditTableRows[] = {{2, u"2.3.4", true}, {3, u"6.7.9.10.12", true}, {3, u"1.2.4", false}};
const MenuStateCall kEditTableEdited[] = {{3, u"1.2.4", true}};
const MenuStateCall kEditTableWritten[] = {{3, u"1.2.4", false}};

}  // namespace

EditTableWindow::EditTableWindow(const QString &name, std::span<const MenuItemDesign> design,
                                 std::span<const CommandGroup> groups, const ListWindowItems &items, QWidget *parent)
    : ListWindow(name, design, groups, items, parent)
{
    askOkCancel = [this](const QString &message) {
        return QMessageBox::question(this, QString(), message, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    };
}

void EditTableWindow::setEditItemEnabled(int index, bool enabled)
{
    if (QAction *item = menuItem(QStringLiteral("mnEdit"), index))
        item->setEnabled(enabled);
}

void EditTableWindow::setEditItemChecked(int index, bool checked)
{
    if (QAction *item = menuItem(QStringLiteral("mnEdit"), index))
        item->setChecked(checked);
}

bool EditTableWindow::mayClose()
{
    return mayDropEdits();
}

// A value still being typed into a condition or a cell counts for the command.
void EditTableWindow::commitTyping()
{
    // Stays null when the conditions supply no grid; the table is committed either way.
    platform::spread::SpreadGrid *grid = nullptr;
    m_conditions->GtObject(grid);
    if (grid)
        grid->commitEdit();
    m_table->GtObject().commitEdit();
}

std::span<const MenuStateCall> EditTableWindow::editStateCalls(int iMode, bool editable)
{
    switch (iMode) {
    // The two arrays differ in length, so one branch is made a span to give both a common type. A
    // window that is not editable leaves group 3 untouched.
    case 1: return editable ? std::span<const MenuStateCall>(kEditTableEmpty) : kEditTableEmptyOutput;
    case 2: return kEditTableRows;
    case 4: return kEditTableEdited;
    case 5: return kEditTableWritten;
    default: return {};
    }
}

bool EditTableWindow::confirmDropEdits()
{
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("修正をすべてｸﾘｱして良いですか?"), &refused);
    return !refused;
}

bool EditTableWindow::mayDropEdits()
{
    // The question appears only in state 4; any other state passes without a box.
    return dataState() != 4 || confirmDropEdits();
}

void EditTableWindow::tableCommand(const QString &word, const QString &argument)
{
    // spAct takes a pointer to a modifiable string, so it gets a local copy, or null when the
    // argument is empty.
    QString sDt = argument;
    m_table->spAct(word, argument.isEmpty() ? nullptr : &sDt);
}

void EditTableWindow::showPaging(std::int16_t iNxt, bool rebindF4)
{
    // iNxt combines two flags: 1 enables item 1, 2 enables item 2, and 3 enables both.
    const bool next = iNxt == 1 || iNxt == 3;
    menuItem(QStringLiteral("mnSelc"), 1)->setEnabled(next);
    menuItem(QStringLiteral("mnSelc"), 2)->setEnabled(iNxt == 2 || iNxt == 3);
    if (!rebindF4)
        return;
    // F4 follows item 1: with iNxt 3 it runs command 1 of group 5, with 0 or 2 command 0.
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
    // From here a false result comes with an empty message, which tells a failed update from a
    // failed required check.
    message.clear();
    m_table->spAct(QStringLiteral("更新"), nullptr, &bEr);
    return !bEr;
}

}  // namespace windows
