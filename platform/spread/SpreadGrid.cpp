/*
 * Puts a spreadsheet-like grid on top of Qt's table view: addresses are 1-based, with row 0 and
 * column 0 for captions and row headers, while Qt's indexes start at 0. The model holds values,
 * looks and sizes; its signals lead here, where they are applied to the scrolling view and, while
 * columns are frozen, to a second view laid over its left edge that shares its selection. Typed
 * text comes back through the delegate, is judged by the cell's entry rule, stored, recalculated
 * and then announced to the host. While drawing is switched off, size changes and scrolls are
 * collected, and they are applied in a fixed order when it comes back: sizes, spans, scrolls.
 */
#include "platform/spread/SpreadGrid.h"

#include "platform/spread/CellFormat.h"
#include "platform/spread/ClipText.h"
#include "platform/spread/RowHeader.h"
#include "platform/spread/SpreadDelegate.h"
#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadHeader.h"
#include "platform/spread/SpreadView.h"

#include "platform/win/JapaneseFonts.h"
#include "platform/win/KeyStrokes.h"

#include "core/Convert.h"
#include "core/EntryRule.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace platform::spread {

using core::Variant;

namespace {

// A caption cell or row header: row 0 or a caption row, or column 0 or kHeader (not -1, all).
// The application's style with the grid lines between cells in a colour of the grid's own.
class GridLineStyle : public QProxyStyle {
public:
    // A proxy style owns the base style it is handed, so it gets a fresh instance made from the
    // application style's name; given the application's own style, it would take that away from
    // the application.
    explicit GridLineStyle(const QColor &lines) : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), m_lines(lines) {}
    const QColor &lines() const { return m_lines; }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returned) const override
    {
        // A style hint is an int, so the colour travels as its 32-bit RGBA value, which the table
        // view turns back into a colour.
        if (hint == SH_Table_GridLineColor)
            return int(m_lines.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    QColor m_lines;
};

// An "all" in one coordinate does not hide a header in the other: column 0 with all rows is the
// row header column and counts, while column 3 with all rows is a column of cells and does not.
bool isHeaderAddress(int col, int row)
{
    return (row != kAll && row <= 0) || (col != kAll && col <= 0);
}

// The Windows virtual-key code of a Qt key, as hosts compare key codes; 0 for none.
int virtualKey(int key)
{
    // Qt has separate keys for the keypad's Enter and for Shift+Tab where Windows has one code
    // each for Enter and Tab, so these two are answered before the search.
    if (key == Qt::Key_Enter)
        return 0x0D;
    if (key == Qt::Key_Backtab)
        return 0x09;
    // The table is only known from code to key, so the inverse is found by trying codes 1 to 255.
    // Where several codes give the same key, the lowest is reported.
    for (int code = 1; code < 256; ++code) {
        if (platform::win::keyOfVirtualKey(code) == key)
            return code;
    }
    return 0;
}

// The keys the table view moves the current cell on, with any modifiers.
bool movesCell(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftKey : 0) | (modifiers & Qt::ControlModifier ? CtrlKey : 0)
           | (modifiers & Qt::AltModifier ? AltKey : 0);
}

// Backtab is Tab with Shift, also as the table view makes it up for a Shift+Tab it passes on.
int shiftState(const QKeyEvent &event)
{
    // A Backtab without the Shift modifier still gives 1; with it the OR leaves the 1 as it is, so
    // Shift is not counted twice.
    return shiftState(event.modifiers()) | (event.key() == Qt::Key_Backtab ? ShiftKey : 0);
}

// Resumes change notices and painting on every path out of a bulk write.
class QuietModel {
public:
    // The previous state is remembered because bulk writes also happen inside setRedraw(false):
    // there the notices were off already, and the destructor must leave them off until drawing
    // resumes.
    explicit QuietModel(SpreadModel &model) : m_model(model), m_was(model.notifies()) { model.setNotify(false); }
    ~QuietModel()
    {
        if (m_was)
            m_model.setNotify(true);
    }
    // A copy would have a destructor of its own and could turn the notices on again in the middle
    // of the write.
    QuietModel(const QuietModel &) = delete;
    QuietModel &operator=(const QuietModel &) = delete;

private:
    SpreadModel &m_model;
    bool m_was;
};

// The grid line style a view was given, if any.
GridLineStyle *gridLineStyle(const QWidget &view)
{
    // setGridLines makes the style a child of its view, which is why it is found here. The class
    // has no Q_OBJECT of its own, so a dynamic_cast is what tells it from other children.
    for (QObject *child : view.children()) {
        if (auto *style = dynamic_cast<GridLineStyle *>(child))
            return style;
    }
    return nullptr;
}

void setGridLines(QWidget &view, const QColor &lines)
{
    // The old style is looked up before the new one becomes a child too. The same colour again
    // ends here, sparing the view a change of style.
    GridLineStyle *old = gridLineStyle(view);
    if (old && old->lines() == lines)
        return;
    auto *style = new GridLineStyle(lines);
    style->setParent(&view);
    view.setStyle(style);
    // A widget does not own the style set on it. The old one goes only after the view has the new
    // one, as the view would otherwise hold a deleted style, and without this line each change of
    // colour would leave one more child behind.
    delete old;
}

}  // namespace

SpreadGrid::SpreadGrid(QWidget *parent) : QWidget(parent)
{
    platform::win::mapJapaneseFonts();
    m_model = new SpreadModel(this);
    m_view = new SpreadView(*this, this);
    m_header = new SpreadHeader(*m_model, m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_view->setModel(m_model);
    {
        // Cells in the default text colour then share the view's palette instead of each
        // painting with a copy of its own, and those of the default background paint none: the
        // view's base is theirs, and it paints the outside colour beyond the cells itself.
        QPalette palette = m_view->palette();
        // Read before Base is replaced two lines down; later it would be the cells' background and
        // the area beyond the cells would lose its own colour.
        m_outside = palette.color(QPalette::Base);
        palette.setColor(QPalette::Text, spreadColor(*defaultStyle().fore));
        palette.setColor(QPalette::Base, spreadColor(*defaultStyle().back));
        m_view->setPalette(palette);
    }
    m_view->setHorizontalHeader(m_header);
    m_view->setVerticalHeader(new RowHeader(m_view));
    // A delegate each: a view takes every commit its delegate announces as its own.
    m_view->setItemDelegate(new SpreadDelegate(*this, m_view));
    // setLeftCol adds up column widths in pixels and gives the sum to the scroll bar, which works
    // only while the bar counts pixels and not columns.
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The style's own minimum would otherwise widen narrow rows and columns, and the views would
    // no longer show the sizes the model holds.
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_header->setMinimumSectionSize(1);

    // A key reaches a viewport only from the editor inside it, on its way up to the view.
    m_view->viewport()->installEventFilter(this);
    connect(m_view->verticalScrollBar(), &QAbstractSlider::valueChanged, this, &SpreadGrid::syncFrozen);
    connect(m_view->verticalScrollBar(), &QAbstractSlider::rangeChanged, this, &SpreadGrid::syncFrozen);
    connect(m_model, &SpreadModel::sizesChanged, this, &SpreadGrid::sizesChanged);
    connect(m_model, &SpreadModel::spansChanged, this, &SpreadGrid::applySpans);
    // With drawing off, and while it comes back on, the frozen columns are placed once when it is on.
    connect(m_model, &SpreadModel::headerChanged, this, [this] {
        m_view->updateGeometry();
        if (m_redraw && !m_resuming)
            placeFrozen();
    });
    // Inserting or removing columns shifts the sections, so widths and hidden states are taken
    // from the model again, including which columns the frozen view must hide.
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &SpreadGrid::applySizes);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &SpreadGrid::applySizes);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentMoved(current); });
    connectCaptions(m_header);
    connect(m_view->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_events)
            m_events->Click(0, section + 1);
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // applySizes resizes sections too, with m_applying above 0. Without this test its sizes
        // would be written back to the model, converted from whole pixels, and the host would hear
        // of row height changes nobody made.
        if (!m_model->signalsBlocked() && m_applying == 0) {
            m_model->setRowHeight(section + 1, pixelsToHeight(size, this));
            if (m_events)
                m_events->RowHeightChange(section + 1);
        }
    });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (m_applying == 0)
            m_model->setColWidth(section + 1, pixelsToWidth(size, this));
    });
    applySizes();
}

