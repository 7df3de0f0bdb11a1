#include "platform/win/Sound.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(Sound, MissingFileIsSilence)
{
    EXPECT_FALSE(platform::win::playWav(QStringLiteral("/nonexistent/警告.wav")));
}

TEST(Sound, PlayingWithoutAnAudioDeviceNeverFails)
{
    // Offscreen machines have no audio device; the call must return quietly either way.
    platform::win::playWav(testing_support::sourcePath(QStringLiteral("apdata/files/情報.wav")));
    SUCCEED();
}

TEST(Twips, FifteenToThePixelAtNinetySixDots)
{
    if (QGuiApplication::primaryScreen()->logicalDotsPerInch() != 96)
        GTEST_SKIP() << "the screen is not 96 dpi";
    EXPECT_EQ(platform::win::twipsToPixels(1350), 90);
    EXPECT_EQ(platform::win::twipsToPixels(QSize(4545, 1200)), QSize(303, 80));
    EXPECT_DOUBLE_EQ(platform::win::pixelsToTwips(20), 300);
}

}  // namespace
