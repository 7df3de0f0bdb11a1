// The application's message box: a small modal tool window with the kind's icon, the message
// and either "&OK" or "はい(&Y)" and "いいえ(&N)". The keys Y and N answer without Alt; the
// title bar's close button and Escape answer No.
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace shell {

class sbMsg : public QDialog {
    Q_OBJECT
public:
    explicit sbMsg(QWidget *parent = nullptr);

    // Shows the box modally and returns true when the user refused. kind is "警告", "問合",
    // "注意", "情報" or "". question asks Yes/No. x, y and the cell height (twips) place it
    // below that point; all 0 place it at the mouse pointer.
    bool Act(const QString &kind, const QString &caption, const QString &message, bool question,
             int x = 0, int y = 0, int cellHeight = 0);

    // The window's design size in twips; a long message makes it grow, never shrink.
    static constexpr int kWidthTwips = 4545;
    static constexpr int kHeightTwips = 1200;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(bool refused);
    void layOut(const QString &kind, const QString &message, bool question);

    std::array<QPushButton *, 2> Command1{};
    std::array<QLabel *, 4> imMsg{};
    QLabel *Label1 = nullptr;
    bool m_refused = false;
};

}  // namespace shell
