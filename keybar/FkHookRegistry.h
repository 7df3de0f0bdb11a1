// The process-wide record of the keyboard hook that all function-key controls share: the hook is
// installed (as an event filter on the application) while at least one control is registered,
// and the controls are kept in the order they registered. The hook sees every key event of the
// application before the focused widget does, asks the controls from the last registered to the
// first, and swallows the event when one of them takes it.
#pragma once

#include "keybar/FkKeyMessage.h"
#include "keybar/FkKeyboardState.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace keybar {

class Fkey;

class FkHookRegistry : public QObject {
public:
    FkHookRegistry() = default;
    ~FkHookRegistry() override;

    // False when the hook cannot be installed (there is no application object); the control is
    // then not registered.
    bool RegisterHookClient(Fkey *control);
    void UnregisterHookClient(Fkey *control);

    bool hookInstalled() const { return m_installed; }
    const std::vector<Fkey *> &clients() const { return m_clients; }
    const FkKeyboardState &keyboard() const { return m_keyboard; }

    // True when a control takes the key: the event is then swallowed.
    bool FilterHookKey(const FkKeyMessage &key);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    // Qt asks about shortcuts with a ShortcutOverride event before it delivers a key press. The
    // key is judged there, once: a key a control takes is then no shortcut, and the press that
    // follows gets the same answer. A sink that ran an event loop (a message box) can see the
    // key go up before Qt delivers that press: the press still gets the answer, and leaves the
    // key up.
    struct JudgedPress {
        int key;
        bool autoRepeat;
        bool taken;
        bool released = false;
    };

    struct Delivery {
        const QEvent *event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointer<QWidget> receiver;
    };

    bool isFirstDelivery(QObject *receiver, const QKeyEvent *event);

    // The count of registrations is the length of the list, so that a registration that fails
    // midway cannot leave the two apart.
    std::vector<Fkey *> m_clients;
    bool m_installed = false;
    FkKeyboardState m_keyboard;
    std::optional<JudgedPress> m_judgedPress;
    Delivery m_lastDelivery;
};

}  // namespace keybar
