/*
 * Checks the banner shown while the program works: its text, its place, how it is painted and how
 * it gives way to dialogs. The banner is reached through static calls: cMsg shows it or changes
 * its text, shown returns it while a wait is on, and cEnd hides it and ends the wait. The same
 * window is used again for later waits, so state could pass from test to test, and the fixture
 * ends the wait after each one. Sys::sAppTtl and Sys::bBusy are shared with the program: the title
 * decides where the banner is centred, and the flag is set while it is up.
 */
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/TwipsGeometry.h"
#include "shell/aMDI.h"
#include "shell/sbWait.h"

#include "tests/support/Waits.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class WaitBanner : public testing::Test {
protected:
    // An empty title stands for early start-up, in which the banner is centred on the screen.
    // Tests that want it on the main window set a title themselves.
    WaitBanner() : m_title(Sys::sAppTtl) { Sys::sAppTtl.clear(); }
    ~WaitBanner() override
    {
        // Ends the wait even when a test stopped early, since the banner would otherwise stay up
        // for the next one.
        shell::sbWait::cEnd();
        Sys::sAppTtl = m_title;
    }
    // Valid only between cMsg and cEnd, because shown returns null at other times.
    static QLabel &line() { return *shell::sbWait::shown()->findChild<QLabel *>(QStringLiteral("SSPanel1")); }
    static QString text() { return line().text(); }

private:
    QString m_title;
};

TEST_F(WaitBanner, AnEmptyTextBecomesTheDefaultForTheCallerToo)
{
    // A variable and not a literal, because cMsg writes the default text back into it.
    QString message;
    shell::sbWait::cMsg(message);
    EXPECT_EQ(message, QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽ問合せ中 お待ちください"));
    EXPECT_EQ(text(), message);
    EXPECT_TRUE(shell::sbWait::shown()->isVisible());
    EXPECT_TRUE(Sys::bBusy);
}

TEST_F(WaitBanner, EarlyInStartUpItIsCentredOnTheScreenLaterOnTheMainWindow)
{
    shell::sbWait::cMsg(QStringLiteral("起動中です しばらくお待ちください"));
    const QRect screen = platform::win::pixelsToTwips(QGuiApplication::primaryScreen()->geometry());
    // 30 twips are 2 pixels at 15 twips to the pixel, enough for the rounding of odd sizes.
    EXPECT_NEAR(shell::frameGeometryTwips(*shell::sbWait::shown()).center().x(), screen.center().x(), 30);
    EXPECT_NEAR(shell::frameGeometryTwips(*shell::sbWait::shown()).center().y(), screen.center().y(), 30);
    // The wait must end here: a further message to a banner already up changes only its text and
    // would leave it in the middle of the screen.
    shell::sbWait::cEnd();

    shell::aMDI main;
    main.setGeometry(20, 30, 500, 300);
    main.show();
    Sys::sAppTtl = QStringLiteral("名簿");
    shell::sbWait::cMsg();
    const QRect outer = shell::frameGeometryTwips(main);
    EXPECT_NEAR(shell::frameGeometryTwips(*shell::sbWait::shown()).center().x(), outer.center().x(), 30);
    EXPECT_NEAR(shell::frameGeometryTwips(*shell::sbWait::shown()).center().y(), outer.center().y(), 30);
}

TEST_F(WaitBanner, ASecondMessageOnlyChangesTheText)
{
    shell::sbWait::cMsg(QStringLiteral("集計を開始します"));
    shell::sbWait *banner = shell::sbWait::shown();
    // Moved away from its own place, so that a second message that placed it again would be
    // noticed.
    banner->move(banner->pos() + QPoint(40, 20));
    const QPoint moved = banner->pos();
    shell::sbWait::cMsg(QStringLiteral("出力中です"));
    EXPECT_EQ(shell::sbWait::shown(), banner);
    EXPECT_EQ(banner->pos(), moved);
    EXPECT_EQ(text(), QStringLiteral("出力中です"));
}

TEST_F(WaitBanner, ShownAgainItIsTheSameWindowPlacedAnew)
{
    shell::sbWait::cMsg(QStringLiteral("集計を開始します"));
    shell::sbWait *banner = shell::sbWait::shown();
    const QPoint placed = banner->pos();
    banner->move(placed + QPoint(40, 20));
    shell::sbWait::cEnd();
    // The pointer outlives cEnd, which hides the window without destroying it, although shown
    // gives null from then on.
    EXPECT_FALSE(banner->isVisible());

    shell::sbWait::cMsg(QStringLiteral("出力中です"));
    EXPECT_EQ(shell::sbWait::shown(), banner);
    // A new wait forgets the move made during the last one and returns to the computed place.
    EXPECT_EQ(banner->pos(), placed);
}

// The line is shown from a picture kept per text: on the screen it must equal a label of the
// same look painted whole, for a new text, a text shown before and the banner shown again.
TEST_F(WaitBanner, TheLineOnTheScreenEqualsTheLinePaintedWhole)
{
    const auto expectScreenShowsTheLine = [](const char *when) {
        const shell::sbWait &banner = *shell::sbWait::shown();
        const QLabel &shown = line();
        // Takes the banner's window from the screen and cuts out the label's rectangle, so the
        // comparison is with what is displayed and not with what the label would paint if asked.
        const QImage screen = banner.screen()->grabWindow(banner.winId()).toImage().copy(shown.geometry());
        QLabel whole;
        whole.setFrameStyle(shown.frameStyle());
        whole.setAlignment(shown.alignment());
        whole.setFont(shown.font());
        // The banner's light background, set on the label itself: a palette only inherited
        // would not carry over.
        QPalette look = shown.palette();
        look.setColor(QPalette::Window, look.color(QPalette::Window));
        whole.setPalette(look);
        // Without this the label would leave its background unpainted and the two pictures would
        // differ outside the letters.
        whole.setAutoFillBackground(true);
        whole.setText(shown.text());
        whole.resize(shown.size());
        ASSERT_FALSE(screen.isNull()) << when;
        // Both are brought to one format without alpha, as QImage compares pixels reliably only
        // between like formats.
        EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32), whole.grab().toImage().convertToFormat(QImage::Format_RGB32))
            << when;
    };
    shell::sbWait::cMsg(QStringLiteral("更新中です しばらくお待ち下さい"));
    expectScreenShowsTheLine("first text");
    shell::sbWait::cMsg(QStringLiteral("出力中です"));
    expectScreenShowsTheLine("second text");
    // The same text as the first, so this time the line can come from the picture kept for it.
    shell::sbWait::cMsg(QStringLiteral("更新中です しばらくお待ち下さい"));
    expectScreenShowsTheLine("first text again");
    shell::sbWait::cEnd();
    shell::sbWait::cMsg(QStringLiteral("更新中です しばらくお待ち下さい"));
    expectScreenShowsTheLine("shown again");
}

