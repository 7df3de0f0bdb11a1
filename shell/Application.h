// What the shell asks of the application built on it: the start-up hook, which declares the
// job menu, and the window of each job. The named hooks the framework raises go through
// data/AppHooks.h, which the application fills too. The application installs itself before
// start-up; until then a quiet stand-in gives no job a window.
#pragma once

#include <QString>

class QWidget;

namespace shell {

class Application {
public:
    virtual ~Application() = default;

    // Runs once at start-up, after both databases are open.
    virtual void usStart() = 0;
    // The window that serves the job, not yet shown; nullptr when the job has none.
    virtual QWidget *usJobFrm(const QString &job) = 0;
};

// The installed application; nullptr puts the quiet stand-in back. It must outlive its
// installation.
void setApplication(Application *application);
Application &application();

}  // namespace shell
