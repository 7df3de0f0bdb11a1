// Sounds that accompany messages: a WAV file played asynchronously, as the platform's sound
// service did. A machine without an audio device, or a file that cannot be read, is silent.
#pragma once

#include <QString>

namespace platform::win {

// Starts playing and returns at once; false when nothing will be heard.
bool playWav(const QString &path);

}  // namespace platform::win