void SpreadGrid::connectCaptions(SpreadHeader *header)
{
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { captionClicked(section + 1); });
    // A right click on a column's caption is a right click on row 0 of that column.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in the coordinates of the header clicked, so that header must look up the
    // section. A click beyond the last caption gives -1 and raises nothing.
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint &at) {
        if (const int section = header->logicalIndexAt(at); section >= 0)
            clicked(section + 1, 0, Qt::RightButton, false, at);
    });
}

SpreadView &SpreadGrid::frozenView()
{
    if (!m_frozen)
        makeFrozen();
    return *m_frozen;
}

// The frozen columns' view is made when columns are first frozen (most grids never freeze any),
// with what was set on both views until then. It takes the model only while columns are frozen
// (attachFrozen).
void SpreadGrid::makeFrozen()
{
    // A child of the scrolling view, not of the grid: placeFrozen can then give its geometry in
    // that view's coordinates, and the destructor removes both views by deleting one.
    m_frozen = new SpreadView(*this, m_view);
    m_frozenHeader = new SpreadHeader(*m_model, m_frozen);
    m_frozen->setHorizontalHeader(m_frozenHeader);
    m_frozen->setItemDelegate(new SpreadDelegate(*this, m_frozen));
    // The keyboard focus stays with the scrolling view, which also holds the current index and the
    // selection that the rest of this class asks for.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setMinimumSectionSize(1);
    m_frozenHeader->setMinimumSectionSize(1);
    m_frozen->setFrameShape(QFrame::NoFrame);
    // The bars are hidden but still in use: syncFrozen sets the vertical one to bring the rows
    // into line.
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->hide();
    // The frozen columns follow the scrolling view's rows; they never scroll on their own.
    m_frozen->setAutoScroll(false);
    m_frozen->viewport()->installEventFilter(this);
    connectCaptions(m_frozenHeader);

    // isHidden tells what was asked for; isVisible would also be false for a grid that is not on
    // screen yet, and the captions of the frozen columns would then stay hidden.
    m_frozenHeader->setHidden(m_header->isHidden());
    if (m_view->testAttribute(Qt::WA_SetPalette))
        m_frozen->setPalette(m_view->palette());
    if (const GridLineStyle *lines = gridLineStyle(*m_view))
        setGridLines(*m_frozen, lines->lines());
    m_frozen->setSelectionMode(m_view->selectionMode());
    m_frozen->setSelectionBehavior(m_view->selectionBehavior());
    // The view may be made while drawing is off; it must start in the same state, since setRedraw
    // reaches the views that exist when it is called.
    m_frozen->setUpdatesEnabled(m_redraw);
}

// Includes the frozen view even while it has no model, so that palettes, grid lines and selection
// modes set meanwhile hold when columns are frozen again. Work that needs rows and columns goes
// through modelViews instead.
std::vector<SpreadView *> SpreadGrid::views() const
{
    if (m_frozen)
        return {m_view, m_frozen};
    return {m_view};
}

std::vector<SpreadHeader *> SpreadGrid::captionHeaders() const
{
    if (m_frozenHeader)
        return {m_header, m_frozenHeader};
    return {m_header};
}

// The views go first, while the grid they call back is still whole.
SpreadGrid::~SpreadGrid()
{
    // Closing an editor during the teardown could otherwise still call the host. Deleting the
    // scrolling view takes the frozen one with it, and the model, a child of the grid, goes later.
    m_events = nullptr;
    delete m_view;
}

// Sizes -----------------------------------------------------------------------------------------

void SpreadGrid::sizesChanged(bool rows, int first, int last)
{
    // Changes are merged into one range, not a list: rows 5 to 7 and then row 20 make 5 to 20.
    // While drawing is off the range keeps growing until setRedraw applies it. Columns need no
    // range, as applySizes goes through all of them.
    if (rows) {
        m_pendingFirstRow = std::min(m_pendingFirstRow, first);
        m_pendingLastRow = std::max(m_pendingLastRow, last);
    }
    if (m_redraw)
        applySizes();
}

// Rows are walked only where their sizes changed: a grid of 100,000 rows is not walked for a
// column width.
void SpreadGrid::applySizes()
{
    ++m_applying;
    // A new default height resizes every row section, so then every row is walked.
    const int dpi = logicalDpiY();
    const int defaultHeight = heightToPixels(m_model->defaultRowHeight(), dpi);
    const std::vector<SpreadView *> shown = modelViews();
    const bool newDefault = std::any_of(shown.begin(), shown.end(), [defaultHeight](const SpreadView *view) {
        return view->verticalHeader()->defaultSectionSize() != defaultHeight;
    });
    // With nothing pending the range is INT_MAX to 0 and the loop below does not run. The upper
    // limit also drops pending rows that have been removed since.
    const int firstRow = newDefault ? 1 : std::max(1, m_pendingFirstRow);
    const int lastRow = newDefault ? maxRows() : std::min(maxRows(), m_pendingLastRow);
    // INT_MAX and 0 are the empty range that the min and max in sizesChanged start from.
    m_pendingFirstRow = INT_MAX;
    m_pendingLastRow = 0;
    for (SpreadView *view : shown) {
        QHeaderView *rows = view->verticalHeader();
        if (rows->defaultSectionSize() != defaultHeight)
            rows->setDefaultSectionSize(defaultHeight);
        // The view hears of each row resized on its own, which costs more than the resize (a
        // report sizes every group's rows): here it is told once, when any row changed.
        bool changed = false;
        {
            const QSignalBlocker quiet(rows);
            for (int r = firstRow; r <= lastRow; ++r) {
                const int height = heightToPixels(m_model->rowHeight(r), dpi);
                // A height of 0 hides the row below and is not applied as a size. When the height
                // comes back, the section is sized here first and shown afterwards.
                if (rows->sectionSize(r - 1) != height && height > 0) {
                    rows->resizeSection(r - 1, height);
                    changed = true;
                }
                const bool hidden = m_model->rowHidden(r) || height == 0;
                if (rows->isSectionHidden(r - 1) != hidden) {
                    rows->setSectionHidden(r - 1, hidden);
                    changed = true;
                }
            }
        }
        if (changed) {
            view->refreshGeometry();
            view->viewport()->update();
        }
        for (int c = 1; c <= maxCols(); ++c) {
            const int width = widthToPixels(m_model->colWidth(c), this);
            // The frozen view has all the model's columns and shows the first few: with 2 frozen
            // of 5, it hides 3 to 5. The scrolling view keeps columns 1 and 2 under the overlay,
            // so column numbers and widths agree in both.
            const bool hidden = m_model->colHidden(c) || width == 0 || (view == m_frozen && c > m_frozenCols);
            if (!hidden && view->horizontalHeader()->sectionSize(c - 1) != width)
                view->horizontalHeader()->resizeSection(c - 1, width);
            if (view->isColumnHidden(c - 1) != hidden)
                view->setColumnHidden(c - 1, hidden);
        }
    }
    // A fixed width makes the minimum equal to the maximum, the condition under which
    // RowHeader::sizeHint answers without measuring the row numbers. Column 0's width in the model
    // is the width of the row headers.
    m_view->verticalHeader()->setFixedWidth(m_rowHeaders ? widthToPixels(m_model->colWidth(0), this) : 0);
    m_view->verticalHeader()->setVisible(m_rowHeaders);
    --m_applying;
    // Comes last because the overlay's place and width are computed from the row header and the
    // column widths set above.
    placeFrozen();
}

