// zSpr: the helper every grid view and dialog works its one spreadsheet grid through. It sets
// the grid up by kind, colours cells by their entry state, reads and writes cells with the
// views' events held off, moves the active cell, and keeps the field and input-method maps
// of the grid's columns.
#pragma once

#include "ColumnMaps.h"
#include "GridKind.h"

#include "data/Array2D.h"

#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace grids {

using platform::spread::Color;

class zSpr {
public:
    zSpr();

    // Set while the helper (or a view) changes the grid itself; the views' event handlers
    // return at once while it is set.
    bool bNEvn = false;
    std::int32_t nTmpRow = 0;  // the remembered current row, 0 none
    bool bEntNxt = false;      // the user's "move after Enter" setting, taken at binding

    // Holds bNEvn for a scope and puts back the value it found, so that a member called inside
    // a view's own no-events scope never lets events through early.
    class NoEvents {
    public:
        explicit NoEvents(zSpr &helper) : m_helper(helper), m_before(helper.bNEvn) { helper.bNEvn = true; }
        ~NoEvents() { m_helper.bNEvn = m_before; }
        NoEvents(const NoEvents &) = delete;
        NoEvents &operator=(const NoEvents &) = delete;

    private:
        zSpr &m_helper;
        bool m_before;
    };

    // The input-method switch; the common services' by default, replaceable for tests.
    std::function<void(std::int16_t)> switchIme;

    void prSlcSQ(const QString &sQ);
    const QString &selectList() const { return m_select; }

    void cOn(platform::spread::SpreadGrid *xSpr, std::int16_t iTy = 0);
    platform::spread::SpreadGrid *grid() const { return m_grid; }
    std::int16_t kind() const { return m_kind; }

    void BckClr(int nC1, int nC2, int nR1, int nR2, Color nCr);
    void StEdtClr();
    void FrClr(int nC1, int nC2, int nR1, int nR2, Color nCr);
    void Actn(int nCL, int nRw, int iAC);
    void BlkClear(int nC1, int nC2, int nR1, int nR2);
    core::Variant vGtTxt(int &nC, int &nR, bool bHd = false, bool bTrim = false);
    // A cell's stored value as it is, without the display formatting vGtTxt's text goes through:
    // a number cell's number, a check box's state, Empty for an empty cell or no cell.
    core::Variant vGtVal(int nC, int nR) const;
    void vStTxt(int nC, int nR, const core::Variant &vVL);
    // Text entered into a cell by a paste or the program's SetText, judged by the cell's entry
    // rule (a refusal is said and leaves the cell as it was); a value that is no text is written
    // as vStTxt writes it. False when refused.
    bool vEntTxt(int nC, int nR, const core::Variant &vVL);
    bool bGtLck(int &nC, int &nR) const;
    void ChkIME(int nCr);
    void StHideCl(int nCL, const QString &sFd);
    void GtCLClr(int nSt);
    void StCLClr(int nSt, int nRw, const QString &sCL = QString());

    std::int32_t MxRws() const;
    void setMxRws(std::int32_t rows);
    std::int32_t MxCls() const;
    void setMxCls(std::int32_t cols);
    void spLock(int nC1, int nC2, int nR1, int nR2, bool bLk);
    void RwHide(int nR, bool bHide);
    void ReDraw(bool bDrw);
    void RwHeight(float gHi);
    bool striped() const { return m_striped; }

    Color nBckClr(const QString &sLnh) const;
    Color nFreClr(const QString &sFd) const;
    Color nLokClr(std::int16_t iCr) const;
    Color nSprClr(const QString &sGp) const;

    void StFdCr(const core::Variant &vFd, std::int32_t &nCr) const;
    void StCrID(QString &sFd, std::int32_t &nCr) const;

    // Cell types from field definitions: a column, a row of a vertical sheet, a column section
    // under its caption cell, one cell with the field's format from its metadata.
    void StClTYp(int nCL, const QString &sLb, QString sFd, QString sFm, QString &sLnh, std::int16_t iIME = 0);
    void StRwTYp(int nRw, const QString &sLb, const QString &sFd, QString &sFm, const QString &sLnh,
                 std::int16_t iIME = 0);
    void StClTYpGt(int nCL, int nRw1, int nRw2, const QString &sLb, const QString &sFd, QString sFm);
    void StClTYpKR(int nCL, int nRw, const QString &sFd);

    // Rows, columns, widths, spans, clipboard and ranges.
    void SrtRw(int nC1, int nC2, int nRw = 0, bool bNoCr = false);
    void ChckRw(int &nRw, int &nCL, bool bAftSort = false);
    void NllChk(bool &bEr, int nCL, int nRw, bool bNck = false);
    void DsgnCpy(int nC1, int nR1, int nC2, int nR2, int nC, int nR, float gHi = 0);
    void DsgnCpyGt(int nCL0, int nRw0, int nCL1, int nRw1, int nCL2, int nRw2, bool bRwH = false);
    QString GtClsWd(int vSt = 1) const;
    void StClsWd(const QString &sW, int vSt = 1);
    void RwClHd(int nCS);
    void GtClp(const QString &sTyp);
    void HdClSpn(const QString &vDt);
    void HdRmvSpn();
    int iGtCllTyp(int &nC, int &nR) const;
    void GtCllPs(int &nY, int &nX, int &nH) const;
    void StChckTxt(int nC, int nR, const QString &sW);
    void tbSnsho(std::int16_t iLk, std::int16_t &iAns, const QString &sEn, int nTop, int nLeft, data::Array2D &vAns);
    void RwDelRng(const QString &sJb, QString *vDL = nullptr);
    void RwFnd(int nCL, QString &sWhr);

    // The filter question RwFnd asks (nullopt: cancelled).
    std::function<std::optional<QString>(const QString &prompt)> askFilter;

    // The maps the cell-type set-up fills.
    ColumnMaps &maps() { return m_maps; }
    const ColumnMaps &maps() const { return m_maps; }

private:
    enum State { Required, Optional, Protected, Check, Deleted, Date, Number, Key, StateCount };
    void LdClrs();
    void report(const QString &member, const QString &description) const;
    int StCll(const platform::spread::Block &cells, const QString &sFd, QString &sFm);
    void setCaption(int col, int row, const QString &caption);
    void stateLook(const platform::spread::Block &cells, const QString &sFd, const QString &sLnh);

    QPointer<platform::spread::SpreadGrid> m_grid;
    std::int16_t m_kind = 0;
    bool m_trackIme = false;
    bool m_striped = false;
    QString m_select;
    std::array<Color, StateCount> m_colours{};
    std::vector<Color> m_savedColours;  // from the column GtCLClr started at
    int m_savedFrom = 0;
    ColumnMaps m_maps;
    int m_sortedCol = 0;
    core::ErrorReporter m_reporter{QStringLiteral("zSpr")};
};

}  // namespace grids
