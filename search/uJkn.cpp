/*
 * Shows search conditions as grid rows, lets the user edit them, and turns them back into a WHERE
 * text, a summary or a definition text. cOn has to run first: it creates m_spr, reads the aliases
 * from the query and fills one row per condition, with the tips kept beside the grid in m_tips by
 * row. Typed changes arrive as grid events and go through spCng, where enterCondition checks a
 * copy of the row before the result is written back. Enter, F12 and a right click take the longer
 * way through sj参照, which may offer a list. The code's own writes run under NoEvents, so that they
 * are not taken for typing.
 */
#include "search/uJkn.h"

#include "search/ConditionEntry.h"
#include "search/ConditionSql.h"
#include "search/ConditionWhere.h"
#include "search/s_Snsh.h"

#include "grids/GridLooks.h"

#include "platform/spread/SpreadHeader.h"
#include "platform/spread/SpreadView.h"
#include "platform/win/Twips.h"

#include "services/QueryText.h"

#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QResizeEvent>

#include <cmath>
#include <exception>

namespace search {

namespace querytext = services::querytext;
using platform::spread::Block;
using platform::spread::Border;
using platform::spread::CellStyle;
using platform::spread::CellType;
using platform::spread::Color;
using platform::spread::kAll;

namespace {

using grids::looks::kButtonFace;
using grids::looks::kButtonShadow;
constexpr Color kButtonText = 0x80000012;
constexpr Color kWorkspace = 0x8000000C;
constexpr Color kHighlight3d = 0x80000014;
constexpr int kJknWidthMarginTwips = 300;
constexpr double kValueWidth = 31;

const core::ErrorReporter kReporter{QStringLiteral("uJkn")};

// A failing step is reported and the procedure goes on, as every grid procedure does.
template <typename Step>
void guarded(const QString &procedure, Step step)
{
    // A throw skips the rest of the step, but code after the guarded call still runs. Exceptions
    // not derived from std::exception pass through.
    try {
        step();
    } catch (const std::exception &failure) {
        kReporter.report(procedure, QString::fromUtf8(failure.what()));
    }
}

Block cellBlock(int col, int row)
{
    return {col, row, col, row};
}

}  // namespace

uJkn::uJkn(QWidget *parent) : QWidget(parent), m_grid(new platform::spread::SpreadGrid(this))
{
    m_grid->setEvents(this);
    // The shared pick list below the cell; the operator is the first column of the chosen row.
    chooseOperator = [this](const QString &choices, const QRect &cell) -> std::optional<QString> {
        // JkSet takes its position in twips, while the cell rectangle comes in screen pixels.
        const auto twips = [this](int pixels) {
            return std::int32_t(std::lround(platform::win::pixelsToTwips(pixels, this)));
        };
        data::Array2D answer;
        std::int16_t ok = 0;
        s_Snsh::instance().JkSet(choices, twips(cell.top()), twips(cell.left()), twips(cell.height()), answer, ok);
        // answer(0, 1) is read only once there is at least one row and a second column; anything
        // less counts as no choice.
        if (ok == 0 || answer.count1() < 1 || answer.count2() < 2)
            return std::nullopt;
        return core::CStr(answer(0, 1));
    };
}

// The grid is a child widget, so Qt deletes it only after this class's own members are gone.
// Detaching the events first keeps it from calling back into a half-destroyed object.
uJkn::~uJkn()
{
    m_grid->setEvents(nullptr);
}

// Without m_spr, AdWhr gives an empty text and spAct and SetText do nothing until cOn runs again.
void uJkn::cOff()
{
    m_spr.reset();
    m_aliases.clear();
}

// sSQ comes back trimmed, sBns receives the alias list if the caller passed one, and sJk is
// emptied once its rows have been read. With an empty query the user gets a message and sJk and
// the rows stay as they were.
void uJkn::cOn(QString &sJk, QString &sSQ, QString *sBns)
{
    guarded(QStringLiteral("cOn"), [&] {
        if (!m_spr)
            m_spr = std::make_unique<grids::zSpr>();
        m_spr->cOn(m_grid, 1);
        sSQ = querytext::trimmed(sSQ);
        // Only the first CR-separated line of sSQ is the query.
        const QString query = querytext::trimmed(sSQ.section(u'\r', 0, 0));
        if (query.isEmpty()) {
            Sys::syMsgBox(QStringLiteral("抽出対象のSQLを指定して下さい"));
            return;
        }
        const QueryAliases aliases = queryAliases(query);
        m_aliases = aliases.table;
        if (sBns)
            *sBns = aliases.list;
        const std::vector<ConditionRow> rows = readConditionDefinition(sJk, aliases.list);
        sJk.clear();
        // fillRow appends one tip per row, so the list has to be empty before the fill and the
        // rows have to come in ascending order; row 1's tip is then m_tips[0].
        m_tips.clear();
        formatGrid(int(rows.size()));
        grids::zSpr::NoEvents quiet(*m_spr);
        for (int row = 1; row <= int(rows.size()); ++row)
            fillRow(row, rows[size_t(row - 1)]);
    });
}

void uJkn::formatGrid(int rows)
{
    platform::spread::SpreadGrid &grid = *m_grid;
    grid.setColHeadersVisible(false);
    grid.setRowHeadersVisible(false);
    grid.setMaxCols(ColumnCount);
    grid.setMaxRows(rows);
    // Indexed by col - 1. StSize later replaces the Value width by at most kValueWidth.
    const double widths[] = {8.5, 8.12, 0, 2.87, 43.75, 1.25, 39};
    for (int col = Caption; col <= Description; ++col)
        grid.setColWidth(col, widths[col - 1]);
    // Hidden, but still needed: the field name stored here decides the cell type, the operator
    // choices and the IME mode of its row.
    grid.setColHidden(Field, true);

    const auto look = [](std::optional<Color> fore, std::optional<Color> back, bool locked) {
        CellStyle style;
        style.fore = fore;
        style.back = back;
        style.locked = locked;
        return style;
    };
    // Caption, Label, Field and Separator are locked; the user can edit Operator, Value and
    // Description.
    grid.setStyle({Caption, kAll, Caption, kAll}, look(kButtonText, kButtonFace, true));
    grid.setStyle({Label, kAll, Label, kAll}, look(kWorkspace, kButtonFace, true));
    grid.setStyle({Field, kAll, Field, kAll}, look(std::nullopt, std::nullopt, true));
    grid.setStyle({Operator, kAll, Operator, kAll}, look(std::nullopt, std::nullopt, false));
    grid.setStyle({Value, kAll, Value, kAll}, look(std::nullopt, std::nullopt, false));
    grid.setStyle({Separator, kAll, Separator, kAll}, look(kButtonText, kButtonFace, true));
    grid.setStyle({Description, kAll, Description, kAll}, look(std::nullopt, std::nullopt, false));
    grid.setBorder({Caption, kAll, Label, kAll},
                   Border{platform::spread::BorderTop | platform::spread::BorderBottom, kHighlight3d});
    grid.setBorder({Label, kAll, Operator, kAll}, Border{platform::spread::BorderLeft, kButtonShadow});
}

void uJkn::fillRow(int row, const ConditionRow &condition)
{
    m_grid->setRowHeight(row, 12);
    m_grid->setText(Caption, row, condition.caption);
    m_grid->setText(Label, row, condition.label);
    m_grid->setText(Separator, row, QStringLiteral(":"));
    // A description is shown only together with an operator; without one both cells are left
    // unset.
    if (!condition.op.isEmpty()) {
        m_grid->setText(Operator, row, condition.op);
        m_grid->setText(Description, row, condition.description);
    }
    m_grid->setText(Field, row, condition.field);
    m_tips << condition.tip;

    const QString prefix = conditionPrefix(condition.field);
    CellStyle style;
    // Fields with the prefix "bo" get a three-state check box. An empty value becomes state 2,
    // neither yes nor no, while "1" becomes state 1.
    if (prefix == u"bo") {
        style.type = CellType::CheckBox;
        style.threeState = true;
        style.caption = QString();
        m_grid->setStyle(cellBlock(Value, row), style);
        const QString value = querytext::trimmed(condition.value);
        const std::int32_t state = value.isEmpty() ? 2 : std::int32_t(core::Val(value));
        m_grid->setValue(Value, row, core::Variant(state));
        return;
    }
    style.type = CellType::Edit;
    m_grid->setStyle(cellBlock(Value, row), style);
    if (!condition.value.isEmpty())
        m_grid->setText(Value, row, condition.value);
}

QString uJkn::cell(int col, int row) const
{
    return m_grid->text(col, row);
}

// Writes without raising a change, which would otherwise lead back into spCng. It uses m_spr
// unchecked, so cOn must have run.
void uJkn::setCell(int col, int row, const QString &text)
{
    grids::zSpr::NoEvents quiet(*m_spr);
    m_grid->setText(col, row, text);
}

bool uJkn::isCheckBox(int row) const
{
    return m_grid->cellType(Value, row) == int(CellType::CheckBox);
}

// Copies the row out of the grid, so callees can alter the copy and the caller decides what goes
// back. The tip stays empty for a row that m_tips does not reach.
ConditionRow uJkn::rowAt(int row) const
{
    ConditionRow condition;
    condition.caption = cell(Caption, row);
    condition.label = cell(Label, row);
    condition.field = cell(Field, row);
    condition.op = cell(Operator, row);
    condition.value = cell(Value, row);
    condition.description = cell(Description, row);
    condition.checkBox = isCheckBox(row);
    if (row - 1 < m_tips.size())
        condition.tip = m_tips[row - 1];
    return condition;
}

std::vector<ConditionRow> uJkn::conditionRows() const
{
    std::vector<ConditionRow> rows;
    for (int row = 1; row <= GetMaxRw(); ++row)
        rows.push_back(rowAt(row));
    return rows;
}

// Before cOn or after cOff the result is an empty text with bEr false. Otherwise conditionWhere
// builds the text from copies of the rows and may adjust them on the way.
void uJkn::AdWhr(QString &sWhr, bool &bEr)
{
    sWhr.clear();
    bEr = false;
    if (!m_spr)
        return;
    std::vector<ConditionRow> rows = conditionRows();
    sWhr = conditionWhere(rows, bEr);
    // The operators written "=" and the descriptions of rows without value go back to the grid.
    for (int row = 1; row <= int(rows.size()); ++row) {
        const ConditionRow &condition = rows[size_t(row - 1)];
        // Only cells that differ are written.
        if (condition.op != cell(Operator, row))
            setCell(Operator, row, condition.op);
        if (condition.description != cell(Description, row))
            setCell(Description, row, condition.description);
    }
}

void uJkn::AdJkn(QString &sJkn, bool bRep)
{
    sJkn = conditionSummary(conditionRows(), bRep);
}

// Replaces what sJkn held. The row texts are joined in grid order with nothing added between them.
void uJkn::DxmJkn(QString &sJkn) const
{
    sJkn.clear();
    for (int row = 1; row <= GetMaxRw(); ++row)
        sJkn += conditionDefinitionRow(rowAt(row), isCheckBox(row));
}

// Both ends are included. Hidden columns count as nothing, so a range running over Field gives the
// width actually seen.
int uJkn::columnPixels(int first, int last) const
{
    int pixels = 0;
    for (int col = first; col <= last; ++col) {
        if (!m_grid->colHidden(col))
            pixels += platform::spread::widthToPixels(m_grid->colWidth(col), m_grid);
    }
    return pixels;
}

void uJkn::commitTyping() const
{
    if (m_grid)
        m_grid->commitEdit();
}

// Gives Description what the other columns leave free, less a margin. At 15 twips to a pixel the
// margin is 20 pixels, so a width of 800 with 500 pixels of other columns leaves 280.
void uJkn::JknWidth()
{
    guarded(QStringLiteral("JknWidth"), [&] {
        const int margin = int(std::lround(kJknWidthMarginTwips / platform::win::pixelsToTwips(1, this)));
        const int free = width() - margin - columnPixels(Caption, Separator);
        m_grid->setColWidth(Description, platform::spread::pixelsToWidth(free, m_grid));
        m_grid->setLeftCol(1);
    });
}

// Only the part before the first "|" counts: "39|5" sets 39.
void uJkn::setCoLsWd(const QString &sWd)
{
    m_grid->setColWidth(Description, core::Val(sWd.section(u'|', 0, 0)));
}

// Gives an empty string while Sys::bRun is off.
QString uJkn::CoLsWd() const
{
    if (!Sys::bRun)
        return QString();
    return querytext::plainNumber(m_grid->colWidth(Description));
}

// Job 1 sets m_topLevel, job 2 leaves it as it is, and other jobs clear it; resizeEvent passes 2
// for that reason.
void uJkn::StSize(int iJb)
{
    guarded(QStringLiteral("StSize"), [&] {
        if (iJb != 2)
            m_topLevel = iJb == 1;
        m_grid->setGeometry(0, 0, width(), height());
        const int fixed = columnPixels(Caption, Label) + columnPixels(Operator, Operator) +
                          columnPixels(Separator, Separator);
        // One width unit less, so that no horizontal scroll bar appears.
        const double available = platform::spread::pixelsToWidth(width() - fixed, m_grid) - 1;
        // Value is served first, up to 31 units, and Description gets the rest. With 20 units
        // available Value takes all 20 and Description keeps its old width; with 40, Value takes
        // 31 and Description about 9.
        if (available < kValueWidth) {
            m_grid->setColWidth(Value, std::max(0.0, available));
        } else {
            // Value has to be set before Description, whose width is worked out from the pixels
            // Value really takes.
            m_grid->setColWidth(Value, kValueWidth);
            m_grid->setColWidth(Description,
                                platform::spread::pixelsToWidth(width() - fixed - columnPixels(Value, Value), m_grid) - 1);
        }
        m_grid->setLeftCol(1);
    });
}

// The height that shows all rows without scrolling; the frame counts twice, for top and bottom.
int uJkn::rowsHeight() const
{
    int rows = 0;
    for (int row = 1; row <= m_grid->maxRows(); ++row)
        rows += platform::spread::heightToPixels(m_grid->rowHeight(row), m_grid);
    return rows + 2 * m_grid->view().frameWidth();
}

void uJkn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(0, 0, width(), height());
    // The grid follows the widget at once, but the columns are refitted only while the program
    // runs and is not busy.
    if (Sys::bRun && !Sys::bBusy)
        StSize(2);
}

