// The frame the modal maintenance dialogs share (table maintenance with a condition bar or a
// reading search, the record list with its slip): a list of records over a slip header editor,
// kept in step row by row, an edit state that follows the editor, and the save and delete of the
// slip's record in one transaction. The dialog never becomes the shell's current window, so its
// status texts go to the key bar of the window behind it.
#pragma once

#include "windows/frame/MenuCommand.h"
#include "windows/frame/WindowMenus.h"

#include "shell/HostWindow.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QApplication>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

class QMenuBar;
class QVBoxLayout;

namespace core {
class StepRunner;
}
namespace grids {
class uKoh;
}
namespace shell {
class uFky;
}
namespace slip {
class uDnp;
}

namespace windows {

class LayoutReader;
class LayoutWriter;
class TableMaintenanceController;

class RecordDialog : public QDialog, public shell::HostWindow {
    Q_OBJECT
public:
    ~RecordDialog() override;

    shell::PaneSplitter *Splitter() const override { return m_splitter; }
    // Every way out (Esc, the close item, the title bar's close) comes here and asks the
    // question of the way out.
    void reject() override;
    // The record edited and not saved, a value still being typed included.
    bool holdsUnsavedText() override;
    QString unsavedTextQuestion() const override;
    shell::MenuArray *menuArray(const QString &name) const override;
    QList<QAction *> menuBarActions() const override;

    // The views and menus, for the controllers and the tests.
    grids::uKoh &list() const { return *m_list; }
    slip::uDnp &editor() const { return *m_editor; }
    QAction *menuItem(const QString &array, int index) const;
    shell::uFky *keyBar() const { return m_keyBar; }

    // State the tests read.
    int editState() const { return m_state; }
    const QString &updateKind() const { return m_updateKind; }
    const QString &currentKey() const { return m_currentKey; }
    bool editing() const { return m_editing; }

protected:
    RecordDialog(const QString &errorName, QWidget *parent);

    // Act of a table maintenance dialog: loaded over the active window, shown modally, gone
    // when closed. A table its controller gives no statements for opens nothing.
    template <typename Dialog>
    static void openModal(const QString &sTb, const QString &sCp)
    {
        auto *dialog = new Dialog(QApplication::activeWindow());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (!dialog->load(sTb, sCp)) {
            delete dialog;
            return;
        }
        showModal(*dialog);
    }
    // False, after saying so, when the controller gave no list or editor statement for the table.
    static bool hasStatements(const QString &sTb, const QString &sQK, const QString &sQD);
    // Leaves the busy state of the command that opened the dialog and runs it until it closes.
    static void showModal(QDialog &dialog);

    // The menus from the dialog's design, shown in its own menu bar; each array's clicks go to
    // fnMenu with its group.
    void buildMenus(std::span<const MenuItemDesign> design, std::span<const std::pair<const char16_t *, int>> groups);
    // Takes what is still being typed into the editor as its cell's value: a command does so
    // before its busy state begins.
    void takeTyping();
    // Runs a command of the dialog's table inside the busy state (closing outside it), what is
    // still being typed into the editor taken in first.
    template <typename Dialog>
    void runCommand(Dialog &dialog, const std::vector<MenuCommand<Dialog>> &table, int group, int index)
    {
        takeTyping();
        runMenuCommand(m_reporter, group == 2 && index == 6,
                       [&] { dispatchMenuCommand(dialog, table, group, index); });
    }

    // The edit state (1 empty, 2 shown, 4 editing, 5 saved, 6 cleared) and what goes with it.
    void sjEdtSt(int state);
    // The editor follows row nR of the list (0: the current row).
    void fn行指定(std::int32_t nR);
    // Clears the list and the whole editor (conditions are the caller's). The commands that call
    // it ask shell::mayDropUnsavedText first, as does every command that drops the editor's edits.
    void clearListAndEditor();
    // 編集取消: the editor's stored values back, once the user agreed to drop the edits.
    void fn取消();
    void fn複写();
    // Saves the editor's record by the update kind; the delete command sets the kind first.
    void fn更新();
    void deleteRecord();
    void moveInList(const QString &word);
    // Before the list turns a page: the editor stays on its record, which is not read again, so
    // unsaved edits are kept (false, the page stays) or dropped as the user answers, the editor
    // then showing its record as stored.
    bool mayTurnPage();

    // The stored frame: left and top relative to the main window, width, height (twips). Reading
    // is false, the dialog untouched, when the fields hold no usable size.
    void writeFrame(LayoutWriter &text) const;
    bool readFrame(LayoutReader &fields);
    // A list over a slip, stored under `id`: the frame, the list pane's height and the list's
    // column widths. Restoring styles the splitter; without a usable stored text the list pane gets
    // `designListHeight`, otherwise its stored height, locked until the first activation.
    void saveListLayout(core::StepRunner &step, const QString &id);
    void restoreListLayout(core::StepRunner &step, const QString &id, double designListHeight);
    double paneHeight(const QString &pane) const;
    void setPaneHeight(const QString &pane, double twips, bool locked);
    void unlockPanes(std::initializer_list<const char *> panes);

    // The function-key bar in the pane "pFky" at the foot; the record list has none.
    void addKeyBar();
    // After a save or delete was committed, before the list is brought up to date; key is the
    // record written, or the one deleted.
    virtual void written(const QString &kind, const QString &key);
    // Who hears the editor's questions and changes; none for the record list.
    virtual TableMaintenanceController *eventTarget();
    // The editor's lookup question; the record list answers the address ones itself.
    virtual void relayAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs);

    // The first showing applies the stored layout, then the first activation's work.
    void showEvent(QShowEvent *event) override;
    virtual void restoreLayout() = 0;
    // Unlocks the panes the layout locked, and what else the dialog does once.
    virtual void firstActivation() = 0;
    void closeEvent(QCloseEvent *event) override;
    // Switches the views off and empties the state; once, from the close or the destructor of
    // the derived dialog.
    void unload();
    // The dialog's own views and its controller, at unload.
    virtual void unloadOwn();

    const core::ErrorReporter m_reporter;
    QVBoxLayout *m_layout = nullptr;
    QMenuBar *m_menuBar = nullptr;
    shell::PaneSplitter *m_splitter = nullptr;
    grids::uKoh *m_list = nullptr;
    slip::uDnp *m_editor = nullptr;
    WindowMenus *m_menus = nullptr;
    shell::uFky *m_keyBar = nullptr;

    QString m_numberTable;  // the counter a new record's number comes from
    bool m_numbered = false;
    bool m_activated = false;
    bool m_loaded = false;

private:
    void connectViews();
    void onSelect(std::int32_t nR, bool &bNg);
    void onEditMode(const QString &sAct, const QString &sDno);
    void onChange(core::Variant &vVL, QString &sCel, bool &bAsk);
    void applyEditMenus(int state);
    // The abort steps: roll back what was begun, say so, and forget the key unless a correction
    // failed.
    void abortUpdate(const QString &kind, bool rollBack);
    void closingSteps(const QString &kind, const QString &key);

    int m_state = 0;
    bool m_editing = false;
    QString m_updateKind;
    QString m_currentKey;
    bool m_unloaded = false;
};

}  // namespace windows
