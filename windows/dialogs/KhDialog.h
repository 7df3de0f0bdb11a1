// The frame the two maintenance dialogs of the person ledger share (the master maintenance sbKhE
// and the related-persons update sbKhF): a modal dialog around one editable table, with menus
// from a design table whose items keep their designer indexes, the one command entry fnMenu,
// the current job name swapped while it is shown, the table's bulk update and the dialog's
// place relative to the main window in its stored layout.
#pragma once

#include "windows/frame/WindowMenus.h"

#include "grids/uKhE.h"

#include "shell/HostWindow.h"

#include "core/ErrorReport.h"
#include "core/Sys.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenu;

namespace windows {

// The current job name becomes the table name less its first two characters followed by the
// suffix ("ms区分1" and "_Ke" give 区分1_Ke) and is put back when the swap goes, on every path.
class JobNameSwap {
public:
    JobNameSwap() : m_saved(Sys::sActJob) {}
    ~JobNameSwap() { Sys::sActJob = m_saved; }
    JobNameSwap(const JobNameSwap &) = delete;
    JobNameSwap &operator=(const JobNameSwap &) = delete;

    static void swapTo(const QString &table, const QString &suffix) { Sys::sActJob = table.mid(2) + suffix; }

private:
    QString m_saved;
};

class KhDialog : public QDialog, public shell::HostWindow, public grids::EditMenuHost {
    Q_OBJECT
public:
    ~KhDialog() override;

    // The one command entry of the menus and the function keys: refused while the program is
    // busy; every command but closing (group 2, item 6) runs in the busy state.
    void fnMenu(int group, int index) final;
    QList<QAction *> menuBarActions() const override;
    shell::MenuArray *menuArray(const QString &name) const override;

    // Every way out (Esc, the close item, the title bar's close) comes here and asks the
    // question of the way out.
    void reject() override;
    // Rows edited and not written, a value still being typed included.
    bool holdsUnsavedText() override;
    QString unsavedTextQuestion() const override;

    // The table's row items of "編集(&E)".
    void setEditItemEnabled(int index, bool enabled) override;
    void setEditItemChecked(int index, bool checked) override;

    grids::uKhE &table() const { return *uKhE; }
    QAction *menuItem(const QString &array, int index) const;
    QMenu *subMenu(const QString &array, int index) const;

    // The design's arrays whose clicks reach fnMenu, with their group.
    struct DialogGroup {
        const char16_t *array;
        int group;
    };

protected:
    KhDialog(const QString &name, std::span<const MenuItemDesign> design, std::span<const DialogGroup> groups,
             QWidget *parent);

    // The dialog's own commands; closing and help are the frame's.
    virtual void command(int group, int index) = 0;

    // Sets the table up from the SELECT for the edit mode (its columns from the field metadata);
    // the element text comes back, its first TAB field the table's name.
    QString setUpTable(const QString &sSQ, int iEd, const QString &sLk = QString(), const QString &sUnLk = QString());
    // A table command; an empty argument is none.
    void tableCommand(const QString &word, const QString &argument = QString());
    // The bulk update: "一括更新します", the required cells, the write. True when rows were written.
    bool writeTable();
    // Appends the dialog's left and top edges less the main window's, its width and its height.
    void addPlace(QString &text) const;
    // Takes those four fields off the stored text and puts the dialog there; false, the dialog
    // untouched, when they hold no usable size.
    bool restorePlace(QString &text);
    // Pops up "編集(&E)" when the table asks for it by a click on a row's state cell.
    void connectEditMenuRequest();

    const core::ErrorReporter m_reporter;
    grids::uKhE *uKhE = nullptr;
    WindowMenus *m_menus = nullptr;
};

}  // namespace windows
