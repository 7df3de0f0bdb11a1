// uKoh: the read-only list table. It shows the rows of one SELECT (or of a plain field list) in
// one spreadsheet grid, lets the user pick a row, and tells its host what happened through its
// events; hosts drive it through its commands (spAct) and its reads, first page and paging
// included. The host answers an event through the reference arguments of the signal, so every
// connection to these signals must be direct.
#pragma once

#include "grids/ColumnFit.h"
#include "grids/FirstPageRead.h"
#include "grids/PivotEngine.h"
#include "grids/zSpr.h"

#include "data/Array2D.h"
#include "data/FieldRowArray.h"

#include "platform/db/SqlText.h"
#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace grids {

class uKoh : public QWidget, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    explicit uKoh(QWidget *parent = nullptr);
    ~uKoh() override;

    // Set-up and release.
    void cOn(QString sQ, QString sSitei = QString(), std::int16_t iTyp = 0, bool bNMsg = false,
             const QString &sKyR = QString(), float gRwHi = 0);
    void cOnSn(const QString &sFds, const QString &sKyR);
    void cOff();
    void StSize();
    platform::spread::SpreadGrid &GtObject() { return *mKoh; }
    // From the next set-up on, the long text columns share the width the window leaves (the
    // editable table's rule), until a stored layout (CoLsWd) or the user sets widths.
    void setFitsToWindow(bool on) { m_fitWanted = on; }
    bool fitsToWindow() const { return m_fit.on(); }

    // The state set-up leaves, for hosts that read it.
    const QString &selectText() const { return sSlcSQ; }
    const QString &keyCondition() const { return sSitei; }
    bool descending() const { return bDesc; }
    bool local() const { return bLc; }
    bool blankRowAfterFill() const { return bNewRw; }
    // The result of the first page shown is still being fixed (see FirstPageRead).
    bool settling() const { return m_firstPage.settling(); }
    bool narrowsOnHeaderClick() const { return bRefJkn; }
    zSpr &helper();

    // Accessors; a field is a column name or number.
    void setActiveRow(std::int32_t nRw);
    std::int32_t ActiveRow() const;
    void SetHeadTxt(const core::Variant &vFd, const core::Variant &vCL);
    core::Variant GetText(const core::Variant &vFd, std::int32_t nR = 0, bool bHd = false, bool bTrm = false);
    core::Variant GetTextRC(std::int32_t nR, std::int32_t nC) const;
    void SetText(const core::Variant &vFd, std::int32_t nR, const core::Variant &vCL);
    std::int32_t MaxRows() const;
    void setMaxRows(std::int32_t nRw);
    std::int32_t MaxCols() const;
    void ForeColor(const core::Variant &vFd, std::int32_t nR, platform::spread::Color nCr);
    void BackColor(const core::Variant &vFd, std::int32_t nR, platform::spread::Color nCr);
    void setTopRow(std::int32_t nRw);
    QString CoLsWd() const;
    void setCoLsWd(const QString &sWd);

    // The single way a user action changes the current row: the host may refuse in eSlct.
    void spRwSlc(std::int32_t nR, bool &bNg);

    // Commands by their words; an unknown word does nothing.
    void spAct(const QString &sJb, QString *sDt = nullptr);
    QString sGetExRp();
    void spHtmRng(const QString &sFL, std::int32_t &nC1, std::int32_t &nC2, std::int32_t &nR1, std::int32_t &nR2);
    void HdClSpn(const QStringList &items);

    // Reads.
    // The direct fill stops at the page size (zClt::nKmx) unless told to read every row, as a
    // list that a batch run works through must.
    void setReadsEveryRow(bool on) { m_readsEveryRow = on; }
    void dbSLC(const QString &sKys, const QString &sWhr = QString(), const QString &sOrd = QString(),
               std::int32_t *nCn = nullptr, const QString &sSQ_B = QString());
    // dbSLC of a condition whose "?" places take the values, each in the safe form. The condition
    // is merged into the select once for as long as both stay the same: a search that follows
    // the typing changes only the values.
    void dbSLCFilled(const QString &sWhrPlaces, const std::vector<platform::db::SqlArgument> &values);
    void dbRtSLC(const QString &sWhr, bool bRnt, std::int16_t &iNxt, const QString &sOrd = QString());
    void dbReSLC(bool bPrv, std::int16_t &iNxt);
    void dbSlcAry(const QString &sWhr, data::FieldRowArray &vAry);
    void dtAryEnt(const data::FieldRowArray &vAry, bool bDesc = false);
    void dtAryEnt(const data::Array2D &vAry, bool bDesc = false);
    void dbSlcYm(const QString &sKy, std::int32_t &nRw, const QString &sYmS);
    QString GetKeyS(const QString &sFd);
    void GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH);
    std::int32_t ColsFrzn() const;
    void setColsFrzn(std::int32_t nC);
    void setReDraw(bool bDrw);

    // Pivot mode: the cross table of the installed engine in place of the list.
    void cOnPv(const QString &sSQ, const QString &sQY, const QString &sLbs, const QString &sClc, const QString &sT_Y,
               const QString &sT_X, bool bMap = false);
    void pvSLC(const QString &sWhr, const QString &sYmn = QString(), const QString &sCfd = QString());
    void SetDtG(const QString &sDt);
    QString ColsPv() const;
    void setColsPv(const QString &sWd);
    void pvGetDtg(data::Array2D &vDtG);
    void pvGetDt1(QString &sLbs);
    void pvGetDt2(data::Array2D &vDt);
    void pvGetKeys(QString &sKyC, QString &sKyR);
    void RetFrmra(const QString &sFmr);
    void SetFrmra(std::int32_t nCL, const QString &sFrmL);
    void Calc();
    bool pivotMode() const { return bPvt; }
    const std::vector<std::int32_t> &dataColumns() const { return nDtCl; }

    // Text bar graphs: "|" bars of a data column in the plus and minus columns, and glyph
    // graphs whose letters the bar-graph fonts draw. A missing column (Empty) only sets the unit.
    void SetGrph(std::int32_t nTani_, const core::Variant &vDtCL = core::Variant(), bool bRet = false);
    void SetGrphCL(const core::Variant &vCL, platform::spread::Color nCr);
    void DrawGrph();
    std::int32_t nGrpTn() const { return nTani; }
    void SetGrphF(const QString &sFd, const QString &sTy, const QString &sTx = QString());
    void DrawGrphF(const QString &sJob);

    // The question of the command "固定列" (nullopt: cancelled); an input box unless replaced.
    std::function<std::optional<QString>(const QString &prompt, const QString &title, const QString &shown)> askText;

