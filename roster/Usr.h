// The roster application's side of the framework: its start-up hook, its job menu, the window
// that serves each job and its answers to the framework's named hooks.
#pragma once

#include "shell/Application.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace shell {
class aJob;
}

namespace roster {

class Usr final : public shell::Application {
public:
    static Usr &instance();

    void usStart() override;
    QWidget *usJobFrm(const QString &job) override;
    void usHook(const QString &name, std::vector<core::Variant> &arguments) override;

    // Declares the four groups and their jobs on the job panel.
    static void usJobMnu(shell::aJob &panel);

    // The window classes that serve the jobs.
    enum class WindowKind { Dn12, Fs10, Rt10, Fd10, Fb10, Bt01, Fe00, Nt01, Fe05, Fe10 };
    struct JobWindow {
        WindowKind kind;
        bool single;  // the class's one window, kept; otherwise a new window for each job
    };
    static JobWindow jobWindow(const QString &job);

    // The title when the setting "sz表題" is empty.
    static constexpr char16_t kDefaultTitle[] = u"Zelta 名簿管理";

private:
    QWidget *makeWindow(WindowKind kind);

    std::map<WindowKind, QPointer<QWidget>> m_singles;
};

}  // namespace roster
