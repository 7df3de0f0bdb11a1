// What a spreadsheet grid tells its host. Every call is synchronous, made before the grid goes
// on, and the host answers through the reference arguments. The order and the rules (which
// moves raise LeaveCell, what Change means) are written down in README.md beside this file.
#pragma once

#include <QString>

namespace platform::spread {

class SpreadEvents {
public:
    virtual ~SpreadEvents() = default;

    virtual void Click(int col, int row) { (void)col, (void)row; }
    virtual void DblClick(int col, int row) { (void)col, (void)row; }
    // Before the active cell moves, for user and code moves alike; cancel keeps it where it is.
    virtual void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
    {
        (void)col, (void)row, (void)newCol, (void)newRow, (void)cancel;
    }
    virtual void TopLeftChange(int oldLeft, int oldTop, int newLeft, int newTop)
    {
        (void)oldLeft, (void)oldTop, (void)newLeft, (void)newTop;
    }
    // kind 0: a single click, 1: a double click.
    virtual void RightClick(int kind, int col, int row, int x, int y)
    {
        (void)kind, (void)col, (void)row, (void)x, (void)y;
    }
    // Before the grid handles the key; setting keyCode to 0 swallows it.
    virtual void KeyDown(int &keyCode, int shift) { (void)keyCode, (void)shift; }
    virtual void KeyUp(int &keyCode, int shift) { (void)keyCode, (void)shift; }
    virtual void MouseUp(int button, int shift, int x, int y) { (void)button, (void)shift, (void)x, (void)y; }
    // A committed user edit, while the edited cell is still the active one.
    virtual void Change(int col, int row) { (void)col, (void)row; }
    // A button cell pressed (state 0), or a check box turned to state 0, 1 or 2.
    virtual void ButtonClicked(int col, int row, int state) { (void)col, (void)row, (void)state; }
    // order 1 ascending, 2 descending; handling 2 leaves the rows as they are.
    virtual void BeforeUserSort(int col, int order, int &handling) { (void)col, (void)order, (void)handling; }
    virtual void AfterUserSort(int col) { (void)col; }
    // The host fills tip and sets show; the grid offers the cell's full text when it is cut off.
    virtual void TextTipFetch(int col, int row, bool &multiLine, int &tipWidth, QString &tip, bool &show)
    {
        (void)col, (void)row, (void)multiLine, (void)tipWidth, (void)tip, (void)show;
    }
    virtual void RowHeightChange(int row) { (void)row; }
};

// Shift state as the events give it: 1 Shift, 2 Ctrl, 4 Alt.
enum ShiftState { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

}  // namespace platform::spread