TEST_F(WaitBanner, ClosingLeavesTheProgramIdleWhateverItWasBefore)
{
    // Busy before the banner came up, so the false at the end shows that cEnd clears the flag and
    // does not restore the earlier value.
    Sys::bBusy = true;
    shell::sbWait::cMsg();
    shell::sbWait::cEnd();
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_EQ(shell::sbWait::shown(), nullptr);
}

// The banner stays on top: a dialog opened under it (a save's refusal) would lie beneath it. It
// steps aside while a modal dialog is open and comes back after, unless the wait ended meanwhile.
TEST_F(WaitBanner, StepsAsideWhileAModalDialogIsOpen)
{
    for (const bool endedMeanwhile : {false, true}) {
        SCOPED_TRACE(endedMeanwhile ? "the wait ended while the dialog was open" : "the wait goes on");
        shell::sbWait::cMsg(QStringLiteral("保存中です"));
        // A guarded pointer, so a banner destroyed during the dialog would read as null and not
        // dangle.
        QPointer<shell::sbWait> banner = shell::sbWait::shown();
        ASSERT_TRUE(banner && banner->isVisible());
        QDialog dialog;
        dialog.setModal(true);
        bool steppedAside = false;
        // Runs once exec has started the dialog's event loop. It waits there for the banner to
        // hide, ends the wait in the second round, and then closes the dialog so that exec
        // returns.
        QTimer::singleShot(0, &dialog, [&] {
            steppedAside = testing_support::waitUntil([&] { return !banner->isVisible(); });
            if (endedMeanwhile)
                shell::sbWait::cEnd();
            dialog.accept();
        });
        dialog.exec();
        EXPECT_TRUE(steppedAside);
        // Polled, because the banner may come back only after further events. In the second round
        // it must stay hidden, and shown must stay null.
        EXPECT_TRUE(testing_support::waitUntil([&] { return banner->isVisible() == !endedMeanwhile; }));
        EXPECT_EQ(shell::sbWait::shown() != nullptr, !endedMeanwhile);
        // In the second round the wait is already over, so this also shows that cEnd may be called
        // twice.
        shell::sbWait::cEnd();
    }
}

}  // namespace
