// zSpr: sorting, the current-row marker, the required check, designs, widths as text, header
// spans, clipboard copies, range deletes, the row filter and the cell lookup.
#include "zSpr.h"
#include "GridLooks.h"

#include "data/zClt.h"
#include "services/LookupDialogs.h"
#include "services/QueryText.h"

#include "platform/spread/ClipText.h"
#include "platform/spread/GridAccess.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QCursor>
#include <QInputDialog>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace grids {

using namespace platform::spread;
using namespace grids::looks;

namespace {

// The column whose background marks the current row; SrtRw and ChckRw both paint it.
constexpr int kMarkerCol = 2;
constexpr double kMaxWidth = 50;


// "##.#" with a trailing "." dropped: 12, 8.3, .5 (halves away from zero).
QString widthEntry(double width)
{
    QString text = QString::number(std::round(width * 10) / 10, 'f', 1);
    // The two cuts must stay in this order. A width of 0.04 rounds to 0.0 and ends as 0; with the
    // leading zero cut first, it would end as an empty text.
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text;
}

}  // namespace

// A repeated sort on the same column turns round: the first call with column 5 sorts ascending and
// remembers 5, the second sorts descending and forgets it, the third ascends again. nC2 follows
// the direction of nC1. nRw keeps that many bottom rows in place: of 20 rows with nRw 2, rows 1 to
// 18 are sorted.
void zSpr::SrtRw(int nC1, int nC2, int nRw, bool bNoCr)
{
    if (!m_grid)
        return;
    const bool descending = nC1 == m_sortedCol;
    m_sortedCol = descending ? 0 : nC1;
    NoEvents quiet(*this);
    // The marker is taken off before the rows move, while nTmpRow still names the painted row. The
    // 0 makes the next ChckRw start from the active row.
    if (nTmpRow > 0) {
        m_grid->setBackColor(kMarkerCol, nTmpRow, kButtonShadow);
        nTmpRow = 0;
    }
    const int last = m_grid->maxRows() - std::max(nRw, 0);
    if (last > 1)
        m_grid->sortRows(1, last, {{nC1, !descending}, {nC2, !descending}});
    if (!bNoCr) {
        m_grid->setStyle({kMarkerCol, kAll, kMarkerCol, kAll}, backLook(kButtonShadow));
        if (m_grid->activeRow() > 0)
            m_grid->setBackColor(kMarkerCol, m_grid->activeRow(), kActiveTitle);
    }
}

// Moves the marker and the active cell to nRw. A negative nRw only wipes the marker column and
// forgets the row. Zero in nRw or nCL stands for the active row or column, and the number found
// goes back to the caller.
void zSpr::ChckRw(int &nRw, int &nCL, bool bAftSort)
{
    if (!m_grid)
        return;
    if (nRw < 0) {
        m_grid->setStyle({kMarkerCol, kAll, kMarkerCol, kAll}, backLook(kButtonShadow));
        nTmpRow = 0;
        return;
    }
    if (nTmpRow == 0)
        nTmpRow = m_grid->activeRow();
    if (nRw == 0)
        nRw = m_grid->activeRow();
    // An unchanged row needs no repaint, except row 1, which goes through each time. bAftSort
    // forces the repaint, because after a sort the colours may no longer match the remembered row.
    if (!bAftSort && ((nRw == nTmpRow && nRw != 1) || nTmpRow < 0))
        return;
    // The old row is cleared before the new one is painted; when both are the same row, the
    // reverse order would wipe the marker.
    if (nTmpRow > 0)
        m_grid->setBackColor(kMarkerCol, nTmpRow, kButtonShadow);
    m_grid->setBackColor(kMarkerCol, nRw, kActiveTitle);
    if (nCL == 0)
        nCL = m_grid->activeCol();
    NoEvents quiet(*this);
    m_grid->setActiveCell(nCL, nRw);
    nTmpRow = nRw;
}

// Whether a cell is required is read from its background: only the Required and Check colours are
// judged. An empty or blank cell turns to the Check colour and a filled one back to Required,
// unless bNck asks for the test alone. bEr is raised but not reset, so a caller can run through
// many cells with one flag, which it must clear first.
void zSpr::NllChk(bool &bEr, int nCL, int nRw, bool bNck)
{
    if (!m_grid || m_grid->cellType(nCL, nRw) > int(CellType::Time))
        return;
    const Color back = m_grid->backColor(nCL, nRw);
    if (back != m_colours[Required] && back != m_colours[Check])
        return;
    const bool empty = m_grid->cellValue(nCL, nRw).isNull() || m_grid->text(nCL, nRw).trimmed().isEmpty();
    if (empty)
        bEr = true;
    if (!bNck)
        m_grid->setBackColor(nCL, nRw, empty ? m_colours[Check] : m_colours[Required]);
}

