// The list table's commands, given as words by the host's menus and function keys, and the
// whole-grid outputs: the report text, a range as an HTML file, header joins.
#include "grids/uKoh.h"

#include "data/zClt.h"
#include "data/zSvr.h"
#include "services/OutputDialogs.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/WholeFile.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>

#include <cmath>
#include <cstdlib>

namespace grids {

using namespace platform::spread;

// sDt carries the argument in and, for "抽出条件" and "Htm", the answer out. Without it a scratch
// string stands in, so those two words then have no visible result. Words are compared exactly,
// half-width kana included.
void uKoh::spAct(const QString &sJb, QString *sDt)
{
    QString none;
    QString &arg = sDt ? *sDt : none;
    if (sJb == u"新行") {
        sp新行();
    } else if (sJb == u"行抽出") {
        dt行抽出(arg);
    } else if (sJb == u"行削除") {
        sp行削除();
    } else if (sJb == u"抽出条件") {
        arg = condition();
    } else if (sJb == u"印刷") {
        print(arg);
    } else if (sJb == u"貼付") {
        helper().GtClp(arg);
    } else if (sJb == u"Htm") {
        arg = zClt::instance().HsGtTx(*mKoh);
    } else if (sJb == u"Export") {
        exportGrid(arg);
    } else if (sJb == u"固定列") {
        sp固定列();
    } else if (sJb == u"列表示") {
        sp列表示(arg);
    } else if (sJb == u"消去") {
        sp消去();
    } else if (sJb == u"範囲複写" || sJb == u"範囲削除" || sJb == u"範囲外削除") {
        helper().RwDelRng(sJb);
    } else if (sJb == u"先頭行" || sJb == u"最終行" || sJb == u"移動" || sJb == u"複写新規" || sJb == u"ｷｰ移動") {
        sp移動(sJb, arg);
    } else if (sJb == u"非連結") {
        helper().HdRmvSpn();
    } else if (sJb == u"並替") {
        sp並替(arg);
    } else if (sJb == u"参照条件") {
        // A switch in one direction: no word here turns it off again. RightClick and
        // narrowsOnHeaderClick read it.
        bRefJkn = true;
    } else if (sJb == u"ｸﾞﾗﾌ単位") {
        gr単位();
    } else if (sJb == u"ｾﾙ位置") {
        sjCellPos(arg);
    }
}

void uKoh::sp新行()
{
    zSpr &spr = helper();
    // The new row is made current before it is activated, so a LeaveCell for it finds nothing
    // changed in spRwSlc and raises no eSlct. With 5 rows, nTmpRow becomes 6 and the grid grows to
    // 6.
    spr.nTmpRow = mKoh->maxRows() + 1;
    mKoh->setMaxRows(spr.nTmpRow);
    activate(1, spr.nTmpRow);
}

void uKoh::sp消去()
{
    mKoh->setMaxRows(0);
    // With 0 no row counts as current, so picking row 1 of the next content raises eSlct even if
    // row 1 was selected before.
    helper().nTmpRow = 0;
    if (bNewRw)
        sp新行();
}

// Removes the active row and moves the current row along. With 5 rows and row 5 both active and
// current, nTmpRow drops to 4, the count to 4 and row 4 is activated. With row 2 active, row 2
// stays the target and now shows the former row 3.
void uKoh::sp行削除()
{
    zSpr &spr = helper();
    const int n = mKoh->maxRows();
    int r = mKoh->activeRow();
    if (r <= 0)
        return;
    {
        // The guard covers the deletion alone; the activation at the end may notify again.
        zSpr::NoEvents quiet(spr);
        mKoh->deleteRows(r, 1);
    }
    if (spr.nTmpRow >= r)
        --spr.nTmpRow;
    mKoh->setMaxRows(n - 1);
    if (r == n)
        --r;
    if (r > 0)
        activate(1, r);
}

// Reads the one record with this key and writes it over the active row, leaving the other rows as
// they are. When nothing is found the list stays unchanged.
void uKoh::dt行抽出(const QString &key)
{
    QString sql = sSlcSQ;
    zClt &clt = zClt::instance();
    clt.Q_WhrOrd(sql, sSitei);
    // The key becomes a literal: it can never change what the statement does.
    if (!fillKey(sql, key)) {
        ErrRpt(QStringLiteral("dt行抽出"), QStringLiteral("the key is no number: ") + key);
        return;
    }
    data::FieldRowArray rows;
    if (bLc) {
        std::int32_t count = 0;
        clt.R_Ary(sql, rows, count, false, true);
    } else {
        bool ok = false;
        zSvr::instance().R_AryK(sql, rows, ok, false, true);
    }
    if (rows.isEmpty() || rows.rowCount() == 0)
        return;
    int r = mKoh->activeRow();
    // An empty selection falls back to row 1, since row 0 is the header.
    if (r == 0) {
        r = 1;
        activate(1, 1);
    }
    zSpr &spr = helper();
    // Column 1 takes field 0. Columns beyond the fields read are emptied, so nothing of the row's
    // old content stays beside the new.
    for (int c = 1; c <= mKoh->maxCols(); ++c)
        spr.vStTxt(c, r, c - 1 < rows.fieldCount() ? rows(c - 1, 0) : core::Variant());
    // Filling the last row adds an empty one below it, ready for the next entry.
    if (r == mKoh->maxRows())
        mKoh->setMaxRows(r + 1);
}

// Works out the target row t for each word, makes it current and then activates it. For "移動" a
// text that is no number is reported and leaves t at 0, which spRwSlc ignores.
void uKoh::sp移動(const QString &word, const QString &sDt)
{
    int t = 0;
    if (word == u"先頭行") {
        t = 1;
    } else if (word == u"最終行" || word == u"複写新規") {
        t = mKoh->maxRows();
    } else if (word == u"移動") {
        bool number = false;
        const double value = sDt.trimmed().toDouble(&number);
        if (number)
            t = int(std::lround(value));
        else
            ErrRpt(QStringLiteral("sp移動"), QStringLiteral("no row number: ") + sDt);
    } else {
        // The key move compares the text of column 1 and stops at the first match; a key that is
        // not found leads to row 1.
        t = 1;
        for (int row = 1; row <= mKoh->maxRows(); ++row) {
            if (mKoh->text(1, row) == sDt) {
                t = row;
                break;
            }
        }
    }
    // "複写新規" makes the last row current without asking the host; the other words go through
    // spRwSlc.
    if (word == u"複写新規") {
        helper().nTmpRow = t;
    } else {
        bool refused = false;
        spRwSlc(t, refused);
    }
    // Activation comes last, so a LeaveCell it causes finds an accepted row already current and
    // the host is not asked twice. The column is raised to at least 1 for a grid without an active
    // cell.
    activate(std::max(mKoh->activeCol(), 1), t);
}

// The user sees and enters a count that leaves out leading hidden or zero-width columns. With
// columns 1 and 2 hidden and 4 frozen, first is 3 and the box shows 2; the answer 3 freezes 3 + 3
// - 1 = 5 columns.
void uKoh::sp固定列()
{
    int first = 1;
    while (first <= mKoh->maxCols() && (mKoh->colHidden(first) || mKoh->colWidth(first) <= 0))
        ++first;
    const int shown = std::max(mKoh->frozenCols() - first + 1, 0);
    const QString prompt = QStringLiteral("現在の固定列位置を確認します");
    const QString title = QStringLiteral("固定列の確認");
    std::optional<QString> answer;
    if (askText) {
        answer = askText(prompt, title, QString::number(shown));
    } else {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString::number(shown), &ok);
        if (ok)
            answer = text;
    }
    // Cancelling and clearing the box both leave the frozen columns alone; releasing them takes a
    // 0.
    if (!answer || answer->isEmpty())
        return;
    const int value = int(core::Val(*answer));
    if (value != shown)
        mKoh->setFrozenCols(std::max(value + first - 1, 0));
}

