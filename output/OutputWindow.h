// What the print previews and the export window share: a modal dialog with a menu bar of
// numbered menu arrays, the function-key bar at its foot bound to those items, status texts,
// the page-key state of the two previews, and the place of a sub-window over the current
// business window.
#pragma once

#include "shell/HostWindow.h"

#include "platform/win/Printers.h"

#include <QDialog>
#include <QMap>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QMenu;
class QMenuBar;

namespace shell {
class MenuArray;
class uFky;
}

namespace output {

class OutputWindow : public QDialog, public shell::HostWindow {
    Q_OBJECT
public:
    explicit OutputWindow(QWidget *parent = nullptr);

    shell::MenuArray *menuArray(const QString &name) const override;
    shell::uFky *keyBar() const { return uFky; }
    QMenuBar *menuBar() const { return m_menuBar; }
    // The page-key state last applied; -1 until one is applied.
    int pageKeyState() const { return iPgSt; }

    // The page state of a page among pages: 4 one page, 1 the first, 3 the last, 2 between.
    static int pageState(int page, int pages);

protected:
    struct Item {
        QString caption;  // "-" for a separator
        QString shortcut;
    };
    struct Key {
        const char16_t *key;  // "F1".."F12", "C1".."C12"
        int group;
        int item;
        const char16_t *caption;
    };
    // Binds the key bar to the window, then the keys to their menu items.
    void bindKeys(std::initializer_list<Key> keys);
    // Reports a failing step through the window's reporter (its object name).
    void ErrRpt(const QString &procedure, const QString &description) const;
    // Runs once per opening, whichever way the window closes; startOpening arms it again.
    virtual void Form_Unload() {}
    void startOpening() { m_unloaded = false; }
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    // A top menu of the bar and the array of its items, numbered in order from 0; item clicks
    // run fnMenu(group, index).
    QMenu *addMenu(const QString &title, const QString &arrayName, int group, std::initializer_list<Item> items);
    // The top menus themselves as an array (group 1).
    void setTopMenus(const QString &arrayName, const QList<QAction *> &tops);
    // Enables and disables the four page items of group 10 for a page state, unless it is the
    // state applied last.
    void StPgKy(int state);
    void forgetPageKeyState() { iPgSt = -1; }
    void fnPnlTx(const QString &text, int kind = 0);
    // Says how a print ended: where a PDF went, or that the user cancelled it, on the status
    // line; a failure with its reason in a message box, and to the reporter.
    void reportPrint(const platform::win::PrintTarget &result, const QString &procedure);
    // Moves the window over the current business window, as a sub-window is placed.
    void placeAsSubWindow();
    // Page Down and Page Up turn the preview's page (step +1 or -1) whatever control has the
    // focus: a list that held it would take them as a new choice of its own.
    void bindPageKeys(std::function<void(int step)> turn);

    shell::uFky *uFky = nullptr;

private:
    QMenuBar *m_menuBar = nullptr;
    QMap<QString, shell::MenuArray *> m_arrays;
    void unloadOnce();

    int iPgSt = -1;
    bool m_unloaded = true;
};

}  // namespace output
