// Components live on the user-interface thread: the thread of the application object.
#pragma once

namespace com {

// False without an application object, or on any other thread.
bool onUiThread();

// Ends the process with a fatal message naming the component when called off that thread, in
// every build type: a component's state touched from two threads would be corrupted silently.
void requireUiThread(const char *component);

}  // namespace com