void zSpr::DsgnCpy(int nC1, int nR1, int nC2, int nR2, int nC, int nR, float gHi)
{
    if (!m_grid)
        return;
    NoEvents quiet(*this);
    m_grid->copyDesign({nC1, nR1, nC2, nR2}, nC, nR);
    // The heights go to as many rows as the source has: a design from rows 2 to 4 copied to row 10
    // sets rows 10 to 12.
    if (gHi > 0) {
        for (int row = nR; row <= nR + std::abs(nR2 - nR1); ++row)
            m_grid->setRowHeight(row, gHi);
    }
}

void zSpr::DsgnCpyGt(int nCL0, int nRw0, int nCL1, int nRw1, int nCL2, int nRw2, bool bRwH)
{
    if (!m_grid)
        return;
    const CellStyle source = m_grid->style(nCL0, nRw0);
    CellStyle look;
    look.back = source.back;
    if (source.type == CellType::CheckBox) {
        look.type = CellType::CheckBox;
        look.vAlign = VAlign::Middle;
        // The drawn box is the grid's own; what the template adds to it is its caption.
        look.caption = source.caption;
    } else {
        look.fontName = QStringLiteral("ＭＳ ゴシック");
        look.fore = source.fore;
    }
    m_grid->setStyle({nCL1, nRw1, nCL2, nRw2}, look);
    // The height is the number written as text in column 3 of the template row, whichever column
    // the template cell is in.
    if (bRwH) {
        const double height = core::Val(m_grid->text(3, nRw0));
        for (int row = nRw1; row <= nRw2; ++row)
            m_grid->setRowHeight(row, height);
    }
}

// Each column from vSt on adds one entry and a comma. A hidden or zero-width column adds an empty
// entry, which keeps the later ones in position: 12, hidden, 8.3 gives "12,,8.3,". StClsWd reads
// this text back and needs the same vSt.
QString zSpr::GtClsWd(int vSt) const
{
    QString text;
    if (!m_grid)
        return text;
    for (int col = std::max(vSt, 1); col <= m_grid->maxCols(); ++col) {
        const double width = m_grid->colWidth(col);
        if (!m_grid->colHidden(col) && width > 0)
            text += widthEntry(width);
        text += u',';
    }
    return text;
}

void zSpr::StClsWd(const QString &sW, int vSt)
{
    if (!m_grid)
        return;
    QStringList entries = sW.split(u',');
    // The closing comma leaves an empty last entry, which would set one more column to width 0.
    if (sW.endsWith(u','))
        entries.removeLast();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int col = vSt + int(i);
        if (col > m_grid->maxCols())
            break;
        if (col < 1)
            continue;
        // Widths are held between 0 and 50, so an entry of 80 gives 50. A hidden column gets 0
        // whatever its entry says.
        const double width = m_grid->colHidden(col) ? 0 : std::min(core::Val(entries.at(i)), kMaxWidth);
        m_grid->setColWidth(col, std::max(width, 0.0));
    }
}

void zSpr::RwClHd(int nCS)
{
    if (!m_grid)
        return;
    m_grid->setMaxCols(nCS);
    m_grid->setMaxRows(m_kind == 12 ? 1 : 0);
    m_grid->setRowHeight(0, 20);
}

