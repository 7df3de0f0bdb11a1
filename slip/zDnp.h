// zDnp, the slip logic behind every slip header and every detail sheet: what it knows about
// the cells beyond what the slip-grid control shows. It binds to one grid, types its cells
// from the field metadata, keeps the entry order and the map the arrow keys walk, and paints
// the entry states. One view owns one object; nothing else holds it.
#pragma once

#include "slip/CellMap.h"

#include "platform/slipgrid/SlipGrid.h"

#include "data/Array2D.h"
#include "data/FieldRowArray.h"
#include "data/tSQL.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace slip {

using platform::slipgrid::Color;

// Silver, the grey the slip gives its end marker and its currency cells.
constexpr Color kSilver = 0xC0C0C0;

class zDnp {
public:
    // Reads one per-user setting; the program's preferences unless a test gives its own.
    using Settings = std::function<core::Variant(const QString &key)>;

    explicit zDnp(Settings settings = {});
    ~zDnp();
    zDnp(const zDnp &) = delete;
    zDnp &operator=(const zDnp &) = delete;

    QString sCryFd;     // carry-over field list
    bool bNEvn = false;  // true while the engine itself changes the grid

    // Set-up: binds to the grid and loads the layout template. iTp 0 header, 1 detail rows
    // with their own template, 2 detail rows on the standard row layout with nCls generated
    // columns (sCls the width text CoLsWd gave last time).
    void cOn(platform::slipgrid::SlipGrid &xDnp, const QString &sFL, std::int16_t iTp, const QString &sEnb,
             const QString &sMcl, bool bVw = false, std::int32_t nCls = 0, const QString &sCls = QString());
    // Rebuilds the cell map; sTp receives the first cell of the entry order (not for kind 2).
    void GtCeInfo(QString &sTp);
    void setFitCol(bool bCL) { m_fitColumn = bCL; }
    std::int16_t GtType() const { return m_kind; }
    // The total width and each generated column's width, each followed by ",".
    QString CoLsWd();

    Color nBckClr(const QString &sLnh) const;
    Color nFreClr(const QString &sFd) const;
    Color nLokClr(std::int16_t iCr) const;

    // Types the cell of one field (iNo counts the generated columns of kind 2).
    void StCllTyp(std::int16_t &iNo, const QString &sFd, const QString &sLb, QString &sFm, std::int16_t iIME,
                  QString sLnh, bool &bMem);

    // Entry order: the required, input and all-field comma lists.
    void StNep(QString sHs, QString sUs, QString sFs);

    // Memory columns (and the sort-order column): fields of the slip that have no cell.
    bool bMemCL(const QString &sFd) const;

    // Rows. The row state is the current value of vKey, the record key its stored value.
    void InsRow();
    // sRet "削除" only deletes, "復活" only restores, empty does either; sDel receives what was done.
    void DelRow(QString &sDel, const QString &sRet = QString(), std::optional<std::int32_t> vRw = std::nullopt);
    // The look of a row marked for deletion: the deleted colour, every cell locked and passed by.
    void showDeleted(std::int32_t row);
    void CpyRow();
    void ChkEdtRw(std::optional<std::int32_t> vRw = std::nullopt);
    void StMxRws(std::int32_t nMax);
    // Adds the row's memory columns to the INSERT or UPDATE being built.
    void UdtMemDB(const QString &sEdt, std::int32_t nR, tSQL &statement);
    void NewMemRow(std::int32_t nR);
    int memoryRowCount() const { return int(m_memCurrent.size()); }
    // A memory column by its index, for a save that reads and writes one column row after row:
    // -1 when the name's values live elsewhere; the current value as vVal reads it (the stored
    // one as vTAG does); both values set as SetVALTag sets a value that is no date.
    int memoryColumnOf(const QString &sKy) const;
    core::Variant memoryValue(int column, std::int32_t nRw, bool stored = false) const;
    void setMemoryValueAndTag(int column, std::int32_t nRw, const core::Variant &vVL);
    // A row's memory values (current or stored) as held, every column in its order, for a save
    // that puts them back as they were; empty for a row with none.
    const std::vector<core::Variant> &memoryRow(std::int32_t nRw, bool stored) const;
    // Puts back what memoryRow gave; the row exists (NewMemRow).
    void setMemoryRow(std::int32_t nRw, const core::Variant *current, const core::Variant *stored);
    // The grid's rows `dropped` (ascending, of `rows`) gone: the memory rows kept move up, each
    // value as vVal and vTAG read it and setVVal and setVTAG write it, and the rows left over at
    // the end are blank.
    void dropMemRows(const std::vector<int> &dropped, std::int32_t rows);

