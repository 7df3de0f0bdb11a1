// uDnr, the detail-rows view: the rows of a detail table that belong to one header record (a
// person's contacts), shown and edited in one slip grid laid out by a template or by the standard
// row layout. It owns one slip logic object, answers its host's command words and writes its rows
// row by row inside the host's transaction, which it never begins or ends.
#pragma once

#include "slip/CommandWords.h"
#include "slip/SaveSupport.h"
#include "slip/zDnp.h"

#include "data/FieldRowArray.h"
#include "data/StoredRecords.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QFrame;

namespace platform::slipgrid {
class SlipGrid;
}

namespace slip {

class uDnr : public QWidget {
    Q_OBJECT

public:
    explicit uDnr(QWidget *parent = nullptr, zDnp::Settings settings = {});
    ~uDnr() override;

    // Set-up with the layout template sFL (empty: the standard row layout), or with the standard
    // row layout and its column widths stored under the suffix sNm.
    void cOn(const QString &SQL, const QString &sFL, const QString &sEnb, const QString &sMcl, const QString &sCpt,
             bool bVw = false, bool bWky = false);
    void cOnR(const QString &SQL, const QString &sNm, const QString &sEnb, const QString &sMcl, const QString &sCpt,
              bool bVw = false, bool bWky = false);
    void cOff();

    void StDcRrk(bool bRrk) { m_historySwitch = bRrk; }
    void GtDcRrk(QString &sRrk) const { sRrk = m_history; }
    QString CoLsWd();
    QString prCaption() const;
    std::int32_t ActiveRow() const;
    void setActiveRow(std::int32_t nRw);
    std::int32_t MaxRows() const;
    void setMaxRows(std::int32_t nMx);
    void GetTb_Fd(QString &sTbNm, QString &sKyFd) const;
    void GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t *nWd = nullptr);
    void setPrMouse(std::int32_t dpMouse);

    // Command words; sDt carries data in and, for some words, out.
    void spAct(const QString &sJb, QString &sDt, bool &bEr);
    void spAct(const QString &sJb, const QString &sDt = QString());

    // The rows the last extraction ("抽出", "条件抽出", "参照抽出") read; none when the user
    // declined its count question, which leaves the rows as they were.
    std::optional<std::int32_t> rowsExtracted() const { return m_rowsExtracted; }

    // The order the next "条件抽出" and "参照抽出" give their SELECT, as zClt::Q_WhrOrd takes it
    // ("@" replaces the SELECT's own order); empty keeps the SELECT's order.
    void setExtractOrder(const QString &sOd) { m_extractOrder = sOd; }

    void GtSkp(const QString &sHb);
    void GtObject(platform::slipgrid::SlipGrid *&xDnr, std::int16_t *iTyp = nullptr) const;
    QString sGetExRp();
    void StDnSql(QString &sSQ);
    void StDnSqlB(QString &sSQ, bool bNwRw = false);
    // The host's value for a cell, judged as typed text is (see uDnp::SetText).
    void SetText(const QString &sCel, const core::Variant &vVL, std::optional<std::int32_t> vRw = std::nullopt);
    core::Variant GetText(const QString &sCel, std::optional<std::int32_t> vRw = std::nullopt) const;
    core::Variant GetTag(const QString &sCel, std::optional<std::int32_t> vRw = std::nullopt) const;
    void GtOldNew(const QString &sCel, core::Variant &vOld, core::Variant &vNew,
                  std::optional<std::int32_t> vRw = std::nullopt) const;
    QString sNextCL(QString sKy);
    void setCellLock(std::int32_t nRw, const QString &sKy, bool bLock);
    void setCellNtEmp(std::int32_t &nRw, const QString &sKy, bool bNtEmp);
    void setActCell(const QString &sKy);
    void setSHyotoYK(const QString &sCel) { m_headCell = sCel; }
    // The row popup's state for row nRw, which becomes the row "行編集" acts on.
    void GtRwPop(std::int32_t &nRw, QString &sDel, bool &bCpy, bool &bDel, bool &bUnd);
    // 2 only lays the view out; 1 also notes a host outside the main window; any kind but 2
    // rebuilds the cell map.
    void StSize(std::int16_t iJb = 0);

    // A save changes stored values, keys and row states inside the host's transaction. When the
    // host rolls that transaction back it calls this, so that the next save writes the same rows
    // again.
    void restoreAfterRollback();
    // Whether the last save stopped at a row another terminal replaced or changed since it was
    // read: the person then shows as it now stands.
    bool changedSinceRead();

