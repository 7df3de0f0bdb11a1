#include "shell/ShellUiHost.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    shell::ShellUiHost uiHost;
    return 0;
}
