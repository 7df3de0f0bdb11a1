#include "shell/SyncDialog.h"

#include "data/ProgressLog.h"
#include "data/zClt.h"

#include "core/Messages.h"
#include "shell/sbWait.h"

namespace shell {
namespace {

SyncDialog &installed()
{
    static SyncDialog dialog;
    return dialog;
}

// Each table the synchronisation has taken shows on the wait banner.
class BannerProgress final : public data::ProgressLog {
public:
    void LstMsg(const QString &sMsg) override
    {
        ++m_lines;
        sbWait::cMsg(QStringLiteral("ｻｰﾊﾞｰのﾏｽﾀ-と同期しています (%1) ").arg(m_lines) + sMsg);
    }

private:
    int m_lines = 0;
};

// Until the synchronisation window exists, the data services' client synchronisation brings
// the local copies up to date, so that no terminal works on stale copies without knowing it.
void synchroniseThroughServices()
{
    const bool bannerShown = sbWait::shown() != nullptr;
    sbWait::cMsg(QStringLiteral("ｻｰﾊﾞｰのﾏｽﾀ-と同期しています しばらくお待ちください"));
    BannerProgress progress;
    const bool complete = zClt::instance().D_UdtLc(progress);
    if (bannerShown)
        sbWait::cMsg(QStringLiteral("起動中です しばらくお待ちください"));
    else
        sbWait::cEnd();
    if (!complete)
        Sys::syMsgBox(QStringLiteral("警告:ｻｰﾊﾞｰのﾏｽﾀ-と同期できませんでした\r"
                                     "ﾏｽﾀ-の写しが古いままです  一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい"),
                      nullptr, QString());
}

}  // namespace

void setSyncDialog(SyncDialog dialog)
{
    installed() = std::move(dialog);
}

void sbSyncAct(const QString &sSvr, const QString &sSyDB, std::int32_t nMx, std::int32_t nLc)
{
    if (installed())
        installed()(sSvr, sSyDB, nMx, nLc);
    else
        synchroniseThroughServices();
}

}  // namespace shell
