// The spreadsheet grid control that every grid of the program stands on: cells addressed from
// 1 (0 and kHeader for captions and row headers, -1 for all), typed cells with their own
// editors, caption rows with spans, frozen columns, selections of several blocks, clip text in
// and out, formulas, HTML export and printing, and the events of SpreadEvents. README.md beside
// this file is its contract.
#pragma once

#include "platform/spread/GridCells.h"
#include "platform/spread/SpreadModel.h"
#include "platform/spread/SpreadTypes.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <span>
#include <vector>

namespace core {
struct WriteFailure;
}

namespace platform::spread {

class SpreadEvents;
class SpreadView;
class SpreadHeader;

class SpreadGrid : public QWidget, public GridCells {
    Q_OBJECT
public:
    explicit SpreadGrid(QWidget *parent = nullptr);
    ~SpreadGrid() override;

    SpreadModel &model() { return *m_model; }
    const SpreadModel &model() const { return *m_model; }
    SpreadView &view() { return *m_view; }
    SpreadView &frozenView();
    // The host that receives the events; none by default.
    void setEvents(SpreadEvents *events) { m_events = events; }

    // Size and structure.
    int maxCols() const override { return m_model->maxCols(); }
    void setMaxCols(int cols) override { m_model->setMaxCols(cols); }
    int maxRows() const override { return m_model->maxRows(); }
    void setMaxRows(int rows) override { m_model->setMaxRows(rows); }
    void insertCols(int col, int count) { m_model->insertCols(col, count); }
    void deleteCols(int col, int count) { m_model->deleteCols(col, count); }
    void insertRows(int row, int count) { m_model->insertRows(row, count); }
    void deleteRows(int row, int count) { m_model->deleteRows(row, count); }
    // The rows from first on replaced by empty rows, count rows in all; see SpreadModel::resetRows.
    void resetRows(int count, int first = 1, std::optional<Block> filled = std::nullopt);
    int colHeaderRows() const override { return m_model->headerRows(); }
    void setColHeaderRows(int count);
    int rowHeaderCols() const override { return m_rowHeaders ? 1 : 0; }
    void setRowHeadersVisible(bool on);
    void setColHeadersVisible(bool on);

    // Geometry: widths in characters, heights in points; -1 all, 0 the header.
    double colWidth(int col) const override { return m_model->colWidth(col); }
    void setColWidth(int col, double width) { m_model->setColWidth(col, width); }
    // The screen's fit to the window: see SpreadModel::fitColWidth.
    void fitColWidth(int col, double width) { m_model->fitColWidth(col, width); }
    double ownColWidth(int col) const { return m_model->ownColWidth(col); }
    // A hidden row reads height 0, as the page writers skip rows of height 0.
    double rowHeight(int row) const override { return rowHidden(row) ? 0 : m_model->rowHeight(row); }
    void setRowHeight(int row, double height) { m_model->setRowHeight(row, height); }
    bool colHidden(int col) const override { return m_model->colHidden(col); }
    void setColHidden(int col, bool hidden) { m_model->setColHidden(col, hidden); }
    bool rowHidden(int row) const { return m_model->rowHidden(row); }
    void setRowHidden(int row, bool hidden) { m_model->setRowHidden(row, hidden); }
    int frozenCols() const { return m_frozenCols; }
    // The pixels the frozen columns cover.
    int frozenWidth() const;
    void setFrozenCols(int cols);
    // The first scrolling column and the first row shown.
    int leftCol() const;
    void setLeftCol(int col);
    int topRow() const;
    void setTopRow(int row);
    // A cell's rectangle in pixels, relative to this widget.
    QRect cellRect(int col, int row) const;

