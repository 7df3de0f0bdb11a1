// What the application's own events tell about the keyboard: the keys held down now, and the
// widget whose input method is composing text. Qt cannot ask the keyboard itself, so a key
// released while another application had the focus counts as released once the application is
// no longer active, and one released over a window that a modal dialog blocks once the dialog
// blocks it.
#pragma once

#include <QPointer>

#include <set>

class QEvent;
class QObject;

namespace keybar {

class FkKeyboardState {
public:
    // Follows one event of the application, before anything else sees it.
    void observe(QObject *receiver, const QEvent *event);

    bool isDown(int key) const { return m_down.contains(key); }
    // For a press delivered after its own key-up.
    void release(int key) { m_down.erase(key); }
    // True while the widget's input method has a composition under way.
    bool isComposing(const QObject *widget) const { return widget && m_composer == widget; }

private:
    std::set<int> m_down;
    QPointer<QObject> m_composer;
};

}  // namespace keybar
