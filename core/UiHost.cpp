/*
 * Keeps the current UiHost and falls back to a silent one while none is installed. The pointer is
 * not owned.
 */
#include "core/UiHost.h"

#include "core/DiagnosticLog.h"

namespace Sys {
namespace {

class QuietHost final : public UiHost {
public:
    void refreshBusy(bool) override {}
    bool showMessage(const MessageRequest &request) override
    {
        core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("syMsgBox"),
                                   QStringLiteral("no window to show: ") + request.message);
        // True means refused, so with no window a question counts as answered "no" and
        // syAskOkCancel returns false.
        return true;
    }
    void playSound(const QString &) override {}
    void panelText(const QString &, int) override {}
    void progress(int, std::optional<int>) override {}
    void setClipboardText(const QString &) override {}
};

QuietHost quietHost;
UiHost *installed = nullptr;

}  // namespace

void setUiHost(UiHost *host)
{
    installed = host;
}

UiHost &uiHost()
{
    return installed ? *installed : quietHost;
}

}  // namespace Sys
