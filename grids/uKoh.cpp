// The list table's set-up from a SELECT or a field list, its accessors, and the grid
// notifications it turns into events for its host.
#include "grids/uKoh.h"

#include "data/zClt.h"
#include "services/QueryText.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QResizeEvent>

namespace grids {

using namespace platform::spread;
namespace qt = services::querytext;

// Each loop runs until no pair is left, because one replace pass only shortens a run of blanks: "a
// =  1" becomes "a = 1" after the first pass and "a =1" after the second, and the other loop then
// gives "a=1". A single pass would leave blanks that make equal conditions differ as text.
QString tightenEquals(const QString &sql)
{
    return qt::mapOutsideLiterals(sql, [](const QString &run) {
        QString text = run;
        while (text.contains(QStringLiteral("= ")))
            text.replace(QStringLiteral("= "), QStringLiteral("="));
        while (text.contains(QStringLiteral(" =")))
            text.replace(QStringLiteral(" ="), QStringLiteral("="));
        return text;
    });
}

uKoh::uKoh(QWidget *parent) : QWidget(parent), mKoh(new SpreadGrid(this))
{
    mKoh->setEvents(this);
    mKoh->setUserSort(true);
}

uKoh::~uKoh()
{
    // The grid is a child widget and is destroyed by the QWidget base, after this class's own
    // members are gone. Detaching first keeps a late notification from reaching a half-destroyed
    // object.
    mKoh->setEvents(nullptr);
}

// Created on first use, and again after cOff has released it, so a reference kept across cOff
// dangles. A new helper knows nothing of the columns until a set-up has run.
zSpr &uKoh::helper()
{
    if (!m_helper)
        m_helper = std::make_unique<zSpr>();
    return *m_helper;
}

void uKoh::ErrRpt(const QString &procedure, const QString &description) const
{
    m_reporter.report(procedure, description);
}

bool uKoh::noEvents()
{
    return helper().bNEvn || Sys::bBusy;
}

int uKoh::columnOf(const core::Variant &vFd)
{
    // Column 0 stands for "no such field"; grid columns count from 1, and callers test for 0.
    std::int32_t col = 0;
    helper().StFdCr(vFd, col);
    return col;
}

void uKoh::activate(int col, int row)
{
    helper().Actn(col, row, 0);
}

void uKoh::cOn(QString sQ, QString sSitei_, std::int16_t iTyp, bool bNMsg_, const QString &sKyR_, float gRwHi)
{
    zClt &clt = zClt::instance();
    bPvt = false;
    bNMsg = bNMsg_;
    sKyR = sKyR_;
    bDesc = false;
    bNewRw = false;
    // Type 0 means the default, 10; type 11 is type 10 plus a blank row at the end of the set-up.
    if (iTyp == 0)
        iTyp = 10;
    if (iTyp == 11) {
        iTyp = 10;
        bNewRw = true;
    }
    // Only outside quoted values: b = 'x = y' must keep searching for 'x = y'.
    sQ = tightenEquals(sQ);
    // A trailing "/DESC" in any letter case turns into sort text: "... Order By a/Desc" loses its
    // last five characters and ends in "a Desc".
    if (sQ.right(5).toUpper() == u"/DESC") {
        bDesc = true;
        sQ = sQ.left(sQ.size() - 5) + QStringLiteral(" Desc");
    }
    // The "CL:" prefix marks a local select, which dt行抽出 reads through zClt instead of zSvr. It
    // must go before the text is parsed as SQL.
    bLc = sQ.startsWith(QStringLiteral("CL:"));
    if (bLc)
        sQ.remove(0, 3);
    const QString table = clt.QsGtTB(sQ);
    sSlcSQ = sQ;
    clt.Q_ChkSrt(sSlcSQ, false);

    // Without a key condition the first selected item becomes the key: "Select a,b From t" is cut
    // at the comma, loses "Select" and gives "a = ?". A select of one item has no comma, so the
    // cut falls at "From".
    if (sSitei_.isEmpty()) {
        qsizetype end = sSlcSQ.indexOf(u',');
        if (end < 0)
            end = qt::find(sSlcSQ, QStringLiteral("From"));
        QString item = end < 0 ? sSlcSQ : sSlcSQ.left(end);
        if (const qsizetype select = qt::find(item, QStringLiteral("Select")); select >= 0)
            item.remove(select, 6);
        sSitei_ = qt::trimmed(item) + QStringLiteral(" = ?");
    }
    sSitei = sSitei_;

    zSpr &spr = helper();
    spr.cOn(mKoh, iTyp);
    if (gRwHi > 10)
        spr.RwHeight(gRwHi);
    QString qualifiers;
    QStringList entries;
    clt.Q_Flds(sSlcSQ, qualifiers, entries);
    spr.prSlcSQ(sSlcSQ);
    spr.RwClHd(int(entries.size()));

    // Each entry is one mark character followed by the field text; "*" marks a hidden column. Grid
    // columns count from 1 and the entries from 0, hence the k - 1.
    for (int k = 1; k <= entries.size(); ++k) {
        const QString &entry = entries.at(k - 1);
        const QChar mark = entry.isEmpty() ? QChar() : entry.at(0);
        QString fd = entry.mid(1);
        QString label, format;
        // Sums and aliased items are no plain field names, so they skip both lookups and get label
        // and format from the branch for an empty format below.
        if (!fd.contains(u'+') && !qt::contains(fd, QStringLiteral(" As"))) {
            if (!table.isEmpty()) {
                QString key;
                clt.K_FdALL(table, fd, label, key, format);
            }
            // A joined table's field is not one of the first table's: its own label and format
            // serve, not its name cut to "個人" for the number, the reading and the name alike.
            if (table.isEmpty() || label.isEmpty()) {
                QString name = fd;
                clt.K_FdLFI(name, label, &format);
            }
        }
        // With no format found, an alias replaces the whole item: "x As abCd" gives the field
        // "abCd", and its label is "Cd", the name without its first two characters.
        if (format.isEmpty()) {
            if (const qsizetype as = qt::find(fd, QStringLiteral(" As ")); as >= 0)
                fd = qt::trimmed(fd.mid(as + 4));
            label = fd.mid(2);
            format = clt.KsFdFmt(fd);
        }
        if (label.isEmpty())
            label = fd.mid(2);
        // A hidden column keeps its number and its field, so later columns still line up with the
        // select's items.
        if (mark == u'*') {
            mKoh->setColHidden(k, true);
            spr.StHideCl(k, fd);
        } else {
            QString lineHead;
            spr.StClTYp(k, label, fd, format, lineHead, 0);
        }
    }

    // Neighbouring columns that share a caption get one header over both. The extra step after a
    // join keeps a column out of two joins: once columns 1 and 2 are joined, the next pair tried
    // is 3 and 4.
    for (int k = 1; k < entries.size(); ++k) {
        const QString caption = clt.TsColSpn(entries.at(k - 1).mid(1), entries.at(k).mid(1));
        if (!caption.isEmpty()) {
            spr.HdClSpn(entries.at(k - 1).mid(1) + QStringLiteral(",2,") + caption);
            ++k;
        }
    }
    if (bNewRw)
        sp新行();
    // setFitsToWindow only records the wish; it takes effect here, once the columns exist.
    if (m_fitWanted)
        m_fit.start(*mKoh);
    else
        m_fit.stop();
}

// Set-up from field names alone: no select is stored and the window fit is switched off. The
// select and key condition of an earlier cOn stay until cOff clears them.
void uKoh::cOnSn(const QString &sFds, const QString &sKyR_)
{
    zClt &clt = zClt::instance();
    bPvt = false;
    m_fit.stop();
    sKyR = sKyR_;
    QString list = sFds;
    list.replace(QStringLiteral(", "), QStringLiteral(","));
    clt.T_DelRwd(list);
    const QStringList fields = list.split(u',');
    zSpr &spr = helper();
    spr.cOn(mKoh, 10);
    spr.RwClHd(int(fields.size()));
    for (int n = 0; n < fields.size(); ++n) {
        QString field = fields.at(n);
        // A table prefix is dropped before the lookup, "t.abc" becoming "abc". Aliased items stay
        // whole, since a dot there may belong to the expression.
        if (!qt::contains(field, QStringLiteral(" As "))) {
            if (const qsizetype dot = field.indexOf(u'.'); dot >= 0)
                field = field.mid(dot + 1);
        }
        QString label, format;
        clt.K_FdLFI(field, label, &format);
        if (format.isEmpty())
            format = QStringLiteral("X * 20");
        QString lineHead;
        spr.StClTYp(n + 1, label, field, format, lineHead, 0);
    }
}

// Releases the helper and the pivot engine but leaves bPvt as it is, which is why the grid
// notifications test m_pivot as well as bPvt.
void uKoh::cOff()
{
    m_helper.reset();
    m_pivot.reset();
    nDtCl.clear();
    sSlcSQ.clear();
    sSitei.clear();
    sWhr.clear();
    m_whereValues.clear();
}

void uKoh::StSize()
{
    mKoh->setGeometry(0, 0, width(), height());
    // The fit comes after the new geometry, as it shares out the width the grid now has.
    m_fit.apply(*mKoh);
}

void uKoh::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize that arrives before the program runs or while it is busy is not caught up later by
    // this handler; the grid keeps its size until the next StSize.
    if (Sys::bRun && !Sys::bBusy)
        StSize();
}

