// s_Jkn: the program's one condition value dialog. A set-up fills the hidden dialog from a
// statement, a fixed list, the year-months of a table or a date; Act then shows it below the
// condition's value cell and answers the value text, the name text and the operator that the
// selection makes ("=" one value, "," a list, "~" a range).
#pragma once

#include "search/ConditionValueDialog.h"

#include "search/MainWindowMetrics.h"

#include "grids/zSpr.h"

#include "data/FieldRowArray.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCalendarWidget;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace search {

class s_Jkn : public QDialog, public ConditionValueDialog, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    // The list kinds: how the selected rows become the value text.
    enum ListKind : std::int16_t { CodeList = 0, PlainList = 1, SingleChoice = 2, Categories = 3, FixedChoices = 4 };

    // The program-wide instance, made on first use; unload destroys it (at the program's end).
    static s_Jkn &instance();
    static bool exists();
    static void unload();

    void fnSetDB(const QString &sQ, const QString &sEn, bool &bFnd, bool bLc, int iTy, bool bMs,
                 bool &bOk) override;
    void fnSetRK(const QString &sQ, bool &bOk) override;
    void fnSetYmn(const QString &sEn, const QString &sTb, const QString &sFd, bool &bOk) override;
    void fnSetDt(const QString &sEn) override;
    // Shows the prepared dialog below the cell (twips; all 0: at the pointer).
    void Act(int nY, int nX, int nR, ConditionAnswer &answer, bool &bOk) override;
    ConditionAnswer GetAns() const override { return {sAnsKy, sAnsNm, sAnsKg}; }

    // The answer and the list's state, kept between uses.
    QString sAnsKy;
    QString sAnsNm;
    QString sAnsKg;
    bool bAnsOk = false;
    std::int16_t iLstTy = CodeList;
    bool bLstMd = true;
    QString sFdLst;
    QString sDfWd;
    std::int32_t nRwDf = 0;
    std::int32_t nRwSv = 0;

    // The main window's outer height and inner width (twips) the sizing follows.
    using MainMetrics = search::MainMetrics;
    std::function<MainMetrics()> mainMetrics;

    platform::spread::SpreadGrid *grid() const { return vJkn; }
    QCalendarWidget *calendar() const { return vMonth; }
    QLabel *answerLine() const { return Label1; }
    QPushButton *button(int index) const { return Command1.at(size_t(index)); }

    // The width text of the list: one "##.#" entry per column from 1, each followed by ",";
    // applying one caps every width at 100.
    QString ClsWd() const;
    void setClsWd(const QString &widths);
    void StDfRw();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Dates answered carry their century: a two-digit year reads back only within 1930 to 2029.
    static inline const QString kDayFormat = QStringLiteral("yyyy/MM/dd");
    s_Jkn();
    ~s_Jkn() override;

    // Grid events.
    void DblClick(int col, int row) override;
    void KeyDown(int &keyCode, int shift) override;
    void KeyUp(int &keyCode, int shift) override;
    void MouseUp(int button, int shift, int x, int y) override;
    void RightClick(int kind, int col, int row, int x, int y) override;
    bool previewKey(QKeyEvent &key);

    // The window back in its design state: list empty, calendar hidden, answer line empty.
    void load();
    void fillRows(const data::FieldRowArray &rows, int count, bool dates, const QString &sEn, bool bMs, bool &bFnd);
    void setHeaderSpans(const QStringList &fields);

    // The selected rows, top to bottom; hidden rows are never chosen.
    std::vector<int> selectedRows() const;
    int answerRow() const;
    void fnLbl();
    bool bFmRkSlc() const;
    void fn名称();
    void cmOK(bool confirm);

    void daysChosen(QDate first, QDate last);
    void markDays(QDate first, QDate last);

    void fnSetPos(bool keep);
    void StSize(double h, double w);
    double rowUnits() const;
    void vJkn_RightClick();

    platform::spread::SpreadGrid *vJkn = nullptr;
    QCalendarWidget *vMonth = nullptr;
    QLabel *Label1 = nullptr;
    std::array<QPushButton *, 2> Command1{};
    grids::zSpr m_spr;
    double m_rowHeaderWidth = 0;
    QDate m_anchor;                       // the first day of a Shift-click run
    bool m_shiftHeld = false;             // with the last click or key in the calendar
    std::array<QDate, 2> m_marked{};      // the run of days shown marked
    QSize m_laidOut;                      // the size StSize gave the window itself
    std::array<std::int32_t, 3> m_place{};
    core::ErrorReporter m_reporter{QStringLiteral("s_Jkn")};
};

}  // namespace search
