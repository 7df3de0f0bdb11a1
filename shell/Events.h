// Lets the window messages queued so far run, as the program does where an operation must
// show its progress or let the user's clicks through. Handlers that must not run meanwhile
// check the busy state.
#pragma once

namespace shell {

void letMessagesRun();

}  // namespace shell