// nTmpRow holds the last row the host accepted. Selecting it again raises no event, and row 0 or
// less is ignored. When the host sets bNg the old value stays, so another try at the same row asks
// again; with no host connected a false bNg stays false and the row is accepted.
void uKoh::spRwSlc(std::int32_t nR, bool &bNg)
{
    if (nR == helper().nTmpRow || nR <= 0)
        return;
    emit eSlct(nR, bNg);
    if (!bNg)
        helper().nTmpRow = nR;
}

// Accessors

void uKoh::setActiveRow(std::int32_t nRw)
{
    activate(1, nRw);
}

std::int32_t uKoh::ActiveRow() const
{
    return Sys::bRun ? mKoh->activeRow() : 0;
}

void uKoh::SetHeadTxt(const core::Variant &vFd, const core::Variant &vCL)
{
    mKoh->setHeaderText(columnOf(vFd), 0, core::CStr(vCL));
}

core::Variant uKoh::GetText(const core::Variant &vFd, std::int32_t nR, bool bHd, bool bTrm)
{
    int col = columnOf(vFd);
    // A header read goes ahead even for an unknown field; a body read of one gives an empty
    // string.
    if (bHd)
        return helper().vGtTxt(col, nR, true, bTrm);
    if (col == 0)
        return QString();
    int row = nR;
    return helper().vGtTxt(col, row, false, bTrm);
}

