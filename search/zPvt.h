// zPvt, the cross-tabulation engine behind the list table's pivot mode. From a SELECT with a row
// key, a column key and one or two aggregates, and a text per axis, it fetches each axis's keys
// with their totals, the grand total and every cell, adds "その他" buckets, ratios and shares,
// and writes the table into the grid it was given. Every cell equals what a GROUP BY gives.
#pragma once

#include "search/PivotKeyIndex.h"

#include "grids/PivotEngine.h"

#include "data/Array2D.h"
#include "data/FieldRowArray.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace search {

// The members one axis has (the row axis Y and the column axis X alike).
struct PivotAxis {
    QString sNmSq;          // name query: "?" the key; "CL:" sends it to the local database
    QString sNmIn;          // the same names for a list of keys ("... In " and the list), when built
    QString sNmAll;         // the same names of every key in the name table, when built
    std::int16_t iHd = 1;   // header columns (Y) or rows (X): 1 key, 2 and more key and names
    QString sKyFd;          // the key item of the select list
    QString sNmFd;          // the name field(s), joined by ","
    QString sKyLb;
    QString sNmLb;
    QString sKnd;           // "TOP", "LST", "ALL", "YMN", "LNK", "RKY" or "Y-M"
    std::int32_t nCnt = 0;  // n of "TOP"/"LST"; the number of periods of "YMN"
    QString sKys;           // key list, band text, or the year list of "Y-M"
    bool bOth = false;      // an "その他" bucket before the total
    bool bFix = false;      // exactly nCnt keys
    PivotKeyIndex sKyIx;    // filled by each run
};

// One axis's fetched keys: key and one or two values per row.
struct PivotKeys {
    struct Row {
        core::Variant key;
        core::Variant value1;
        core::Variant value2;
    };
    std::vector<Row> rows;
    bool pair = false;  // the rows carry two values
};

// A band of a banded axis: its label and its condition.
struct PivotBand {
    QString label;
    QString condition;
};

class zPvt : public grids::PivotEngine {
public:
    zPvt();
    ~zPvt() override;

    void cOn(const QString &sSQ, const QString &sQY, const QString &sLbs, const QString &sClc, const QString &sT_Y,
             const QString &sT_X) override;
    void cOnSpr(platform::spread::SpreadGrid *xSp, bool bMp = false) override;
    void cDat(const QString &sWh, bool &bOk, const QString &sYmn = QString(), QString *sCfd = nullptr) override;
    void cSpr() override;
    void GetHdCnt(std::int16_t &iHd_X, std::int16_t &iHd_Y, std::int16_t &iVl_S) const override;
    void GetCellKey(std::int32_t nCL, std::int32_t nRw, QString &sKyC, QString &sKyR) const override;
    void GetCellPos(QString &sKyC, QString &sKyR, std::int32_t &nCL, std::int32_t &nRw) const override;
    void cSrt(std::int32_t nCL) override;
    QString GetCols() override;
    void ColsPv(const QString &sWds) override;
    void GetDtG(data::Array2D &vDtG) override;

    // The definition and the last result, as read by the host's tests and the demonstration.
    data::Array2D vDtG;  // (row, column), both from 0; row 0 the header row
    QString sSQ, sSqFrm, sSqWhr;
    PivotAxis Y, X;
    std::int16_t iVl_S = 0;
    QString sVl1, sVl2, sLb1, sLb2;
    std::int16_t iClc = 0;
    bool bPct = false;
    std::int16_t iDec = 0;
    std::vector<PivotBand> vLnk;
    std::int32_t nLnk = 1;
    bool bMp = false;
    std::int16_t iYmn = 0;
    QString sYmnSt, sYmnTo, sYmnFr;
    std::int16_t nYmnCnt = 0;
    bool bYmn_Y = false;
    bool bDefOk = true;  // cOn accepted the definition

    // Widths (0 = not set) and the sort state.
    float gWdH1 = 0, gWdV1 = 0, gWdV2 = 0, gWdE1 = 0, gWdE2 = 0, gWdS1 = 0, gWdS2 = 0;
    QString sWdH2;
    std::int32_t nSrtCL = 0;
    std::int16_t iSrtOd = 0;

private:
    // Definition
    void PrsAxis(const QString &text, PivotAxis &axis);
    void SpltSql();
    QString FmtKyLst(const QString &list, const QString &keyItem);
    void SetNmFds();
    void RmvSlcFd(int n);
    void StHdCll(int col, int cols, int rows, const QString &caption);

    // Run
    bool pairLayout() const { return iVl_S == 2 && iClc < 3; }
    bool additive() const;
    bool GtAxKys(const QString &sWh, PivotAxis &axis, PivotKeys &keys, QString &inText, bool isX);
    bool GtLnkKys(const QString &statement, const QString &keyItem, const QString &bandText, PivotKeys &keys,
                  bool isX);
    void FixKyCnt(std::int32_t n, PivotKeys &keys);
    void OrdRkyKys(const QString &list, PivotKeys &keys);
    void FilYmn(std::int32_t count, PivotKeys &keys);
    void mergeEqualKeys(PivotKeys &keys) const;
    // The totals of a table summed from its cells: the grand total and where each cell goes
    // (the place of its row key and of its column key among the keys).
    struct CellTotals {
        core::Variant total1, total2;
        std::vector<std::pair<int, int>> places;
    };
    bool totalsFromCells() const;
    bool keysFromCells(const data::FieldRowArray &cells, PivotKeys &rowKeys, PivotKeys &colKeys, CellTotals &totals);
    void OthRow(int m, int n, int K, int R, bool pair);
    void OthCol(int m, int n, int K, int R, bool pair);
    void SumYM(const QString &sWh, bool &bOk);
    void ratios(int R, int K);
    bool names(const PivotAxis &axis, const QString &key, data::FieldRowArray &rows);
    std::vector<core::Variant> namesOf(const PivotAxis &axis, const PivotKeys &keys);
    QString periodCondition(const QString &from) const;

    // Queries on the main or local database; false (reported) when the statement failed.
    bool query(const QString &sql, data::FieldRowArray &rows, bool local = false,
               const std::vector<core::Variant> &values = {}, qint64 maxRows = -1);
    void fail(bool &bOk, const QString &message);

    // Grid
    void valueFormat(int col1, int col2, int kind);
    void valueWidths();
    int nBot() const { return Y.bOth ? 2 : 1; }
    int nRight() const { return X.bOth ? iVl_S * 2 : iVl_S; }
    bool yearByMonth() const { return Y.sKnd == u"Y-M"; }
    // After a sort the key rows stand elsewhere: grid row -> array key row (1-based), empty
    // while the rows are in array order.
    int arrayRowOf(int gridRow) const;
    int gridRowOf(int arrayRow) const;
    std::vector<int> m_gridRows;

    QPointer<platform::spread::SpreadGrid> xSp;
    bool m_queryFailed = false;
    core::ErrorReporter m_reporter{QStringLiteral("zPvt")};
};

}  // namespace search
