/*
 * Hands the path to a player function looked up by name in a separate module.
 */
#include "platform/win/Sound.h"

#include "core/ProgramModule.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform::win {

bool playWav(const QString &path)
{
    // The player makes its sound object a child of the application object, so one must exist.
    if (!QCoreApplication::instance() || !QFileInfo(path).isFile())
        return false;
    using Play = bool(const QString &);
    Play *const play = core::moduleFunction<Play>(QStringLiteral(ZELTA_SOUND_PLAYER), "zeltaPlayWav");
    return play && play(path);
}

}  // namespace platform::win
