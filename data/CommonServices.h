// The members of zClt that the data services call but that belong to the layer above them:
// field metadata and query building (the column prefix, the SELECT formatter, WHERE merging,
// the prefix maps) and the preferences. That layer installs its implementation at start-up,
// before the databases open. Until then this base class answers as a minimal stand-in: names
// carry their prefixes, texts are left as written, and no setting is known.
#pragma once

#include "core/Variant.h"

#include <QString>

namespace data {

class CommonServices {
public:
    virtual ~CommonServices() = default;

    // The column's two-letter type prefix, in lower case.
    virtual QString ksPfx(const QString &sFd);
    // Adds the row limit and the dialect's date form to a SELECT; may clear bDay.
    virtual void Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc);
    // Merges extra WHERE terms into a SELECT or a condition text.
    virtual void Q_WhrOrd(QString &sSQ, const QString &sWh);
    // Builds the prefix maps of plain column names from the metadata (boPfx 0), and drops them.
    virtual void K_LdPfxMap() {}
    virtual void clearPrefixMaps() {}

    // Loads the per-user settings; a per-user and a per-terminal setting (Empty when unknown).
    virtual void P_StDt() {}
    virtual core::Variant PvGtCL(const QString &sFd);
    virtual core::Variant PvGtNT(const QString &sFd);

    // Opens a file with the program the desktop associates with its type.
    virtual void A_ShllEx(const QString &sFile) { Q_UNUSED(sFile); }
};

// The installed implementation; nullptr puts the stand-in back. The object must outlive its
// installation.
CommonServices &commonServices();
void setCommonServices(CommonServices *services);

}  // namespace data
