// uSho: the card. It shows one record vertically, one row per field with the label in column 1
// and the value in column 2, from the same definition as the editable table beside it. The host
// hands it the table's current row or lets it read and write one record by key; it answers only
// through its signals, whose reference arguments the host may answer: connect them directly.
#pragma once

#include "grids/zSpr.h"

#include "data/Array2D.h"
#include "data/FieldRowArray.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace grids {

class uSho : public QWidget, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    explicit uSho(QWidget *parent = nullptr);
    ~uSho() override;

    // Set-up and release. cCn: the select items with their markers, one per card row; sAns: the
    // element list (its header line, then one line per row; an empty line hides its row).
    void cOn(const QString &sQ, const QStringList &cCn, QString sAns);
    void cOff();
    void cChkRrk();

    // One record: read by key, written back, filled from the host's texts.
    void dbSLC(const QString &sNo, const QString &sEdt);
    void spUpdate(const QString &sEdt, bool *bEr = nullptr, core::Variant *vKy = nullptr);
    void spStClp(const QString &sCp);
    void spNwDt(const QString &sCd, const QString &sCp);
    void spAct(const QString &sJb, const QString &sDt = QString());

    // Accessors; a field is a field name or a row number, column 0 means column 2.
    std::int32_t ActiveRow() const;
    core::Variant GetText(const core::Variant &vFd, std::int32_t nC = 0);
    void SetText(std::int32_t nC, const core::Variant &vFd, const core::Variant &vCL);
    void dtUdtRw(std::int32_t nR, const core::Variant &vCL);
    std::int32_t MaxRows() const;
    void setMaxRows(std::int32_t nRw);
    void ForeColor(std::int32_t nC, std::int32_t nC2, std::int32_t nR, std::int32_t nR2, platform::spread::Color nCr);
    QString CoLsWd();
    void setCoLsWd(const QString &sWd);
    void GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH);
    platform::spread::SpreadGrid &GtObject() { return *mSho; }
    void spClLck(QString sFds, const QString &sCL);
    void StSize(std::int32_t nTp = 0, std::int32_t nLf = 0);
    zSpr &helper();

    // What the card holds, for hosts and checks.
    const QString &table() const { return sTb; }
    const QString &attributes() const { return sAtr; }
    std::int32_t firstEntryRow() const { return nEntRw; }
    std::int32_t top() const { return nTop; }
    std::int32_t left() const { return nLft; }
    const QString &localCopyFields() const { return sLcKyFd; }

signals:
    void eChng(std::int32_t &nR, QString &sFd, core::Variant &vVL);
    void eLstRw();
    void eAsk(QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Grid notifications.
    void Change(int col, int row) override;
    void ButtonClicked(int col, int row, int state) override;
    void Click(int col, int row) override;
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override;
    void KeyDown(int &keyCode, int shift) override;
    void RightClick(int kind, int col, int row, int x, int y) override;
    void DblClick(int col, int row) override;

    bool bNEvn();
    void ErrRpt(const QString &procedure, const QString &description = QString()) const;

    // Attribute maps and the required check.
    void sj保護(int k);
    void NllChkRw(bool &bEr);

    // Movement and lookups.
    void sp現在行(std::int32_t col, std::int32_t row);
    void sp表頭();
    void sj消去();
    void spChng(std::int32_t row);
    void dt参照(bool explicitRequest, std::int32_t row);
    void sjAsk(const QString &field, QString text, std::int32_t row, bool explicitRequest, bool &move);
    void dtSetAry(const data::Array2D &answer);
    bool bMvRw();
    void ShsWd(double width);

    // Helpers.
    QString fieldOf(int row) const;
    QChar markerOf(int row) const;
    int rowCount() const { return int(cCn.size()); }
    bool enterable(int col, int row) const;
    // Column 2 of every row emptied, locked rows too (within a no-events scope).
    void emptyValues();

    platform::spread::SpreadGrid *mSho;
    std::unique_ptr<zSpr> oSpr;
    QString sSQL;
    QStringList cCn;
    QString sTb;
    QString sAtr;
    QString sAtrNw;
    std::int16_t iNoKy = 0;
    std::int16_t iMode = 0;
    std::int32_t nEntRw = 0;
    std::int32_t nTop = 0;
    std::int32_t nLft = 0;
    data::FieldRowArray vOrg;
    QString sLcKyFd;
    std::int32_t nCurRw = 0;
    // Rows whose value is required under the attribute map in force (index: row): the required
    // check reads this, the colours follow it.
    std::vector<bool> m_required;
    const core::ErrorReporter m_reporter{QStringLiteral("uSho")};
};

}  // namespace grids
