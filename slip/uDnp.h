// uDnp, the slip header view: one record of a table shown and edited as the named cells of a
// layout template. It wraps one slip grid and one slip logic object, loads a record by its
// number, locks it against other terminals while it is edited, saves only what changed and
// tells its host window through its events. The host owns the transaction of every save.
#pragma once

#include "slip/CommandWords.h"
#include "slip/ReadingMerge.h"
#include "slip/SaveSupport.h"
#include "slip/zDnp.h"

#include "data/StoredRecords.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::slipgrid {
class SlipGrid;
}

namespace slip {

class ComposingLineEdit;

class uDnp : public QWidget {
    Q_OBJECT

public:
    explicit uDnp(QWidget *parent = nullptr, zDnp::Settings settings = {});
    ~uDnp() override;

    // Set-up and release. sFL is the template name (empty: the current job's) and comes back as
    // the template's full path; bHG makes a read-only header without record locks.
    void cOn(const QString &sSQL, const QString &sEnb, QString &sFL, const QString &sMcl = QString(),
             bool bHG = false);
    void cOn(const QString &sSQL, const QString &sEnb);
    void cOff();

    void StDcRrk(bool bRrk) { m_historySwitch = bRrk; }
    void GtDcRrk(QString &sRrk) const { sRrk = m_history; }
    // The size the layout needs, in twips.
    void GtTRowSZ(float &gWd, float &gHi) const;
    void GetTb_Fd(QString &sTbNm, QString &sKyFd) const;
    void setPrMouse(std::int32_t dpMouse);

    // Command words; sDt carries data in and, for some words, out.
    void spAct(const QString &sJb, QString &sDt, bool &bEr);
    void spAct(const QString &sJb, const QString &sDt = QString());

    void GtObject(platform::slipgrid::SlipGrid *&xDnp, std::int16_t *iTyp = nullptr) const;
    QString sGetExRp();
    QString sDno() const;
    QString sEdt() const;
    void StDnSql(QString &sSQ);

    // The host's value for a cell, judged as typed text is by the cell's entry rule: a text the
    // cell refuses is said on the status line and leaves the cell as it was.
    void SetText(const QString &sCel, const core::Variant &vVL);
    void SetChkTx(const QString &sCel, const QString &sTx);
    core::Variant GetText(const QString &sCel) const;
    core::Variant GetTag(const QString &sCel) const;
    void GtOldNew(const QString &sCel, core::Variant &vOld, core::Variant &vNew) const;
    QString sNextCL(QString sKy);
    void setBFitCol(bool bCol);
    // The active cell's place on the screen and its size, in twips.
    void GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t *nWd = nullptr);
    void EdtMd(const QString &sAct, const QString &sNo = QString());
    void setCellLock(const QString &sKy, bool bLock);
    // 2 only fits the grid to the view; any other kind also rebuilds the cell map. (Screen
    // positions come from the grid's own place, inside the main window or not.)
    void StSize(std::int16_t iJb = 0);
    // A WHERE text on the stored values of those listed fields that were changed.
    void GtKhFNos(const QString &sFlds, QString &sWhr) const;
    void SetFrKnCel(const QString &sKn, const QString &sYm);

    // Carry-over groups (the values kept for the next entry) and the pass-through list, kept
    // per job in ka繰越. sHb is the slip part: "HD" carry-over, "@H" pass-through.
    void GtCry(const QString &sHb, const QString &sCrA);
    void StCry(const QString &sHb, const QString &sCrS);
    void GtCryFd(QString &sCrA, QString &sCrS) const;
    bool bCryFd(const QString &sFd) const;
    void GtSkp(const QString &sHb);

    // A save changes stored values inside the host's transaction. When the host rolls that
    // transaction back it calls this, so that the edits count as edits again and the next
    // save writes them.
    void restoreAfterRollback();
    // A value the database stored beside the saved cells (the update stamp) shown and kept as
    // the cell's stored value: no edit, no events.
    void showStored(const QString &sCel, const core::Variant &vVL);

