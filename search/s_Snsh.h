// s_Snsh: the program's one reference pick list. A set-up fills the hidden dialog from a table,
// a statement, a fixed list or the operators of a condition and says whether the entry already
// answered (0), there is a list to show (1) or nothing (2); Act then shows it below the cell
// that asked and answers the chosen rows, [column][row] with the column names in row 0.
#pragma once

#include "search/MainWindowMetrics.h"

#include "grids/zSpr.h"

#include "data/Array2D.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QPushButton;

namespace search {

class s_Snsh : public QDialog, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    // The program-wide instance, made on first use; unload destroys it (the shell's syUnldLk).
    static s_Snsh &instance();
    static bool exists();
    static void unload();

    // Set-ups: 0 the entry identified one row (take GetAns, show nothing), 1 a list to show,
    // 2 nothing to show.
    std::int16_t iDtSet(const QString &sTb, const QString &sKyFd, const QString &sEn, bool bMs, bool bMlt = false);
    std::int16_t iSQSet(const QString &sQ, const QString &sKyFd, const QString &sEn, bool bMs, bool bMlt = false);
    std::int16_t iRkSet(const QString &sQ, const QString &sEn);
    // The operator chooser of a condition: filled and shown in one call; iOk 1 after OK.
    void JkSet(const QString &sWd, std::int32_t nY, std::int32_t nX, std::int32_t nRh, data::Array2D &vAnsK,
               std::int16_t &iOk);

    // Shows the prepared list below the cell (twips; all 0: at the pointer). iOk is the button
    // that closed it, 0 for Cancel, Escape and the close box.
    void Act(std::int32_t nY, std::int32_t nX, std::int32_t nR, data::Array2D &vAnsK, std::int16_t &iOk,
             const QString &sCp = QString(), bool bGEx = false);
    void GetAns(data::Array2D &vAnsK) const { vAnsK = vAnsAry; }

    void fnSetPos(int mode);
    void StSize(double h, double w);
    void StDfRw();
    void StBtnMd(bool flag);
    void cmOK(int index);

    // The answer and the list's state, kept between uses.
    data::Array2D vAnsAry;
    std::int32_t nCols = 0;
    QString sFdLst;
    bool bMlt = false;
    bool bGEx = false;
    std::int16_t iBtn = 0;
    QString sDfWd;
    std::int32_t nRwDf = 0;
    std::int32_t nRwSv = 0;
    bool iMdLst = false;

    // The main window's outer height and inner width (twips) the sizing follows.
    using MainMetrics = search::MainMetrics;
    std::function<MainMetrics()> mainMetrics;

    platform::spread::SpreadGrid *grid() const { return vSnsh; }
    QPushButton *button(int index) const { return cmOk.at(size_t(index)); }
    // The key under which the list shown keeps its widths and rows.
    const QString &widthKey() const { return m_widthKey; }

protected:
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    s_Snsh();
    ~s_Snsh() override;

    // Grid events.
    void DblClick(int col, int row) override;
    void KeyDown(int &keyCode, int shift) override;
    void RightClick(int kind, int col, int row, int x, int y) override;
    bool previewKey(QKeyEvent &key);

    void bindGrid(platform::spread::OperationMode mode);
    void newAnswer(int columns);
    void setHeaderSpans(const QStringList &names);
    QString spanCaption(const QString &first, const QString &second) const;
    void vSnsh_RightClick();
    // Places the window below the cell and shows it modally until an answer hides it or the
    // close box closes it; then hands the answer and the button back.
    void showAndAnswer(std::int32_t nY, std::int32_t nX, std::int32_t nR, bool fourButtons, data::Array2D &vAnsK,
                       std::int16_t &iOk);

    platform::spread::SpreadGrid *vSnsh = nullptr;
    std::array<QPushButton *, 4> cmOk{};
    grids::zSpr m_spr;
    QString m_widthKey;
    bool m_closing = false;  // closed by the close box: unload once the showing has ended
    QSize m_laidOut;         // the size StSize gave the window itself
    std::array<std::int32_t, 3> m_place{};  // where the showing asked to be placed
    bool m_frameKnown = false;
    double m_rowHeaderWidth = 0;
    core::ErrorReporter m_reporter{QStringLiteral("s_Snsh")};
};

}  // namespace search