// The job is chosen by its name, and an unknown name does nothing. sDt is written only for "前指定".
void uJkn::spAct(const QString &sJb, QString *sDt)
{
    if (!m_spr)
        return;
    if (sJb == u"表頭") {
        m_spr->Actn(Value, 1, 0);
    } else if (sJb == u"消去") {
        sp消去();
    } else if (sJb == u"前指定") {
        // The first row has no row above: the header's caption is not a value.
        if (sDt)
            *sDt = m_grid->activeRow() > 1 ? cell(Value, m_grid->activeRow() - 1) : QString();
    }
}

// Locked values keep their whole row as it is. A check box goes back to state 2 without a caption,
// the same state fillRow gives an empty value. spAct has already made sure that m_spr exists.
void uJkn::sp消去()
{
    guarded(QStringLiteral("sp消去"), [&] {
        grids::zSpr::NoEvents quiet(*m_spr);
        for (int row = 1; row <= GetMaxRw(); ++row) {
            if (m_grid->locked(Value, row))
                continue;
            m_grid->setText(Operator, row, QString());
            if (isCheckBox(row)) {
                CellStyle caption;
                caption.caption = QString();
                m_grid->setStyle(cellBlock(Value, row), caption);
                m_grid->setValue(Value, row, core::Variant(std::int32_t(2)));
            } else {
                m_grid->setText(Value, row, QString());
                m_grid->setText(Description, row, QString());
            }
        }
    });
}

