// What the tests of the shell's windows share: a main window of a known size on the offscreen
// screen, an application whose jobs get plain host windows, and the program-wide values put
// back afterwards.
#pragma once

#include "core/Variant.h"
#include "shell/Application.h"
#include "shell/HostWindow.h"
#include "shell/aMDI.h"
#include "tests/support/FakeUiHost.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace shell_testing {

// A business window: its menus, its "業務(&S)" menu, its local tools and sort menus (each with
// item 0 made at design), a layout it counts, the files it was handed, and what it saw of the
// program-wide values when it was first shown (its load).
class FakeWindow : public QWidget, public shell::HostWindow {
public:
    explicit FakeWindow(const QString &job);

    QList<QAction *> menuBarActions() const override;
    QAction *jbMain() const override { return m_jbMain; }
    bool fnFrmPos() override;
    shell::MenuArray *menuArray(const QString &name) const override;
    bool StFile(QString &path) override;
    bool holdsUnsavedText() override;

    QString job;
    int layouts = 0;
    QString jobAtLoad;
    QObject *currentAtLoad = nullptr;
    shell::MenuArray *mnLocal = nullptr;
    shell::MenuArray *mnSort = nullptr;
    bool takesFiles = true;
    QStringList files;  // the paths StFile was given
    bool unsaved = false;  // holds text not yet stored
    QStringList askedUnder;  // the current job name at each question whether it holds such text

protected:
    void showEvent(QShowEvent *event) override;

private:
    QMenu *m_file = nullptr;
    QAction *m_jbMain = nullptr;
    bool m_loaded = false;
};

// Gives each job a new FakeWindow, except the jobs listed as having none; the test records the
// hooks the framework raises. Its start hook names the program and declares one group of jobs.
class FakeApplication final : public shell::Application {
public:
    void usStart() override;
    QWidget *usJobFrm(const QString &job) override;

    QString title = QStringLiteral("名簿");
    QStringList jobs{QStringLiteral("A"), QStringLiteral("B")};
    int starts = 0;
    QStringList withoutWindow;
    QStringList asked;  // the jobs usJobFrm was asked for
    QStringList hooks;  // "name:first argument"
    std::vector<QPointer<FakeWindow>> made;
};

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // Sets the main window's client area to this size in pixels.
    void setClientSize(int width, int height);
    // Declares groups "G1".. with the given items ("" a separator) and starts the panel.
    void declareAndStart(const std::vector<QStringList> &groups);

    shell::aJob &panel() const;
    QToolButton *item(int index) const;
    QAction *menuItem(int group, int index) const;
    // The geometry a rectangle in twips takes in pixels.
    static QRect px(double left, double top, double width, double height);

    testing_support::FakeUiHost ui;
    FakeApplication application;
    std::unique_ptr<shell::aMDI> main;
    QHash<QString, core::Variant> settings;  // what the user-setting reader answers

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

}  // namespace shell_testing