void zSpr::GtClp(const QString &sTyp)
{
    if (!m_grid)
        return;
    // Row 0 means the copy starts at the top of the sheet, the only case where captions can go
    // along; the cells themselves then start at row 1.
    int col = 1;
    int row = 0;
    if (sTyp == u"Fe") {
        col = 4;
    } else if (sTyp == u"Tr") {
        col = 6;
    } else if (sTyp == u"Gt") {
        col = 10;
        row = 10;
    }
    const bool captions = Sys::iClpOpt == 4 || Sys::iClpOpt == 15;
    QString text = m_grid->clipText({col, std::max(row, 1), m_grid->maxCols(), m_grid->maxRows()},
                                    captions && row == 0);
    // The caption line must read as one line: captions broken with "|" lose their line feeds.
    const qsizetype firstReturn = text.indexOf(u'\r');
    // Only the text before the first return loses its line feeds. The return and its own line feed
    // stay in the second part, so the line still ends properly.
    if (captions && firstReturn > 0)
        text = text.left(firstReturn).remove(u'\n') + text.mid(firstReturn);
    Sys::syClpTx(text);
    Sys::syMsgBox(QStringLiteral("表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
}

// vDt reads "field,count,caption". A missing, zero or negative count becomes 2, and a missing
// caption becomes the field name without its first two characters: "sk品名,3" joins three header
// cells under 品名. A field that is not in the maps is reported and nothing is joined.
void zSpr::HdClSpn(const QString &vDt)
{
    if (!m_grid)
        return;
    const QStringList parts = vDt.split(u',');
    const QString field = parts.value(0).trimmed();
    if (field.isEmpty())
        return;
    int count = parts.size() > 1 ? int(core::Val(parts.at(1))) : 0;
    if (count <= 0)
        count = 2;
    const QString caption = parts.size() > 2 && !parts.at(2).isEmpty() ? parts.at(2) : field.mid(2);
    const int col = m_maps.columnOf(field);
    if (col == 0) {
        report(QStringLiteral("HdClSpn"), QStringLiteral("no column for %1").arg(field));
        return;
    }
    m_grid->addSpan(col, 0, count, 1);
    NoEvents quiet(*this);
    m_grid->setHeaderText(col, 0, caption);
    // The joined caption starts over the first column: centred over a narrow check box and a
    // wide note beside it, it would read as the note's alone.
    CellStyle left;
    left.hAlign = HAlign::Left;
    m_grid->setStyle({col, 0, col, 0}, left);
}

void zSpr::HdRmvSpn()
{
    if (!m_grid)
        return;
    // The columns are gathered first, so that no span is removed while the list is being walked.
    // Spans outside the header row stay.
    std::vector<int> joined;
    for (const platform::spread::Span &span : m_grid->model().spans()) {
        if (span.row == platform::spread::kHeader)
            joined.push_back(span.col);
    }
    CellStyle centred;
    centred.hAlign = HAlign::Center;
    for (const int col : joined) {
        m_grid->removeSpan(col, 0);
        m_grid->setStyle({col, 0, col, 0}, centred);
    }
}

int zSpr::iGtCllTyp(int &nC, int &nR) const
{
    if (!m_grid)
        return 0;
    if (nC == 0)
        nC = m_grid->activeCol();
    if (nR == 0)
        nR = m_grid->activeRow();
    return m_grid->cellType(nC, nR);
}

// Gives the active cell's top left corner, measured from the grid's parent, and its height, all in
// twips; at 96 dpi, 20 pixels make 300. Without a grid the three values stay as the caller set
// them.
void zSpr::GtCllPs(int &nY, int &nX, int &nH) const
{
    if (!m_grid)
        return;
    const QRect cell = m_grid->cellRect(m_grid->activeCol(), m_grid->activeRow());
    const QPoint at = m_grid->pos() + cell.topLeft();
    nY = int(std::lround(platform::win::pixelsToTwips(at.y(), m_grid)));
    nX = int(std::lround(platform::win::pixelsToTwips(at.x(), m_grid)));
    nH = int(std::lround(platform::win::pixelsToTwips(cell.height(), m_grid)));
}

void zSpr::StChckTxt(int nC, int nR, const QString &sW)
{
    if (!m_grid)
        return;
    CellStyle look;
    look.caption = sW;
    m_grid->setStyle({nC, nR, nC, nR}, look);
}

// iAns steers the call and carries its result. Above 1 nothing happens; 0 takes the ready answer
// without a dialog; otherwise the dialog opens at the active cell, shifted by nTop and nLeft. It
// comes back as 2 when show returns false and as 0 when element (1, 0) of the answer equals sEn;
// any other answer leaves it unchanged.
void zSpr::tbSnsho(std::int16_t iLk, std::int16_t &iAns, const QString &sEn, int nTop, int nLeft, data::Array2D &vAns)
{
    services::LookupDialogs *dialogs = services::lookupDialogs();
    if (iAns > 1 || !dialogs)
        return;
    if (iAns == 0) {
        vAns = dialogs->readyAnswer();
        return;
    }
    int top = 0;
    int left = 0;
    int height = 0;
    GtCllPs(top, left, height);
    if (!dialogs->show(iLk, top + nTop, left + nLeft, height, vAns)) {
        iAns = 2;
        return;
    }
    if (vAns.count1() > 1 && vAns.count2() > 0 && core::CStr(vAns(1, 0)) == sEn)
        iAns = 0;
}

// 範囲複写 copies the selected rows under their captions, 範囲外削除 deletes the rows outside the
// selection, and any other word deletes the selected ones. vDL is emptied at the start, so it
// stays empty after a copy or when nothing is selected.
void zSpr::RwDelRng(const QString &sJb, QString *vDL)
{
    if (!m_grid)
        return;
    RedrawOff quiet(*m_grid);
    std::vector<int> selected;
    for (int row = m_grid->nextSelectedRow(0); row > 0; row = m_grid->nextSelectedRow(row))
        selected.push_back(row);
    std::sort(selected.begin(), selected.end());
    if (vDL)
        vDL->clear();
    const int cols = m_grid->maxCols();
    auto line = [&](auto cellText) {
        QStringList cells;
        for (int col = 1; col <= cols; ++col)
            cells << cellText(col);
        QString out;
        appendClipRow(out, cells);
        return out.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    };
    if (sJb == u"範囲複写") {
        QString text = line([&](int col) { return m_grid->headerText(col, 0); });
        if (m_grid->colHeaderRows() == 2)
            text += line([&](int col) { return m_grid->headerText(col, kHeader + 1); });
        for (const int row : selected)
            text += line([&](int col) { return m_grid->text(col, row); });
        Sys::syClpTx(text);
        Sys::syMsgBox(QStringLiteral("選択行のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
        return;
    }
    // Without this return, 範囲外削除 with no selection would delete every row.
    if (selected.empty())
        return;
    const bool outside = sJb == u"範囲外削除";
    const std::set<int> chosen(selected.begin(), selected.end());
    std::vector<int> doomed;
    for (int row = 1; row <= m_grid->maxRows(); ++row) {
        if (chosen.count(row) != 0 ? !outside : outside)
            doomed.push_back(row);
    }
    QString keys;
    // The keys in column 1 must be read before the rows go.
    for (const int row : doomed)
        keys += m_grid->text(1, row) + u',';
    // Deleting from the bottom keeps the remaining numbers valid: with rows 2 and 4 doomed,
    // removing 2 first would turn 4 into 3.
    for (auto row = doomed.rbegin(); row != doomed.rend(); ++row)
        m_grid->deleteRows(*row, 1);
    if (vDL) {
        zClt::instance().T_DelRwd(keys);
        *vDL = keys;
    }
}

// Turns a typed filter into a condition on the column's field. A field whose prefix is in neither
// list leaves sWhr untouched; from the clear onwards, a cancelled, blank or unusable entry leaves
// it empty.
void zSpr::RwFnd(int nCL, QString &sWhr)
{
    const QString field = m_maps.fieldOf(nCL);
    const QString prefix = zClt::instance().ksPfx(field).toLower();
    static const QStringList textPrefixes{QStringLiteral("sa"), QStringLiteral("sz"), QStringLiteral("sk")};
    static const QStringList numberPrefixes{QStringLiteral("no"), QStringLiteral("nk"), QStringLiteral("ik")};
    const bool text = textPrefixes.contains(prefix);
    if (field.isEmpty() || (!text && !numberPrefixes.contains(prefix)))
        return;
    if (switchIme)
        switchIme(prefix == u"sz" ? 1 : 0);
    QString name = field;
    QString label;
    QString format;
    std::int16_t ime = 0;
    zClt::instance().K_FdLFI(name, label, &format, &ime);
    if (switchIme)
        switchIme(ime);

    sWhr.clear();
    const QString prompt = label + QStringLiteral(" 絞込条件の指定");
    std::optional<QString> answer;
    if (askFilter) {
        answer = askFilter(prompt);
    } else {
        bool ok = false;
        QInputDialog box;
        box.setLabelText(prompt);
        box.move(QCursor::pos());
        ok = box.exec() == QDialog::Accepted;
        if (ok)
            answer = box.textValue();
    }
    if (!answer)
        return;
    const QString typed = answer->toUpper().trimmed();
    if (typed.isEmpty())
        return;

    const qsizetype at = m_select.indexOf(field + u',', 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    // The match is widened back to the preceding comma to take in a table name: szAB in "a.noX,
    // b.szAB," gives b.szAB. An item with an alias is refused, since the whole of it cannot stand
    // in a comparison.
    const qsizetype start = m_select.lastIndexOf(u',', at) + 1;
    const QString item = m_select.mid(start, m_select.indexOf(u',', at) - start).trimmed();
    if (item.isEmpty() || item.contains(QLatin1String(" As "), Qt::CaseInsensitive))
        return;

    // The typed text is only ever a quoted literal that matches as typed, or a whole number: it
    // never changes the statement.
    if (text) {
        const QString literal = services::querytext::likeLiteral(typed);
        // An sk field must begin with the typed text, as in Like 'AB%'; the other text fields may
        // hold it anywhere, as in Like '%AB%'.
        const QString lead = prefix == u"sk" ? QStringLiteral(" Like '") : QStringLiteral(" Like '%");
        sWhr = item + lead + literal + QStringLiteral("%'");
        return;
    }
    // Eighteen digits always fit a 64-bit integer, so the conversion cannot overflow. "+007"
    // becomes = 7, while "12.5" gives no condition.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (wholeNumber.match(typed).hasMatch())
        sWhr = item + QStringLiteral(" = ") + QString::number(typed.toLongLong());
}

}  // namespace grids