// The texts go in as given: with events held back, spCng does not check them and eJknChng is not
// emitted.
void uJkn::SetText(int nRw, const QString &sKg, const QString &sJk, const QString &sTx)
{
    if (!m_spr)
        return;
    grids::zSpr::NoEvents quiet(*m_spr);
    m_grid->setText(Operator, nRw, sKg);
    m_grid->setText(Value, nRw, sJk);
    m_grid->setText(Description, nRw, sTx);
}

void uJkn::GetText(int nRw, QString &sKg, QString &sJk, QString &sTx) const
{
    sKg = cell(Operator, nRw);
    sJk = cell(Value, nRw);
    sTx = cell(Description, nRw);
}

int uJkn::GetMaxRw() const
{
    return m_grid->maxRows();
}

// True means that handlers must hold back, either because the grid is being written by code or
// because the whole program is busy.
bool uJkn::bNEvn() const
{
    return (m_spr && m_spr->bNEvn) || Sys::bBusy;
}

void uJkn::setBNEvn(bool on)
{
    if (m_spr)
        m_spr->bNEvn = on;
}

// The widget's top left corner on the screen, in twips: at 15 twips to a pixel, (100, 40) gives
// (1500, 600).
QPoint uJkn::GtCtlPs() const
{
    // Qt places the view on the screen whether its host is a dialog or a child of the main window.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    return {int(std::lround(platform::win::pixelsToTwips(corner.x(), this))),
            int(std::lround(platform::win::pixelsToTwips(corner.y(), this)))};
}

