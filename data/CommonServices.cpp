#include "data/CommonServices.h"

namespace data {

namespace {

CommonServices g_standIn;
CommonServices *g_installed = nullptr;

}  // namespace

// Names that carry their prefix: the two letters after a qualifier, or the first two.
QString CommonServices::ksPfx(const QString &sFd)
{
    if (sFd.size() <= 2)
        return sFd.toLower();
    // A qualified name such as "tbA.stName" gives "st", and an unqualified "stName" gives the
    // same.
    const qsizetype dot = sFd.indexOf(u'.');
    return (dot >= 0 ? sFd.mid(dot + 1, 2) : sFd.left(2)).toLower();
}

void CommonServices::Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc)
{
    Q_UNUSED(sQ);
    Q_UNUSED(bTop);
    Q_UNUSED(bDay);
    Q_UNUSED(bLc);
}

void CommonServices::Q_WhrOrd(QString &sSQ, const QString &sWh)
{
    Q_UNUSED(sSQ);
    Q_UNUSED(sWh);
}

core::Variant CommonServices::PvGtCL(const QString &sFd)
{
    Q_UNUSED(sFd);
    return core::Variant();
}

core::Variant CommonServices::PvGtNT(const QString &sFd)
{
    Q_UNUSED(sFd);
    return core::Variant();
}

CommonServices &commonServices()
{
    return g_installed ? *g_installed : g_standIn;
}

void setCommonServices(CommonServices *services)
{
    // Only the pointer is stored; ownership stays with the caller.
    g_installed = services;
}

}  // namespace data
