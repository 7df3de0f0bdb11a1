// The services layer's answer to the data layer's seam (data/CommonServices.h): the members of
// zClt that the data services call, forwarded to the program-wide zClt. Start-up installs it
// before the databases open. Each family adds its overrides here and defines them in a source
// file of its own.
#pragma once

#include "data/CommonServices.h"

namespace services {

class CommonServicesImpl : public data::CommonServices {
public:
    // Field metadata and query building (CommonServicesImpl.cpp)
    QString ksPfx(const QString &sFd) override;
    void Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc) override;
    void Q_WhrOrd(QString &sSQ, const QString &sWh) override;
    void K_LdPfxMap() override;
    void clearPrefixMaps() override;

    // Preferences and desktop services (CommonServicesPrefs.cpp)
    void P_StDt() override;
    core::Variant PvGtCL(const QString &sFd) override;
    core::Variant PvGtNT(const QString &sFd) override;
    void A_ShllEx(const QString &sFile) override;
};

// Installs the one program-wide instance.
void installCommonServices();

}  // namespace services