    // Values. value() of a cell never written or cleared is Empty.
    core::Variant cellValue(int col, int row) const { return m_model->value(col, row); }
    void setValue(int col, int row, const core::Variant &value) override;
    // Cells (col, row), (col + 1, row), ... take the values as setValue gives them, for a row
    // filled at once; values past the last column are left out.
    void setRowValues(int col, int row, std::span<const core::Variant> values);
    QString text(int col, int row) const override;
    void setText(int col, int row, const QString &text) override;
    void setValueAsText(int col, int row, const core::Variant &value) override;
    // Text a user or the program enters into a cell, as a paste over a block or the program's
    // SetText does: stored when the cell's entry rule (CellFormat.h) takes it; otherwise said on
    // the status line, and the cell keeps its value. Change is not raised. True when stored. A
    // caption or row header takes the text as it is.
    bool enterText(int col, int row, const QString &text);
    void setRowsAsText(int col, int row, int cols, int rows, const BlockRow &value) override;
    // Block fill from clip text as shown and typed (formatted) or as raw values; the program's
    // own fills write every cell, locked or not.
    void setBlockText(int col, int row, const QString &text) override { setClip(col, row, text, false); }
    void setClipValue(int col, int row, const QString &text) { setClip(col, row, text, true); }
    // A block as clip text; with captions the caption rows and row headers come along.
    QString clipText(const Block &block, bool captions = false, bool raw = false) const;
    // The whole table with its captions, as the table copy puts it on the clipboard.
    QString tableText() const { return clipText(Block(), true); }
    // Clears the values of the block (looks stay); locked cells keep theirs under protection.
    void clearBlock(const Block &block);
    // Copies the block as text to the clipboard, and pastes the clipboard's text at (col, row)
    // as a user paste: locked cells under protection are skipped, rows run no further than the
    // grid, and Change is not raised.
    void copyBlock(const Block &block) const;
    void pasteBlock(int col, int row);
    void pasteText(int col, int row, const QString &text);

    // Captions and row headers: row 0 (or kHeader), kHeader + 1, ... of a column; column 0 of a row.
    QString headerText(int col, int row) const override { return m_model->headerText(col, row); }
    void setHeaderText(int col, int row, const QString &text) { m_model->setHeaderText(col, row, text); }
    void setColumnHeader(int col, const QString &caption) override { setHeaderText(col, 0, caption); }

    // Looks over a block (whole rows or columns keep them at their level).
    void setStyle(const Block &block, const CellStyle &overrides);
    CellStyle style(int col, int row) const;
    CellStyle columnStyle(int col) const { return m_model->columnStyle(col); }
    void setCellType(const Block &block, spread::CellType type);
    void setLocked(const Block &block, bool locked);
    void setBorder(const Block &block, const Border &border);
    void setFormula(int col, int row, const QString &formula);
    void recalc() { m_model->recalc(); }
    void setAutoCalc(bool on) { m_autoCalc = on; }
    bool autoCalc() const { return m_autoCalc; }
    // The block's contents and looks copied to the block starting at (col, row).
    void copyDesign(const Block &block, int col, int row);
    // The whole of another grid (contents, looks, sizes, captions, spans, frozen columns, header
    // visibility), as the grid's own save and load would carry it; the other grid is unchanged.
    void copyFrom(const SpreadGrid &other);

    // Spans over data cells and caption rows.
    void addSpan(int col, int row, int cols, int rows) { m_model->addSpan({col, row, cols, rows}); }
    void removeSpan(int col, int row) { m_model->removeSpan(col, row); }
    void clearSpans() { m_model->clearSpans(); }

    // The active cell; 0 when there is none. Moving it raises LeaveCell, which may refuse.
    int activeCol() const;
    int activeRow() const;
    bool setActiveCell(int col, int row);

    // Selection: blocks read back with -1 for whole rows or columns.
    void selectBlock(const Block &block, bool add = false);
    void clearSelection();
    int selectionCount() const;
    Block selectionBlock(int index) const;
    // The smallest bounds holding every selected block; the active cell when none is selected.
    Block selectionBounds() const;
    // The next selected row after row (0 for the first); -1 when there is none.
    int nextSelectedRow(int row) const;

