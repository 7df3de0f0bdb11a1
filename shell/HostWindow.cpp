#include "shell/HostWindow.h"

#include <QObject>

namespace shell {

void HostWindow::fnMenu(int, int) {}

bool HostWindow::fnFrmPos()
{
    return false;
}

QList<QAction *> HostWindow::menuBarActions() const
{
    return {};
}

QAction *HostWindow::jbMain() const
{
    return nullptr;
}

PaneSplitter *HostWindow::Splitter() const
{
    return nullptr;
}

MenuArray *HostWindow::menuArray(const QString &) const
{
    return nullptr;
}

bool HostWindow::StFile(QString &)
{
    return false;
}

bool HostWindow::mayClose()
{
    return true;
}

HostWindow *hostWindow(QObject *window)
{
    return dynamic_cast<HostWindow *>(window);
}

}  // namespace shell
