// A one-line text box that tells its owner of key presses and releases by Windows key code,
// and of each input-method step after the box took it in: the slip toolbar's number box and the
// header's reading box read the reading of a composition through it. On Linux the keys of a
// composition go to the input method, not to the box, so the composition's own events stand in
// for the key releases an input method reported elsewhere.
#pragma once

#include <QLineEdit>

namespace slip {

class ComposingLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    // The Windows key code of a Qt key; 0 when it has none.
    static int keyCodeOf(int qtKey);
    // Tab goes to keyPressed instead of moving the focus.
    void setTabIsKey(bool on) { m_tabIsKey = on; }
    // Sets the text and repaints only the text area: setText repaints the whole box, but its
    // frame does not change with the text, and drawing the frame's rounded outline costs more
    // than the text. Nothing happens when the text is already there.
    void showText(const QString &text);

signals:
    // Before the box sees the key; consumed stops it there.
    void keyPressed(int keyCode, bool &consumed);
    void keyReleased(int keyCode);
    // After the box took the step in: the text being composed, or the text committed.
    void composed(const QString &preedit, const QString &commit);
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_tabIsKey = false;
};

}  // namespace slip
