// How a business window gets its controller: the application installs one maker per window
// class, and the window asks for its controller the first time it needs it (ControllerSlot).
// Without a maker the window gets the interface itself, whose members all answer "absent", so
// a window also opens with no application behind it (as in the tests of a window alone).
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace windows {

template <typename Controller, typename Window>
class ControllerFactory {
public:
    using Maker = std::function<std::unique_ptr<Controller>(Window &window)>;

    // An empty maker puts the absent controller back.
    static void install(Maker maker) { maker_() = std::move(maker); }
    static std::unique_ptr<Controller> make(Window &window)
    {
        return maker_() ? maker_()(window) : std::make_unique<Controller>();
    }

private:
    static Maker &maker_()
    {
        static Maker maker;
        return maker;
    }
};

// The window's controller, made on first use and released with release() (the window's unload);
// a later use makes a new one.
template <typename Controller, typename Window>
class ControllerSlot {
public:
    explicit ControllerSlot(Window &window) : m_window(window) {}

    Controller &operator()()
    {
        if (!m_controller)
            m_controller = ControllerFactory<Controller, Window>::make(m_window);
        return *m_controller;
    }
    bool exists() const { return m_controller != nullptr; }
    void release() { m_controller.reset(); }

private:
    Window &m_window;
    std::unique_ptr<Controller> m_controller;
};

}  // namespace windows
