// The process-wide record of the keyboard hook that all function-key controls share: the hook is
// installed (as an event filter on the application) while at least one control is registered,
// and the controls are kept in the order they registered. The hook asks them from the last
// registered to the first.
#pragma once

#include <QObject>

#include <vector>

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

private:
    // The count of registrations is the length of the list, so that a registration that fails
    // midway cannot leave the two apart.
    std::vector<Fkey *> m_clients;
    bool m_installed = false;
};

}  // namespace keybar
