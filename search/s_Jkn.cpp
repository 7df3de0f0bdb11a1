/*
 * Lets the user choose a condition value either from a grid list or from a calendar, depending on
 * bLstMd. Each selection writes its text to Label1 and its sign ("=", "~" or ",") to sAnsKg; cmOK
 * then copies the label to sAnsKy, fills sAnsNm and hides the dialog. Act wraps this in a modal
 * run and collects the result through GetAns. The one instance is reused, so load empties both
 * views, and the grid handlers do nothing while m_spr.bNEvn is set.
 */
#include "search/s_Jkn.h"

#include "search/KeyPreview.h"
#include "search/LookupGeometry.h"

#include "shell/Layout.h"
#include "shell/TwipsGeometry.h"
#include "shell/aMDI.h"

#include "platform/spread/SpreadView.h"
#include "platform/win/Twips.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WorkArea.h"

#include "core/Busy.h"
#include "core/Sys.h"

#include <QCalendarWidget>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTextCharFormat>

namespace search {

using platform::spread::SpreadGrid;

namespace {

QPointer<s_Jkn> &conditionDialog()
{
    static QPointer<s_Jkn> window;
    return window;
}

using namespace platform::win::keys;

}  // namespace

s_Jkn &s_Jkn::instance()
{
    if (!conditionDialog()) {
        conditionDialog() = new s_Jkn;
        // Runs once per dialog object. The pointer is stored first, so a call to instance from
        // inside StDfRw would find this dialog and not make a second one.
        conditionDialog()->StDfRw();
    }
    return *conditionDialog();
}

bool s_Jkn::exists() { return !conditionDialog().isNull(); }

void s_Jkn::unload() { delete conditionDialog().data(); }

s_Jkn::s_Jkn() : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("s_Jkn"));
    setModal(true);
    setWindowTitle(QStringLiteral(" "));
    mainMetrics = mainWindowMetrics;

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Values are shown as they stand, never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    // A label does not paint its own background by default, so the grey set below would not show
    // without this.
    Label1->setAutoFillBackground(true);
    QPalette grey = Label1->palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    Label1->setPalette(grey);

    vJkn = new SpreadGrid(this);
    vJkn->setObjectName(QStringLiteral("vJkn"));
    vJkn->setEvents(this);
    vJkn->setSelectionShownUnfocused(true);
    // Remembered because load sets the header column back to this width after attaching the grid
    // again.
    m_rowHeaderWidth = vJkn->colWidth(0);
    // One row height for the caption row and the data rows, the one the sizing counts with.
    const double rowPoints = geometry::kJknRowTwips / 20;
    vJkn->setRowHeight(platform::spread::kAll, rowPoints);
    vJkn->setRowHeight(0, rowPoints);

    vMonth = new QCalendarWidget(this);
    vMonth->setObjectName(QStringLiteral("vMonth"));
    vMonth->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    vMonth->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    vMonth->hide();
    connect(vMonth, &QCalendarWidget::selectionChanged, this, [this] {
        // A Shift-click (or Shift with an arrow key) stretches the run from the day chosen before.
        const QDate day = vMonth->selectedDate();
        // A plain click moves the anchor, a Shift-click leaves it. After a click on the 10th,
        // Shift on the 14th gives 10 to 14, and Shift on the 7th then gives 7 to 10; the min and
        // max below keep the earlier day first.
        if (!m_shiftHeld || !m_anchor.isValid())
            m_anchor = day;
        daysChosen(std::min(m_anchor, day), std::max(m_anchor, day));
    });
    // A double click or Enter on a day answers that one day and replaces a run chosen before. The
    // label is set first because cmOK takes the answer from it.
    connect(vMonth, &QCalendarWidget::activated, this, [this](QDate day) {
        sAnsKg = QStringLiteral("=");
        Label1->setText(day.toString(kDayFormat));
        cmOK(true);
    });
    // The calendar's days are drawn by an inner table view. Keys arrive at the view and mouse
    // events at its viewport, so both need the filter.
    if (auto *days = vMonth->findChild<QTableView *>()) {
        days->installEventFilter(this);
        days->viewport()->installEventFilter(this);
    }

    const QStringList captions{QStringLiteral("&Ok"), QStringLiteral("&Cancel")};
    for (int index = 0; index < 2; ++index) {
        auto *button = new QPushButton(captions.at(index), this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(index));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { cmOK(index == 0); });
        Command1[size_t(index)] = button;
    }
    new KeyPreview(*this, [this](QKeyEvent &key) { return previewKey(key); });
}

