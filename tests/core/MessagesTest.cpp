/*
 * Drives the static Sys functions for message boxes, panel texts, sounds and text search, and
 * reads the outcome from a fake host that records boxes, panel texts and sounds. The host and,
 * where sound files matter, the temporary folder are declared before the calls under test. The
 * sound flags and the job name are shared by the whole program, so a test that sets them puts them
 * back; otherwise later tests would get sounds or captions they did not ask for.
 */
#include "core/Messages.h"
#include "core/Sys.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// When no kind is recognised, kind and sound are "" and shown equals message, colon included.
struct KindCase {
    const char16_t *message;
    const char16_t *kind;
    const char16_t *shown;
    const char16_t *sound;  // "" when none plays
};

// All three sounds are switched on, so a missing sound can come from the message alone and not
// from a flag. The host is new for each case, which is why exactly one recorded box is expected.
class MessageKinds : public testing::TestWithParam<KindCase> {
protected:
    void SetUp() override { Sys::bWav警告 = Sys::bWav情報 = Sys::bWav問合 = true; }
    void TearDown() override { Sys::bWav警告 = Sys::bWav情報 = Sys::bWav問合 = false; }
    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
};

TEST_P(MessageKinds, PrefixChoosesKindAndSoundAndIsRemoved)
{
    const KindCase &c = GetParam();
    QString message = QString::fromUtf16(c.message);
    Sys::syMsgBox(message);

    // Stops here when nothing was recorded, since the next lines index the first element.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, QString::fromUtf16(c.kind));
    EXPECT_EQ(ui.messages[0].message, QString::fromUtf16(c.shown));
    EXPECT_EQ(message, QString::fromUtf16(c.shown)) << "the caller's text loses the prefix too";
    const QString sound = QString::fromUtf16(c.sound);
    // A row without a sound expects an empty list, so a sound played for an unrecognised prefix
    // fails as well.
    EXPECT_EQ(ui.sounds, sound.isEmpty() ? QStringList() : QStringList{Sys::sApFld + sound});
}

// The kind 注意 shares 問合.wav. The row with "告:" guards against a plain search in a joined list such
// as "警告:注意:問合:情報:", where that text does occur, though in the middle of a prefix.
INSTANTIATE_TEST_SUITE_P(
    Sys, MessageKinds,
    testing::Values(
        KindCase{u"情報:ﾚｯｽﾝﾓ-ﾄﾞが変更されました(ﾃﾞ-ﾀ-ﾍﾞ-ｽ変更)", u"情報",
                 u"ﾚｯｽﾝﾓ-ﾄﾞが変更されました(ﾃﾞ-ﾀ-ﾍﾞ-ｽ変更)", u"情報.wav"},
        KindCase{u"警告:削除できません", u"警告", u"削除できません", u"警告.wav"},
        KindCase{u"問合:削除しますか", u"問合", u"削除しますか", u"問合.wav"},
        KindCase{u"注意:保存されていません", u"注意", u"保存されていません", u"問合.wav"},
        KindCase{u"警告:", u"", u"警告:", u""},                    // too short to carry a kind
        KindCase{u"告:注意して下さい", u"", u"告:注意して下さい", u""},  // not a whole prefix
        KindCase{u"保存しました", u"", u"保存しました", u""}));

// The 情報 flag is off, so the first box is silent; the second sounds because 注意 goes by the 問合
// flag.
TEST(MessageBox, PlaysOnlyTheSoundsWhoseFileWasFound)
{
    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
    Sys::bWav問合 = true;
    Sys::bWav情報 = false;
    Sys::syMsgBox(QStringLiteral("情報:完了"));
    Sys::syMsgBox(QStringLiteral("注意:確認"));
    Sys::bWav問合 = false;
    EXPECT_EQ(ui.sounds, QStringList{Sys::sApFld + QStringLiteral("問合.wav")});
}

