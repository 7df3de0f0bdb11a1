/*
 * Runs plain QLineEdits through the input method and keystroke helpers: hints set and read back,
 * composition events sent by hand, and Ctrl keys posted to the queue. The composition test carries
 * state from one event to the next, so its steps depend on their order.
 */
#include "platform/win/InputMethod.h"
#include "platform/win/KeyStrokes.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace platform::win;

TEST(InputMethod, ClosedMeansLatinOnlyAndTheConversionModeSaysWhichLettersComeFirst)
{
    QLineEdit edit;
    setInputMethod(edit, false);
    EXPECT_FALSE(inputMethodOpen(edit));
    setInputMethod(edit, true, ImeRoman);
    EXPECT_TRUE(inputMethodOpen(edit));
    EXPECT_TRUE(inputMethodPrefersLatin(edit)) << "half-width alphanumerics";
    setInputMethod(edit, true);
    EXPECT_TRUE(inputMethodPrefersLatin(edit)) << "no conversion mode keeps the preference";
    setInputMethod(edit, true, ImeNative | ImeFullShape | ImeRoman);
    EXPECT_FALSE(inputMethodPrefersLatin(edit)) << "hiragana";
    // A new QLineEdit has no hints, so with the two Latin ones masked off nothing may remain.
    EXPECT_EQ(edit.inputMethodHints() & ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin), Qt::ImhNone)
        << "other hints of the widget are left alone";
}

TEST(InputMethod, TheReadingIsTheLastKanaFormOfTheComposition)
{
    // Watching has to start before the first event, as the reading comes from the kana seen on the
    // way.
    watchComposition();
    QLineEdit edit;
    const auto compose = [&edit](const QString &preedit, const QString &commit = QString()) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(&edit, &event);
    };
    compose(QStringLiteral("やまだ"));
    EXPECT_EQ(compositionText(), u"やまだ");
    // Three full-width kana become four half-width characters, because the voiced mark of だ stands
    // alone.
    EXPECT_EQ(compositionReading(), u"ﾔﾏﾀﾞ");
    compose(QStringLiteral("山田"));
    EXPECT_EQ(compositionText(), u"山田");
    EXPECT_EQ(compositionReading(), u"ﾔﾏﾀﾞ") << "converted text keeps the reading it was typed as";
    compose(QString(), QStringLiteral("山田"));
    EXPECT_EQ(compositionText(), u"");
    EXPECT_EQ(compositionReading(), u"") << "no composition, no reading";
}

TEST(KeyStrokes, VirtualKeyCodesNameQtKeys)
{
    // Letters and digits share their ASCII codes, so 67 is 'C'.
    EXPECT_EQ(keyOfVirtualKey(67), Qt::Key_C);
    EXPECT_EQ(keyOfVirtualKey('5'), Qt::Key_5);
    EXPECT_EQ(keyOfVirtualKey(0x74), Qt::Key_F5);
    EXPECT_EQ(keyOfVirtualKey(0x2E), Qt::Key_Delete);
    EXPECT_EQ(keyOfVirtualKey(0xBA), Qt::Key_unknown);
}

TEST(KeyStrokes, CtrlAndAKeyReachTheWidgetAsTyped)
{
    QLineEdit edit(QStringLiteral("山田 花子"));
    edit.deselect();
    // Emptied so that text left from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    postCtrlKey(edit, 'A');
    postCtrlKey(edit, 67);
    // Posted keys wait in the queue until here and arrive in order: select all must precede copy,
    // which needs a selection.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit.selectedText(), u"山田 花子");
    EXPECT_EQ(QApplication::clipboard()->text(), u"山田 花子");
}

}  // namespace