    // Fills from SQL. StDnSql: the first row into current values of row nRw ("CL:" runs the
    // rest on the local database); StDnSqlR: the rows as stored rows with their record keys,
    // shown as `fetched` leaves them when given; StDnSqlB: the rows as new rows.
    void StDnSql(QString &sSQ, std::int32_t *nRw = nullptr);
    void StDnSqlR(QString sSQ, const QString &sPky, std::int32_t &nCn, std::int32_t nMx,
                  const std::function<void(data::FieldRowArray &)> &fetched = {});
    void StDnSqlB(QString sSQ, bool bNwRw);

    // Cursor. Enter and Shift+Enter walk the entry order from sKyF (or the cursor's cell).
    void CurMovEnt(bool bNxt, const QString &sKyF = QString());
    // Arrow key iKy (37 to 40) from cell sKy over the cell map; locked cells are passed.
    void CurMov(std::int16_t iKy, bool &bMov, QString &sKy);
    void ActCell(const QString &sKy);
    void StNxtKy(QString &sKy);
    // True when the active cell is there, is no check box and holds no text: a double-click
    // looks such a cell up.
    bool ActCellEmpty();
    // Makes the named cell active, or the next enterable one after it when it is locked.
    void ActNextFree(const QString &sKy);
    // The cursor cell's place in twips of the view.
    void GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t *nWd = nullptr);
    void GtCllPsF(const QString &sKy, std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t &nWd,
                  std::int32_t &nCr, QString &sTx);
    // The cell and row under a point given in twips; gX and gY come back in pixels.
    void GtCllKy(float &gY, float &gX, std::int32_t &nRw, QString &sKy);
    // The pass-through list that Enter skips.
    void setPassThrough(const QString &list) { m_passThrough = list; }
    const QString &passThrough() const { return m_passThrough; }
    // Pass-through lists kept per job and slip part (ka繰越): GtSkp reads the part's list;
    // StSkp lets the user check the cells before dEnd by their labels and stores the answer.
    void GtSkp(const QString &sHb);
    void StSkp(const QString &sHb);

    // Lookups. SnshCL names the cursor's cell when it takes a lookup (sFd empty for none);
    // tbSnsho shows the prepared dialog (iAns 1) or takes the ready answer (iAns 0), iAns 2
    // when none was given; StSnData takes the answer into row nRw; CellSnClr paints a required
    // lookup cell by whether an answer was given.
    void SnshCL(bool bMs, QString &sFd, QString &sEn);
    void tbSnsho(std::int16_t iLk, std::int16_t &iAns, std::int32_t nTp, std::int32_t nLf, data::Array2D &vAns);
    void StSnData(std::int32_t nRw, const data::Array2D &vAns, bool &bEdt);
    void CellSnClr(const QString &sKy, std::int32_t nRw, bool bEr, bool &bNpEr);

    // Locks. A memory column counts as locked; sKy empty asks about the cursor's cell.
    void GtLock(bool &bLk, QString &sKy);
    // Locks or unlocks a cell or a comma list of cells; a negative row means the cursor's row
    // on an editable grid and every row on a read-only one.
    void setCellLock(std::int32_t nRw, QString &sKy, bool bLock);

    // Moves the row marker (and with bKey the cursor) from row nOld to nNew; nOld becomes nNew.
    void MoveRw(std::int32_t &nOld, std::int32_t nNew, bool bKey = false);

    // Cell values: the current value (what the user sees) and the stored value (as last loaded
    // or saved). Reads give the prefix's empty value for Empty and Null.
    core::Variant vVal(const QString &sKy, std::int32_t nRw) const;
    // vVal of one field in rows 0 to nRows - 1, where it lives found once for all of them.
    std::vector<core::Variant> vValColumn(const QString &sKy, std::int32_t nRows) const;
    void setVVal(const QString &sKy, std::int32_t nRw, const core::Variant &vVL) { StVAL(sKy, nRw, vVL); }
    // True when an ordinary cell was written; stops at the first failure.
    bool StVAL(const QString &sKy, std::int32_t nRw, core::Variant vVL);
    // The host's text for a cell (SetText), judged as typed text is by the cell's entry rule: a
    // text the cell refuses is said and leaves the cell as it was. False when refused.
    bool enterVVal(const QString &sKy, std::int32_t nRw, const core::Variant &vVL);
    core::Variant vTAG(const QString &sKy, std::int32_t nRw) const;
    void setVTAG(const QString &sKy, std::int32_t nRw, core::Variant vVL);
    // Both values at once, as a load writes them.
    void SetVALTag(const QString &sKy, std::int32_t nRw, core::Variant vVL);
    void GetVALTag(const QString &sKy, std::int32_t nRw, core::Variant &vOld, core::Variant &vNew) const;
    bool bGetEdt(std::int32_t nRw, const QString &sKy);
    void GtActVALKey(QString &sEn, QString &sKy, std::int32_t *dpTyp = nullptr) const;
    bool bNepCell(const QString &sKy) const;
    // Required check of one row: the captions of the empty required cells, in entry order.
    void NllChk(std::int32_t nRw, QString &sMsg, bool &bEr);
    // The changed fields of a row: (i, 0) name, (i, 1) stored, (i, 2) current value.
    void GtEdtFlds(const QString &sEdt, std::int32_t nRw, data::Array2D &vAry, std::int32_t &nFd);
    // A changed field as GtEdtFlds finds it: pointers to its name and values where they live,
    // valid until the next call or a change of the rows.
    struct ChangedField {
        const QString *name;
        const core::Variant *oldValue;
        const core::Variant *newValue;
    };
    // The same fields without the table: a save binds them straight from where they live.
    const std::vector<ChangedField> &editedFields(const QString &sEdt, std::int32_t nRw);
    // The table GtEdtFlds gives for fields found by editedFields.
    static void tableOf(const std::vector<ChangedField> &changed, data::Array2D &vAry);
    // While one lives (a save of many rows), GtEdtFlds works out where each field lives and
    // its empty value once for all rows rather than once per row. An inner one leaves the
    // work to the outer one.
    class FieldPlanScope {
    public:
        explicit FieldPlanScope(zDnp &logic);
        ~FieldPlanScope();
        FieldPlanScope(const FieldPlanScope &) = delete;
        FieldPlanScope &operator=(const FieldPlanScope &) = delete;

    private:
        zDnp &m_logic;
        bool m_outermost;
    };
    void EdtUndo();
    // -1 every row; 0 row 0 but the carry-over fields; 1 row 0; 2 the field sKyFd of row 0.
    void ClearData(std::int16_t iJb, const QString &sKyFd = QString());
    void NepClor(std::int16_t iNdx = 0);
    void CellCheck(QString &sKy);
    void setCellNtEmp(std::int32_t nRw, const QString &sKy, bool bNEmp);
    // Advances the cursor's three-state box 0, 1, 2, 0; bEdt true when it changed.
    void ChkBox3(bool &bEdt);
    void ChkIME(const QString &sKy);

    // What the set-up and typing left, for the views (and read by the tests).
    int memoryColumnCount() const { return m_memoryNames.size(); }
    const QStringList &memoryNames() const { return m_memoryNames; }
    int highestMemoryIndex() const { return int(m_memoryNames.size()) - 1; }
    int memoryIndex(const QString &sFd) const;  // -1 for none
    QString memoryColumnMap() const;            // "|" name "=" two digits, per column
    const CellMap &cellMap() const { return m_cellMap; }
    const QStringList &leftCaptions() const { return m_leftCaptions; }
    const QStringList &rightCompanions() const { return m_rightCompanions; }
    const QStringList &laidOutFields() const { return m_laidOut; }
    const QStringList &threeStateBoxes() const { return m_threeState; }
    // The IME mode of the cell with this tab index; 0 when it has none.
    int imeMode(int tabIndex) const;
    QString imeMapText() const;  // "," then number "=" mode "," per entry
    const QStringList &requiredList() const { return m_required; }
    const QStringList &inputList() const { return m_input; }
    const QStringList &allFieldsList() const { return m_allFields; }
    QString entryOrderText() const;
    bool enterMoves() const { return m_enterMoves; }
    bool viewOnly() const { return m_viewOnly; }
    bool fitColumn() const { return m_fitColumn; }
    platform::slipgrid::SlipGrid *grid() const { return m_grid; }

