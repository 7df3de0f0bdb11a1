// The program as a whole: Qt's own texts in Japanese, the shell's user-interface services, the
// roster application built on the shell, and start-up. The executable and the start-up
// benchmark run exactly this.
#pragma once

#include "shell/ShellUiHost.h"

#include <QCoreApplication>
#include <QString>

namespace app {

class Program {
public:
    Program();

    // Starts the program; false when start-up ended it (it has said why). The program file
    // gives the program folder and the name of the main database.
    [[nodiscard]] bool start(const QString &programFile = QCoreApplication::applicationFilePath());

private:
    shell::ShellUiHost m_uiHost;
};

}  // namespace app
