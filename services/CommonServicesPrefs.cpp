/*
 * Forwards the preference and desktop calls to the program-wide zClt with no check or default
 * added, so zClt alone decides each result.
 */
#include "services/CommonServicesImpl.h"

#include "data/zClt.h"

namespace services {

void CommonServicesImpl::P_StDt()
{
    zClt::instance().P_StDt();
}

core::Variant CommonServicesImpl::PvGtCL(const QString &sFd)
{
    return zClt::instance().PvGtCL(sFd);
}

core::Variant CommonServicesImpl::PvGtNT(const QString &sFd)
{
    return zClt::instance().PvGtNT(sFd);
}

void CommonServicesImpl::A_ShllEx(const QString &sFile)
{
    zClt::instance().A_ShllEx(sFile);
}

}  // namespace services