core::Variant uKoh::GetTextRC(std::int32_t nR, std::int32_t nC) const
{
    // The grid takes the column first, the reverse of this method's order.
    return mKoh->text(nC, nR);
}

void uKoh::SetText(const core::Variant &vFd, std::int32_t nR, const core::Variant &vCL)
{
    // Row 0 means the active row.
    helper().vStTxt(columnOf(vFd), nR == 0 ? mKoh->activeRow() : nR, vCL);
}

std::int32_t uKoh::MaxRows() const
{
    return Sys::bRun ? mKoh->maxRows() : 0;
}

void uKoh::setMaxRows(std::int32_t nRw)
{
    mKoh->setMaxRows(nRw);
}

std::int32_t uKoh::MaxCols() const
{
    return Sys::bRun ? mKoh->maxCols() : 0;
}

void uKoh::ForeColor(const core::Variant &vFd, std::int32_t nR, Color nCr)
{
    if (const int col = columnOf(vFd); col > 0)
        helper().FrClr(col, col, nR, nR, nCr);
}

void uKoh::BackColor(const core::Variant &vFd, std::int32_t nR, Color nCr)
{
    if (const int col = columnOf(vFd); col > 0)
        helper().BckClr(col, col, nR, nR, nCr);
}

void uKoh::setTopRow(std::int32_t nRw)
{
    mKoh->setTopRow(nRw);
}

