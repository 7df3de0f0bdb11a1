/*
 * Construction runs the two installers, so both are done before start() calls Sys::Main and, on
 * success, gives m_uiHost the job panel.
 */
#include "app/Program.h"

#include "roster/Usr.h"
#include "shell/QtTranslation.h"
#include "shell/Startup.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"

namespace app {

Program::Program()
{
    shell::installQtTranslation();
    roster::Usr::install();
}

bool Program::start(const QString &programFile)
{
    if (!Sys::Main(programFile))
        return false;
    m_uiHost.setJobPanel(shell::aMDI::instance()->jobPanel());
    return true;
}

}  // namespace app
