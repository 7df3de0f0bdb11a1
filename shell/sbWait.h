// The wait banner: a borderless strip with one line of text that stays on screen while a long
// operation runs. Showing it makes the program busy, closing it makes the program idle.
#pragma once

#include <QWidget>

namespace shell {

class BannerLine;

class sbWait : public QWidget {
    Q_OBJECT
public:
    // Shows the banner with the text ("ﾃﾞｰﾀｰﾍﾞｰｽ問合せ中 お待ちください" when empty, which the
    // caller's text receives too) and enters the busy state. While it is shown, a new text
    // replaces the old one and the banner stays where it is.
    static void cMsg(QString &text);
    static void cMsg(const QString &text = QString());
    // Hides the banner and leaves the busy state, whatever it was before.
    static void cEnd();

    // The banner while it is shown.
    static sbWait *shown();

    static constexpr int kWidthTwips = 7680;
    static constexpr int kHeightTwips = 480;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    sbWait();
    void place();
    // Drawn only while no modal window is shown: it stays on top and would cover the dialog.
    void followDialogs();

    BannerLine *SSPanel1 = nullptr;
    bool m_wanted = false;
};

// Shows the banner for the lifetime of the scope. Leaving closes it on every path and puts back
// the busy state found on entry, so that a read inside a running command leaves that command busy.
class WaitBannerScope {
public:
    explicit WaitBannerScope(const QString &text = QString());
    ~WaitBannerScope();
    WaitBannerScope(const WaitBannerScope &) = delete;
    WaitBannerScope &operator=(const WaitBannerScope &) = delete;

private:
    const bool m_wasBusy;
};

}  // namespace shell