QString uKoh::CoLsWd() const
{
    // Being const, this cannot create the helper, so before a set-up and after cOff it returns an
    // empty text.
    return Sys::bRun && m_helper ? m_helper->GtClsWd(1) : QString();
}

void uKoh::setCoLsWd(const QString &sWd)
{
    helper().StClsWd(sWd, 1);
    // Without the stop, the next StSize would share out the width again and overwrite the widths
    // just set.
    m_fit.stop();
}

// Grid notifications

void uKoh::Click(int col, int row)
{
    if (col < 0 || row < 0)
        return;
    // A click on a cross table names its cell by its keys and never selects a row.
    if (bPvt) {
        if (!m_pivot)
            return;
        QString columnKey, rowKey;
        m_pivot->GetCellKey(col, row, columnKey, rowKey);
        if (columnKey.isEmpty() || rowKey.isEmpty())
            return;
        // The signal takes references, so the host gets local copies, and whatever it writes into
        // them is dropped.
        core::Variant value = mKoh->cellValue(col, row);
        emit eCelSlct(columnKey, rowKey, value);
        return;
    }
    bool refused = false;
    // A header click arrives as row 0 and ends in spRwSlc without an event.
    spRwSlc(row, refused);
}

void uKoh::DblClick(int col, int row)
{
    if (noEvents())
        return;
    if (row != 0) {
        emit eDblClick(row);
        return;
    }
    // Row 0 is the header: the list is sorted by the column clicked, with column 1 as the second
    // key.
    helper().SrtRw(col, 1, 0, true);
}

void uKoh::LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    (void)col, (void)row, (void)newCol;
    if (noEvents())
        return;
    // The host's refusal goes straight back to the grid as cancel.
    spRwSlc(newRow, cancel);
}

void uKoh::TopLeftChange(int oldLeft, int oldTop, int newLeft, int newTop)
{
    (void)oldLeft, (void)oldTop;
    if (noEvents())
        return;
    emit eTpLftCng(newLeft, newTop);
}

void uKoh::RightClick(int kind, int col, int row, int x, int y)
{
    (void)kind, (void)x, (void)y;
    if (noEvents())
        return;
    if (row > 0) {
        emit eRightClick();
        return;
    }
    // Below this point only header clicks are left, and they count only after the command "参照条件"
    // has set bRefJkn.
    if (!bRefJkn)
        return;
    QString condition;
    helper().RwFnd(col, condition);
    if (!condition.isEmpty())
        emit ePopSQ(condition);
}

void uKoh::KeyDown(int &keyCode, int shift)
{
    (void)shift;
    if (noEvents())
        return;
    if (keyCode == 13)
        emit eDblClick(mKoh->activeRow());
}

void uKoh::BeforeUserSort(int col, int order, int &handling)
{
    (void)order;
    if (!bPvt)
        return;
    // The cross table keeps its totals rows in place: the engine sorts it.
    handling = 2;
    if (m_pivot)
        m_pivot->cSrt(col);
}

void uKoh::AfterUserSort(int col)
{
    (void)col;
    if (noEvents())
        return;
    activate(1, 1);
    // Sorting puts another record in row 1, so nTmpRow is set directly and eSlct raised by hand:
    // spRwSlc would stay silent if row 1 had been current before. A refusal has no effect here.
    helper().nTmpRow = 1;
    emit eAftSrt();
    bool ignored = false;
    emit eSlct(1, ignored);
}

void uKoh::TextTipFetch(int col, int row, bool &multiLine, int &tipWidth, QString &tip, bool &show)
{
    (void)col, (void)multiLine, (void)tipWidth, (void)tip;
    // Tips are suppressed on data rows and left to the grid on the header.
    if (row > 0)
        show = false;
}

}  // namespace grids