// The grid is a child widget and is destroyed only after this destructor has run, so it must stop
// sending events to an object that is already partly gone.
s_Jkn::~s_Jkn()
{
    if (vJkn)
        vJkn->setEvents(nullptr);
}

// Clears what the last use left in the grid, the calendar and the label before new content is
// filled in. The guard lasts for the whole function, so that emptying the grid is not taken for a
// user's selection.
void s_Jkn::load()
{
    grids::zSpr::NoEvents quiet(m_spr);
    vJkn->setMaxRows(0);
    vJkn->setMaxCols(0);
    m_spr.cOn(vJkn, 0);
    vJkn->setColWidth(0, m_rowHeaderWidth);
    vJkn->clearSelection();
    vJkn->clearSpans();
    vMonth->hide();
    markDays({}, {});
    // Without an anchor the first Shift-click starts a new run and does not stretch from a day of
    // the previous use.
    m_anchor = QDate();
    Label1->clear();
}

void s_Jkn::Act(int nY, int nX, int nR, ConditionAnswer &answer, bool &bOk)
{
    try {
        // Kept for showEvent, which places the dialog a second time.
        m_place = {nY, nX, nR};
        int y = nY, x = nX, height = nR;
        Sys::sySbFmPos(*this, y, x, height);
        Sys::syEvent(0);
        QPointer<s_Jkn> alive(this);
        exec();
        // unload can delete the dialog while exec is running. In that case no member may be
        // touched any more, and answer stays as the caller passed it.
        if (!alive) {
            bOk = false;
            return;
        }
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("Act"), QString::fromUtf8(failure.what()));
    }
    answer = GetAns();
    bOk = bAnsOk;
    // Emptied only after GetAns has read them, so the next use does not start with this answer.
    sAnsKy.clear();
    sAnsNm.clear();
    sAnsKg.clear();
}

void s_Jkn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window manager's frame is known only now: placed again so that it, too, stays inside
    // the work area.
    int y = m_place[0], x = m_place[1], height = m_place[2];
    if (y != 0 || x != 0 || height != 0)
        Sys::sySbFmPos(*this, y, x, height);
    if (bLstMd) {
        // The list from its first row, nothing selected by the set-up, the focus in it.
        grids::zSpr::NoEvents quiet(m_spr);
        vJkn->setTopRow(1);
        vJkn->clearSelection();
        vJkn->view().setFocus();
    } else {
        vMonth->setFocus();
    }
}

// The close key of the window manager answers as Cancel does.
void s_Jkn::reject() { cmOK(false); }

void s_Jkn::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only a size other than m_laidOut calls for a new layout, and none is made while the program
    // is busy.
    if (!Sys::bBusy && event->size() != m_laidOut)
        StSize(0, 0);
}

// Enter answers and Escape cancels, wherever the focus is.
bool s_Jkn::previewKey(QKeyEvent &key)
{
    // The dialog lives on hidden between uses; keys seen then are passed on unanswered.
    if (!isVisible())
        return false;
    return KeyPreview::answerKey(key, [this](bool ok) { cmOK(ok); });
}

// Whether Shift is held comes with the click or the key that changes the day; a day released
// in the calendar sends the focus to OK.
bool s_Jkn::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees an event before the watched widget does, so m_shiftHeld is already current
    // when the calendar reports the changed day. The events are only observed here and still go on
    // to the calendar.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_shiftHeld = static_cast<QMouseEvent *>(event)->modifiers() & Qt::ShiftModifier;
        break;
    case QEvent::KeyPress:
        m_shiftHeld = static_cast<QKeyEvent *>(event)->modifiers() & Qt::ShiftModifier;
        break;
    case QEvent::MouseButtonRelease:
        if (isVisible())
            Command1[0]->setFocus();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void s_Jkn::DblClick(int col, int row)
{
    (void)col;
    // Row 0 is the caption row; a double click there does not answer.
    if (row > 0 && !m_spr.bNEvn)
        cmOK(true);
}

