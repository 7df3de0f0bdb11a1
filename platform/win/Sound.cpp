#include "platform/win/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace platform::win {

bool playWav(const QString &path)
{
    if (!QCoreApplication::instance() || !QFileInfo(path).isFile()
        || QMediaDevices::defaultAudioOutput().isNull())
        return false;

    // The effect lives until it has played (or failed to load), then deletes itself.
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    const auto finishWhenDone = [effect] {
        if (effect->status() == QSoundEffect::Error || !effect->isPlaying())
            effect->deleteLater();
    };
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, finishWhenDone);
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, finishWhenDone] {
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
        else if (effect->status() == QSoundEffect::Error)
            finishWhenDone();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    return true;
}

}  // namespace platform::win