// The answer is true when the user refuses, so a caller must read true as No. The variable holds
// the opposite value before each asking call, which proves that both results are written.
TEST(MessageBox, AnswerVariableAsksAndReceivesTrueForNo)
{
    testing_support::FakeUiHost ui;
    bool answer = false;
    ui.refuse = true;
    Sys::syMsgBox(QStringLiteral("問合:削除しますか"), &answer);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(ui.messages.back().question);

    ui.refuse = false;
    Sys::syMsgBox(QStringLiteral("問合:削除しますか"), &answer);
    EXPECT_FALSE(answer);

    Sys::syMsgBox(QStringLiteral("完了"));
    EXPECT_FALSE(ui.messages.back().question);
}

// An omitted caption and an explicit null QString must stay distinguishable: the first takes the
// job name, the second leaves the caption empty.
TEST(MessageBox, CaptionDefaultsToTheCurrentJobButAGivenEmptyCaptionStays)
{
    testing_support::FakeUiHost ui;
    Sys::sActJob = QStringLiteral("個人台帳");
    Sys::syMsgBox(QStringLiteral("完了"));
    Sys::syMsgBox(QStringLiteral("完了"), nullptr, QString());
    Sys::sActJob.clear();
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("個人台帳"));
    EXPECT_EQ(ui.messages[1].caption, QString());
}

// Positions count from 1: in the first row two prefixes of three characters come before the match,
// giving 7. Empty search text reports position 1 and yet returns false, so the position alone does
// not tell whether something was found.
TEST(InStr, FindsTextWithoutRegardToCaseOrWidth)
{
    struct Case {
        const char16_t *text, *find;
        qsizetype position;
        bool found;
    };
    const Case cases[] = {
        {u"警告:注意:問合:情報:", u"問合:", 7, true},
        {u"xABCx", u"abc", 2, true},
        {u"ＡＢＣ", u"bc", 2, true},
        {u"abc", u"", 1, false},
        {u"abc", u"d", 0, false},
    };
    for (const Case &c : cases) {
        // Starts at a value no row expects, so a call that leaves the position unwritten fails.
        qsizetype position = -1;
        EXPECT_EQ(Sys::syInStr(QString::fromUtf16(c.text), QString::fromUtf16(c.find), &position), c.found)
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(position, c.position);
    }
}

// Each of the three texts reaches the panel, but the normal one adds no sound.
TEST(PanelText, InformationAndWarningSoundEvenWithoutABar)
{
    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
    Sys::bWav情報 = Sys::bWav警告 = true;
    Sys::syPanelTx(QStringLiteral("登録しました"), Sys::PanelInformation);
    Sys::syPanelTx(QStringLiteral("入力して下さい"), Sys::PanelWarning);
    Sys::syPanelTx(QStringLiteral("検索中"), Sys::PanelNormal);
    Sys::bWav情報 = Sys::bWav警告 = false;
    EXPECT_EQ(ui.sounds, (QStringList{Sys::sApFld + QStringLiteral("情報.wav"), Sys::sApFld + QStringLiteral("警告.wav")}));
    ASSERT_EQ(ui.panel.size(), 3u);
    EXPECT_EQ(ui.panel[1], std::make_pair(QStringLiteral("入力して下さい"), 4));
}

TEST(SoundFiles, AreLookedForOnlyWhenTheSettingAsksForIt)
{
    testing_support::TempDataFolder folder;
    for (const char16_t *name : {u"警告.wav", u"問合.wav"}) {
        QFile file(Sys::sApFld + QString::fromUtf16(name));
        // Opening for writing creates an empty file, so the flags cannot depend on what a sound
        // file contains.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Sys::sjWav(core::Variant(0));
    EXPECT_FALSE(Sys::bWav警告 || Sys::bWav情報 || Sys::bWav問合);

    Sys::sjWav(core::Variant(QStringLiteral("1")));
    EXPECT_TRUE(Sys::bWav警告);
    EXPECT_FALSE(Sys::bWav情報);
    EXPECT_TRUE(Sys::bWav問合);
    Sys::sjWav(core::Variant(0));
}

}  // namespace
