// What every business window does the same way around its menus: its function keys bound from
// a table, a table of menu states applied through the key bar, its local tools menu filled from
// the controller's list and a tools item handed back as its caption, and the two commands of the
// shell that every window offers (the list of open windows, closing the window).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class QAction;
class QWidget;

namespace shell {
class uFky;
}

namespace windows {

class WindowMenus;

// A function key: its name ("F4", "C9" for Ctrl+F9), the menu item it runs and its caption.
struct KeyBinding {
    const char16_t *key;
    int group;
    std::int16_t index;
    const char16_t *caption;
};

// One call of a menu state: the items ("0.1.2") of a group, on or off.
struct MenuStateCall {
    int group;
    const char16_t *items;
    bool enabled;
};

void bindKeys(shell::uFky &bar, std::span<const KeyBinding> keys);
void applyMenuStates(shell::uFky &bar, std::span<const MenuStateCall> calls);

// The local tools menu "mnLocal" of the current window from the controller's "|" list; the
// top-level tools menu shows only for a list that is not empty.
void fillLocalTools(QString &list, QAction *toolsMenu);
// The caption of tools item `index` for the controller's RetLcMnu: cut before its first "(" where
// that holds an accelerator, else the entry as the controller listed it; nothing for a separator
// or an item the menu lacks.
std::optional<QString> localToolCaption(const WindowMenus &menus, int index);

// The list windows' question before their pending edits go, and the slips'.
inline const QString kDropEditsQuestion = QStringLiteral("修正をすべてｸﾘｱして良いですか?");
inline const QString kSlipEditsQuestion = QStringLiteral("問合:現在の登録の修正は更新されていませんが 良いですか");

// Asks whether pending edits may be dropped: true when the user agrees. For the commands whose
// purpose is to drop them (編集取消) and the ledger's slip; a command that drops edits on its way
// to something else asks shell::mayDropUnsavedText.
bool confirmDropEdits(const QString &question = kDropEditsQuestion);

// "ｳｨﾝﾄﾞｳ(&W)": the list of open windows.
void showWindowList();
// Closes the window through the job panel (back to the start screen), or the window itself when
// the program has no main window.
void closeJobWindow(QWidget &window);

}  // namespace windows