    // State the host and the tests read.
    bool isProtected() const { return m_protected; }
    bool addSwitch() const { return m_addSwitch; }
    bool headerKeyed() const { return m_headerKeyed; }
    bool numberedKey() const { return m_numberedKey; }
    bool sortOrderSwitch() const { return m_sortOrder; }
    QString relationField() const { return m_relationField; }
    QString loadedNumber() const { return m_loadedNumber; }
    QString firstCell() const { return m_firstCell; }
    std::int32_t maximumRows() const { return m_maxRows; }
    const QStringList &fieldList() const { return m_fields; }
    zDnp &logic();
    platform::slipgrid::SlipGrid &grid() const { return *m_grid; }

signals:
    void eAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs, bool &bMlt);
    void eChng(core::Variant &vVL, QString &sCel, std::int32_t &nRw, QString &sNxt, bool &bRt);
    void eEdtRw(std::int32_t &nRw);
    void eMovRw(std::int32_t &nRw, bool &bCancel, QString &sNxt);
    void ePrUdt(QString &sEd, core::Variant &vKy, std::int32_t &nRw);
    void eAftUdt(QString &sEd, core::Variant &vKy, std::int32_t &nRw);
    void eNewRow();
    // The rows an extraction by conditions read ("参照抽出", "条件抽出"), before they show; the
    // host may change their values.
    void eAftSAry(data::FieldRowArray &vAry);
    void ePop(QString &sDel, bool &bCpy, bool &bDel, bool &bUnd);
    void eEntBak(bool &bHome);
    void eEntCell(QString &sCel, std::int32_t &nRw);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static const std::vector<CommandWord<uDnr>> &commandWords();

    // Set-up, members, dispatch, sizing and the export text (uDnr.cpp)
    void jb初期(const QString &SQL, const QString &sFL, const QString &sNm, const QString &sEnb, const QString &sMcl,
                const QString &sCpt, bool bVw, bool bWky);
    void defineCells(QString &required, QString &input, QString &all, QString &firstKey, QString &secondKey);
    bool gateClosed();
    std::int32_t rowOr(std::optional<std::int32_t> vRw) const;
    QString rowState(std::int32_t row) const;
    core::Variant rowKey(std::int32_t row) const;
    // The same through the key cell's index, for loops over every row that find it once.
    int keyCellIndex() const;
    QString rowState(std::int32_t row, int keyCell) const;
    core::Variant rowKey(std::int32_t row, int keyCell) const;
    QString exportText(const QString &lineEnd);

    // Grid events (uDnrEvents.cpp)
    void connectGrid();
    void onChange(const QString &name, int row);
    void onKeyDown(int &keyCode, int shift);
    void onMouseDown(int button, int shift, double x, double y);
    void onMouseUp(int button, int shift, double x, double y);
    void onDoubleClick();

    // The reference lookup (uDnrLookup.cpp): true tells a key-driven caller to keep the cursor;
    // wrote tells whether values went into the grid.
    bool sj参照(bool &force, bool &wrote);
    void writeOneAnswer(std::int32_t row, const QString &field, const QString &sql, QString &next,
                        const data::Array2D &chosen, bool &wrote);
    void writeManyAnswers(std::int32_t row, const QString &entry, QString &next, const data::Array2D &chosen,
                          bool &wrote);

    // Commands (uDnrCommands.cpp)
    void cmd行編集(QString &sDt, bool &bEr);
    void cmd消去(QString &sDt, bool &bEr);
    void cmd表頭(QString &sDt, bool &bEr);
    void cmd行末(QString &sDt, bool &bEr);
    void cmd次行(QString &sDt, bool &bEr);
    void cmd貼付(QString &sDt, bool &bEr);
    void cmd保護(QString &sDt, bool &bEr);
    void cmd条件抽出(QString &sDt, bool &bEr);
    void cmd抽出(QString &sDt, bool &bEr);
    void cmd参照抽出(QString &sDt, bool &bEr);
    void cmd全削除(QString &sDt, bool &bEr);
    void cmd全復活(QString &sDt, bool &bEr);
    void cmd追加不可(QString &sDt, bool &bEr);
    void cmd行除外(QString &sDt, bool &bEr);
    void cmd印刷(QString &sDt, bool &bEr);
    void cmd伝票印刷(QString &sDt, bool &bEr);
    void cmd修正(QString &sDt, bool &bEr);
    void cmd更新(QString &sDt, bool &bEr);
    void cmd削除(QString &sDt, bool &bEr);
    void cmd必須(QString &sDt, bool &bEr);
    void cmd複写新規(QString &sDt, bool &bEr);
    void cmd最大行(QString &sDt, bool &bEr);
    void cmd移動(QString &sDt, bool &bEr);
    void cmd退避(QString &sDt, bool &bEr);
    void cmd確定(QString &sDt, bool &bEr);
    void cmd再発番(QString &sDt, bool &bEr);
    void cmd通過(QString &sDt, bool &bEr);
    void sj消去();
    // reportRows: the rows read are raised in eAftSAry before they show.
    void sj抽出(const QString &query, bool reportRows);
    // Asks whether to go on when a query finds more rows than the fetch size; false on No.
    bool confirmCount(std::int32_t count);
    void CellCheck(const QString &sKy, std::int32_t nRw);
    void printSlip(std::int16_t mode);

    // The save and the row order (uDnrSave.cpp)
    void sj更新(bool &bEr, const QString &sNo);
    void sj並順();
    bool tooManyRows() const;
    void numberNewRows();
    // The cells a save reads or writes in every row, found once for it.
    struct SaveCells {
        int key = -1;  // the row's state and stored key
        int end = -1;  // the row's sort order, in the stored value
        std::vector<StoredCell> stored;
        int stamp = -1;  // the memory column of the record's stamp, on a table whose records carry one
        // Whether ePrUdt and eAftUdt have a receiver: a signal nobody hears is not sent row after row.
        bool heardBefore = true;
        bool heardAfter = true;
        // Whether the history or the master-change check reads a row's table of changed fields.
        bool tableRead = true;
    };
    // A row's statement, built and not yet run, with what its follow-up needs.
    struct RowWrite {
        std::int32_t row = 0;
        const QString *state = nullptr;  // the state word, kept for the life of the program
        bool added = false;
        core::Variant key;
        std::int32_t index = 0;  // the row as the host named it in ePrUdt
        std::int32_t count = 0;  // the fields in the changed table
        std::optional<std::int32_t> read;   // the record's stamp as read
        std::optional<std::int32_t> saved;  // the stamp it carries once written
    };
    // Builds one row's statement in tSQL; none when the row writes nothing. The changed fields go
    // to the caller's table, which keeps its storage from row to row.
    std::optional<RowWrite> rowWrite(std::int32_t row, const QString &sNo, const SaveCells &cells, data::Array2D &changed);
    // Follows up a row's statement once it ran; false when it failed.
    bool rowWritten(const RowWrite &write, bool failed, const SaveCells &cells, const data::Array2D &changed);
    // Binds a written row's changed fields from where they live; their count. The table is
    // filled only when cells.tableRead.
    std::int32_t bindEdited(const QString &state, std::int32_t row, const SaveCells &cells, data::Array2D &changed);
    QString historyLines(const QString &state, const core::Variant &key, const data::Array2D &changed,
                         std::int32_t count) const;
    QString captionOf(const QString &field) const;
    bool isMasterChange(const QString &state, const data::Array2D &changed, std::int32_t count) const;
    void noteBeforeSave();
    void dropDeletedRows();

    core::ErrorReporter m_reporter{QStringLiteral("uDnr")};
    zDnp::Settings m_settings;
    std::unique_ptr<zDnp> m_logic;
    platform::slipgrid::SlipGrid *m_grid = nullptr;
    QFrame *m_captionStrip = nullptr;

    QStringList m_fields;  // select items, marker and field name
    QString m_query;
    // The query with each row's stamp as its last column, on a table whose records carry one.
    QString m_stampedQuery;
    QString m_extractOrder;
    QString m_table;
    QString m_relationField;
    QString m_keyField;
    bool m_headerKeyed = false;
    bool m_numberedKey = false;
    QString m_localFields;
    bool m_sortOrder = false;
    bool m_historySwitch = false;
    QString m_captions;
    QString m_history;
    bool m_standardLayout = false;
    bool m_protected = false;
    bool m_addSwitch = false;
    QString m_firstCell;
    QString m_headCell;
    QString m_loadedNumber;
    std::optional<std::int32_t> m_rowsExtracted;
    std::int32_t m_maxRows = 0;
    std::int32_t m_currentRow = -1;
    std::int32_t m_popupRow = 0;
    QString m_caption;
    bool m_outsideFrame = false;

    // The rows as they were when a save began, for restoreAfterRollback: row by row, each
    // row's cells then its memory columns.
    struct BeforeSave {
        std::int32_t rows = 0;
        std::size_t width = 0;
        std::vector<core::Variant> current;
        std::vector<core::Variant> stored;
        QString history;
        std::int32_t currentRow = -1;
        std::vector<int> dropped;  // the deleted rows the save took out of the grid, ascending
    };
    std::optional<BeforeSave> m_beforeSave;
    std::optional<data::RecordKey> m_refusedRow;  // the row whose write the last save was refused
};

}  // namespace slip