// Only the caption follows the new state: 0 is No, 1 is Yes, and the third state shows none. spCng
// is not involved.
void uJkn::ButtonClicked(int col, int row, int state)
{
    if (bNEvn() || col != Value || !isCheckBox(row))
        return;
    guarded(QStringLiteral("mJkn_ButtonClicked"), [&] {
        CellStyle caption;
        caption.caption = state == 0 ? QStringLiteral("No") : state == 1 ? QStringLiteral("Yes") : QString();
        m_grid->setStyle(cellBlock(Value, row), caption);
    });
}

void uJkn::Change(int col, int row)
{
    if (!bNEvn())
        spCng(col, row);
}

void uJkn::LeaveCell(int, int, int, int newRow, bool &)
{
    if (!m_spr || !m_spr->switchIme || newRow < 1)
        return;
    // The mode depends on the row being entered, by the two letters after the dot of its field:
    // "a.szName" gives "sz" and mode 1. A field without a dot gives mode 0.
    const QString field = cell(Field, newRow);
    const qsizetype dot = field.indexOf(u'.');
    const QString prefix = dot >= 0 ? field.mid(dot + 1, 2) : QString();
    m_spr->switchIme(prefix == u"sz" || prefix == u"st" || prefix == u"sm" ? 1 : 0);
}

