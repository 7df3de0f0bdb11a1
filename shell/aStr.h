// The start window: the blank window that fills the main window while no job is current. It
// shows the program title, with the data folder's "menu.ico" when there is one, and its one
// menu "業務(&S)" pops up the job menu, as F1 on its function-key bar does.
#pragma once

#include "shell/HostWindow.h"

#include <QWidget>

class QLabel;

namespace shell {

class MenuArray;
class uFky;

class aStr : public QWidget, public HostWindow {
    Q_OBJECT
public:
    explicit aStr(QWidget *parent = nullptr);

    // Places the title panel a fifth of the way down, across the whole width, with the title.
    void SetCapt();

    QList<QAction *> menuBarActions() const override;
    QAction *jbMain() const override { return m_jbMain; }
    MenuArray *menuArray(const QString &name) const override;
    // Item 0 of group 1, "業務(&S)", pops up the job menu.
    void fnMenu(int group, int index) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();

    QWidget *ssPnl = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_caption = nullptr;
    QAction *m_jbMain = nullptr;
    MenuArray *m_mnJb = nullptr;
    uFky *m_keyBar = nullptr;
    bool m_loaded = false;
};

}  // namespace shell