    OperationMode operationMode() const { return m_mode; }
    void setOperationMode(OperationMode mode);
    void setProtect(bool on) { m_model->setProtect(on); }
    bool protect() const { return m_model->protect(); }
    // The active cell stays in edit mode.
    void setEditModePermanent(bool on);
    bool editModePermanent() const { return m_permanentEdit; }
    void setEnterMovesDown(bool on) { m_enterMovesDown = on; }
    // Off: Ctrl+C, Ctrl+V and Delete are left to the host (through KeyDown and KeyUp).
    void setClipboardKeys(bool on) { m_clipboardKeys = on; }
    // On: copyBlock brings the caption rows and row headers along, and pasteBlock drops them
    // from the text again, so that a copied block pastes back into the same cells.
    void setClipboardHeaders(bool on) { m_clipboardHeaders = on; }
    bool clipboardHeaders() const { return m_clipboardHeaders; }
    // On: Left and Right in a cell's editor also end the edit and move, as Up and Down do.
    void setArrowsLeaveEdit(bool on) { m_arrowsLeaveEdit = on; }
    bool arrowsLeaveEdit() const { return m_arrowsLeaveEdit; }
    // On: the selection keeps its highlight while the grid has no focus.
    void setSelectionShownUnfocused(bool on);
    bool selectionShownUnfocused() const { return m_selectionUnfocused; }
    // The colour of the area beyond the last row and column, and of the grid lines (both the
    // style's own until set).
    void setOutsideColor(Color color);
    const QColor &outsideColor() const { return m_outside; }
    void setGridLineColor(Color color);
    void setNegativeRed(bool on) { m_model->setNegativeRed(on); }
    bool negativeRed() const override { return m_model->negativeRed(); }

    // Sorting rows first..last by up to two keys, and the user's sort from a caption click.
    void sortRows(int first, int last, const std::vector<SpreadModel::SortKey> &keys);
    void setUserSort(bool on) { m_userSort = on; }
    // order 0 none, 1 ascending, 2 descending.
    void setSortIndicator(int col, int order);

    // Scroll bars (each shown only when needed when asNeeded) and the text tips of cut-off cells.
    void setScrollBars(bool horizontal, bool vertical, bool asNeeded = true);
    void setTextTips(bool on) { m_textTips = on; }

    bool redraw() const override { return m_redraw; }
    void setRedraw(bool on) override;

    // Output: a block as an HTML page in UTF-8, written whole or not at all (false with the failure).
    bool exportHtml(const Block &block, const QString &fileName, core::WriteFailure *failure = nullptr) const;

    // GridCells.
    bool isCovered(int col, int row, GridCells::Span &span) const override;
    int cellType(int col, int row) const override;
    int hAlign(int col, int row) const override;
    int vAlign(int col, int row) const override;
    QString fontName(int col, int row) const override;
    double fontSize(int col, int row) const override;
    Color foreColor(int col, int row) const override;
    Color backColor(int col, int row) const override;
    bool locked(int col, int row) const override;
    QString value(int col, int row) const override;
    void setForeColor(int col, int row, Color color) override;
    void setBackColor(int col, int row, Color color) override;
    void setButtonColors(int col, int row, Color face, Color text) override;