// The sign chooses the state: "-3,5" hides column 3 and shows column 5. Zero, numbers past the
// last column and blank items are skipped silently; other text is reported and the rest of the
// list still applies.
void uKoh::sp列表示(const QString &list)
{
    mKoh->setVisible(true);
    for (const QString &item : list.split(u',')) {
        bool number = false;
        const int n = item.trimmed().toInt(&number);
        if (!number) {
            if (!item.trimmed().isEmpty())
                ErrRpt(QStringLiteral("sp列表示"), QStringLiteral("no column number: ") + item);
            continue;
        }
        if (n == 0 || std::abs(n) > mKoh->maxCols())
            continue;
        mKoh->setColHidden(std::abs(n), n < 0);
    }
}

void uKoh::sp並替(const QString &fields)
{
    const qsizetype comma = fields.indexOf(u',');
    const QString first = comma < 0 ? fields : fields.left(comma);
    // Everything after the first comma is one field name, so "a,b,c" looks for a second field
    // "b,c". An unknown second field gives 0, the same as none, while an unknown first one stops
    // the sort.
    const QString second = comma < 0 ? QString() : fields.mid(comma + 1);
    const int col1 = columnOf(first.trimmed());
    const int col2 = second.trimmed().isEmpty() ? 0 : columnOf(second.trimmed());
    if (col1 == 0) {
        ErrRpt(QStringLiteral("sp並替"), QStringLiteral("no column for ") + first);
        return;
    }
    helper().SrtRw(col1, col2, 0, true);
}

