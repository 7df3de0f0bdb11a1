#include "shell/SyncDialog.h"

namespace shell {
namespace {

SyncDialog &installed()
{
    static SyncDialog dialog;
    return dialog;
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
}

}  // namespace shell
