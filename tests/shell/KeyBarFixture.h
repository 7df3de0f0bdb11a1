// What the tests of the function-key bar view share: the real bar library registered in a
// registry of the test's own, a business window with menu arrays that records the commands it
// is asked to run, and reading a key of the bar.
#pragma once

#include "shell/HostWindow.h"
#include "shell/MenuArray.h"
#include "shell/uFky.h"

#include <QHash>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace keybar_testing {

// Registers libPellor10.so in a per-user registry of its own for its lifetime.
class RegisteredLibrary {
public:
    RegisteredLibrary();
    ~RegisteredLibrary();
    RegisteredLibrary(const RegisteredLibrary &) = delete;
    RegisteredLibrary &operator=(const RegisteredLibrary &) = delete;

private:
    QTemporaryDir m_configHome;
    QByteArray m_savedConfigHome;
};

// A business window named like one of the program's windows: menu arrays made from captions
// ("-" a separator), a line edit that writes down the keys it gets, and the bar at its foot.
class FakeHost : public QWidget, public shell::HostWindow {
public:
    explicit FakeHost(const QString &name, QWidget *parent = nullptr);

    void addMenu(const QString &name, const QStringList &captions);
    QAction *menuItem(const QString &name, int index) const;

    void fnMenu(int group, int index) override;
    shell::MenuArray *menuArray(const QString &name) const override;

    shell::uFky *bar = nullptr;
    QLineEdit *edit = nullptr;
    std::vector<std::pair<int, int>> commands;
    QStringList keysSeen;             // "F10" for each key press that reached the line edit
    std::function<void()> during;     // runs inside fnMenu, after the command is written down

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QHash<QString, shell::MenuArray *> m_menus;
};

struct KeyItem {
    QString caption;
    QString toolTip;
    bool enabled = false;
};

// The item of a key ("F5") in a key set ("F" or "C") of the view's bar.
std::optional<KeyItem> keyItem(const shell::uFky &view, const QString &keySet, const QString &key);
QString activeKeySet(const shell::uFky &view);

// Groups 1 (mnJb) and 2 (mnFile) with a dozen items each, mnFile(2) "表を印刷(&P)", mnFile(3)
// "終了" and mnFile(5) a separator among them, and group 8 (mnWin) with four.
void addMenus(FakeHost &host);

// Shows a top-level window as the active one, with the focus on `focus` inside it.
void showActive(QWidget &window, QWidget &focus);

// A host window named "Bt01" with the library registered, its menus, and its bar bound to it.
class KeyBarTest : public testing::Test {
protected:
    KeyBarTest();

    RegisteredLibrary library;
    FakeHost host{QStringLiteral("Bt01")};
};

}  // namespace keybar_testing
