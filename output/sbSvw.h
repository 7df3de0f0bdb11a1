// sbSvw: the grid print preview. It shows the pages of a list or table grid as they will
// print, lets the user choose printer, paper, orientation, page order and margins, prints all
// pages or the page shown, and keeps each job's choices in the local table ka帳票.
#pragma once

#include "output/OutputWindow.h"
#include "output/PageOrientation.h"

#include "platform/spread/GridPrinter.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace platform::spread {
class SpreadGrid;
}

namespace output {

class GridPreview;

class sbSvw : public OutputWindow {
    Q_OBJECT
public:
    explicit sbSvw(QWidget *parent = nullptr);
    ~sbSvw() override;

    // Prepares grid and window for the job's settings, shows the window modally and returns
    // when it has closed. A caption that is not empty is printed as page header.
    void Act(platform::spread::SpreadGrid &xSp, const QString &sCp = QString());
    // Act's preparation without showing the window.
    void load(platform::spread::SpreadGrid &xSp, const QString &sCp = QString());
    void fnMenu(int iMenu, int iNdx) override;

    // Loads (false) or stores (true) the job's settings.
    void fnPrnDt(bool bStore);
    // Applies the settings to printer, grid and preview.
    void SetDc();

    std::array<QComboBox *, 3> cbPrn{};
    std::array<QRadioButton *, 2> opOren{};
    std::array<QLineEdit *, 4> txMrgn{};
    QFrame *frPrn = nullptr;
    GridPreview *vPreview = nullptr;

    std::int16_t iPage = 0;
    std::int16_t iPgCnt = 0;
    bool bDcDone = false;

    // What SetDc made of the settings: the grid's print options and the paper in points.
    const platform::spread::PrintOptions &printOptions() const { return m_options; }
    QSizeF paperPoints() const;
    PageOrientation orientation() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void fnFkySet();
    void fnPgChk();
    void printRange(int first, int last);
    void setUpGrid(const QString &caption);
    void Form_Unload() override;

    QPointer<platform::spread::SpreadGrid> m_grid;
    platform::spread::PrintOptions m_options;
};

}  // namespace output