// A right click counts as an explicit request, like F12. It is ignored while the active cell is a
// check box.
void uJkn::RightClick(int, int col, int row, int, int)
{
    if (bNEvn())
        return;
    if (m_grid->activeCol() == Value && isCheckBox(m_grid->activeRow()))
        return;
    sj参照(col, row, true);
}

void uJkn::KeyDown(int &keyCode, int)
{
    constexpr int kEnter = 13, kF12 = 123;
    if (bNEvn() || (keyCode != kEnter && keyCode != kF12))
        return;
    // What is being typed counts: the open editor is committed before the row is read.
    m_grid->commitEdit();
    const bool explicitRequest = keyCode == kF12;
    sj参照(m_grid->activeCol(), m_grid->activeRow(), explicitRequest);
}

// Tips belong to the Label column; for other columns show and tip are left untouched. An empty tip
// turns the display off.
void uJkn::TextTipFetch(int col, int row, bool &, int &, QString &tip, bool &show)
{
    if (col != Label)
        return;
    const QString own = row >= 1 && row - 1 < m_tips.size() ? m_tips[row - 1] : QString();
    show = !own.isEmpty();
    if (show)
        tip = own;
}

// Decides between three ways: the operator list for the Operator column, sjAsk for a row without
// value, and otherwise a check of the value first. If that check rewrote the value, nothing more
// is asked.
void uJkn::sj参照(int col, int row, bool explicitRequest)
{
    if (!m_spr || row < 1)
        return;
    guarded(QStringLiteral("sj参照"), [&] {
        // sp記号 takes the row from here to find the operators that suit its field.
        m_spr->nTmpRow = row;
        if (col == Operator) {
            sp記号();
            return;
        }
        const QString value = querytext::trimmed(cell(Value, row));
        if (value.isEmpty()) {
            sjAsk(explicitRequest);
            return;
        }
        bool changed = false;
        spCng(col, row, &changed);
        if (changed)
            return;
        const QString op = cell(Operator, row);
        // With the value unchanged, F12 or a right click goes on to sjAsk for any operator. Enter
        // does so only for "~", "=" or none, so on a row with ">" it ends here.
        if (explicitRequest || op == u"~" || op == u"=" || op.isEmpty())
            sjAsk(explicitRequest);
    });
}

