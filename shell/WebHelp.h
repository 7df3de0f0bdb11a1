// The help command of the business windows and dialogs: opens the help site's page of the
// current job.
#pragma once

#include <QString>

namespace Sys {

// The page is the application's answer to the hook "WebHelp"; without one, the program name in
// lower case less a trailing digit (a numbered edition shares its help). The argument is
// not used.
void WebHelp(const QString &unused = QString());

}  // namespace Sys