void SpreadGrid::applySpans()
{
    for (SpreadView *view : modelViews()) {
        // The spans are rebuilt from the model each time, since a view would otherwise keep those
        // that were removed. Spans in captions are no cells of a view; the headers are repainted
        // for them at the end.
        view->clearSpans();
        for (const spread::Span &span : m_model->spans()) {
            if (span.row >= 1 && span.col >= 1)
                view->setSpan(span.row - 1, span.col - 1, span.rows, span.cols);
        }
    }
    for (SpreadHeader *header : captionHeaders())
        header->viewport()->update();
}

void SpreadGrid::placeFrozen()
{
    for (SpreadHeader *header : captionHeaders())
        header->updateGeometry();
    // The geometry below is read from the scrolling view's headers and viewport, so that view is
    // brought up to date first.
    m_view->refreshGeometry();
    if (m_frozenCols <= 0) {
        if (m_frozen)
            m_frozen->hide();
        return;
    }
    const int frame = m_view->frameWidth();
    // The overlay starts right of the row headers and covers captions and cells: with row headers
    // of 40 pixels and a frame of 1 it begins at x = 41. Its height ends with the viewport, which
    // leaves a horizontal scroll bar below it uncovered.
    m_frozen->setGeometry(m_view->verticalHeader()->width() + frame, frame, frozenWidth(),
                          m_view->viewport()->height() + m_view->horizontalHeader()->height());
    // Equal caption heights make the first row start at the same y in both views; without this the
    // rows would not line up.
    m_frozen->horizontalHeader()->setFixedHeight(m_view->horizontalHeader()->height());
    m_frozen->show();
    m_frozen->raise();  // over the scrolling view's header as well as its cells
    syncFrozen();
}

void SpreadGrid::syncFrozen()
{
    if (m_frozenCols <= 0)
        return;
    m_frozen->refreshGeometry();
    QScrollBar *mine = m_frozen->verticalScrollBar();
    const QScrollBar *leading = m_view->verticalScrollBar();
    // The range goes before the value, because a slider clamps its value to the range it has at
    // that moment and a far row would be cut back to the old maximum.
    mine->setRange(leading->minimum(), leading->maximum());
    mine->setValue(leading->value());
}

void SpreadGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFrozen();
}

void SpreadGrid::setColHeaderRows(int count)
{
    m_model->setHeaderRows(count);
    for (SpreadHeader *header : captionHeaders())
        header->setVisible(count > 0);
}

void SpreadGrid::setRowHeadersVisible(bool on)
{
    m_rowHeaders = on;
    applySizes();
}

void SpreadGrid::setColHeadersVisible(bool on)
{
    for (SpreadHeader *header : captionHeaders())
        header->setVisible(on);
    placeFrozen();
}

void SpreadGrid::setFrozenCols(int cols)
{
    // A negative count means none. Going from 2 to 3 columns leaves the frozen view attached, and
    // applySizes alone then shows the extra column and places the overlay again.
    m_frozenCols = std::max(0, cols);
    if (attachFrozen(m_frozenCols > 0)) {
        // A view that took the model anew has every row, size and span to learn.
        m_pendingFirstRow = 1;
        m_pendingLastRow = maxRows();
        applySpans();
        m_frozenHeader->setSortIndicatorShown(m_header->isSortIndicatorShown());
        m_frozenHeader->setSortIndicator(m_header->sortIndicatorSection(), m_header->sortIndicatorOrder());
    }
    applySizes();
}

// Without frozen columns their view leaves the model, so that a fill's row inserts and removals
// reach one view rather than two.
bool SpreadGrid::attachFrozen(bool on)
{
    // Nothing to do when the state is already the one asked for. With columns never frozen and
    // none asked for, this also returns before frozenView would build the view.
    if (on == (m_frozen && m_frozen->model() == m_model))
        return false;
    frozenView();
    // Each setModel makes the view a selection model of its own; the frozen view shares the
    // scrolling view's while attached, so the one it had and the one it was given go.
    QItemSelectionModel *had = m_frozen->selectionModel();
    m_frozen->setModel(on ? m_model : nullptr);
    if (on) {
        QItemSelectionModel *made = m_frozen->selectionModel();
        m_frozen->setSelectionModel(m_view->selectionModel());
        delete made;
        // The shared selection model belongs to the scrolling view and must not be deleted here.
        // Any other is left over from this view's time without frozen columns; it may be null the
        // first time, which delete accepts.
        if (had != m_view->selectionModel())
            delete had;
    }
    return true;
}

std::vector<SpreadView *> SpreadGrid::modelViews() const
{
    if (m_frozen && m_frozen->model() == m_model)
        return {m_view, m_frozen};
    return {m_view};
}

int SpreadGrid::frozenWidth() const
{
    int width = 0;
    // Hidden columns count as 0, and the limit keeps a frozen count larger than the grid from
    // asking for columns that do not exist.
    for (int c = 1; c <= std::min(m_frozenCols, maxCols()); ++c)
        width += m_view->isColumnHidden(c - 1) ? 0 : m_view->columnWidth(c - 1);
    return width;
}

int SpreadGrid::leftCol() const
{
    // The first column not covered by the overlay: with frozen columns of 60 and 40 pixels, the
    // one at x = 100. Where there is no column, columnAt gives -1 and the result is 0.
    return m_view->columnAt(frozenWidth()) + 1;
}

void SpreadGrid::setLeftCol(int col)
{
    if (col < 1 || col > maxCols())
        return;
    // The offset counts the columns between the frozen ones and the target. With 2 frozen and all
    // 50 pixels wide, column 5 needs 100, for columns 3 and 4, and then stands right beside the
    // overlay. A frozen column gives 0.
    int offset = 0;
    for (int c = 1 + m_frozenCols; c < col; ++c)
        offset += m_view->isColumnHidden(c - 1) ? 0 : m_view->columnWidth(c - 1);
    // The range may predate a resize or new columns; it is brought up to date when too short.
    QScrollBar *bar = m_view->horizontalScrollBar();
    if (offset > bar->maximum())
        m_view->refreshGeometry();
    bar->setValue(offset);
    // With drawing off the sizes are not applied yet and the position reached may not hold. The
    // move is kept and made again by replayScrolls, when m_redraw is true and it is not deferred a
    // second time.
    if (!m_redraw)
        deferScroll(Deferred::LeftCol, col);
}

int SpreadGrid::topRow() const
{
    return m_view->rowAt(0) + 1;
}

void SpreadGrid::setTopRow(int row)
{
    if (row < 1 || row > maxRows())
        return;
    // scrollTo needs a cell, not a row. The leftmost column in view is named, so that the view
    // does not have to scroll sideways to some other one.
    m_view->scrollTo(m_model->index(row - 1, std::max(0, leftCol() - 1)), QAbstractItemView::PositionAtTop);
    if (!m_redraw)
        deferScroll(Deferred::TopRow, row);
}

QRect SpreadGrid::cellRect(int col, int row) const
{
    const QModelIndex at = m_model->index(row - 1, col - 1);
    // A frozen column exists in both views, but the scrolling one may have moved it out of sight,
    // so its place is taken from the overlay. The result is in the grid's coordinates, not the
    // viewport's.
    const SpreadView *view = col <= m_frozenCols && m_frozen && m_frozen->isVisible() ? m_frozen : m_view;
    const QRect rect = view->cellRect(at);
    return rect.translated(view->viewport()->mapTo(const_cast<SpreadGrid *>(this), QPoint(0, 0)));
}

// Values ----------------------------------------------------------------------------------------