// Without the changed pointer this is an edit by the user and ends in eJknChng. With it, the call
// is a check made by sj参照: no signal is emitted and the caller learns whether the value was
// rewritten.
void uJkn::spCng(int col, int row, bool *changed)
{
    guarded(QStringLiteral("spCng"), [&] {
        ConditionRow condition = rowAt(row);
        const QString op = querytext::trimmed(condition.op);
        const QString value = querytext::trimmed(condition.value);
        const bool typing = changed == nullptr;
        // When enterCondition returns false the grid stays as it is, and changed keeps the value
        // the caller gave it.
        if (!enterCondition(condition, col == Value, typing))
            return;
        // The comparison is with the trimmed text, so a cell that differs only in surrounding
        // blanks is not rewritten.
        if (condition.op != op)
            setCell(Operator, row, condition.op);
        if (condition.value != value)
            setCell(Value, row, condition.value);
        setCell(Description, row, condition.description);
        if (typing)
            emit eJknChng(row);
        else
            *changed = condition.value != value;
    });
}

void uJkn::sp記号()
{
    guarded(QStringLiteral("sp記号"), [&] {
        const int remembered = m_spr->nTmpRow;
        const QString choices = conditionOperatorChoices(conditionPrefix(cell(Field, remembered)));
        // A field without operator choices opens no list.
        if (choices.isEmpty() || !chooseOperator)
            return;
        // The list is placed by the active cell, mapped to screen coordinates as chooseOperator
        // expects.
        const QRect local = m_grid->cellRect(m_grid->activeCol(), m_grid->activeRow());
        const QRect onScreen(m_grid->mapToGlobal(local.topLeft()), local.size());
        const std::optional<QString> code = chooseOperator(choices, onScreen);
        if (!code)
            return;
        const int row = m_grid->activeRow();
        setCell(Operator, row, *code);
        // setCell raises no change, so the new operator has to be passed to spCng here to be
        // checked and announced.
        spCng(Operator, row);
    });
}

}  // namespace search
