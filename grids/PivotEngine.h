// The cross-tabulation engine as the list table's pivot mode reaches it: a definition, runs on a
// condition, the result written into the list's grid, widths, sorting, the compact result and
// the keys of a cell. The engine lives above the grids; the program installs its factory at
// start-up, and the list table makes one engine per pivot definition.
#pragma once

#include "data/Array2D.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::spread {
class SpreadGrid;
}

namespace grids {

class PivotEngine {
public:
    virtual ~PivotEngine() = default;

    // The definition: the SELECT (row key, column key, one or two values), the row-name query,
    // the value captions, the calculation text and the two axis texts. Invalid parts fall back.
    virtual void cOn(const QString &sSQ, const QString &sQY, const QString &sLbs, const QString &sClc,
                     const QString &sT_Y, const QString &sT_X) = 0;
    // The grid the results go to, and whether positive cells are coloured as a map.
    virtual void cOnSpr(platform::spread::SpreadGrid *xSp, bool bMp = false) = 0;
    // One run on the condition; bOk false when there is nothing to show. sYmn is a new period,
    // sCfd program SQL for the "[@]" value placeholder (never text a user typed).
    virtual void cDat(const QString &sWh, bool &bOk, const QString &sYmn = QString(), QString *sCfd = nullptr) = 0;
    // Fills the grid from the last successful run.
    virtual void cSpr() = 0;
    virtual void GetHdCnt(std::int16_t &iHd_X, std::int16_t &iHd_Y, std::int16_t &iVl_S) const = 0;
    virtual void GetCellKey(std::int32_t nCL, std::int32_t nRw, QString &sKyC, QString &sKyR) const = 0;
    virtual void GetCellPos(QString &sKyC, QString &sKyR, std::int32_t &nCL, std::int32_t &nRw) const = 0;
    virtual void cSrt(std::int32_t nCL) = 0;
    // The width text of the grid's columns; ColsPv stores one for the next fill.
    virtual QString GetCols() = 0;
    virtual void ColsPv(const QString &sWds) = 0;
    // The compact result (group by row, captions in row and column 0), also put on the clipboard.
    virtual void GetDtG(data::Array2D &vDtG) = 0;
};

using PivotEngineFactory = std::function<std::unique_ptr<PivotEngine>()>;

// The installed factory; an empty one takes it out again.
void setPivotEngineFactory(PivotEngineFactory factory);
// A new engine, or null while no factory is installed.
std::unique_ptr<PivotEngine> makePivotEngine();

}  // namespace grids