void SpreadGrid::setValue(int col, int row, const Variant &value)
{
    if (isHeaderAddress(col, row)) {
        setHeaderText(col, row, core::CStr(value));
        return;
    }
    m_model->storeValue(col, row, m_model->converted(col, row, value));
    if (m_autoCalc)
        m_model->recalc();
}

void SpreadGrid::setRowValues(int col, int row, std::span<const Variant> values)
{
    // The recalculation runs once for the whole row, where setValue in a loop would run it for
    // each cell.
    m_model->storeRow(col, row, values);
    if (m_autoCalc)
        m_model->recalc();
}

void SpreadGrid::resetRows(int count, int first, std::optional<Block> filled)
{
    // The current cell and the selection go first, as they would with their rows: an open
    // editor's text then lands in its own old row, not in the new one. A current cell in the
    // rows reset moves to the row above them, as it would were they removed.
    QItemSelectionModel &selection = *m_view->selectionModel();
    if (first <= 1) {
        selection.clear();
    } else if (first <= maxRows()) {
        // With first = 5 and the current cell in row 7, the current cell goes to row 4 of the same
        // column. NoUpdate leaves the selection alone; what it holds from row 5 down is taken out
        // separately below.
        if (const QModelIndex current = selection.currentIndex(); current.isValid() && current.row() >= first - 1)
            selection.setCurrentIndex(m_model->index(first - 2, current.column()), QItemSelectionModel::NoUpdate);
        if (selection.hasSelection())
            selection.select(QItemSelection(m_model->index(first - 1, 0), m_model->index(maxRows() - 1, maxCols() - 1)),
                             QItemSelectionModel::Deselect);
    }
    m_model->resetRows(count, first, filled);
}

QString SpreadGrid::text(int col, int row) const
{
    if (isHeaderAddress(col, row))
        return headerText(col, row);
    return displayText(m_model->value(col, row), m_model->style(col, row));
}

void SpreadGrid::setText(int col, int row, const QString &text)
{
    if (isHeaderAddress(col, row)) {
        setHeaderText(col, row, text);
        return;
    }
    if (!m_model->isCell(col, row))
        return;
    const CellStyle look = m_model->style(col, row);
    // Text from the program is not judged by the entry rule: if it does not convert to the cell's
    // type, it is kept as text. enterText is the counterpart that refuses it.
    m_model->storeValue(col, row, fromDisplayText(text, look).value_or(Variant(text)));
    if (m_autoCalc)
        m_model->recalc();
}

// Stores nothing itself. An empty result means the text was refused, and enterText, userEdit and a
// user's paste then leave the cell as it was. What the rule lets through is converted according to
// the cell's look.
std::optional<Variant> SpreadGrid::enteredValue(int col, int row, const QString &text) const
{
    const CellStyle look = m_model->style(col, row);
    return core::admitEntry(entryRule(look), text, [&look](const QString &kept) { return fromDisplayText(kept, look); });
}

bool SpreadGrid::enterText(int col, int row, const QString &text)
{
    if (isHeaderAddress(col, row)) {
        setHeaderText(col, row, text);
        return true;
    }
    if (!m_model->isCell(col, row))
        return false;
    std::optional<Variant> value = enteredValue(col, row, text);
    if (!value)
        return false;
    m_model->storeValue(col, row, std::move(*value));
    if (m_autoCalc)
        m_model->recalc();
    return true;
}

void SpreadGrid::setValueAsText(int col, int row, const Variant &value)
{
    // The model is asked first for the value as the cell would show it. The detour over text is
    // taken for captions, for addresses outside the cells and where the model gives no such value.
    std::optional<Variant> kept;
    if (!isHeaderAddress(col, row) && m_model->isCell(col, row))
        kept = m_model->shownValue(col, row, value);
    if (!kept) {
        setText(col, row, core::CStr(value));
        return;
    }
    m_model->storeValue(col, row, std::move(*kept));
    if (m_autoCalc)
        m_model->recalc();
}

void SpreadGrid::setRowsAsText(int col, int row, int cols, int rows, const BlockRow &value)
{
    // Caption addresses, and formulas that recalculate after every write, go cell by cell.
    if (isHeaderAddress(col, row) || col == kAll || row == kAll || m_model->hasFormulas()) {
        GridCells::setRowsAsText(col, row, cols, rows, value);
        return;
    }
    // The block is stored in one call, which hands back the cells it could not settle; those go
    // through setText one at a time. No recalculation follows here, as a grid with formulas has
    // taken the branch above.
    for (const SpreadModel::UnsettledCell &cell : m_model->storeShownBlock(col, row, cols, rows, value))
        setText(cell.col, cell.row, core::CStr(cell.value));
}

void SpreadGrid::setClip(int col, int row, const QString &text, bool raw)
{
    writeRows(col, row, text, raw, false);
}

// The program's fills keep what does not convert as text; a user paste skips it, and skips the
// cells that protection locks.
void SpreadGrid::writeRows(int col, int row, const QString &text, bool raw, bool user)
{
    // Starting points in the captions are moved to the first row or column, so a fill writes cells
    // only.
    col = std::max(1, col);
    row = std::max(1, row);
    const ClipRows rows = parseClipText(text);
    int lastCol = col;
    core::EntryRefusals refusals;  // a paste over many cells says once what was not taken
    {
        QuietModel quiet(*m_model);
        // Rows and columns that would reach past the end are dropped; the grid does not grow to
        // take them.
        for (size_t i = 0; i < rows.size() && row + int(i) <= maxRows(); ++i) {
            const int r = row + int(i);
            const QStringList &cells = rows[i];
            for (qsizetype j = 0; j < cells.size() && col + int(j) <= maxCols(); ++j) {
                const int c = col + int(j);
                // The skipped cell still uses up its text, so the values after it stay in their
                // own columns.
                if (user && !m_model->writable(c, r))
                    continue;
                const QString &cell = cells[j];
                if (user) {
                    std::optional<Variant> entered = enteredValue(c, r, cell);
                    if (!entered)
                        continue;
                    m_model->storeValue(c, r, std::move(*entered));
                } else if (isTextLike(m_model->cellType(c, r))) {
                    // A text cell takes the string unchanged; sent through a conversion, it might
                    // come back different.
                    m_model->storeValue(c, r, Variant(cell));
                } else {
                    const CellStyle look = m_model->style(c, r);
                    // Raw text is the form clipText writes when asked for raw, display text the
                    // form the cell shows. The caller must name the right one, as the string does
                    // not tell.
                    std::optional<Variant> converted = raw ? fromRawText(cell, look) : fromDisplayText(cell, look);
                    m_model->storeValue(c, r, converted ? std::move(*converted) : Variant(cell));
                }
                lastCol = std::max(lastCol, c);
            }
        }
        if (m_autoCalc)
            m_model->recalc();
    }
    // One notice for the whole rectangle, sent after the block above has switched notices back on.
    // Three rows written at row 9 of a 10-row grid give rows 9 to 10, and the columns go as far as
    // the last one written.
    m_model->cellsChanged({col, row, lastCol, std::min(maxRows(), row + int(rows.size()) - 1)});
}


QString SpreadGrid::clipText(const Block &block, bool captions, bool raw) const
{
    const Block b = resolvedBlock(block, maxCols(), maxRows());
    QString out;
    QStringList cells;
    if (captions) {
        for (int k = 0; k < colHeaderRows(); ++k) {
            // Each caption row starts with an empty cell above the row headers, which keeps the
            // captions over their columns. pasteBlock relies on this layout to take the headers
            // off again.
            cells = {QString()};
            for (int c = b.col1; c <= b.col2; ++c)
                cells << headerText(c, kHeader + k);
            appendClipRow(out, cells);
        }
    }
    for (int r = b.row1; r <= b.row2; ++r) {
        cells.clear();
        if (captions)
            cells << headerText(0, r);
        for (int c = b.col1; c <= b.col2; ++c) {
            const CellStyle look = m_model->style(c, r);
            cells << (raw ? rawText(m_model->value(c, r), look) : displayText(m_model->value(c, r), look));
        }
        appendClipRow(out, cells);
    }
    return out;
}

