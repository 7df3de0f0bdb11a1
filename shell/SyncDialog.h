// The synchronisation dialog that applies the server's update log to the local tables at
// start-up belongs to the administration windows, a layer above the shell; they install it here.
// Until they do, the data services' client synchronisation brings the local copies up to date,
// with its progress on the wait banner, and a failure is said.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace shell {

// sbSync.Act: the connected server, the server recorded at the last synchronisation, the
// server's last log number and the last one applied here.
using SyncDialog = std::function<void(const QString &sSvr, const QString &sSyDB, std::int32_t nMx, std::int32_t nLc)>;

// An empty dialog puts the default back.
void setSyncDialog(SyncDialog dialog);
void sbSyncAct(const QString &sSvr, const QString &sSyDB, std::int32_t nMx, std::int32_t nLc);

}  // namespace shell