    // State the host and the tests read.
    QString mode() const { return m_previousMode; }
    bool isProtected() const { return m_protected; }
    bool recordFound() const { return m_found; }
    // The record shown was replaced (deleted and its number given again) or written by another
    // terminal since it was read here.
    bool changedSinceRead();
    bool lockSwitch() const { return m_lockSwitch; }
    QString firstCell() const { return m_firstCell; }
    QString headerTable() const { return m_table; }
    QString keyField() const { return m_keyField; }
    const QStringList &fieldList() const { return m_fields; }
    zDnp &logic();
    platform::slipgrid::SlipGrid &grid() const { return *m_grid; }
    // The reading box over the name cell; null while the header has no name cell.
    ComposingLineEdit *readingBox() const { return txName; }
    const ReadingState &readingState() const { return m_reading; }

signals:
    void eAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs);
    void eChng(core::Variant &vVL, QString &sCel, bool &bAsk);
    void ePrUdt(QString &sEd, QString &vKy);
    void eAftUdt(QString &sEd, QString &vKy);
    void eNewRow();
    void eEntTAB();
    void eEntCell(QString &sCel);
    void eEdtMd(QString &sAct, QString &sDno);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static const std::vector<CommandWord<uDnp>> &commandWords();

    // Set-up and mechanical commands (uDnp.cpp)
    void jb初期(const QString &sSQL, const QString &sEnb, QString &sFL, const QString &sMcl);
    void defineCells(QString &required, QString &input, QString &all);
    void setNoEvents(bool on);
    bool gateClosed();
    void CellCheck(QString sCel);
    QString exportText(const QString &firstLineEnd, const QString &secondLineEnd);
    QString captionOf(const QString &field) const;
    void cmd退避(QString &sDt, bool &bEr);
    void cmd移動(QString &sDt, bool &bEr);
    void cmd表頭(QString &sDt, bool &bEr);
    void cmd保護(QString &sDt, bool &bEr);
    void cmd印刷(QString &sDt, bool &bEr);
    void cmd伝票印刷(QString &sDt, bool &bEr);
    void cmd必須(QString &sDt, bool &bEr);
    void cmd上書(QString &sDt, bool &bEr);
    void cmd通過(QString &sDt, bool &bEr);
    void printSlip(bool view, std::int16_t mode);

    // Records, modes and locks (uDnpRecord.cpp)
    void cmd消去(QString &sDt, bool &bEr);
    void cmd取消(QString &sDt, bool &bEr);
    void cmd貼付(QString &sDt, bool &bEr);
    void cmd宣言(QString &sDt, bool &bEr);
    void cmd解除(QString &sDt, bool &bEr);
    void cmd必須追加(QString &sDt, bool &bEr);
    void cmd抽出(QString &sDt, bool &bEr);
    void cmd検索(QString &sDt, bool &bEr);
    void cmd削除(QString &sDt, bool &bEr);
    void cmd修正(QString &sDt, bool &bEr);
    void cmd追加(QString &sDt, bool &bEr);
    void cmd複写新規(QString &sDt, bool &bEr);
    void cmd確定(QString &sDt, bool &bEr);
    void cmd再発番(QString &sDt, bool &bEr);
    void sj抽出(const QString &n, bool &bEr, bool view);
    // A failure is said by the data layer (a record changed elsewhere, a file that refuses writes).
    void sj更新(QString &k, bool &bEr, const QString &n);
    void sj削除(bool &bEr, const QString &n);
    void sj消去(QString &d);
    void sj複写新規();
    void sj取消();
    void sj確定();
    void sj必須追加(QString &l);
    void sj貼付();
    // Takes the lock of the record shown (letting go of the one held before), or lets go of the
    // one held: each slip holds at most one record, by its key, and releases no other.
    data::LockOutcome sj排他処理(bool lock);
    // The mode change of a record shown as free whose lock another terminal took meanwhile.
    void showHeldElsewhere(const QString &holder);
    // The terminal in the record's lock column; empty without locks.
    QString lockHolder(const QString &n);
    // The stored record of that number in the header's table, with the stamp read.
    data::RecordKey record(std::int32_t number) const;
    QString historyText(const data::Array2D &changed, std::int32_t count) const;
    bool logsChange(const QString &kind, const data::Array2D &changed, std::int32_t count) const;
    // cells: the header's stored cells (storedCellsOf), worked out once for the save.
    void noteBeforeSave(const std::vector<StoredCell> &cells);

    // Grid events and the reference lookup (uDnpEvents.cpp)
    void connectGrid();
    void onChange(const QString &name, int row);
    void onKeyDown(int &keyCode, int shift);
    void onMouseUp(int button, int shift, double x, double y);
    void onDoubleClick();
    void onCellEntered(const QString &name, int row);
    void onCellClick();
    void onGotFocus();
    bool sj参照(bool &force);
    QPoint screenOriginTwips() const;

    // The reading box over the name cell (uDnpReading.cpp)
    void openReadingBox();
    void hideReadingBox();
    bool readingBoxShown() const;
    void onReadingKeyDown(int keyCode, bool &consumed);
    void onReadingKeyUp(int keyCode);
    void onReadingComposed(const QString &preedit, const QString &commit);
    void mergeAndWriteReading();
    void commitReading();

    core::ErrorReporter m_reporter{QStringLiteral("uDnp")};
    zDnp::Settings m_settings;
    std::unique_ptr<zDnp> m_logic;
    platform::slipgrid::SlipGrid *m_grid = nullptr;

    QStringList m_fields;  // select items, marker and field name
    QString m_query;
    // The query with the record's stamp as its last column, on a table whose records carry one.
    QString m_stampedQuery;
    std::optional<std::int32_t> m_stamp;  // as the record was read, and stepped by each save
    QString m_table;
    QString m_keyCondition;
    QString m_keyField;
    QString m_number;
    bool m_found = false;
    QString m_saveKind = QStringLiteral("修正");
    bool m_protected = false;
    bool m_lockSwitch = false;
    bool m_errorColours = false;
    QString m_firstCell;
    bool m_historySwitch = false;
    QString m_captions;
    QString m_history;
    QString m_localFields;
    QString m_nameCell;
    QString m_readingCell;
    QString m_carryCandidates;
    QString m_carryChosen;
    ComposingLineEdit *txName = nullptr;
    ReadingState m_reading;
    QString m_readingAtShow;
    bool m_committingReading = false;
    bool m_lookingUp = false;
    QString m_previousMode;
    QString m_heldNumber;  // the record whose lock this slip holds

    // What a save is about to change, for restoreAfterRollback.
    struct BeforeSave {
        std::vector<std::pair<int, core::Variant>> stored;  // by cell index
        core::Variant keyValue;
        QString number;
        QString saveKind;
        QString mode;
        QString history;
        bool found = false;
        std::optional<std::int32_t> stamp;
    };
    std::optional<BeforeSave> m_beforeSave;
};

}  // namespace slip