void s_Jkn::KeyDown(int &keyCode, int shift)
{
    (void)shift;
    if (keyCode == kEnter && !m_spr.bNEvn) {
        keyCode = 0;
        cmOK(true);
    }
}

void s_Jkn::KeyUp(int &keyCode, int shift)
{
    (void)keyCode, (void)shift;
    // The label is refreshed on release, when the key has already moved the selection.
    if (!m_spr.bNEvn && vJkn->activeRow() > 0)
        fnLbl();
}

void s_Jkn::MouseUp(int button, int shift, int x, int y)
{
    (void)button, (void)shift, (void)x, (void)y;
    if (!m_spr.bNEvn)
        fnLbl();
}

void s_Jkn::RightClick(int kind, int col, int row, int x, int y)
{
    (void)kind, (void)col, (void)row, (void)x, (void)y;
    if (!m_spr.bNEvn && bLstMd)
        vJkn_RightClick();
}

std::vector<int> s_Jkn::selectedRows() const
{
    std::vector<int> rows;
    // Each call continues from the row found last, and a result outside 1 to maxRows ends the
    // loop. Hidden rows are left out even inside a selected block, so with rows 3 to 5 selected
    // and 4 hidden, runsOf later sees two separate runs.
    for (int row = vJkn->nextSelectedRow(0); row >= 1 && row <= vJkn->maxRows(); row = vJkn->nextSelectedRow(row)) {
        if (!vJkn->rowHidden(row))
            rows.push_back(row);
    }
    return rows;
}

// The row that answers when none is selected: the one the user is on.
int s_Jkn::answerRow() const
{
    const int row = vJkn->activeRow();
    return row >= 1 && row <= vJkn->maxRows() ? row : 1;
}

namespace {

// Runs of adjacent rows, as first and last row.
std::vector<std::pair<int, int>> runsOf(const std::vector<int> &rows)
{
    // Needs the rows in ascending order: 2, 3, 4, 7 become (2, 4) and (7, 7).
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    return runs;
}

// "a, b - d, f": each run its first text, a longer run " - " and its last.
QString runsText(const std::vector<std::pair<int, int>> &runs, const std::function<QString(int)> &textOf)
{
    QStringList parts;
    for (const auto &[first, last] : runs)
        parts << (first == last ? textOf(first) : textOf(first) + QStringLiteral(" - ") + textOf(last));
    return parts.join(QStringLiteral(", "));
}

}  // namespace

bool s_Jkn::bFmRkSlc() const
{
    // True only for a mix of blocks: rows 2 to 4 plus row 7 qualify, while rows 2 and 7 alone, or
    // one block 2 to 4, do not.
    const auto runs = runsOf(selectedRows());
    return runs.size() >= 2 &&
           std::any_of(runs.begin(), runs.end(), [](const auto &run) { return run.second > run.first; });
}

// Rebuilds the label and the sign from the current selection. The name is cleared here and filled
// in only when cmOK confirms.
void s_Jkn::fnLbl()
{
    try {
        sAnsNm.clear();
        sAnsKg = QStringLiteral("=");
        int kind = iLstTy;
        // A mix of blocks cannot be expressed by one sign, so it is written out row by row: rows 2
        // to 4 and 7 become four items joined by commas with the sign ",".
        if (kind == CodeList && bFmRkSlc())
            kind = PlainList;
        const std::vector<int> rows = selectedRows();
        const auto textOf = [this](int row) { return vJkn->text(1, row); };
        QString text;
        switch (kind) {
        case CodeList: {
            // With nothing selected the label keeps its text; fn名称 then falls back to the active
            // row on Ok.
            if (rows.empty())
                return;
            const auto runs = runsOf(rows);
            text = runsText(runs, textOf);
            // Mixed selections were turned into a plain list above, so several runs here are all
            // single rows and "," fits. One run of more than one row is a range and gets "~".
            if (runs.size() > 1)
                sAnsKg = QStringLiteral(",");
            else if (runs.front().second > runs.front().first)
                sAnsKg = QStringLiteral("~");
            break;
        }
        case PlainList:
        case Categories:
        case FixedChoices: {
            QStringList items;
            for (int row : rows)
                items << textOf(row);
            text = items.join(QStringLiteral(", "));
            if (rows.size() > 1)
                sAnsKg = QStringLiteral(",");
            break;
        }
        case SingleChoice:
            text = textOf(answerRow());
            break;
        default:
            break;
        }
        Label1->setText(text.trimmed());
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("fnLbl"), QString::fromUtf8(failure.what()));
    }
}

