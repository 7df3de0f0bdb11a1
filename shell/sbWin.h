// The open-window list: a small borderless dialog listing every open business window with a
// keep mark, where the user unticks the windows to close and picks the one to go to; "&Ok"
// closes and switches in one step, "Close &All" unticks every row, Esc and "&Cancel" change
// nothing.
#pragma once

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include "core/ErrorReport.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;

namespace shell {

class aJob;

class sbWin : public QDialog, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    explicit sbWin(aJob &job, QWidget *parent = nullptr);
    ~sbWin() override;

    // Shows the list of the job panel's open windows modally at the mouse pointer, or says that
    // no window is open.
    static void Act(aJob &job);

    // Fills and places the list (everything Act does before showing it); false when no window
    // is open.
    bool load();

    platform::spread::SpreadGrid &grid() { return *vSpr; }
    QPushButton &button(int index) { return *Command1[size_t(index)]; }
    std::int32_t chosenRow() const { return nSelRw; }

    static constexpr platform::spread::Color kHighlight = 0x808000;
    static constexpr platform::spread::Color kPlain = 0xFFFFFF;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Command1_Click(int index);
    void sbEnd();
    void fnCol(std::int32_t n, bool on);

    // Grid notifications.
    void Click(int col, int row) override;
    void DblClick(int col, int row) override;
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override;

    aJob &m_job;
    platform::spread::SpreadGrid *vSpr;
    std::array<QPushButton *, 3> Command1{};
    std::int32_t nSelRw = 0;
    std::int32_t nLstRw = 0;
    const core::ErrorReporter m_reporter{QStringLiteral("sbWin")};
};

}  // namespace shell
