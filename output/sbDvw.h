// sbDvw: the slip print preview. It shows a slip as it will print, with zoom, several pages at
// once, automatic fitting, margins in tenths of a millimetre and the printer set-up, prints
// with or without the print dialog, or prints at once behind the wait banner when the job has
// stored settings and the caller asks for no preview.
#pragma once

#include "output/OutputWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

namespace platform::slipgrid {
class SlipGrid;
}

namespace output {

class SlipPreview;

class sbDvw : public OutputWindow {
    Q_OBJECT
public:
    explicit sbDvw(QWidget *parent = nullptr);
    ~sbDvw() override;

    // Sets the preview up for the slip with the job's settings, then shows the window modally
    // or, without bView and with stored settings, prints at once.
    void Act(platform::slipgrid::SlipGrid &xDnp, bool bView, std::int16_t iHdPrn = 0, std::int16_t iFtPrn = 0);
    // Act's preparation; true when the window is to be shown, false when it printed at once.
    bool load(platform::slipgrid::SlipGrid &xDnp, bool bView, std::int16_t iHdPrn = 0, std::int16_t iFtPrn = 0);
    void fnMenu(int iMenu, int iNdx) override;
    void rpAct(const QString &sWord);
    // Stores the settings when they changed, then closes.
    void fnExit();
    void SetMargin(int index);
    void Combo1_Click(int index);
    void Check1_Click();
    void ShowPage();

    SlipPreview *DpView = nullptr;
    QFrame *Frame1 = nullptr;
    std::array<QLineEdit *, 4> Text1{};
    std::array<QComboBox *, 2> Combo1{};
    QCheckBox *Check1 = nullptr;

    bool bDirect = false;
    bool bStored = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Unload() override;

private:
    void buildMenus();
    void fnFkySet();
    void fnSetPrn();
    void showCaption();
    void showZoom();
    void readMargins();
    QString marginsText() const;

    bool m_keysBound = false;
};

}  // namespace output