private:
    // Where a name's values live: a layout cell, a memory column, or the sort-order column
    // kept in the stored value of the row's dEnd.
    enum class Slot { Ordinary, Memory, SortOrder };
    struct Place {
        Slot slot = Slot::Ordinary;
        int column = -1;
    };
    Place nMemCL(const QString &sKy) const;
    // One field of the list as GtEdtFlds reads it.
    struct FieldPlan {
        QString name;
        bool passedOver = false;  // the update-time column
        Place place;
        int cell = -1;  // the layout cell of an ordinary field; -1 when it has none
        std::optional<core::Variant> empty;  // worked out when first needed
    };
    std::vector<FieldPlan> fieldPlan() const;
    // selector 0 both values, 1 current only, 2 stored only; no date check.
    void StVALTagRaw(const QString &sKy, std::int32_t nRw, const core::Variant &vVL, int selector);
    void ChkDyVL(const QString &sKy, core::Variant &vVL) const;
    core::Variant emptyValue(const QString &sKy) const;
    core::Variant normalised(const QString &sKy, const core::Variant &value) const;
    // EditText while the cell is being edited, else CellValue.
    core::Variant currentOfCell(const QString &sKy, std::int32_t nRw) const;
    core::Variant readValue(const QString &sKy, std::int32_t nRw, bool stored) const;
    // The cell's rectangle in the given row, in twips of the grid's view.
    void cellPlaceTwips(const QString &sKy, std::int32_t row, std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi,
                        std::int32_t &nWd) const;
    core::Variant &memorySlot(bool stored, int column, std::int32_t nRw);
    const core::Variant &memorySlot(bool stored, int column, std::int32_t nRw) const;
    int requireCellIndex(const QString &sKy) const;
    bool hasMemory() const { return !m_memoryNames.isEmpty(); }
    void InsMemRow(std::int32_t row);
    void DelMemRow(std::int32_t row);
    void CpyMemRow(std::int32_t from, std::int32_t to);
    void UndMemRow(std::int32_t row);
    void RdmMemRow(std::int32_t highestRow, bool clear);
    std::optional<int> entryPosition(const QString &name) const;
    bool skippedByEnter(const QString &name) const;
    void CellLockKy(std::int32_t row, const QString &name, bool lock);

    struct Colors {
        Color required = 0, input = 0, protect = 0, confirm = 0, deletedRow = 0, lookupText = 0,
              numberText = 0, dateText = 0;
    };

    core::Variant setting(const QString &key) const;
    void GtClr();
    void MakeCols(QString sCls, std::int32_t nCls);
    void keepMemoryColumns(QString sMcl);
    platform::slipgrid::SlipGrid &gridOrFail() const;
    platform::slipgrid::SlipCell &cellOrFail(platform::slipgrid::SlipCells &cells, const QString &name) const;
    int tabIndexOf(const QString &name) const;

    core::ErrorReporter m_reporter{QStringLiteral("zDnp")};
    Settings m_settings;
    std::int16_t m_kind = 0;
    Colors m_colors;
    QStringList m_required;
    QStringList m_input;
    QStringList m_allFields;
    std::optional<std::vector<FieldPlan>> m_fieldPlan;  // for every row while a FieldPlanScope lives
    bool m_planning = false;
    // editedFields' room, kept from row to row: the fields that changed, and the values it read out.
    std::vector<ChangedField> m_changed;
    std::vector<core::Variant> m_readOut;
    std::vector<std::pair<QString, int>> m_entryOrder;  // input cell and its place in the input list
    QHash<QString, int> m_entryPlace;                   // lower-case name to its entry-order line
    std::vector<std::vector<core::Variant>> m_memCurrent;
    std::vector<std::vector<core::Variant>> m_memStored;
    QStringList m_memoryNames;
    QHash<QString, int> m_memoryIndex;  // lower-case name to its column
    // Per memory column: whether a row's INSERT or UPDATE writes it (not the stamp, not a "_" name).
    std::vector<bool> m_memoryWritten;
    // The name memoryIndex last looked up and its column: a save asks for one name row after row.
    mutable QString m_lastMemoryName;
    mutable int m_lastMemoryIndex = -1;
    QStringList m_laidOut;
    QString m_optional;  // sEnb
    QString m_passThrough;
    QPointer<platform::slipgrid::SlipGrid> m_grid;
    bool m_viewOnly = false;
    bool m_enterMoves = false;
    bool m_fitColumn = false;
    QStringList m_leftCaptions;
    QStringList m_rightCompanions;
    CellMap m_cellMap;
    std::vector<std::pair<int, int>> m_ime;  // tab index and mode, first entry of a number wins
    QStringList m_threeState;
};

}  // namespace slip