void uKoh::print(const QString &caption)
{
    // The dialogs are optional: without them the user gets a message instead of a print.
    if (services::OutputDialogs *dialogs = services::outputDialogs())
        dialogs->printGrid(*mKoh, caption);
    else
        Sys::syMsgBox(QStringLiteral("情報:印刷の画面が組み込まれていません"));
}

void uKoh::exportGrid(const QString &kind)
{
    if (services::OutputDialogs *dialogs = services::outputDialogs())
        dialogs->exportGrid(*mKoh, kind);
    else
        Sys::syMsgBox(QStringLiteral("情報:出力の画面が組み込まれていません"));
}

// The caption line covers the columns from 1, as the copied rows do, so that the two line up;
// the list keeps its read-only mode.
QString uKoh::sGetExRp()
{
    QString captions;
    // Tabs separate the captions and the last one ends the line, so a grid without columns yields
    // no caption line at all.
    for (int col = 1; col <= mKoh->maxCols(); ++col)
        captions += mKoh->headerText(col, 0) + (col < mKoh->maxCols() ? QStringLiteral("\t") : QStringLiteral("\r\n"));
    const int col = mKoh->activeCol();
    const int row = mKoh->activeRow();
    const QString rows = mKoh->clipText({1, 1, mKoh->maxCols(), mKoh->maxRows()});
    // Only the rows are passed on here; the returned text has the captions in front.
    Sys::syClpTx(rows);
    // Puts the active cell back to where it was before the text was taken.
    if (col > 0 && row > 0)
        activate(col, row);
    return captions + rows;
}

// A bound of 0 means the grid's edge, and an end past the edge is pulled back to it. The bounds
// are references, so the caller sees the range used: four zeros on 8 columns and 20 rows come back
// as columns 1 to 8 and rows 1 to 20.
void uKoh::spHtmRng(const QString &sFL, std::int32_t &nC1, std::int32_t &nC2, std::int32_t &nR1, std::int32_t &nR2)
{
    if (nC1 == 0)
        nC1 = 1;
    if (nC2 == 0 || nC2 > mKoh->maxCols())
        nC2 = mKoh->maxCols();
    if (nR1 == 0)
        nR1 = 1;
    if (nR2 == 0 || nR2 > mKoh->maxRows())
        nR2 = mKoh->maxRows();
    // The range goes in as column, row, column, row, unlike the parameter order. A failed write is
    // both reported and shown to the user.
    if (core::WriteFailure failure; !mKoh->exportHtml({nC1, nR1, nC2, nR2}, sFL, &failure)) {
        ErrRpt(QStringLiteral("spHtmRng"), failure.file + QStringLiteral(": ") + failure.reason);
        Sys::syMsgBox(QStringLiteral("警告:") + failure.message());
    }
}

void uKoh::HdClSpn(const QStringList &items)
{
    // An item has the form cOn builds: field, number of columns, caption, as in "abCd,2,caption".
    for (const QString &item : items)
        helper().HdClSpn(item);
}

}  // namespace grids
