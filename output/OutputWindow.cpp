/*
 * Carries menu clicks to fnMenu as a group and an index, and hands the key bar the same kind of
 * numbers for its keys. addMenu makes a menu and files its array by name; setTopMenus then puts
 * the menus on the bar. Every close ends in unloadOnce, which lets Form_Unload run once until
 * startOpening arms it again. Status texts go to the key bar's panel.
 */
#include "output/OutputWindow.h"

#include "shell/Layout.h"
#include "shell/MenuArray.h"
#include "shell/TwipsGeometry.h"
#include "shell/uFky.h"

#include "core/ErrorReport.h"
#include "core/Messages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace output {

OutputWindow::OutputWindow(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    // The member hides the class of the same name, hence the qualified type.
    uFky = new shell::uFky(this);
    uFky->setObjectName(QStringLiteral("uFky"));
}

shell::MenuArray *OutputWindow::menuArray(const QString &name) const
{
    return m_arrays.value(name, nullptr);
}

int OutputWindow::pageState(int page, int pages)
{
    // No pages at all also counts as 4, which StPgKy turns into four disabled items.
    if (pages <= 1)
        return 4;
    if (page <= 1)
        return 1;
    return page >= pages ? 3 : 2;
}

QMenu *OutputWindow::addMenu(const QString &title, const QString &arrayName, int group, std::initializer_list<Item> items)
{
    auto *menu = new QMenu(title, this);
    auto *array = new shell::MenuArray(nullptr, this);
    for (const Item &item : items) {
        QAction *action = item.caption == QStringLiteral("-") ? menu->addSeparator() : menu->addAction(item.caption);
        if (item.caption == QStringLiteral("-"))
            action->setText(QStringLiteral("-"));
        // The key bar runs the keys; the menu only shows them.
        if (!item.shortcut.isEmpty())
            action->setText(item.caption + u'\t' + item.shortcut);
        // Separators take a number too: in "A", "-", "B" the last item is 2. The items given to
        // bindKeys must count them.
        array->append(action);
    }
    connect(array, &shell::MenuArray::triggered, this, [this, group](int index) { fnMenu(group, index); });
    m_arrays.insert(arrayName, array);
    return menu;
}

void OutputWindow::setTopMenus(const QString &arrayName, const QList<QAction *> &tops)
{
    auto *array = new shell::MenuArray(nullptr, this);
    for (QAction *top : tops) {
        m_menuBar->addAction(top);
        array->append(top);
    }
    m_arrays.insert(arrayName, array);
}

void OutputWindow::StPgKy(int state)
{
    // forgetPageKeyState sets -1, which makes the next call apply its state even if it is the old
    // one.
    if (state == iPgSt)
        return;
    switch (state) {
    case 1:
        uFky->SetEnb(10, QStringLiteral("0.1"), false);
        uFky->SetEnb(10, QStringLiteral("2.3"), true);
        break;
    case 3:
        uFky->SetEnb(10, QStringLiteral("0.1"), true);
        uFky->SetEnb(10, QStringLiteral("2.3"), false);
        break;
    default:
        // State 2 enables all four items; 4 disables them.
        uFky->SetEnb(10, QStringLiteral("0.1.2.3"), state == 2);
    }
    iPgSt = state;
}

void OutputWindow::fnPnlTx(const QString &text, int kind)
{
    uFky->PanelTx(text, kind);
}

void OutputWindow::bindKeys(std::initializer_list<Key> keys)
{
    uFky->cOn(this);
    for (const Key &key : keys)
        uFky->cKey(QString::fromUtf16(key.key), key.group, std::int16_t(key.item), QString::fromUtf16(key.caption));
    uFky->cKyS();
}

void OutputWindow::reportPrint(const platform::win::PrintTarget &result, const QString &procedure)
{
    switch (result.state) {
    case platform::win::PrintTarget::Ready:
        // A print without a file name leaves the status line as it was.
        if (!result.file.isEmpty())
            fnPnlTx(QStringLiteral("%1 に印刷しました").arg(result.file));
        break;
    case platform::win::PrintTarget::Cancelled:
        fnPnlTx(QStringLiteral("印刷を取り消しました"));
        break;
    case platform::win::PrintTarget::Failed:
        fnPnlTx(QStringLiteral("印刷できません"), Sys::PanelWarning);
        // The status line and the report come before the message box, so both are done when the
        // user sees it.
        ErrRpt(procedure, result.why);
        Sys::syMsgBox(QStringLiteral("注意:印刷できません\r") + result.why);
        break;
    }
}

void OutputWindow::ErrRpt(const QString &procedure, const QString &description) const
{
    core::ErrorReporter(objectName()).report(procedure, description);
}

void OutputWindow::unloadOnce()
{
    if (m_unloaded)
        return;
    // Set before the call, so a Form_Unload that closes the window does not start itself again.
    m_unloaded = true;
    Form_Unload();
}

void OutputWindow::closeEvent(QCloseEvent *event)
{
    unloadOnce();
    // QDialog's handler rejects a visible dialog and so comes to done(), where the flag makes the
    // second unloadOnce do nothing. accept() and Escape reach done() directly.
    QDialog::closeEvent(event);
}

void OutputWindow::done(int result)
{
    unloadOnce();
    QDialog::done(result);
}

void OutputWindow::placeAsSubWindow()
{
    int left = 0, top = 0, width = 0, height = 0;
    Sys::sySbWinPos(left, top, width, height);
    // Without a usable size the window keeps its own geometry.
    if (width > 0 && height > 0)
        shell::setGeometryTwips(*this, left, top, width, height);
}

void OutputWindow::bindPageKeys(std::function<void(int step)> turn)
{
    for (const auto &[key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // The shortcut takes the key before the focused control sees it, so `turn` has to do the
        // whole page change. Call this once per window: Qt treats two shortcuts on one key as
        // ambiguous and does not send activated.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [turn, step] { turn(step); });
    }
}

}  // namespace output
