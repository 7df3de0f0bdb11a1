// uKhR: the grouped report. Each record of a header query becomes a highlighted value row, a
// small caption row and the rows of a detail query run for that record, all in one grid; rows 2
// and 3 are hidden templates that every group copies. The report window drives it through its
// set-up, its fill and its command words.
#pragma once

#include "grids/GroupedDetails.h"
#include "grids/ReportPositions.h"
#include "grids/zSpr.h"

#include "platform/db/BoundPlaceholders.h"
#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class ResultSet;
}

namespace grids {

class uKhR : public QWidget, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    explicit uKhR(QWidget *parent = nullptr);
    ~uKhR() override;

    void cOn(const QString &sQH, const QString &sQM, const QString &sPs, std::int32_t nLT, bool bSb = false);
    void cOff();
    // "貼付", "印刷", "消去" and "Export"; any other word does nothing.
    void spAct(const QString &sJb, const QString &sDt = QString());
    platform::spread::SpreadGrid &GtObject() { return *mKhR; }
    // nCn receives the number of header records read.
    void dbSLC(const QString &sWhr, const QString &sOrd, std::int32_t *nCn = nullptr);
    void StSize();

    // Accessors; a field is a detail field's name or a column number.
    core::Variant GetText(const core::Variant &vFd, std::int32_t nR = 0);
    QString GetHeadTxt(const core::Variant &vFd);
    void SetText(const core::Variant &vFd, std::int32_t nRw, const core::Variant &vVL);
    void SetHeadTxt(const core::Variant &vFd, const core::Variant &vVL);
    void ForeColor(std::int32_t nC, std::int32_t nC2, std::int32_t nR, std::int32_t nR2, platform::spread::Color nCr);
    std::int32_t MaxRows() const;
    void setMaxRows(std::int32_t nRw);
    QString CoLsWd() const;
    void setCoLsWd(const QString &sWd);

    // What set-up left, for hosts and tests.
    bool running() const { return m_running; }
    bool background() const { return m_background; }
    int columnCount() const { return m_columns; }
    const std::vector<ReportItem> &positions() const { return m_items; }

signals:
    void eRightClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void RightClick(int kind, int col, int row, int x, int y) override;

    zSpr &helper();
    int columnOf(const core::Variant &vFd);
    void ErrRpt(const QString &procedure, const QString &description) const;
    void SetPos(const QString &sPs, const QStringList &headerFields);
    void layDetailColumns(const QStringList &detailFields);
    void layTemplates();
    void widenToContents();
    // A border of the colour around the row, columns 1 to the last.
    void outlineRow(int row, platform::spread::Color colour);
    // The height in points, raised to the line height of the grid's font at that size.
    double fittedHeight(double points, double fontSize) const;
    void emptyToTemplates();
    // The grid's row count, set with the helper's events held off.
    void setRowsQuietly(int rows);

    // The fill's steps: the header records, then one group after the other.
    struct Fill;
    bool readHeaders(const QString &sWhr, const QString &sOrd, Fill &fill);
    bool readTogether(const QString &headerSql, Fill &fill);
    // False when the fill must stop: the view was switched off, replaced by a newer fill or gone.
    bool writeGroups(Fill &fill);
    void writeValueRow(const std::vector<core::Variant> &record, int row);
    void readGroupedDetails(Fill &fill, const platform::db::BoundPlaceholders &detail);
    int pasteDetails(Fill &fill, const QString &sql, const std::vector<core::Variant> &values, int row);
    int pasteRows(const platform::db::ResultSet &details, const std::vector<qsizetype> &rows, int firstColumn, int row);
    std::optional<qsizetype> readDetails(Fill &fill, const QString &sql, const std::vector<core::Variant> &values);
    void growTo(int lastRow);
    static std::shared_ptr<const void> holdRead();

    platform::spread::SpreadGrid *mKhR;
    std::unique_ptr<zSpr> m_helper;
    QString m_header;
    QString m_detail;
    // The detail query as every fill runs it: every row (no "Top"), dates formatted, its
    // placeholders made bound parameters.
    platform::db::BoundPlaceholders m_detailQuery;
    // The last header text a fill read and the one statement that reads it with its details,
    // if any: a report's fills read the same text again and again.
    QString m_togetherHeader;
    std::optional<GroupedDetails::Together> m_together;
    int m_left = 0;
    int m_columns = 0;
    std::vector<ReportItem> m_items;
    std::vector<int> m_detailAlign;
    QStringList m_detailCaptions;
    double m_valueHeight = 12;   // of a group's value row
    double m_captionHeight = 8;  // of a group's caption row
    bool m_running = false;
    bool m_background = false;
    unsigned m_fillNumber = 0;  // a fill stops when a newer one started while messages ran
    const core::ErrorReporter m_reporter{QStringLiteral("uKhR")};
};

}  // namespace grids
