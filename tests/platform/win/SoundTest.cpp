#include "platform/win/Sound.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>

namespace {

// Whether a shared object whose file name contains the text is loaded in this process.
bool loaded(const char *name)
{
    return dl_iterate_phdr(
               [](dl_phdr_info *info, size_t, void *text) {
                   return std::strstr(info->dlpi_name, static_cast<const char *>(text)) ? 1 : 0;
               },
               const_cast<char *>(name))
           != 0;
}

TEST(Sound, MissingFileIsSilence)
{
    EXPECT_FALSE(platform::win::playWav(QStringLiteral("/nonexistent/警告.wav")));
}

// Qt Multimedia and the audio libraries it brings are loaded with the first sound, not at the
// start; the player module is found then. Offscreen machines have no audio device: the call
// returns quietly either way.
TEST(Sound, TheFirstSoundLoadsThePlayer)
{
    EXPECT_FALSE(loaded("libQt6Multimedia"));
    platform::win::playWav(testing_support::sourcePath(QStringLiteral("apdata/files/情報.wav")));
    EXPECT_TRUE(loaded("zelta_sound_player"));
    EXPECT_TRUE(loaded("libQt6Multimedia"));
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
