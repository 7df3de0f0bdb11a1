// The start window: the blank window that fills the main window while no job is current. It
// shows the program title, with the data folder's "menu.ico" when there is one, and its one
// menu "業務(&S)" pops up the job menu.
#pragma once

#include "shell/HostWindow.h"

#include <QWidget>

class QLabel;

namespace shell {

class aStr : public QWidget, public HostWindow {
    Q_OBJECT
public:
    explicit aStr(QWidget *parent = nullptr);

    // Places the title panel a fifth of the way down, across the whole width, with the title.
    void SetCapt();

    QList<QAction *> menuBarActions() const override;
    QAction *jbMain() const override { return m_jbMain; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    QWidget *ssPnl = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_caption = nullptr;
    QAction *m_jbMain = nullptr;
    bool m_loaded = false;
};

}  // namespace shell
