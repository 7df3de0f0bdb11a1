// uKhE: the editable table. It shows the rows of one table in a spreadsheet grid, keeps a state
// for every row (added, modified, marked for deletion) against the values as loaded, and writes
// every change of the grid in one batch commit. Hosts drive it through spAct and its public
// members and hear from it only through its signals, whose reference arguments they may answer:
// every connection to these signals must be direct.
#pragma once

#include "grids/ColumnFit.h"
#include "grids/FirstPageRead.h"
#include "grids/zSpr.h"

#include "data/Array2D.h"
#include "data/FieldRowArray.h"
#include "data/StoredRecords.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace grids {

// What an editable table row's state asks of a commit.
enum class RowChange { None, Added, Changed, Deleted };

// The host window's edit menu as the table reaches it; a host without the items keeps the
// defaults, which do nothing.
class EditMenuHost {
public:
    virtual ~EditMenuHost() = default;
    virtual void setEditItemEnabled(int index, bool enabled) { (void)index, (void)enabled; }
    virtual void setEditItemChecked(int index, bool checked) { (void)index, (void)checked; }
};

class uKhE : public QWidget, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    explicit uKhE(QWidget *parent = nullptr);
    ~uKhE() override;

    // Set-up and release. cCn: the select items with their markers; sAns: the element list.
    void cOn(QWidget *xFrm, const QString &sQ, const QStringList &cCn, QString sAns);
    void cOff();
    void spAct(const QString &sJb, QString *sDt = nullptr, bool *bEr = nullptr);
    platform::spread::SpreadGrid &GtObject() { return *mKhE; }
    QString sGetExRp();
    void Refresh();
    void GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH);
    zSpr &helper();

    // Row editing.
    void BfrEdtMnu();
    void GetPopMn(QString &sDL, bool &bNx, bool &bEd);
    void ChkEdt(std::int32_t nRw, QString &sEd, std::int32_t &nNo);

    // Accessors; a field is a column name or number.
    std::int32_t ActiveRow() const;
    std::int32_t ActiveCol() const;
    core::Variant GetText(const core::Variant &vFd, std::int32_t nR = 0);
    // The cell's stored value (a number, a check box's state), for reading numbers back without
    // parsing the text shown; Empty for an empty cell.
    core::Variant GetValue(const core::Variant &vFd, std::int32_t nR);
    QString GetHeadTxt(std::int32_t nC);
    void SetText(const core::Variant &vFd, std::int32_t &nR, const core::Variant &vCL);
    void SetColID(QString &sFd, std::int32_t &nCL);
    void SetHeadTxt(const core::Variant &vFd, const core::Variant &vCL);
    std::int32_t MaxRows() const;
    // The rows read or typed, without the blank entry row.
    std::int32_t rowsHeld() const;
    void setMaxRows(std::int32_t nRw);
    std::int32_t MaxCols() const;
    void ForeColor(std::int32_t nC, std::int32_t nC2, std::int32_t nR, std::int32_t nR2, platform::spread::Color nCr);
    QString CoLsWd() const;
    void setCoLsWd(const QString &sWd);
    std::int32_t ColsFrzn() const;
    void setColsFrzn(std::int32_t nCL);
    void HdClSpn(const QStringList &items);
    void spClLck(const QString &sFds, const QString &sCL);
    void spEntCng(std::int32_t nR);

    // Reads.
    void dbRtSLC(const QString &sWhr, bool bRnt, bool bRdo, std::int16_t &iNxt);
    void dbReSLC(bool bPrv, std::int16_t &iNxt);

    // Cell entry from code and layout.
    void dtUdtCll(std::int32_t nC, std::int32_t nR, const core::Variant &vCL);
    void StSize(std::int16_t iJb = 0);
    // Whether the text columns still follow the window's width: until a stored layout or the
    // user sets the widths.
    bool fitsToWindow() const { return m_fit.on(); }

    // What the view holds, for hosts and checks.
    const data::Array2D &loaded() const { return vOrg; }
    bool edited() const { return bEdt; }
    // The result of the first page shown is still being fixed (see FirstPageRead).
    bool settling() const { return m_firstPage.settling(); }
    bool blockMode() const { return bBlk; }
    std::int16_t mode() const { return iMode; }
    const QString &table() const { return sTb; }
    const QString &entryColumns() const { return sEntCLs; }
    std::int32_t firstEntryColumn() const { return nEntCL; }
    std::int32_t frozenEntryColumn() const { return nFrzCL; }

    // The questions the view asks; dialogs unless replaced (nullopt: cancelled).
    std::function<std::optional<QString>(const QString &prompt, const QString &title, const QString &shown)> askText;
    std::function<bool(const QString &question)> askLockedPaste;  // true: go on

