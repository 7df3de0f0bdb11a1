// The frame the list windows share (the search list, the editable tables, the checked list, the
// report list and the batch windows): a splitter of named panes with the function-key bar at its
// foot, menus from a design table whose items keep their designer indexes, the one command entry
// fnMenu with the items every list window has, the local tools and sort menus, the data state
// that enables item sets, and the life cycle from the first show to the unload. Each window adds
// its views, its controller, its own commands and its stored layout.
#pragma once

#include "windows/frame/WindowFrame.h"
#include "windows/frame/WindowMenus.h"
#include "windows/lists/ListController.h"

#include "shell/HostWindow.h"

#include "core/ErrorReport.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <span>

class QAction;
class QMenu;

namespace shell {
class PaneSplitter;
class uFky;
}  // namespace shell

namespace search {
class uJkn;
class uLtJ;
}  // namespace search

namespace windows {

// Where a window's design puts the items every list window has.
struct ListWindowItems {
    int exit;        // "この画面を終了(&X)", group 2
    int windowList;  // "ｳｨﾝﾄﾞｳ(&W)", group 8
    int help;        // "ﾍﾙﾌﾟ(&H)", group 8
    int saveLayout;  // "画面設定保存(&S)", group 7; -1 for none
};

// The arrays whose clicks go through fnMenu, with their group.
struct CommandGroup {
    const char16_t *array;
    int group;
};

class ListWindow : public QWidget, public shell::HostWindow {
    Q_OBJECT
public:
    ~ListWindow() override;

    // The one command entry: menu clicks, function keys and the tools menu. Refused while the
    // program is busy; every command but closing runs in the busy state.
    void fnMenu(int group, int index) override;
    // Re-sizes the views after the main window changed size.
    bool fnFrmPos() override;
    QList<QAction *> menuBarActions() const override;
    QAction *jbMain() const override;
    shell::PaneSplitter *Splitter() const override { return m_splitter; }
    shell::MenuArray *menuArray(const QString &name) const override;
    // Rows edited and not written (data state 4), a value still being typed included.
    bool holdsUnsavedText() override;
    QString unsavedTextQuestion() const override;

    // The data state: 1 no rows, 2 rows shown, 4 rows edited, 5 edits written. A state given
    // again changes nothing.
    void prEdtMode(int iMode);
    int dataState() const { return m_iEdtMd; }
    // The sort map "0<field>1<field>", empty without a sort menu.
    const QString &sortMap() const { return m_sSrtMap; }

    shell::uFky &keyBar() const { return *m_keyBar; }
    QAction *menuItem(const QString &array, int index) const;
    QMenu *subMenu(const QString &array, int index) const;

protected:
    // The panes' design sizes, in twips, while no layout is stored: the pick list's width and the
    // condition grid's height (room for about a dozen conditions).
    static constexpr double kDesignPickListWidth = 2400;
    static constexpr double kDesignConditionHeight = 2880;
    // The condition pane's height while no layout is stored: the design's, or more so that the
    // pane shows every condition and quick condition (without a pick list, none), up to half
    // the window.
    double conditionPaneHeight(double design, const search::uJkn &conditions, const search::uLtJ *pickList) const;

    ListWindow(const QString &name, std::span<const MenuItemDesign> design, std::span<const CommandGroup> groups,
               const ListWindowItems &items, QWidget *parent);

    // The window's life cycle and parts.
    virtual void Form_Load() = 0;
    virtual void Form_Activate() {}
    virtual void Form_Unload() = 0;
    // The window's own commands, after the shared ones (closing, window list, help, saving
    // the layout, the tools menu) were looked at.
    virtual void command(int group, int index) = 0;
    // 0 restores the stored layout, 1 stores it, any other value re-sizes the views.
    virtual void fn位置(int iJb) = 0;
    // The item sets a data state enables and disables.
    virtual std::span<const MenuStateCall> dataStateCalls(int iMode) const = 0;
    virtual ListController &listController() = 0;
    // Commits what is being typed into the window's views before a command starts, while the
    // views still take their own change events.
    virtual void commitTyping() {}

    // Runs the unload once: from the close, else from the window's destructor.
    void unload();
    // The pick list beside the condition grid at the top; the conditions take the width it leaves.
    void addConditionPanes(const QString &pickListPane, QWidget *pickList, QWidget *conditions);
    // Puts the key bar into the pane "pFky" at the foot of the splitter; `rows` (a top-level pane
    // or splitter) takes the height the other panes leave.
    void addKeyBarPane(QWidget *rows);
    // The key bar bound to this window with its keys.
    void setUpKeys(std::span<const KeyBinding> keys);
    // Empties the pick list's pane and takes it out of the splitter.
    void removePane(const QString &key, QWidget &content);
    // The tools menu from the controller's list; `toolsMenu` is the top-level item.
    void setUpLocalTools(QAction *toolsMenu);
    // The sort menu from the comma list of fields, its item shown only for a list.
    void setUpSortMenu(const QString &sSrt, QAction *sortItem);
    // The paging items "mnSelc" 1 and 2 captioned with the page size ("次の ５００件 (&N)") and
    // disabled until a read finds another page.
    void setUpPagingItems();
    // "@" and the checked sort field; empty without a sort menu.
    QString checkedSort() const;
    // What chose the rows of an extraction: "抽出条件 : " with the filled-in conditions, then the
    // pick list's choice, joined by " / "; empty when neither names anything. Either view may be
    // left out.
    static QString extractionSummary(search::uJkn *conditions, search::uLtJ *pickList);
    // The status line after an extraction: how many rows it read (iNxt, the read's page flags,
    // tells whether more wait past the page), then the summary of what chose them.
    static void showExtracted(const core::ReportWatch &read, qint64 rows, std::int16_t iNxt, const QString &summary);
    // A command that does not come through fnMenu (a view's event, a menu of its own): refused
    // while busy, run in the busy state, a failure reported under the procedure's name.
    void runCommand(const QString &procedure, const std::function<void()> &run);
    void forgetDataState(int iMode) { m_iEdtMd = iMode; }

    const core::ErrorReporter m_reporter;
    shell::PaneSplitter *m_splitter = nullptr;
    shell::uFky *m_keyBar = nullptr;
    WindowMenus *m_menus = nullptr;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool sharedCommand(int group, int index);
    void onSortItem(int index);

    const ListWindowItems m_items;
    int m_iEdtMd = 0;
    QString m_sSrtMap;
    bool m_loaded = false;
    bool m_unloaded = false;
};

}  // namespace windows