    // Called by the views and the delegate.
    // Every move of the active cell passes here: an edit under way is committed to its own cell
    // first, then LeaveCell may refuse the move. False when the move is not to be made.
    bool userMove(const QModelIndex &from, const QModelIndex &to);
    // Where Tab (forward) or Shift+Tab goes in a grid that takes input: the next shown cell,
    // row after row, that takes input, so that captions and locked cells are passed; the cell
    // itself when none follows.
    QModelIndex tabStop(const QModelIndex &from, bool forward) const;
    void userEdit(int col, int row, const QString &text);
    void userButton(int col, int row);
    bool keyDown(QKeyEvent *event, QWidget *source);
    // The key a view is handling itself, while it may hand it to the editor it opens.
    void setViewKey(QKeyEvent *event) { m_viewKey = event; }
    void keyUp(QKeyEvent *event);
    void editorOpened(QWidget *editor);
    void commitEdit();
    // Closes the open editor, the cell keeping its value.
    void cancelEdit();
    void editorClosed(QWidget *editor);
    void clicked(int col, int row, Qt::MouseButton button, bool twice, const QPoint &at);
    void mouseUp(QMouseEvent *event);
    void currentMoved(const QModelIndex &current);
    bool tip(int col, int row, const QPoint &globalAt, const QRect &cellRect);
    void scrolled();
    void captionClicked(int col);
    // Scrolls made while drawing is off, made again in their order once it is back on, when
    // the rows and scroll ranges are final: Current brings the active cell into view.
    enum class Deferred { Current, LeftCol, TopRow };
    void deferScroll(Deferred kind, int value = 0);
    SpreadEvents *events() const { return m_events; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setClip(int col, int row, const QString &text, bool raw);
    // The keys a line editor keeps for its text: the caret's moves within the line (Shift
    // selects, Ctrl goes by words); Left and Right not while they are to leave the edit.
    bool editorKeeps(const QKeyEvent &event) const;
    void writeRows(int col, int row, const QString &text, bool raw, bool user);
    // The one judge of entered text: the value the cell takes from it by its entry rule, or
    // nullopt, said, when the cell refuses it.
    std::optional<core::Variant> enteredValue(int col, int row, const QString &text) const;
    void sizesChanged(bool rows, int first, int last);
    void applySizes();
    void applySpans();
    void placeFrozen();
    void syncFrozen();
    // Gives the frozen columns' view the model, or takes it away; true if that changed.
    bool attachFrozen(bool on);
    // The views that show the model: the scrolling one, and the frozen one while attached.
    std::vector<SpreadView *> modelViews() const;
    // The views and their caption headers, the frozen ones once made.
    std::vector<SpreadView *> views() const;
    std::vector<SpreadHeader *> captionHeaders() const;
    void makeFrozen();
    void connectCaptions(SpreadHeader *header);
    void applyMode();
    void replayScrolls();
    SpreadView &viewOf(int col);
    // Opens the active cell's editor, or queues one open while drawing is off.
    void openPermanentEditor();

    SpreadModel *m_model;
    SpreadView *m_view;
    SpreadView *m_frozen = nullptr;  // made when columns are first frozen
    SpreadHeader *m_header;
    SpreadHeader *m_frozenHeader = nullptr;
    SpreadEvents *m_events = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<SpreadView> m_editorView;
    // A key is told to the host once: one the editor leaves comes on up to its view through the
    // viewport, and one the view handles may go on to the editor it opens.
    QKeyEvent *m_viewKey = nullptr;
    QKeyEvent *m_toldKey = nullptr;
    OperationMode m_mode = OperationMode::Normal;
    int m_frozenCols = 0;
    int m_redrawOff = 0;
    bool m_redraw = true;
    bool m_resuming = false;
    std::vector<std::pair<Deferred, int>> m_deferred;
    bool m_rowHeaders = true;
    bool m_permanentEdit = false;
    bool m_editorPending = false;
    bool m_enterMovesDown = false;
    bool m_clipboardKeys = true;
    bool m_clipboardHeaders = false;
    bool m_arrowsLeaveEdit = false;
    bool m_selectionUnfocused = false;
    QColor m_outside;
    bool m_userSort = false;
    bool m_textTips = false;
    bool m_autoCalc = true;
    int m_applying = 0;
    int m_pendingFirstRow = 1;  // rows whose sizes wait for the next apply
    int m_pendingLastRow = 0;
    int m_lastLeft = 1;
    int m_lastTop = 1;
};

}  // namespace platform::spread