signals:
    void eMovRw(QString &sCd, QString &sCp);
    void eEntCell(std::int32_t &nC, std::int32_t &nR);
    void eAsk(QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs, bool &bMlt);
    void eChng(QString &sFds, std::int32_t &nR1, std::int32_t &nR2);
    void eEdtRw(bool &bEdt);
    void ePrUdt(QString &sEdt, QString &sTb, QString &sKy, std::int32_t &nR);
    void eEntTAB(std::int32_t &nRw, bool &bNxtRw);
    void ePopSQ(QString &sWhr);
    void eRghtCL();
    void eBfrDelRw(std::int32_t &nRw, bool &bCancel);
    void eNewRow(std::int16_t &iJb, std::int32_t &nRw);
    void eRightClick(std::int32_t &nCL, std::int32_t &nRw);
    void eBtnClick(std::int32_t &nCL, std::int32_t &nRw);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Grid notifications.
    void Click(int col, int row) override;
    void DblClick(int col, int row) override;
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override;
    void RightClick(int kind, int col, int row, int x, int y) override;
    void KeyDown(int &keyCode, int shift) override;
    void Change(int col, int row) override;
    void ButtonClicked(int col, int row, int state) override;
    void AfterUserSort(int col) override;
    void RowHeightChange(int row) override;

    // Guards: A also keeps a read-only table out.
    bool bNEvn();
    bool bNEvnRO();
    void ErrRpt(const QString &procedure, const QString &description = QString()) const;

    // Set-up and small commands.
    void spAddBtn(const QString &caption);
    void dtSetAry(const data::Array2D &vAry, std::int32_t &nRw);
    void pageKey(int &keyCode, bool down);

    // Row editing.
    QString rowIdentity(int row) const;
    void sp現在行(std::int32_t nR, std::int32_t nCL);
    void dt修正(std::int32_t nCr, std::int32_t nRw);
    void EntCng(std::int32_t nRw);
    // The record locks of the rows being edited (uKhEHolds.cpp): a stored row holds its record
    // from its first edit until it is written, its edit undone, or the table emptied or closed.
    // holdRow follows the row's state: false when another terminal holds the record, which the
    // row must then not keep an edit of.
    bool holdRow(int row);
    void letGoWrittenRows();
    void letGoAll();
    data::RecordKey recordOf(const QString &key) const;
    void sp行編集(const QString &sJb, std::int32_t nRw);
    void spRwIns(std::int32_t first, std::int32_t last);
    void spRwDel(std::int32_t row, bool *collected = nullptr);
    void spRwRst(std::int32_t row);
    void spRwCnl(std::int32_t row);
    void markDeleted(int row);
    bool askAndMarkDeleted(int row);
    void deleteAll();
    void copyToNextRow(std::int32_t nRw);
    bool sj参照(bool &bMv, bool bMs, std::int32_t nC, std::int32_t nR);
    void sjAsk(const QString &field, QString text, std::int32_t nCl, std::int32_t nRw, bool bMs, bool &bMv);
    void setEditItem(int index, bool enabled);

    // Reads.
    void dbSLC_Ky(const QString &sDt);
    void showRead(data::FieldRowArray rows, std::int16_t iNxt, bool recent, bool status);
    // Enters the rows (the newest last when reversed) into vOrg and the grid.
    void dtAryEnt(data::FieldRowArray source, const QString &keys, bool reversed);
    void dtEdtFlg(bool flag);
    void sp消去();
    void sp固定列();
    void sp列表示(const QString &list);

    // Entry, movement and blocks.
    void sp新行();
    void sp次行();
    void sp移動(const QString &word, const QString &sDt);
    void sp現在列(std::int32_t col);
    bool inNxtCL(std::int32_t &col);
    void spMvCL();
    void sp貼付();
    void sp保護(const QString &sDt);
    void spBlkMd(bool on);
    struct CellBlock {
        int left, top, right, bottom;
    };
    std::vector<CellBlock> spGtBlk() const;
    void spBlkChng(int left, int right, int top, int bottom);
    bool bLckAsk(int top, int bottom, int left, int right);
    void spBlkAct(const QString &word);
    void announceEdited();
    void pasteClipboard(const std::vector<CellBlock> &blocks);
    bool writeLine(int row, int left, const QStringList &cells);
    QPoint GtScrPs() const;
    void fitToWindow();

    // Required cells and the commit.
    QString attributesOf(int row) const;
    void paintRow(int row);
    void NllChkCl(bool &bEr, int first, int last, int row, QString &message);
    void db必須(bool &bEr, QString &sMsg);
    bool dt発番(int first, int last);
    // The rows between first and last that a commit writes.
    int rowsToWrite(int first, int last) const;
    void db更新(bool &bEr, const QString &sDt);
    // What a written row shows once its transaction is committed.
    struct WrittenRow {
        int row;
        RowChange change;
        QString key;
        std::optional<std::int32_t> stamp;  // what the record carries now (see m_stamps)
        std::optional<QString> released;  // the lock key of the record whose lock the write let go
    };
    int keepWrittenRows(const std::vector<WrittenRow> &written);
    struct CommitField {
        int column;
        QString name;
        bool local;  // one of the local copy's fields: a change of it is logged
    };
    struct CommitFields {
        std::vector<CommitField> inserted;  // every field an insert writes
        std::vector<CommitField> updated;   // the fields an update writes when changed
        std::vector<int> keyColumns;        // the columns a new row's key text joins, in order
    };
    CommitFields commitFields() const;
    void loadGridValues();
    // The index texts of places 0 to count - 1 made, in one block of characters.
    void makeIndexTexts(int count);
    // The key condition from a row's key text, split into its values (keyValuesOf).
    bool dbAdWhr(const QString &sKy, const QStringList &values, bool alsoKeep = false);
    // The stamp the row's record carried when it was read (nullopt: none to compare).
    std::optional<std::int32_t> readStamp(int row) const;
    // The row whose write was refused shows its record as stored now, when another terminal
    // wrote it, or deleted it and gave its key again, since it was read; false when the record
    // is gone (the row keeps the typing).
    bool showStoredAgain(int row, std::optional<std::int32_t> stamp);
    QString newRowKey(int row, const std::vector<int> &keyColumns) const;

    // Helpers.
    // The grid's mode while the table is not protected. A read-only table keeps the one-row
    // selection of its set-up (or a block selection) and takes no typing: nothing typed there
    // would be marked or saved.
    platform::spread::OperationMode openMode() const
    {
        using platform::spread::OperationMode;
        if (iMode > 0)
            return OperationMode::Normal;
        return bBlk ? OperationMode::ReadOnly : OperationMode::SingleSelect;
    }
    QString cell(int col, int row) const;
    void setCell(int col, int row, const core::Variant &value);
    QString fieldOf(int col) const;
    QChar markerOf(int item) const;
    int fieldCount() const { return int(cCn.size()); }
    int lastDataColumn() const { return fieldCount() + 3; }
    bool isKeyField(int number) const;

    platform::spread::SpreadGrid *mKhE;
    QLabel *SSPanel1;
    std::unique_ptr<zSpr> oSpr;
    QPointer<QWidget> xFrm;
    QStringList cCn;
    QString sSQL;
    bool bLc = false;
    QString sKnrnFd;
    QString sTb, sBn, sBn1, sKyWhr, sAtr, sAtrNw, sKyCls;
    std::int16_t iNoKy = 0;
    std::int32_t nEntCL = 0;
    std::int16_t iMode = 0;
    QString sLcKyFd;
    QString sEntCLs;
    QString sCurSQL;
    QString sKyVL;
    data::Array2D vOrg;
    // On a table whose records carry a stamp, sSQL reads it as its last column, and each loaded
    // row's is kept by its place in vOrg: the row's index column leads to it wherever the row
    // moves in the grid.
    bool m_stamped = false;
    std::vector<std::optional<std::int32_t>> m_stamps;
    // The row index texts "0", "1", ..., made once and shared by every page and commit.
    std::vector<core::Variant> m_indexTexts;
    QString sCurKy;
    bool bEdt = false;
    // The records this table holds, by key text: each one's lock key, made once when it was taken.
    QHash<QString, QString> m_held;
    bool bRwEach = false;
    QString sTtl;
    bool bRefJkn = false;
    bool bBlk = false;
    std::int32_t nFrzCL = 0;
    bool bSbFrm = false;
    std::int32_t nLstCL = 0;
    QString sLstCel;
    // The widths the field definitions give, and those the last fit set (a difference is the
    // user's own widths, which are kept).
    WindowFit m_fit;
    const core::ErrorReporter m_reporter{QStringLiteral("uKhE")};
    // Failures since the page's read began: its status says them.
    core::ReportWatch m_pageRead;
    // Edits already made on the first page are kept over a page a save moved before the copy.
    FirstPageRead m_firstPage{[this](const data::FieldRowArray &rows, std::int16_t iNxt) {
        if (bEdt)
            return;
        showRead(rows, iNxt, false, true);
        dtEdtFlg(false);
    }};
};

}  // namespace grids