void SpreadGrid::clearBlock(const Block &block)
{
    const Block b = resolvedBlock(block, maxCols(), maxRows());
    {
        QuietModel quiet(*m_model);
        for (int r = b.row1; r <= b.row2; ++r) {
            for (int c = b.col1; c <= b.col2; ++c) {
                // Locked cells are passed over only while protection is on. Read-only mode is not
                // looked at here; keyDown tests it before it calls. The host gets no Change for
                // cells cleared this way.
                if (!(m_model->protect() && m_model->locked(c, r)))
                    m_model->storeValue(c, r, Variant());
            }
        }
        if (m_autoCalc)
            m_model->recalc();
    }
    m_model->cellsChanged(b);
}

void SpreadGrid::copyBlock(const Block &block) const
{
    QGuiApplication::clipboard()->setText(clipText(block, m_clipboardHeaders));
}

void SpreadGrid::pasteBlock(int col, int row)
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!m_clipboardHeaders) {
        pasteText(col, row, text);
        return;
    }
    const ClipRows rows = parseClipText(text);
    QString cells;
    // Undoes what clipText adds with captions on: the caption rows are skipped and the first cell
    // of each remaining row is cut off. With one caption row, the rows (empty, Qty) and (1, 30)
    // paste just 30. Text copied elsewhere without headers loses the same parts.
    for (size_t i = size_t(colHeaderRows()); i < rows.size(); ++i)
        appendClipRow(cells, rows[i].mid(1));
    pasteText(col, row, cells);
}

void SpreadGrid::pasteText(int col, int row, const QString &text)
{
    writeRows(col, row, text, false, true);
}

// Looks -----------------------------------------------------------------------------------------

void SpreadGrid::setSelectionShownUnfocused(bool on)
{
    m_selectionUnfocused = on;
    for (SpreadView *view : views()) {
        QPalette palette = view->palette();
        // On, the unfocused colours become those of a focused selection. Off, they are restored
        // from the application's palette and not from the view's, which may still hold the colours
        // set when it was on.
        const QPalette::ColorGroup from = on ? QPalette::Active : QPalette::Inactive;
        const QPalette base = QApplication::palette(view);
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            palette.setColor(QPalette::Inactive, role, base.color(from, role));
        view->setPalette(palette);
    }
}

void SpreadGrid::setOutsideColor(Color color)
{
    m_outside = spreadColor(color);
    for (SpreadView *view : views())
        view->viewport()->update();
}

void SpreadGrid::setGridLineColor(Color color)
{
    // A proxy of the application's style rather than a style sheet: a sheet would re-polish the
    // views and route every cell's painting through the sheet's style.
    for (SpreadView *view : views())
        setGridLines(*view, spreadColor(color));
}

void SpreadGrid::setStyle(const Block &block, const CellStyle &overrides)
{
    if (isHeaderAddress(block.col1, block.row1)) {
        // A caption row over several columns (or all, -1) sets each column's caption cell.
        const bool captionRow = block.row1 != kAll && block.row1 <= 0 && block.col1 != 0 && block.col1 != kHeader;
        // Columns 2 to 5 of a caption row are set one by one, and "all" becomes 1 to the last
        // column. A single caption, a row header or the corner goes to the one call below.
        if (captionRow && (block.col1 == kAll || block.col2 > block.col1)) {
            const int first = block.col1 == kAll ? 1 : block.col1;
            const int last = block.col1 == kAll || block.col2 == kAll ? maxCols() : std::min(block.col2, maxCols());
            for (int col = first; col <= last; ++col)
                m_model->setHeaderStyle(col, block.row1, overrides);
            return;
        }
        m_model->setHeaderStyle(block.col1, block.row1, overrides);
        return;
    }
    m_model->setStyle(block, overrides);
    // A new look does not change what formulas compute; a new formula does.
    if (overrides.formula && m_autoCalc)
        m_model->recalc();
}

CellStyle SpreadGrid::style(int col, int row) const
{
    if (isHeaderAddress(col, row))
        return m_model->headerStyle(col, row);
    return m_model->style(col, row);
}

void SpreadGrid::setCellType(const Block &block, spread::CellType type)
{
    // Just the field set here overrides the cells' look; fields left unset keep what the cells
    // have. The other setters that fill in a CellStyle work the same way.
    CellStyle look;
    look.type = type;
    setStyle(block, look);
}

void SpreadGrid::setLocked(const Block &block, bool on)
{
    CellStyle look;
    look.locked = on;
    setStyle(block, look);
}

void SpreadGrid::setBorder(const Block &block, const Border &border)
{
    CellStyle look;
    look.border = border;
    setStyle(block, look);
}

void SpreadGrid::setFormula(int col, int row, const QString &formula)
{
    CellStyle look;
    look.formula = formula;
    setStyle({col, row, col, row}, look);
}

void SpreadGrid::copyFrom(const SpreadGrid &other)
{
    m_model->copyFrom(*other.m_model);
    // isVisibleTo asks whether the header would show if the other grid did, so copying works from
    // a grid that is not on screen.
    for (SpreadHeader *header : captionHeaders())
        header->setVisible(other.m_header->isVisibleTo(&other));
    m_rowHeaders = other.m_rowHeaders;
    applySizes();
    applySpans();
    setFrozenCols(other.m_frozenCols);
}

void SpreadGrid::copyDesign(const Block &block, int col, int row)
{
    QuietModel quiet(*m_model);
    m_model->copyDesign(resolvedBlock(block, maxCols(), maxRows()), col, row);
}

// Active cell and selection ---------------------------------------------------------------------

int SpreadGrid::activeCol() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

int SpreadGrid::activeRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Answers whether the active cell may leave for another. With no cell active, or the same one as
// target, it agrees without a commit or an event. Otherwise the edit is committed and Change may
// come before LeaveCell, and false means that the caller must not move.
bool SpreadGrid::userMove(const QModelIndex &from, const QModelIndex &to)
{
    if (!from.isValid() || from == to)
        return true;
    // Change comes while the edited cell is the active one, as the hosts' handlers take the
    // active row for the row edited. A handler that moved the cell itself has the last word.
    commitEdit();
    if (m_view->currentIndex() != from)
        return false;
    if (!m_events)
        return true;
    bool cancel = false;
    m_events->LeaveCell(from.column() + 1, from.row() + 1, to.column() + 1, to.row() + 1, cancel);
    return !cancel;
}

bool SpreadGrid::setActiveCell(int col, int row)
{
    if (!m_model->isCell(col, row))
        return false;
    const QModelIndex to = m_model->index(row - 1, col - 1);
    const bool stays = m_view->currentIndex() == to;
    if (!userMove(m_view->currentIndex(), to))
        return false;
    // userMove returns early when the target is already the active cell; this commit covers that
    // case. After a real move it finds no editor left and does nothing.
    commitEdit();
    QItemSelectionModel::SelectionFlags select = QItemSelectionModel::ClearAndSelect;
    // In the row modes the whole row is selected along with its active cell, not that cell alone.
    if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
        select |= QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(to, select);
    // The commit closed the cell's own editor, and no move opens it again.
    if (stays && m_permanentEdit)
        openPermanentEditor();
    return true;
}

void SpreadGrid::selectBlock(const Block &block, bool add)
{
    const Block b = resolvedBlock(block, maxCols(), maxRows());
    // A block that is still reversed after resolving, as in a grid without rows, selects nothing
    // and leaves the old selection.
    if (b.col1 > b.col2 || b.row1 > b.row2)
        return;
    const QItemSelection selection(m_model->index(b.row1 - 1, b.col1 - 1), m_model->index(b.row2 - 1, b.col2 - 1));
    m_view->selectionModel()->select(selection, add ? QItemSelectionModel::Select
                                                    : QItemSelectionModel::ClearAndSelect);
}

