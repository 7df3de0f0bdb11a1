#include "services/StoredNotice.h"

#include "core/Messages.h"

namespace services {

const QString kLayoutSetting = QStringLiteral("現在の画面設定");

void sayStored(const QString &setting, bool stored, const core::WriteFailure &failure, SayKept sayKept)
{
    if (!stored)
        Sys::syPanelTx(setting + QStringLiteral("を 保存できませんでした: ") + failure.message(), Sys::PanelWarning);
    else if (sayKept == SayKept::Yes)
        Sys::syPanelTx(setting + QStringLiteral("を 保存しました"), Sys::PanelNormal);
}

}  // namespace services