signals:
    void eSlct(std::int32_t nR, bool &bNg);
    void eDblClick(std::int32_t nR);
    void eTpLftCng(std::int32_t nLft, std::int32_t nTop);
    void eRightClick();
    void ePopSQ(QString &sWhr);
    void eBfrSlc(QString &sQ, QString &sKys, bool &bLc);
    void eAftSrt();
    void eCelSlct(QString &sKyC, QString &sKyR, core::Variant &vVL);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Grid notifications.
    void Click(int col, int row) override;
    void DblClick(int col, int row) override;
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override;
    void TopLeftChange(int oldLeft, int oldTop, int newLeft, int newTop) override;
    void RightClick(int kind, int col, int row, int x, int y) override;
    void KeyDown(int &keyCode, int shift) override;
    void BeforeUserSort(int col, int order, int &handling) override;
    void AfterUserSort(int col) override;
    void TextTipFetch(int col, int row, bool &multiLine, int &tipWidth, QString &tip, bool &show) override;

    // True while the view ignores the grid's notifications.
    bool noEvents();
    void ErrRpt(const QString &procedure, const QString &description) const;
    int columnOf(const core::Variant &vFd);
    void activate(int col, int row);

    // Commands.
    void sp新行();
    void sp消去();
    void sp行削除();
    void dt行抽出(const QString &key);
    void sp移動(const QString &word, const QString &sDt);
    void sp固定列();
    void sp列表示(const QString &list);
    void sp並替(const QString &fields);
    void print(const QString &caption);
    void exportGrid(const QString &kind);

    // Pivot mode and graphs.
    void sjCellPos(const QString &keys);
    void setColumnFormula(int col, const QString &formula);
    void gr単位();

    // Reads.
    void fillFromArray(int rows, int lastField, bool desc, const std::function<core::Variant(int, int)> &value);
    void showPage(const data::FieldRowArray &rows, std::int16_t iNxt, bool desc);
    // The last condition the list was read with, its values filled in.
    QString condition() const;
    // The direct fill from the finished statement; run false reads nothing and empties the list.
    void fillFromSelect(QString &sql, const QString &sKys, bool run, std::int32_t *nCn);

    platform::spread::SpreadGrid *mKoh;
    std::unique_ptr<zSpr> m_helper;
    QString sSlcSQ;
    QString sSitei;
    QString sWhr;
    // The values of sWhr's places, filled in only when the condition is asked for: a keystroke's
    // search fills the merged select alone.
    std::vector<platform::db::SqlArgument> m_whereValues;
    QString sPgSQ;
    QString sKyR;
    // The select with the last condition of dbSLCFilled merged in, its places still open (empty
    // when the select has places of its own).
    struct MergedCondition {
        QString condition;
        QString select;
        QString merged;
    };
    std::optional<MergedCondition> m_mergedCondition;
    bool bDesc = false;
    bool bNMsg = false;
    bool m_readsEveryRow = false;
    bool m_fitWanted = false;
    WindowFit m_fit;
    bool bLc = false;
    bool bNewRw = false;
    bool bRefJkn = false;
    bool bPvt = false;
    std::unique_ptr<PivotEngine> m_pivot;
    std::vector<std::int32_t> nDtCl;
    std::int32_t nTani = 0;   // value units per "|"
    std::int32_t nGrpDt = 0;  // the bar data column
    std::int32_t nPlsCL = 0;  // the plus bars, "saﾌﾟﾗｽ"
    std::int32_t nMnsCL = 0;  // the minus bars, "saﾏｲﾅｽ"; 0 none
    FirstPageRead m_firstPage{[this](const data::FieldRowArray &rows, std::int16_t iNxt) {
        showPage(rows, iNxt, false);
    }};
    const core::ErrorReporter m_reporter{QStringLiteral("uKoh")};
    // Failures since the page's read began: its status says them.
    core::ReportWatch m_pageRead;
};

// The statement text with its first "?" filled by a key, in the safe form: inside quotes the
// key's apostrophes are doubled, at a bare "?" only a number is taken. False (the text is then
// not to be run) when the key was refused.
bool fillKey(QString &sql, const QString &key);
// Blanks around "=" removed outside quoted literals.
QString tightenEquals(const QString &sql);
// Month keys "yy/MM": the next month after a key.
QString nextMonthKey(const QString &key);
// A count in full-width digits, as the status texts show it.
QString fullWidthCount(qint64 count);
// What a list or table says of a page it read: the rows, and that more are left past the page;
// none read: "対象がありません". The list windows start their status line after an extraction with it.
QString extractedText(qint64 count, bool more);

}  // namespace grids
