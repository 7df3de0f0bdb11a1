// A grid shown offscreen with a host that records every event it is told, and helpers that act
// as the user does: click a cell, press a key, type into the cell's editor.
#pragma once

#include "tests/support/QtPrinters.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include <QLineEdit>
#include <QStringList>

namespace spreadtest {

using namespace platform::spread;

class Recorder : public SpreadEvents {
public:
    QStringList log;
    bool refuseLeave = false;
    int swallowKey = 0;  // a virtual-key code KeyDown answers with 0
    int sortHandling = 0;
    SpreadGrid *grid = nullptr;

    void Click(int col, int row) override { log << QStringLiteral("Click %1,%2").arg(col).arg(row); }
    void DblClick(int col, int row) override { log << QStringLiteral("DblClick %1,%2").arg(col).arg(row); }
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override
    {
        log << QStringLiteral("LeaveCell %1,%2>%3,%4").arg(col).arg(row).arg(newCol).arg(newRow);
        cancel = refuseLeave;
    }
    void KeyDown(int &keyCode, int shift) override
    {
        log << QStringLiteral("KeyDown %1/%2").arg(keyCode).arg(shift);
        if (keyCode == swallowKey)
            keyCode = 0;
    }
    // The active cell at the time tells whether Change came while the edited cell was active.
    void Change(int col, int row) override
    {
        log << QStringLiteral("Change %1,%2 at %3,%4").arg(col).arg(row).arg(grid->activeCol()).arg(grid->activeRow());
    }
    void ButtonClicked(int col, int row, int state) override
    {
        log << QStringLiteral("ButtonClicked %1,%2=%3").arg(col).arg(row).arg(state);
    }
    void BeforeUserSort(int col, int order, int &handling) override
    {
        log << QStringLiteral("BeforeUserSort %1/%2").arg(col).arg(order);
        handling = sortHandling;
    }
    void AfterUserSort(int col) override { log << QStringLiteral("AfterUserSort %1").arg(col); }
    void TopLeftChange(int oldLeft, int oldTop, int newLeft, int newTop) override
    {
        log << QStringLiteral("TopLeftChange %1,%2>%3,%4").arg(oldLeft).arg(oldTop).arg(newLeft).arg(newTop);
    }
    // Shows what the grid offered; a host tip replaces it when hostTip is set.
    void TextTipFetch(int col, int row, bool &, int &, QString &tip, bool &show) override
    {
        log << QStringLiteral("TextTipFetch %1,%2 %3 %4").arg(col).arg(row).arg(tip).arg(show);
        if (!hostTip.isNull()) {
            tip = hostTip;
            show = !hostTip.isEmpty();
        }
    }
    QString hostTip;

    QStringList taken()
    {
        QStringList all = log;
        log.clear();
        return all;
    }
    QStringList named(const QString &prefix) const { return log.filter(QRegularExpression(u'^' + prefix)); }
};

// A 5 by 6 grid, 600 by 300 pixels, shown, with the recorder as its host.
class GridFixture {
public:
    GridFixture(int cols = 5, int rows = 6);
    SpreadGrid grid;
    Recorder events;

    void click(int col, int row);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the cell's editor as a double click does and returns it.
    QLineEdit *edit(int col, int row);
    // The cell editor that is open now; null when none is.
    QLineEdit *openEditor();
};

}  // namespace spreadtest