void s_Jkn::fn名称()
{
    try {
        sAnsNm.clear();
        // The name stands in the last column; in a list of one column that is the code itself.
        const int last = std::max(vJkn->maxCols(), 1);
        const auto nameOf = [this, last](int row) { return vJkn->text(last, row); };
        const std::vector<int> rows = selectedRows();
        if (rows.empty()) {
            // Nothing selected answers the row the user is on, never one they did not point at.
            const int row = answerRow();
            Label1->setText(vJkn->text(1, row));
            sAnsNm = nameOf(row);
            sAnsKg = QStringLiteral("=");
            return;
        }
        // Names are always shortened to runs, even where fnLbl lists each row: rows 2, 3, 4 and 7
        // give four codes in the label but "first - last, single" here.
        sAnsNm = runsText(runsOf(rows), nameOf);
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("fn名称"), QString::fromUtf8(failure.what()));
    }
}

void s_Jkn::cmOK(bool confirm)
{
    try {
        bAnsOk = confirm;
        if (confirm) {
            // A single choice answers the row the user is on, also when OK came before any click.
            if (bLstMd && iLstTy == SingleChoice)
                fnLbl();
            if (bLstMd && iLstTy != SingleChoice)
                fn名称();
            else
                sAnsNm = Label1->text();
            // Comes after fn名称, which may have rewritten the label for the active row. The key and
            // the name would otherwise belong to different rows.
            sAnsKy = Label1->text();
        }
        // Back to the first row for the next use. This has to wait until the answer is read, since
        // answerRow depends on the active cell; the guard keeps the move from changing the label.
        if (bLstMd) {
            grids::zSpr::NoEvents quiet(m_spr);
            vJkn->setTopRow(1);
            vJkn->setActiveCell(1, 1);
        }
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("cmOK"), QString::fromUtf8(failure.what()));
    }
    // Stands outside the try block so that the dialog closes, and exec in Act returns, even when
    // reading the answer failed.
    hide();
}

// Expects the two days in order. Equal days give one date with "=", different ones "first - last"
// with "~".
void s_Jkn::daysChosen(QDate first, QDate last)
{
    QString text = first.toString(kDayFormat);
    if (last != first) {
        text += QStringLiteral(" - ") + last.toString(kDayFormat);
        sAnsKg = QStringLiteral("~");
    } else {
        sAnsKg = QStringLiteral("=");
    }
    Label1->setText(text);
    markDays(first, last);
}

// The calendar marks one selected day itself; the other days of a run are marked here.
void s_Jkn::markDays(QDate first, QDate last)
{
    // The previous run goes back to the plain format first; otherwise its days would stay
    // highlighted when the new run is shorter or lies elsewhere.
    if (m_marked[0].isValid()) {
        for (QDate day = m_marked[0]; day <= m_marked[1]; day = day.addDays(1))
            vMonth->setDateTextFormat(day, QTextCharFormat());
    }
    m_marked = {first, last};
    // Invalid dates, as load passes them, only clear the old marks. m_marked is already updated at
    // this point, so the next call does not clear the same run again.
    if (!first.isValid() || first == last)
        return;
    QTextCharFormat run;
    run.setBackground(palette().highlight());
    run.setForeground(palette().highlightedText());
    for (QDate day = first; day <= last; day = day.addDays(1))
        vMonth->setDateTextFormat(day, run);
}

}  // namespace search
