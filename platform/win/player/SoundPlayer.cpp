// The sound player, a module of its own: Qt Multimedia and the audio and codec libraries it
// brings are loaded on the first sound, not at every start of the program.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

// Starts playing and returns at once; false when there is no audio device.
extern "C" Q_DECL_EXPORT bool zeltaPlayWav(const QString &path)
{
    if (QMediaDevices::defaultAudioOutput().isNull())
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
