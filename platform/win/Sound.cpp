#include "platform/win/Sound.h"

#include "core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace platform::win {
namespace {

using PlayWav = bool (*)(const QString &);

// The player module, loaded on the first sound and kept to the end of the run; null when it
// cannot be loaded (reported once).
PlayWav player()
{
    static const PlayWav play = [] {
        QLibrary module(QStringLiteral(ZELTA_SOUND_PLAYER));
        const auto function = reinterpret_cast<PlayWav>(module.resolve("zeltaPlayWav"));
        if (!function)
            core::DiagnosticLog::write(QStringLiteral("Sound"), QStringLiteral("playWav"), module.errorString());
        return function;
    }();
    return play;
}

}  // namespace

bool playWav(const QString &path)
{
    if (!QCoreApplication::instance() || !QFileInfo(path).isFile())
        return false;
    const PlayWav play = player();
    return play && play(path);
}

}  // namespace platform::win
