/*
 * Carries a list window from its first show to its unload and routes its commands. The constructor
 * connects the menu arrays to fnMenu, which commits typed text, tries the shared items and passes
 * the rest to the derived window's command(). View events and separately connected menus use
 * runCommand instead, which applies its own busy check. The derived window builds its panes and
 * sets up keys, tools and sort menu through the helpers here. The data state held here decides
 * which menu items and keys are enabled, and state 4 marks unsaved edits.
 */
#include "windows/lists/ListWindow.h"

#include "windows/frame/MenuCommand.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "shell/PaneSplitter.h"
#include "shell/ScreenMenus.h"
#include "shell/WebHelp.h"
#include "shell/uFky.h"

#include "grids/ListStatus.h"
#include "grids/uKoh.h"

#include "data/zClt.h"

#include "platform/win/Twips.h"

#include "core/Busy.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace windows {

ListWindow::ListWindow(const QString &name, std::span<const MenuItemDesign> design, std::span<const CommandGroup> groups,
                       const ListWindowItems &items, QWidget *parent)
    : QWidget(parent), m_reporter(name), m_items(items)
{
    setObjectName(name);
    // The start window and its key bar lie beneath every job window: a window that places its
    // own controls must not let them show through between those controls.
    setAutoFillBackground(true);
    m_splitter = new shell::PaneSplitter(Qt::Vertical, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_keyBar = new shell::uFky(this);
    m_menus = new WindowMenus(*this, design);
    // The group is captured by value, since entry changes with each turn of the loop.
    for (const CommandGroup &entry : groups) {
        connect(m_menus->array(QString::fromUtf16(entry.array)), &shell::MenuArray::triggered, this,
                [this, group = entry.group](int index) { fnMenu(group, index); });
    }
    // A design may have no sort menu, and the array is then null. Sort clicks bypass fnMenu
    // because they start no command.
    if (shell::MenuArray *sort = m_menus->array(QStringLiteral("mnSort")))
        connect(sort, &shell::MenuArray::triggered, this, &ListWindow::onSortItem);
}

// The views and the application hear nothing of this window once it is going.
ListWindow::~ListWindow()
{
    // QWidget deletes the children only after this body, when the derived window is already gone;
    // a signal sent then would run a handler on a half-destroyed object. For the same reason a
    // derived destructor must call unload() itself, as Rt10 does: Form_Unload is pure virtual
    // here.
    disconnect(qApp, nullptr, this, nullptr);
    for (const QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

double ListWindow::conditionPaneHeight(double design, const search::uJkn &conditions,
                                       const search::uLtJ *pickList) const
{
    // Worked example with a design of 2880 twips: if the rows need 4000 and half the window is
    // 3500, the result is 3500. If half the window is only 2500, the design's 2880 still wins.
    const int needed = std::max(conditions.rowsHeight(), pickList ? pickList->choicesHeight() : 0);
    const double shown = platform::win::pixelsToTwips(needed, this);
    const double half = platform::win::pixelsToTwips(height(), this) / 2;
    return std::max(design, std::min(shown, half));
}

void ListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is set before Form_Load so that a show event raised during loading cannot load
    // twice. Later shows run Form_Activate alone.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    Form_Activate();
}

void ListWindow::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}

void ListWindow::unload()
{
    // A window that was never shown has nothing to undo. The second flag lets both the close and
    // the destructor call this, with Form_Unload running once.
    if (m_unloaded || !m_loaded)
        return;
    m_unloaded = true;
    Form_Unload();
}

void ListWindow::fnMenu(int group, int index)
{
    // Typing is committed before the busy state begins, while the views still react to their own
    // changes. During another command the click will be refused, so the text is left alone.
    if (!Sys::bBusy)
        commitTyping();
    // The second argument marks closing, the one command that does not run in the busy state.
    runMenuCommand(m_reporter, group == 2 && index == m_items.exit, [&] {
        if (!sharedCommand(group, index))
            command(group, index);
    });
}

// True means the item was dealt with here and command() must not see it. A saveLayout of -1
// matches no item, so such a window handles group 7 entirely by itself.
bool ListWindow::sharedCommand(int group, int index)
{
    if (group == 2 && index == m_items.exit)
        closeJobWindow(*this);
    else if (group == 8 && index == m_items.windowList)
        showWindowList();
    else if (group == 8 && index == m_items.help)
        Sys::WebHelp();
    else if (group == 7 && index == m_items.saveLayout)
        fn位置(1);
    else if (group == 6) {
        // Group 6 counts as handled even when the index yields no caption; the controller is then
        // not called.
        if (std::optional<QString> caption = localToolCaption(*m_menus, index))
            listController().RetLcMnu(*caption);
    } else
        return false;
    return true;
}

bool ListWindow::holdsUnsavedText()
{
    // The commit must come before the state is read, because the committed value may itself turn
    // the rows into edited ones.
    commitTyping();
    return dataState() == 4;
}

QString ListWindow::unsavedTextQuestion() const
{
    return kDropEditsQuestion;
}

bool ListWindow::fnFrmPos()
{
    // Neither 0 nor 1, so the stored layout is neither read nor written; the views only take their
    // new sizes.
    fn位置(-1);
    return true;
}

void ListWindow::prEdtMode(int iMode)
{
    // The state starts at 0, so the first call with 1 does its work. forgetDataState() changes the
    // number without touching any item, which lets the same state be applied again.
    if (iMode == m_iEdtMd)
        return;
    core::StepRunner step(m_reporter, QStringLiteral("prEdtMode"));
    step([&] { applyMenuStates(*m_keyBar, dataStateCalls(iMode)); });
    m_iEdtMd = iMode;
}

void ListWindow::addConditionPanes(const QString &pickListPane, QWidget *pickList, QWidget *conditions)
{
    QSplitter *upper = m_splitter->addSplitter(Qt::Horizontal);
    m_splitter->addPane(pickListPane, pickList, upper);
    m_splitter->addPane(QStringLiteral("pJkn"), conditions, upper);
    // Index 1 is the condition pane, because the pick list was added first.
    upper->setStretchFactor(1, 1);
}

void ListWindow::addKeyBarPane(QWidget *rows)
{
    // The pane takes its content's name: the bar keeps its own, by which the status texts find it.
    auto *keys = new QWidget;
    auto *keysLayout = new QVBoxLayout(keys);
    keysLayout->setContentsMargins(0, 0, 0, 0);
    keysLayout->addWidget(m_keyBar);
    m_splitter->addPane(QStringLiteral("pFky"), keys);
    // The row pane must already be in the splitter when this runs, since its index is looked up
    // here; Rt10 adds its report before calling this.
    auto *root = m_splitter->findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
    root->setStretchFactor(root->indexOf(rows), 1);
}

void ListWindow::setUpKeys(std::span<const KeyBinding> keys)
{
    m_keyBar->cOn(this);
    bindKeys(*m_keyBar, keys);
    m_keyBar->cKyS();
}

void ListWindow::removePane(const QString &key, QWidget &content)
{
    // The content has to outlive its pane: Rt10 still calls cOff on the pick list when it unloads.
    content.hide();
    m_splitter->removePane(key);
}

void ListWindow::setUpLocalTools(QAction *toolsMenu)
{
    // A controller that does not override SetLcMnu leaves this empty, which means no tools menu.
    QString list;
    listController().SetLcMnu(list);
    fillLocalTools(list, toolsMenu);
}

void ListWindow::setUpSortMenu(const QString &sSrt, QAction *sortItem)
{
    if (sortItem)
        sortItem->setVisible(!sSrt.isEmpty());
    // The map is built even without a menu item; checkedSort() later reads the choice through it.
    Sys::sySrtMnu(sSrt, m_sSrtMap);
}

void ListWindow::setUpPagingItems()
{
    // The captions keep the page size as it was at this call.
    const QString count = grids::fullWidthCount(zClt::instance().nKmx);
    const std::pair<int, QString> items[] = {{1, QStringLiteral("次の ") + count + QStringLiteral("件 (&N)")},
                                             {2, QStringLiteral("前の ") + count + QStringLiteral("件 (&P)")}};
    for (const auto &[index, caption] : items) {
        QAction *paging = menuItem(QStringLiteral("mnSelc"), index);
        paging->setText(caption);
        paging->setEnabled(false);
    }
}

QString ListWindow::checkedSort() const
{
    // Fs10 asks for this order only when the pick list supplied none.
    QString order;
    Sys::sySrtFd(m_sSrtMap, order);
    return order;
}

QString ListWindow::extractionSummary(search::uJkn *conditions, search::uLtJ *pickList)
{
    QString summary;
    if (conditions) {
        QString lines;
        // This first call only tests whether any condition is filled in; its text is dropped, and
        // the second call builds the summary.
        conditions->AdJkn(lines);
        if (!lines.isEmpty())
            conditions->AdJkn(summary, true);
    }
    if (pickList) {
        QString choice;
        pickList->AdJkn(choice);
        // A choice X alone gives "抽出条件 : X"; after conditions it is appended as " / X".
        if (!choice.isEmpty())
            summary += (summary.isEmpty() ? QStringLiteral("抽出条件 : ") : QStringLiteral(" / ")) + choice;
    }
    return summary;
}

void ListWindow::showExtracted(const core::ReportWatch &read, qint64 rows, std::int16_t iNxt, const QString &summary)
{
    QString status = grids::extractedText(rows, iNxt > 0).trimmed();
    if (!summary.isEmpty())
        status += QStringLiteral("  ") + summary;
    // The caller creates the watch before its first step, so it spans the whole extraction.
    grids::sayListStatus(read, status, Sys::PanelNormal);
}

// A sort field only moves the check mark; the next extraction takes it.
void ListWindow::onSortItem(int index)
{
    const shell::MenuArray &sort = *m_menus->array(QStringLiteral("mnSort"));
    // Setting every item keeps exactly the clicked one checked. Clicking the checked item again
    // would otherwise clear it, as Qt toggles a checkable action on each click.
    for (int i = 0; i < sort.count(); ++i) {
        if (QAction *item = sort.item(i))
            item->setChecked(i == index);
    }
}

void ListWindow::runCommand(const QString &procedure, const std::function<void()> &run)
{
    // A refused command is dropped silently, not queued. Otherwise run finishes before this
    // returns, so callers may capture locals by reference. Unlike fnMenu, nothing here commits
    // typed text.
    if (Sys::bBusy)
        return;
    Sys::CommandBusyScope busy;
    core::StepRunner step(m_reporter, procedure);
    step(run);
}

QAction *ListWindow::menuItem(const QString &array, int index) const
{
    return m_menus->item(array, index);
}

QMenu *ListWindow::subMenu(const QString &array, int index) const
{
    return m_menus->subMenu(array, index);
}

shell::MenuArray *ListWindow::menuArray(const QString &name) const
{
    return m_menus->array(name);
}

QList<QAction *> ListWindow::menuBarActions() const
{
    return m_menus->menuBarActions();
}

QAction *ListWindow::jbMain() const
{
    return menuItem(QStringLiteral("jbMain"), 0);
}

}  // namespace windows
