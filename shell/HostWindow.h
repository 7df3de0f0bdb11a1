// What the shell calls on a business window. Every member answers "absent" unless the window
// offers it, and the shell then skips that step: not every window has a pane layout, a
// splitter or a job menu of its own.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QObject;

namespace shell {

class MenuArray;
class PaneSplitter;

class HostWindow {
public:
    virtual ~HostWindow() = default;

    // Runs the command of item `index` of menu group `group` (1 to 16); does nothing while busy.
    virtual void fnMenu(int group, int index);
    // Lays the inner panes out again for the window's present size; false when the window has
    // no such layout.
    virtual bool fnFrmPos();
    // The window's menus, in menu-bar order, shown in the main window's menu bar while it is
    // current. The window keeps owning them.
    virtual QList<QAction *> menuBarActions() const;
    // The window's "業務(&S)" menu, which pops up the job menu.
    virtual QAction *jbMain() const;
    // The splitter whose pane "pFky" holds the function-key bar.
    virtual PaneSplitter *Splitter() const;
    // The window's menu control array of that name: the command groups "mnJb", "mnFile",
    // "mnEdit", "mnEdtDr", "mnSelc", "mnLocal", "mnView", "mnWin", "mnList", "mnPage",
    // "mnOrien", "mnDisp", "mnZoom", "mnTree", "mnUser", "mnRep", and the sort menu "mnSort".
    virtual MenuArray *menuArray(const QString &name) const;
    // Takes a file chosen in the job panel's document-folder tree; false when the window takes
    // no files.
    virtual bool StFile(QString &path);
    // Whether the window holds text the user typed and the program has not stored, answered
    // from every editor it holds (cells, a card, a message page, a settings grid, a dialog's
    // fields); what is still being typed counts, so an implementation takes it in first.
    virtual bool holdsUnsavedText();
    // The question that asks whether that text may be dropped.
    virtual QString unsavedTextQuestion() const;
};

// The window's host interface, or nullptr for a window that offers none.
HostWindow *hostWindow(QObject *window);

// The one question before a window's unsaved text goes, asked by every command that throws it
// away (a reset, a new read, another record, an undo of every edit): true when the window holds
// none or the user agrees to drop it; false keeps the text. A command asks it in its busy state,
// after the text still being typed was taken in before that state began.
bool mayDropUnsavedText(HostWindow &window);

// The same question on every way out of a window (its close item, Esc, the title bar's close,
// the open-window list and Close All, a job switch, the end of the work); false keeps the window
// open with the text. Asked while the program is idle, since views take in typed text only then.
bool mayLeave(HostWindow &window);

}  // namespace shell
