/*
 * Passes each call unchanged to the zClt singleton, so the data layer reaches it through an
 * interface of its own.
 */
#include "services/CommonServicesImpl.h"

#include "data/zClt.h"

namespace services {

QString CommonServicesImpl::ksPfx(const QString &sFd)
{
    return zClt::instance().ksPfx(sFd);
}

void CommonServicesImpl::Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc)
{
    zClt::instance().Q_SqFmt(sQ, bTop, bDay, bLc);
}

void CommonServicesImpl::Q_WhrOrd(QString &sSQ, const QString &sWh)
{
    zClt::instance().Q_WhrOrd(sSQ, sWh);
}

void CommonServicesImpl::K_LdPfxMap()
{
    zClt::instance().K_LdPfxMap();
}

void CommonServicesImpl::clearPrefixMaps()
{
    zClt::instance().clearPrefixMaps();
}

void installCommonServices()
{
    static CommonServicesImpl services;
    // Registers an address, so the object is static and outlives this call; a repeated call
    // registers the same object.
    data::setCommonServices(&services);
}

}  // namespace services
