/*
 * Binds one spread grid and gives its hosts calls for its looks, cell texts, locks and the map
 * between field names and column numbers. cOn comes first: it empties the map, loads the palette
 * from the settings and stores the grid pointer that the other calls test before they touch the
 * grid. Block arguments arrive as both columns, then both rows, and are reordered here to the
 * column, row, column, row of the grid's Block. Calls that write values or move the active cell do
 * so within a NoEvents scope. The row of the last move stays in nTmpRow and stands in when a later
 * call passes row 0.
 */
#include "zSpr.h"
#include "GridLooks.h"

#include "data/zClt.h"

#include "platform/spread/SpreadView.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QAbstractItemView>

namespace grids {

using namespace platform::spread;
using namespace grids::looks;

// The input mode goes through a replaceable function, and ChkIME tests it first, so an empty one
// turns the switching off.
zSpr::zSpr() : switchIme([](std::int16_t mode) { zClt::instance().A_IME(mode); }) {}

void zSpr::report(const QString &member, const QString &description) const
{
    m_reporter.report(member, description);
}

// Keeps the select list with a comma at both ends, so that each item, the first and last included,
// stands between commas. A list "a ,b" becomes ",a,b,". One blank before a comma is dropped; a
// blank after it stays.
void zSpr::prSlcSQ(const QString &sQ)
{
    QString list = zClt::instance().TsBtwn(sQ, QStringLiteral("Select"), QStringLiteral("From")).trimmed();
    m_select = QLatin1Char(',') + list + QLatin1Char(',');
    m_select.replace(QStringLiteral(" ,"), QStringLiteral(","));
}

void zSpr::LdClrs()
{
    // The position of a key decides its slot in m_colours, which the lookups below read by state
    // name, so this order must follow the state enumeration.
    static const std::array<const char16_t *, StateCount> keys{
        u"ns背景必須", u"ns背景入力", u"ns背景保護", u"ns背景確認", u"ns背景削除行", u"ns文字日付", u"ns文字数値", u"ns文字検索"};
    for (size_t i = 0; i < keys.size(); ++i)
        m_colours[i] = Color(core::CLng(zClt::instance().PvGtCL(QString::fromUtf16(keys[i]))));
}

// The palette and bEntNxt are loaded before the null check, so the colour lookups answer even when
// no grid was given.
void zSpr::cOn(SpreadGrid *xSpr, std::int16_t iTy)
{
    m_maps.clear();
    m_savedColours.clear();
    m_striped = false;
    LdClrs();
    m_grid = xSpr;
    const GridKind kind = gridKind(iTy);
    m_trackIme = kind.trackIme;
    // Any nonzero setting counts as on. The card reads this flag after a lookup to decide whether
    // to move to the next row.
    bEntNxt = core::CDbl(zClt::instance().PvGtCL(QStringLiteral("bo改行移動"))) != 0;
    m_kind = iTy;
    if (!m_grid) {
        report(QStringLiteral("cOn"), QStringLiteral("no grid to bind"));
        return;
    }
    // The caption joins of an earlier set-up belonged to its fields.
    HdRmvSpn();
    SpreadGrid &grid = *m_grid;
    grid.setScrollBars(kind.scrollBars == ScrollBars::Both, kind.scrollBars != ScrollBars::None,
                       kind.scrollBars != ScrollBars::None);
    // The program-wide clipboard option 15 copies and pastes with the captions and row headers.
    grid.setClipboardHeaders(Sys::iClpOpt == 15);
    grid.setClipboardKeys(true);
    grid.setEditModePermanent(kind.permanentEdit);
    // Enter, operation mode and protection are set only where the kind asks for it; otherwise the
    // grid keeps what it had before this call.
    if (!kind.enterLeftToGrid)
        grid.setEnterMovesDown(false);
    if (kind.mode)
        grid.setOperationMode(*kind.mode);
    if (kind.protect)
        grid.setProtect(*kind.protect);
    const int sides = BorderTop | BorderBottom | (kind.sideBorders ? BorderLeft | BorderRight : 0);
    // Some kinds get cell borders in column 2 alone, on all rows; the others over the default
    // block.
    const Block bordered = kind.valueColumnOnly ? Block{2, kAll, 2, kAll} : Block();
    grid.setBorder(bordered, Border{sides, kButtonFace, BorderStyle::Solid});
    // After the cell borders: a border over the whole grid reaches the caption row too.
    grid.setBorder({kAll, 0, kAll, 0}, Border{BorderBottom, kHeaderLine, BorderStyle::Solid});
    grid.setSelectionShownUnfocused(true);
    grid.setOutsideColor(kButtonFace);
    grid.setGridLineColor(kLineGrey);
    grid.setTextTips(kind.textTips);
    grid.setArrowsLeaveEdit(kind.plainArrows);
    if (kind.plainArrows)
        grid.view().setFrameShape(QFrame::NoFrame);
    grid.setAutoCalc(false);
}

// White is written without a border; any other colour also brings a grey outline.
void zSpr::BckClr(int nC1, int nC2, int nR1, int nR2, Color nCr)
{
    if (!m_grid)
        return;
    CellStyle look = backLook(nCr);
    if (nCr != kWhite)
        look.border = Border{BorderOutline, kLineGrey, BorderStyle::Solid};
    m_grid->setStyle({nC1, nR1, nC2, nR2}, look);
}

void zSpr::StEdtClr()
{
    if (m_grid)
        m_grid->setStyle({2, kAll, 2, kAll}, backLook(kButtonShadow));
}

void zSpr::FrClr(int nC1, int nC2, int nR1, int nR2, Color nCr)
{
    if (!m_grid)
        return;
    CellStyle look;
    look.fore = nCr;
    m_grid->setStyle({nC1, nR1, nC2, nR2}, look);
}

// Action 0 makes a cell active, action 2 selects the given cell, and any other number is only
// reported.
void zSpr::Actn(int nCL, int nRw, int iAC)
{
    if (!m_grid)
        return;
    NoEvents quiet(*this);
    if (nRw == 0)
        nRw = nTmpRow;
    if (iAC != 0) {
        if (iAC == 2)
            m_grid->selectBlock({nCL, nRw, nCL, nRw});
        else
            report(QStringLiteral("Actn"), QStringLiteral("unknown action %1").arg(iAC));
        return;
    }
    if (nCL == 0)
        nCL = m_grid->activeCol();
    // The first unlocked column from nCL to the right wins: with 1 and 2 locked, a call for column
    // 1 lands on 3. If all of them are locked, nCL itself is taken.
    int target = nCL;
    for (int col = nCL; col <= m_grid->maxCols(); ++col) {
        if (!m_grid->locked(col, nRw)) {
            target = col;
            break;
        }
    }
    m_grid->setActiveCell(target, nRw);
    // Remembered for later calls with row 0, here and in vGtTxt.
    nTmpRow = nRw;
}

void zSpr::BlkClear(int nC1, int nC2, int nR1, int nR2)
{
    if (!m_grid)
        return;
    NoEvents quiet(*this);
    // The program's own clear: locked cells are cleared too, looks stay.
    const Block block = resolvedBlock({nC1, nR1, nC2, nR2}, m_grid->maxCols(), m_grid->maxRows());
    for (int row = block.row1; row <= block.row2; ++row) {
        for (int col = block.col1; col <= block.col2; ++col)
            m_grid->setValue(col, row, core::Variant());
    }
}

// Both references are written back, so the caller learns which cell was read. With nC and nR 0,
// active column 3 and nTmpRow 5, the text comes from column 3, row 5. With bHd the numbers are
// used as given, so 0 can address the captions.
core::Variant zSpr::vGtTxt(int &nC, int &nR, bool bHd, bool bTrim)
{
    if (!m_grid)
        return {};
    if (!bHd) {
        if (nC <= 0)
            nC = m_grid->activeCol();
        if (nC <= 0)
            nC = 1;
        if (nR <= 0)
            nR = nTmpRow;
        if (nR <= 0)
            nR = m_grid->activeRow();
        if (nR <= 0)
            nR = 1;
    }
    NoEvents quiet(*this);
    QString text = m_grid->text(nC, nR);
    // Cuts only the plain blank, where QString::trimmed would also take tabs and other white
    // space. For three blanks first stops at 3, equal to last, and the result is empty.
    if (bTrim) {
        qsizetype first = 0;
        qsizetype last = text.size();
        while (first < last && text.at(first) == u' ')
            ++first;
        while (last > first && text.at(last - 1) == u' ')
            --last;
        text = text.mid(first, last - first);
    }
    return text;
}

core::Variant zSpr::vGtVal(int nC, int nR) const
{
    return m_grid ? m_grid->cellValue(nC, nR) : core::Variant();
}

void zSpr::vStTxt(int nC, int nR, const core::Variant &vVL)
{
    if (!m_grid) {
        report(QStringLiteral("vStTxt"), QStringLiteral("no grid is bound"));
        return;
    }
    NoEvents quiet(*this);
    m_grid->setValue(nC, nR, vVL);
}

// Only strings go through enterText, whose answer is returned; other types are written directly as
// values.
bool zSpr::vEntTxt(int nC, int nR, const core::Variant &vVL)
{
    if (vVL.type() != core::Variant::Type::String) {
        vStTxt(nC, nR, vVL);
        return true;
    }
    if (!m_grid) {
        report(QStringLiteral("vEntTxt"), QStringLiteral("no grid is bound"));
        return false;
    }
    NoEvents quiet(*this);
    return m_grid->enterText(nC, nR, vVL.stringValue());
}

// Zeros become the active cell and are written back. A column of no width or a hidden one counts
// as locked; hidden rows are not tested here.
bool zSpr::bGtLck(int &nC, int &nR) const
{
    if (!m_grid)
        return false;
    if (nC == 0)
        nC = m_grid->activeCol();
    if (nR == 0)
        nR = m_grid->activeRow();
    if (m_grid->colWidth(nC) == 0 || m_grid->colHidden(nC))
        return true;
    return m_grid->locked(nC, nR);
}

// nCr is an index into the field map. The card, whose fields run downwards, passes its row number.
void zSpr::ChkIME(int nCr)
{
    if (switchIme)
        switchIme(m_maps.imeMode(nCr));
}

// Adds only a map entry; the grid itself is not touched.
void zSpr::StHideCl(int nCL, const QString &sFd)
{
    m_maps.addField(nCL, sFd);
}

void zSpr::GtCLClr(int nSt)
{
    m_savedColours.clear();
    m_savedFrom = nSt;
    if (!m_grid)
        return;
    // Entry 0 belongs to column m_savedFrom: saved from column 3, the colour of column 5 is entry
    // 2.
    for (int col = std::max(nSt, 1); col <= m_grid->maxCols(); ++col)
        m_savedColours.push_back(*m_grid->columnStyle(col).back);
    m_savedFrom = std::max(nSt, 1);
}

// An empty sCL puts back the colours kept by GtCLClr and leaves the locks alone. Otherwise each
// character serves one column from nSt on: "13" from column 4 gives 4 the required colour
// unlocked, and 5 the protected colour locked.
void zSpr::StCLClr(int nSt, int nRw, const QString &sCL)
{
    if (!m_grid)
        return;
    const int last = m_grid->maxCols();
    if (sCL.isEmpty()) {
        // Starting no lower than m_savedFrom keeps the index from going negative. Columns past the
        // saved ones have no entry, which ends the loop.
        for (int col = std::max(nSt, m_savedFrom); col <= last; ++col) {
            const size_t index = size_t(col - m_savedFrom);
            if (index >= m_savedColours.size())
                break;
            m_grid->setBackColor(col, nRw, m_savedColours[index]);
        }
        return;
    }
    // A digit other than 1 to 3 unlocks the cell and leaves its colour as it is.
    for (qsizetype i = 0; i < sCL.size() && nSt + i <= last; ++i) {
        const int col = int(nSt + i);
        // A character that is no digit gives -1 and is handled like the digits outside 1 to 3.
        const int digit = sCL.at(i).digitValue();
        if (digit >= 1 && digit <= 3)
            m_grid->setBackColor(col, nRw, nLokClr(std::int16_t(digit)));
        m_grid->setLocked({col, nRw, col, nRw}, digit == 3);
    }
}

// Answers 0 while Sys::bRun is off, even with a grid bound.
std::int32_t zSpr::MxRws() const
{
    return Sys::bRun && m_grid ? m_grid->maxRows() : 0;
}

void zSpr::setMxRws(std::int32_t rows)
{
    if (m_grid)
        m_grid->setMaxRows(rows);
    else
        report(QStringLiteral("MxRws"), QStringLiteral("no grid is bound"));
}

std::int32_t zSpr::MxCls() const
{
    return Sys::bRun && m_grid ? m_grid->maxCols() : 0;
}

void zSpr::setMxCls(std::int32_t cols)
{
    if (m_grid)
        m_grid->setMaxCols(cols);
    else
        report(QStringLiteral("MxCls"), QStringLiteral("no grid is bound"));
}

void zSpr::spLock(int nC1, int nC2, int nR1, int nR2, bool bLk)
{
    if (m_grid)
        m_grid->setLocked({nC1, nR1, nC2, nR2}, bLk);
}

void zSpr::RwHide(int nR, bool bHide)
{
    if (m_grid)
        m_grid->setRowHidden(nR, bHide);
    else
        report(QStringLiteral("RwHide"), QStringLiteral("no grid is bound"));
}

void zSpr::ReDraw(bool bDrw)
{
    if (m_grid)
        m_grid->setRedraw(bDrw);
    else
        report(QStringLiteral("ReDraw"), QStringLiteral("no grid is bound"));
}

void zSpr::RwHeight(float gHi)
{
    if (!m_grid) {
        report(QStringLiteral("RwHeight"), QStringLiteral("no grid is bound"));
        return;
    }
    m_grid->setRowHeight(kAll, gHi);
    // Stripes only the rows that exist now, so the row count has to be set first: with 5 rows, 2
    // and 4 are coloured.
    if (gHi >= 12 && m_kind == 10) {
        for (int row = 2; row <= m_grid->maxRows(); row += 2)
            m_grid->setStyle({kAll, row, kAll, row}, backLook(kStripe));
        m_striped = true;
    }
}

Color zSpr::nBckClr(const QString &sLnh) const
{
    if (sLnh == u"保護")
        return m_colours[Protected];
    if (sLnh == u"必須")
        return m_colours[Required];
    return m_colours[Optional];
}

// Two or more characters are taken as a field name whose class is looked up; a single one is the
// class itself, so "D" gives the date colour at once.
Color zSpr::nFreClr(const QString &sFd) const
{
    const QString colourClass = sFd.size() >= 2 ? zClt::instance().KsFdClr(sFd) : sFd;
    if (colourClass == u"D")
        return m_colours[Date];
    if (colourClass == u"N")
        return m_colours[Number];
    if (colourClass == u"K")
        return m_colours[Key];
    return 0;
}

// The same digits as in the string StCLClr takes.
Color zSpr::nLokClr(std::int16_t iCr) const
{
    switch (iCr) {
    case 1:
        return m_colours[Required];
    case 2:
        return m_colours[Optional];
    case 3:
        return m_colours[Protected];
    default:
        report(QStringLiteral("nLokClr"), QStringLiteral("no colour for %1").arg(iCr));
        return 0;
    }
}

Color zSpr::nSprClr(const QString &sGp) const
{
    // Holds state numbers, not colours: the table is built once, while the palette is loaded again
    // at each cOn.
    static const std::array<std::pair<const char16_t *, int>, 8> fromSettings{{
        {u"Nep", Required}, {u"Cep", Optional}, {u"Lok", Protected}, {u"Err", Check},
        {u"Del", Deleted}, {u"Day", Date}, {u"Num", Number}, {u"Cno", Key}}};
    for (const auto &[name, state] : fromSettings) {
        if (sGp == name)
            return m_colours[size_t(state)];
    }
    static const std::array<std::pair<const char16_t *, Color>, 4> fixed{{
        {u"Brd", kLineGrey}, {u"Act", kActiveTitle}, {u"Bak", kButtonShadow}, {u"Sbr", kButtonFace}}};
    for (const auto &[name, colour] : fixed) {
        if (sGp == name)
            return colour;
    }
    return 0;
}

// A string is always taken as a field name, so "5" is looked up in the map while the number 5 is
// used as it stands.
void zSpr::StFdCr(const core::Variant &vFd, std::int32_t &nCr) const
{
    if (vFd.isEmpty() || vFd.isNull()) {
        nCr = 0;
    } else if (vFd.type() == core::Variant::Type::String) {
        nCr = m_maps.columnOf(vFd.stringValue());
    } else {
        nCr = core::CLng(vFd);
    }
}

// Works both ways: a given name sets the number, an empty name is filled from it. The card uses it
// with row numbers and skips results of 0 or less.
void zSpr::StCrID(QString &sFd, std::int32_t &nCr) const
{
    if (!sFd.isEmpty())
        nCr = m_maps.columnOf(sFd);
    else
        sFd = m_maps.fieldOf(nCr);
}

}  // namespace grids
