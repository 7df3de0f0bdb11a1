// What the modal dialogs of the person ledger share: the busy state handed back to the command
// that opened them, their place on the main window when no layout is stored, and a menu bar
// made of their design menus.
#pragma once

#include <QPoint>

class QDialog;
class QWidget;

namespace windows {

class WindowMenus;

// Takes note of the busy state when made and puts it back when it goes. In between the dialog
// leaves the program idle (takeInput), so that its own commands and views take the user's input.
class BusyHandBack {
public:
    BusyHandBack();
    ~BusyHandBack();
    BusyHandBack(const BusyHandBack &) = delete;
    BusyHandBack &operator=(const BusyHandBack &) = delete;

    void takeInput();

private:
    bool m_found;
};

// The main window's outer top-left corner in twips; 0, 0 without a main window.
QPoint mainWindowCornerTwips();

// Centres the dialog on the main window and keeps it inside the screen's work area.
void centreOnMainWindow(QWidget &dialog);

// A menu bar above the dialog's contents with the design's top-level menus.
void addDialogMenuBar(QDialog &dialog, const WindowMenus &menus);

}  // namespace windows