void SpreadGrid::clearSelection()
{
    m_view->selectionModel()->clearSelection();
}

int SpreadGrid::selectionCount() const
{
    return int(m_view->selectionModel()->selection().size());
}

Block SpreadGrid::selectionBlock(int index) const
{
    const QItemSelection selection = m_view->selectionModel()->selection();
    if (index < 0 || index >= selection.size())
        return Block{0, 0, 0, 0};
    const QItemSelectionRange &range = selection[index];
    Block block{range.left() + 1, range.top() + 1, range.right() + 1, range.bottom() + 1};
    // A range over the full width or height is reported as "all" (-1). In a grid of 5 columns,
    // columns 1 to 5 of rows 2 to 3 give columns -1 to -1 and rows 2 to 3. An index out of range
    // has given zeros before this.
    if (range.left() == 0 && range.right() == maxCols() - 1)
        block.col1 = block.col2 = kAll;
    if (range.top() == 0 && range.bottom() == maxRows() - 1)
        block.row1 = block.row2 = kAll;
    return block;
}

Block SpreadGrid::selectionBounds() const
{
    const QItemSelection selection = m_view->selectionModel()->selection();
    if (selection.isEmpty())
        return Block{activeCol(), activeRow(), activeCol(), activeRow()};
    // Starts turned inside out, so that the first range sets all four sides. The result spans
    // everything selected: column 2 of rows 2 to 3 with column 4 of row 7 gives columns 2 to 4 and
    // rows 2 to 7, unselected cells included.
    Block bounds{maxCols(), maxRows(), 1, 1};
    for (const QItemSelectionRange &range : selection) {
        bounds.col1 = std::min(bounds.col1, range.left() + 1);
        bounds.row1 = std::min(bounds.row1, range.top() + 1);
        bounds.col2 = std::max(bounds.col2, range.right() + 1);
        bounds.row2 = std::max(bounds.row2, range.bottom() + 1);
    }
    return bounds;
}

int SpreadGrid::nextSelectedRow(int row) const
{
    int next = -1;
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection()) {
        // Ranges are not in row order, so the smallest candidate of all is taken. With rows 8 to 9
        // and 2 to 4 selected, the row after 3 is 4, after 4 it is 8, and after 9 it is -1.
        // Starting from 0 finds the first.
        const int candidate = std::max(row + 1, range.top() + 1);
        if (candidate <= range.bottom() + 1 && (next < 0 || candidate < next))
            next = candidate;
    }
    return next;
}

void SpreadGrid::setOperationMode(OperationMode mode)
{
    m_mode = mode;
    applyMode();
}

void SpreadGrid::applyMode()
{
    using View = QAbstractItemView;
    struct Form {
        View::SelectionMode selection;
        View::SelectionBehavior behavior;
        bool readOnly;
    };
    static constexpr Form forms[] = {
        {View::ExtendedSelection, View::SelectItems, false},  // normal
        {View::ExtendedSelection, View::SelectItems, true},   // read-only
        {View::SingleSelection, View::SelectRows, false},     // row mode: one row, editable
        {View::SingleSelection, View::SelectRows, true},      // single selection
        {View::MultiSelection, View::SelectRows, true},       // multiple selection
        {View::ExtendedSelection, View::SelectRows, true},    // extended selection
    };
    // The mode's number is the index into the table, so the table's order must match the
    // OperationMode values; a mode added there needs its line here at the same place.
    const Form &form = forms[int(m_mode)];
    for (SpreadView *view : views()) {
        view->setSelectionMode(form.selection);
        view->setSelectionBehavior(form.behavior);
    }
    m_model->setReadOnly(form.readOnly);
}

void SpreadGrid::setEditModePermanent(bool on)
{
    m_permanentEdit = on;
    if (on)
        currentMoved(m_view->currentIndex());
}

void SpreadGrid::sortRows(int first, int last, const std::vector<SpreadModel::SortKey> &keys)
{
    // An open editor belongs to a row by its position. Committed after the sort, its text would
    // land in whichever row had moved there.
    commitEdit();
    first = first == kAll ? 1 : first;
    last = last == kAll ? maxRows() : last;
    m_model->sortRows(first, last, keys);
    if (m_model->rowsHaveOwnSizes(first, last))
        sizesChanged(true, first, last);  // heights and hidden rows went with their rows
}

