// Components live on the user-interface thread: the thread of the application object.
#pragma once

namespace com {

// False without an application object, or on any other thread.
bool onUiThread();

}  // namespace com
