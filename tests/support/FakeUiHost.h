// A user interface that records what the program-wide services asked of it, installed for the
// lifetime of the object. Questions are answered with the answer set beforehand.
#pragma once

#include "core/UiHost.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace testing_support {

class FakeUiHost final : public Sys::UiHost {
public:
    FakeUiHost();
    ~FakeUiHost() override;
    FakeUiHost(const FakeUiHost &) = delete;
    FakeUiHost &operator=(const FakeUiHost &) = delete;

    void refreshBusy(bool busy) override { refreshes.push_back(busy); }
    bool showMessage(const Sys::MessageRequest &request) override
    {
        messages.push_back(request);
        if (whileShown)
            whileShown();
        return refuse;
    }
    void playSound(const QString &path) override { sounds << path; }
    void panelText(const QString &text, int kind) override { panel.push_back({text, kind}); }
    void progress(int value, std::optional<int> maximum) override { progressCalls.push_back({value, maximum}); }
    void setClipboardText(const QString &text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }

    bool refuse = false;
    // What happens elsewhere while a message is shown, for example another terminal saving.
    std::function<void()> whileShown;
    std::vector<bool> refreshes;
    std::vector<Sys::MessageRequest> messages;
    QStringList sounds;
    std::vector<std::pair<QString, int>> panel;
    std::vector<std::pair<int, std::optional<int>>> progressCalls;
    QString clipboard;
};

}  // namespace testing_support