void SpreadGrid::setSortIndicator(int col, int order)
{
    for (SpreadHeader *header : captionHeaders()) {
        header->setSortIndicatorShown(order != 0);
        // Order 0 shows no arrow, 2 is descending and anything else ascending. Both headers get
        // it, as captionClicked reads the state back from the scrolling view's header whichever
        // one was clicked.
        header->setSortIndicator(order == 0 ? -1 : col - 1, order == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

void SpreadGrid::captionClicked(int col)
{
    if (m_events)
        m_events->Click(col, 0);
    if (!m_userSort)
        return;
    // The first click on a column sorts ascending, the next descending, the one after ascending
    // again; another column starts over with ascending.
    const bool wasAscending = m_header->isSortIndicatorShown() && m_header->sortIndicatorSection() == col - 1
                              && m_header->sortIndicatorOrder() == Qt::AscendingOrder;
    const int order = wasAscending ? 2 : 1;
    int handling = 0;
    if (m_events)
        m_events->BeforeUserSort(col, order, handling);
    // Leaves before the sort, so the arrow stays where it was and AfterUserSort is not raised.
    if (handling == 2)
        return;
    sortRows(1, maxRows(), {{col, order == 1}});
    setSortIndicator(col, order);
    if (m_events)
        m_events->AfterUserSort(col);
}

void SpreadGrid::setScrollBars(bool horizontal, bool vertical, bool asNeeded)
{
    const Qt::ScrollBarPolicy shown = asNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    m_view->setHorizontalScrollBarPolicy(horizontal ? shown : Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(vertical ? shown : Qt::ScrollBarAlwaysOff);
}

void SpreadGrid::setRedraw(bool on)
{
    // Calls nest: after off, off, on the grid is still off, and the second on resumes it. An on
    // too many stops at 0, so it cannot cancel a later off.
    m_redrawOff = on ? std::max(0, m_redrawOff - 1) : m_redrawOff + 1;
    const bool now = m_redrawOff == 0;
    if (now == m_redraw)
        return;
    m_redraw = now;
    m_resuming = now;
    m_model->setNotify(now);
    m_resuming = false;
    for (SpreadView *view : views())
        view->setUpdatesEnabled(now);
    if (now) {
        applySizes();  // lays the views out and places the frozen columns
        applySpans();
        // Last, because how far the views can scroll depends on the row and column sizes applied
        // just before.
        replayScrolls();
    }
}

void SpreadGrid::deferScroll(Deferred kind, int value)
{
    // The latest of each kind is the one that holds; kept in the order they were last made.
    std::erase_if(m_deferred, [kind](const auto &move) { return move.first == kind; });
    // Top row 5, left column 2, then top row 9 leave left column 2 followed by top row 9.
    m_deferred.emplace_back(kind, value);
}

void SpreadGrid::replayScrolls()
{
    std::vector<std::pair<Deferred, int>> moves;
    // The list is taken out of the member first. A host that switches drawing off and scrolls in
    // answer to a replayed move then adds to the next list, not to the one being walked.
    moves.swap(m_deferred);
    for (const auto &[kind, value] : moves) {
        if (kind == Deferred::Current)
            m_view->scrollTo(m_view->currentIndex());
        else if (kind == Deferred::LeftCol)
            setLeftCol(value);
        else
            setTopRow(value);
    }
}

// User input ------------------------------------------------------------------------------------

SpreadView &SpreadGrid::viewOf(int col)
{
    return col <= m_frozenCols && m_frozenCols > 0 ? frozenView() : *m_view;
}

void SpreadGrid::currentMoved(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    m_view->scrollTo(current);
    if (m_permanentEdit)
        openPermanentEditor();
}

void SpreadGrid::openPermanentEditor()
{
    // While the program fills the grid with drawing off, the editor waits until the event loop
    // runs: one editor then serves every move made meanwhile, and the fill builds none.
    if (!m_redraw) {
        if (!m_editorPending) {
            m_editorPending = true;
            // One call is queued at a time. When it runs, the permanent mode may have ended, hence
            // the second test, and if drawing is still off it queues itself anew. With the grid as
            // context, nothing runs after the grid is gone.
            QMetaObject::invokeMethod(this, [this] {
                m_editorPending = false;
                if (m_permanentEdit)
                    openPermanentEditor();
            }, Qt::QueuedConnection);
        }
        return;
    }
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || !(m_model->flags(current) & Qt::ItemIsEditable))
        return;
    // A queued open finds the editor already opened by a move made since.
    SpreadView &view = viewOf(current.column() + 1);
    if (!view.isEditing())
        view.edit(current);
}

void SpreadGrid::userEdit(int col, int row, const QString &text)
{
    if (!m_model->writable(col, row))
        return;
    const Variant &old = m_model->value(col, row);
    if (text.isEmpty() && old.isEmpty())
        return;  // an editor opened and left without typing keeps the cell Empty
    const std::optional<Variant> typed = enteredValue(col, row, text);
    // Refused text and text that gives the value already there both end here, so Change is raised
    // for real changes only.
    if (!typed || *typed == old)
        return;
    m_model->storeValue(col, row, *typed);
    // Recalculated before the host hears of the change, so its handler reads formula results that
    // include the new value.
    if (m_autoCalc)
        m_model->recalc();
    if (m_events)
        m_events->Change(col, row);
}

void SpreadGrid::userButton(int col, int row)
{
    if (m_model->readOnly())
        return;
    const CellStyle look = m_model->style(col, row);
    if (*look.type == spread::CellType::Button) {
        if (m_events)
            m_events->ButtonClicked(col, row, 0);
        return;
    }
    // A push button has been reported by now whether its cell is locked or not, as pressing it
    // changes no value. A check box does, so its cell must be writable.
    if (!m_model->writable(col, row))
        return;
    const Variant &old = m_model->value(col, row);
    const int state = old.type() == Variant::Type::Long ? old.longValue() : 0;
    // A three-state box goes 0, 1, 2, 0 and a two-state box 0, 1, 0. A value that is not a Long,
    // an empty cell among them, counts as 0, so the first press turns it to 1.
    const int next = state == 0 ? 1 : state == 1 && *look.threeState ? 2 : 0;
    m_model->storeValue(col, row, Variant(std::int32_t(next)));
    if (m_events) {
        m_events->ButtonClicked(col, row, next);
        m_events->Change(col, row);
    }
}

void SpreadGrid::editorOpened(QWidget *editor)
{
    m_editor = editor;
    // The editor sits in a viewport whose parent is the view that opened it. That view is kept
    // because the editor must later be closed by the same one, scrolling or frozen.
    QWidget *viewport = editor->parentWidget();
    m_editorView = viewport ? qobject_cast<SpreadView *>(viewport->parentWidget()) : nullptr;
    // The delegate may fill the same editor more than once, so a property marks those already
    // watched. The filter is what brings the editor's keys to keyDown before the line edit sees
    // them.
    if (!editor->property("spreadWatched").toBool()) {
        editor->setProperty("spreadWatched", true);
        editor->installEventFilter(this);
    }
}

void SpreadGrid::editorClosed(QWidget *editor)
{
    // An editor reported closed after another has opened must not make the grid forget the new
    // one.
    if (editor == m_editor)
        m_editor = nullptr;
}

void SpreadGrid::commitEdit()
{
    if (m_editor && m_editorView && m_editorView->isEditing()) {
        QPointer<QWidget> editor = m_editor;
        // Forgotten before the commit, not after: storing the text can raise Change, and a handler
        // that moves the active cell comes back to commitEdit, which must then find nothing to do.
        m_editor = nullptr;
        m_editorView->finishEdit(editor);
    }
}

void SpreadGrid::cancelEdit()
{
    if (m_editor && m_editorView && m_editorView->isEditing()) {
        QPointer<QWidget> editor = m_editor;
        m_editor = nullptr;
        m_editorView->cancelEdit(editor);
    }
}

QModelIndex SpreadGrid::tabStop(const QModelIndex &from, bool forward) const
{
    if (!from.isValid())
        return from;
    const int step = forward ? 1 : -1;
    int col = from.column() + 1;
    // The first row is searched from the current column, later rows from just outside their edge:
    // in 3 columns, forward from column 3 of row 2, the next cell tried is column 1 of row 3.
    // There is no wrap at the end of the grid; without a writable visible cell the starting cell
    // is returned.
    for (int row = from.row() + 1; row >= 1 && row <= maxRows(); row += step, col = forward ? 0 : maxCols() + 1) {
        if (m_view->isRowHidden(row - 1))
            continue;
        for (col += step; col >= 1 && col <= maxCols(); col += step) {
            if (!m_view->isColumnHidden(col - 1) && m_view->columnWidth(col - 1) > 0 && m_model->writable(col, row))
                return m_model->index(row - 1, col - 1);
        }
    }
    return from;
}

// Returns true when the key should go on to the widget it was meant for, and false when it has
// been dealt with here or swallowed by the host.
bool SpreadGrid::keyDown(QKeyEvent *event, QWidget *source)
{
    const bool fromEditor = source == m_editor;
    // A key the editor does not use climbs through the viewport to the view and arrives here
    // again. Comparing the event itself keeps the host from hearing KeyDown twice. The noted
    // pointer is cleared at once, since a later event may have the same address.
    const bool told = fromEditor ? event == m_viewKey : event == m_toldKey;
    m_toldKey = nullptr;
    int code = virtualKey(event->key());
    if (m_events && code != 0 && !told) {
        // The host may change the code, but 0 is the one value acted on; what follows reads the
        // key from the event.
        m_events->KeyDown(code, shiftState(*event));
        if (code == 0) {
            event->accept();
            return false;
        }
    }
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // F2 edits the cell's text as it stands, the caret after it, as spreadsheet grids do.
    if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        const QModelIndex current = m_view->currentIndex();
        if (!m_editor && current.isValid())
            viewOf(current.column() + 1).edit(current);
        if (auto *line = qobject_cast<QLineEdit *>(m_editor.data())) {
            line->deselect();
            line->end(false);
        }
        event->accept();
        return false;
    }
    // In an editor these keys belong to the text of the line and are left to it. In the view they
    // are taken even when m_clipboardKeys is off, and then do nothing.
    if (!fromEditor && ((ctrl && (key == Qt::Key_C || key == Qt::Key_V)) || key == Qt::Key_Delete)) {
        if (m_clipboardKeys) {
            // Copy takes the rectangle around the whole selection and paste starts at its top-left
            // cell, while Delete clears each selected range on its own, so cells between them are
            // kept. Without a selection all three use the active cell.
            const Block bounds = selectionBounds();
            if (key == Qt::Key_C)
                copyBlock(bounds);
            else if (key == Qt::Key_V && !m_model->readOnly())
                pasteBlock(bounds.col1, bounds.row1);
            else if (key == Qt::Key_Delete && !m_model->readOnly())
                for (int i = 0; i < std::max(1, selectionCount()); ++i)
                    clearBlock(selectionCount() > 0 ? selectionBlock(i) : bounds);
        }
        event->accept();
        return false;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter) {
        // Noted before the commit, because a Change handler may move the active cell. The index is
        // 0-based, so index 4 is row 5 and row() + 2 is row 6; on the last row the cell stays and
        // a permanent editor is opened again.
        const QModelIndex current = m_view->currentIndex();
        commitEdit();
        if (m_enterMovesDown && current.isValid() && current.row() + 1 < maxRows())
            setActiveCell(current.column() + 1, current.row() + 2);
        else if (m_permanentEdit)
            openPermanentEditor();
        event->accept();
        return false;
    }
    if (key == Qt::Key_Escape && m_editor) {
        cancelEdit();
        event->accept();
        return false;
    }
    if (!movesCell(key) || (fromEditor && editorKeeps(*event)))
        return true;
    // One way for every key that moves, from the editor or from the view: what is typed is
    // committed to its cell, then the view moves once. Committed also where the key cannot move.
    // The key goes no further either: the table view leaves a key it moved on untaken when a
    // LeaveCell handler made the move itself, and the key would come up to the view again.
    SpreadView *view = fromEditor ? m_editorView.data() : qobject_cast<SpreadView *>(source);
    commitEdit();
    if (view)
        view->moveByKey(*event);
    event->accept();
    if (m_permanentEdit)
        openPermanentEditor();
    return false;
}

bool SpreadGrid::editorKeeps(const QKeyEvent &event) const
{
    // Keypad arrows carry a modifier of their own, which is ignored here. With Alt or any modifier
    // other than Shift and Ctrl, the key is not kept for the editor.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Left and Right move the caret unless the grid is set to let them leave the edit. Home
        // and End stay in the text, but with Ctrl they move the cell, and the remaining moving
        // keys, such as Up, Down and Tab, leave the editor.
        return !m_arrowsLeaveEdit;
    case Qt::Key_Home:
    case Qt::Key_End:
        return !(modifiers & Qt::ControlModifier);
    default:
        return false;
    }
}

void SpreadGrid::keyUp(QKeyEvent *event)
{
    // A copy for the host to look at: unlike in keyDown, a changed code has no effect.
    int code = virtualKey(event->key());
    if (m_events && code != 0)
        m_events->KeyUp(code, shiftState(*event));
}

bool SpreadGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_view->viewport() || (m_frozen && watched == m_frozen->viewport()))) {
        // The key is just noted and passed on; when it reaches the view, keyDown knows that the
        // host has been told.
        m_toldKey = static_cast<QKeyEvent *>(event);
        return false;
    }
    // The frozen columns never scroll on their own: a wheel or a touchpad over them moves the
    // scrolling view, which they follow.
    if (event->type() == QEvent::Wheel && m_frozen && watched == m_frozen->viewport()) {
        QCoreApplication::sendEvent(m_view->viewport(), event);
        return true;
    }
    // The answer is turned round: keyDown's false means the key is finished with, and true from an
    // event filter is what stops it before the line edit. Key releases are reported below and
    // passed on.
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        return !keyDown(static_cast<QKeyEvent *>(event), m_editor);
    if (watched == m_editor && event->type() == QEvent::KeyRelease)
        keyUp(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void SpreadGrid::clicked(int col, int row, Qt::MouseButton button, bool twice, const QPoint &at)
{
    if (!m_events)
        return;
    // Cells and captions share this path, a caption coming in as row 0. Any button but the right
    // one is reported as a plain click or double click.
    if (button == Qt::RightButton)
        m_events->RightClick(twice ? 1 : 0, col, row, at.x(), at.y());
    else if (twice)
        m_events->DblClick(col, row);
    else
        m_events->Click(col, row);
}

void SpreadGrid::mouseUp(QMouseEvent *event)
{
    if (!m_events)
        return;
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    const QPoint at = event->position().toPoint();
    m_events->MouseUp(button, shiftState(event->modifiers()), at.x(), at.y());
}

bool SpreadGrid::tip(int col, int row, const QPoint &globalAt, const QRect &rect)
{
    QString tipText;
    bool show = false;
    bool multiLine = false;
    int tipWidth = 0;
    if (m_textTips) {
        const QString shown = text(col, row);
        const QFont font = m_model->data(m_model->index(row - 1, col - 1), Qt::FontRole).value<QFont>();
        // The text counts as cut off when it is wider than the cell less 4 pixels: in a cell 100
        // pixels wide, from 97 on.
        if (QFontMetrics(font).horizontalAdvance(shown) > rect.width() - 4) {
            tipText = shown;
            show = true;
        }
    }
    // The host is asked after the grid has made its own offer, so it can replace the text,
    // withdraw the tip or show one where nothing is cut off. A tip with empty text is not shown.
    if (m_events)
        m_events->TextTipFetch(col, row, multiLine, tipWidth, tipText, show);
    if (show && !tipText.isEmpty())
        QToolTip::showText(globalAt, tipText, m_view);
    else
        QToolTip::hideText();
    return true;
}

void SpreadGrid::scrolled()
{
    const int left = leftCol();
    const int top = topRow();
    if (left == m_lastLeft && top == m_lastTop)
        return;
    const int oldLeft = m_lastLeft, oldTop = m_lastTop;
    // Stored before the event is raised, so that a handler which scrolls the grid itself is
    // compared with the new position and not reported against the old one.
    m_lastLeft = left;
    m_lastTop = top;
    if (m_events)
        m_events->TopLeftChange(oldLeft, oldTop, left, top);
}

// GridCells -------------------------------------------------------------------------------------

bool SpreadGrid::isCovered(int col, int row, GridCells::Span &span) const
{
    // Row 0 is another name for the first caption row, which spans store as kHeader. For a span of
    // 2 columns at column 2, row 3, column 3 is covered and gives true, while column 2 gives false
    // and the span's size. When true, span is left untouched.
    const int anchorRow = row == 0 ? kHeader : row;
    if (const spread::Span *covering = m_model->spanAt(col, row)) {
        if (covering->col != col || covering->row != anchorRow)
            return true;
        span = {covering->col, covering->row, covering->cols, covering->rows};
        return false;
    }
    span = {col, row, 1, 1};
    return false;
}

int SpreadGrid::cellType(int col, int row) const
{
    // Goes through style(), so caption and row header addresses are answered from their own looks;
    // the getters below do the same.
    return int(*style(col, row).type);
}

int SpreadGrid::hAlign(int col, int row) const
{
    return int(*style(col, row).hAlign);
}

int SpreadGrid::vAlign(int col, int row) const
{
    return int(*style(col, row).vAlign);
}

QString SpreadGrid::fontName(int col, int row) const
{
    return *style(col, row).fontName;
}

double SpreadGrid::fontSize(int col, int row) const
{
    return *style(col, row).fontSize;
}

GridCells::Color SpreadGrid::foreColor(int col, int row) const
{
    return *style(col, row).fore;
}

GridCells::Color SpreadGrid::backColor(int col, int row) const
{
    return *style(col, row).back;
}

bool SpreadGrid::locked(int col, int row) const
{
    return *style(col, row).locked;
}

QString SpreadGrid::value(int col, int row) const
{
    // The raw form of the value, where text() gives it as the cell shows it.
    return rawText(m_model->value(col, row), m_model->style(col, row));
}

void SpreadGrid::setForeColor(int col, int row, Color color)
{
    CellStyle look;
    look.fore = color;
    setStyle({col, row, col, row}, look);
}

void SpreadGrid::setBackColor(int col, int row, Color color)
{
    CellStyle look;
    look.back = color;
    setStyle({col, row, col, row}, look);
}

void SpreadGrid::setButtonColors(int col, int row, Color face, Color textColor)
{
    CellStyle look;
    look.buttonFace = face;
    look.fore = textColor;
    setStyle({col, row, col, row}, look);
}

}  // namespace platform::spread
