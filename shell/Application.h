// What the shell asks of the application built on it: the start-up hook, which declares the
// job menu; the window of each job; and the named hooks the framework raises. The application
// installs itself before start-up; until then a quiet stand-in gives no job a window and
// ignores every hook.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <vector>

class QWidget;

namespace shell {

class Application {
public:
    virtual ~Application() = default;

    // Runs once at start-up, after both databases are open.
    virtual void usStart() = 0;
    // The window that serves the job, not yet shown; nullptr when the job has none.
    virtual QWidget *usJobFrm(const QString &job) = 0;
    // A named hook; answers go into the arguments. Unknown names leave them as they are.
    virtual void usHook(const QString &name, std::vector<core::Variant> &arguments) = 0;
};

// The installed application; nullptr puts the quiet stand-in back. It must outlive its
// installation.
void setApplication(Application *application);
Application &application();

}  // namespace shell
