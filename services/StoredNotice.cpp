#include "services/StoredNotice.h"

#include "core/Messages.h"

namespace services {

const QString kLayoutSetting = QStringLiteral("現在の画面設定");

void sayStored(const QString &setting, bool stored, const core::WriteFailure &failure, SayKept sayKept)
{
    // The reason first: a narrow status line still shows it when the path does not fit.
    if (!stored)
        Sys::syPanelTx(setting + QStringLiteral("を 保存できませんでした: ") + failure.reason + QStringLiteral(" (ﾌｧｲﾙ \"")
                           + failure.file + QStringLiteral("\")"),
                       Sys::PanelWarning);
    else if (sayKept == SayKept::Yes)
        Sys::syPanelTx(setting + QStringLiteral("を 保存しました"), Sys::PanelNormal);
}

}  // namespace services
