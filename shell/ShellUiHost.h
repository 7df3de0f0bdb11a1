// The shell's side of the program-wide user-interface services: the hourglass and the job
// panel follow the busy state, messages show in the application's message box, sounds play
// through the platform, status texts go to the current window's function-key bar.
#pragma once

#include "core/UiHost.h"

#include <QPointer>
#include <QWidget>

namespace shell {

class ShellUiHost final : public Sys::UiHost {
public:
    ShellUiHost();
    ~ShellUiHost() override;
    ShellUiHost(const ShellUiHost &) = delete;
    ShellUiHost &operator=(const ShellUiHost &) = delete;

    // The job panel, enabled exactly when the program is idle.
    void setJobPanel(QWidget *panel);

    void refreshBusy(bool busy) override;
    bool showMessage(const Sys::MessageRequest &request) override;
    void playSound(const QString &path) override;
    void panelText(const QString &text, int kind) override;
    void progress(int value, std::optional<int> maximum) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;

private:
    QPointer<QWidget> m_jobPanel;
    bool m_hourglass = false;  // the busy state is a flag: at most one override cursor
};

}  // namespace shell
