// The card's set-up and release, its command words, the attribute maps, the texts a host hands
// it, the accessors and the layout in twips.
#include "grids/uSho.h"

#include "data/zClt.h"

#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QResizeEvent>

#include <algorithm>

namespace grids {

using namespace platform::spread;

namespace {

constexpr int kCardKind = 20;      // read only
constexpr int kEditCardKind = 21;  // entered
// Taken off the card's width before ShsWd shares the rest between the two columns.
constexpr int kTwipsAroundGrid = 320;
// Turns pixels into the unit of the grid's column widths.
constexpr int kPixelsPerWidthUnit = 8;

// "必須", "任意" and "保護" as the digits of an attribute map; other values stay as given.
QString attributeDigit(const QString &word)
{
    if (word == u"必須")
        return QStringLiteral("1");
    if (word == u"任意")
        return QStringLiteral("2");
    if (word == u"保護")
        return QStringLiteral("3");
    return word;
}

}  // namespace

uSho::uSho(QWidget *parent) : QWidget(parent), mSho(new SpreadGrid(this))
{
    mSho->setEvents(this);
}

// The grid is a child widget, deleted only by the QWidget base after this class's own members are
// gone. Detaching it here keeps it from notifying a card that no longer exists.
uSho::~uSho()
{
    mSho->setEvents(nullptr);
}

// Made on first use, and again after cOff has released it. A new helper knows no grid until cOn
// binds it.
zSpr &uSho::helper()
{
    if (!oSpr)
        oSpr = std::make_unique<zSpr>();
    return *oSpr;
}

bool uSho::bNEvn()
{
    return helper().bNEvn || Sys::bBusy;
}

void uSho::ErrRpt(const QString &procedure, const QString &description) const
{
    m_reporter.report(procedure, description);
}

// An entry of cCn is one marker character followed by the field name, so "+Tel" gives "Tel". Rows
// count from 1; a row outside the list gives an empty name.
QString uSho::fieldOf(int row) const
{
    return row >= 1 && row <= cCn.size() ? cCn.at(row - 1).mid(1) : QString();
}

// An empty entry or a row outside the list gives the null character, which equals no marker.
QChar uSho::markerOf(int row) const
{
    return row >= 1 && row <= cCn.size() && !cCn.at(row - 1).isEmpty() ? cCn.at(row - 1).at(0) : QChar();
}

// The header's tab-separated fields are read by position, and a missing one counts as empty. Each
// row line then holds the label at 0, the format at 2 and the attribute word at 4.
void uSho::cOn(const QString &sQ, const QStringList &cCn_, QString sAns)
{
    zClt &clt = zClt::instance();
    sSQL = sQ;
    cCn = cCn_;
    const QStringList header = clt.TsLwd(sAns, QStringLiteral("\r")).split(u'\t');
    sTb = header.value(0);
    sAtr = header.value(3);
    sAtrNw = header.value(4);
    iNoKy = std::int16_t(core::Val(header.value(6)));
    iMode = std::int16_t(core::Val(header.value(8)));

    zSpr &spr = helper();
    spr.cOn(mSho, iMode == 0 ? kCardKind : kEditCardKind);
    zSpr::NoEvents quiet(spr);
    // A set-up starts from an empty card.
    mSho->setMaxCols(2);
    spr.setMxRws(0);
    spr.setMxRws(rowCount());
    // Indexed by row number, so entry 0 is unused and the size is one more than the rows.
    m_required.assign(size_t(rowCount()) + 1, false);
    nEntRw = 0;
    const QStringList lines = sAns.split(u'\r');
    for (int row = 1; row <= rowCount(); ++row) {
        const QString line = lines.value(row - 1);
        // A field without a line keeps its row, so that row numbers still match cCn and the
        // attribute maps, but the row is hidden.
        if (line.isEmpty()) {
            spr.RwHide(row, true);
            continue;
        }
        const QStringList parts = line.split(u'\t');
        QString label = parts.value(0);
        label.remove(u'|');
        QString format = parts.value(2);
        const QString attribute = parts.value(4);
        // The first row that is not protected becomes the entry row; it stays 0 when there is
        // none, which sp表頭 checks.
        if (nEntRw == 0 && attribute != u"保護")
            nEntRw = row;
        spr.StRwTYp(row, label, parts.value(1), format, attribute, std::int16_t(core::Val(parts.value(3))));
        m_required[size_t(row)] = attribute == u"必須";
    }
    mSho->setHeaderText(1, 0, QString());
    mSho->setHeaderText(2, 0, QString());
    // Mode 2 starts on the map for new records; the other modes keep the attributes set row by row
    // above.
    if (iMode == 2)
        sj保護(1);
}

void uSho::cOff()
{
    // From here sj保護 does nothing until a helper exists again.
    oSpr.reset();
    cCn.clear();
    for (QString *text : {&sSQL, &sTb, &sAtr, &sAtrNw, &sLcKyFd})
        text->clear();
    vOrg.clear();
    m_required.clear();
}

void uSho::cChkRrk()
{
    QString key;
    sLcKyFd.clear();
    zClt::instance().Q_LcKyFd(sTb, key, sLcKyFd);
    // A list that is not empty always ends in a comma; an empty one stays empty.
    if (!sLcKyFd.isEmpty())
        sLcKyFd += u',';
}

void uSho::spAct(const QString &sJb, const QString &sDt)
{
    (void)sDt;
    if (sJb == u"参照")
        dt参照(true, 0);
    else if (sJb == u"消去")
        sj消去();
    else if (sJb == u"新列")
        sj保護(1);
    else if (sJb == u"表頭")
        sp表頭();
}

// Attribute maps

void uSho::sj保護(int k)
{
    // Asking helper() instead would create one that is bound to no grid.
    if (!oSpr)
        return;
    const QString &map = k == 0 ? sAtr : sAtrNw;
    zSpr &spr = helper();
    zSpr::NoEvents quiet(spr);
    // Rows beyond the end of a short map keep their colour, lock and required mark.
    const int last = std::min<int>(int(map.size()), mSho->maxRows());
    for (int row = 1; row <= last; ++row) {
        // The character at row - 1 belongs to the row: "132" makes row 1 required, locks row 2 and
        // makes row 3 optional. A character that is no digit gives -1, which leaves the colour,
        // unlocks the cell and clears the required mark.
        const std::int16_t code = std::int16_t(map.at(row - 1).digitValue());
        if (code >= 1 && code <= 3)
            mSho->setBackColor(2, row, spr.nLokClr(code));
        mSho->setLocked({2, row, 2, row}, code == 3);
        // setMaxRows can make the grid longer than this list, which cOn sized.
        if (size_t(row) < m_required.size())
            m_required[size_t(row)] = code == 1;
    }
}

// Changes sAtr itself, so the new attributes last through later calls of sj保護(0). sCL has to come
// down to one character, since a character's position is its row.
void uSho::spClLck(QString sFds, const QString &sCL)
{
    if (sAtr.isEmpty())
        return;
    const QString digit = attributeDigit(sCL);
    if (sFds.endsWith(u','))
        sFds.chop(1);
    for (QString field : sFds.split(u',')) {
        std::int32_t row = 0;
        helper().StCrID(field, row);
        // A field that is not found leaves row at 0 and is skipped.
        if (row > 0 && row <= sAtr.size())
            sAtr.replace(row - 1, 1, digit);
    }
    sj保護(0);
}

// Texts from the host

void uSho::emptyValues()
{
    // Both callers hold back notifications around this, so emptying the cells does not look like
    // entry.
    for (int row = 1; row <= mSho->maxRows(); ++row)
        mSho->setValue(2, row, core::Variant());
}

void uSho::sj消去()
{
    {
        zSpr::NoEvents quiet(helper());
        emptyValues();
        mSho->setHeaderText(2, 0, QString());
    }
    sj保護(1);
}

void uSho::spNwDt(const QString &sCd, const QString &sCp)
{
    {
        zSpr::NoEvents quiet(helper());
        emptyValues();
        mSho->setHeaderText(2, 0, QStringLiteral("No=") + sCd);
        if (!sCp.isEmpty()) {
            QString text = sCp;
            // Without this the closing "\r" would yield one more, empty line. "A\rB\r" fills rows
            // 1 and 2; the rows after them stay empty and surplus lines are dropped.
            if (text.endsWith(u'\r'))
                text.chop(1);
            text.remove(u'\t');
            const QStringList lines = text.split(u'\r');
            for (int i = 0; i < lines.size() && i < mSho->maxRows(); ++i)
                mSho->setValue(2, i + 1, lines.at(i));
        }
    }
    // Without a number the card counts as a new record and takes that map.
    sj保護(sCd.isEmpty() ? 1 : 0);
}

// Takes only the rows marked "+". For the field "Tel", the text "Tel\t123\r" gives 123; a field
// that does not occur keeps its value.
void uSho::spStClp(const QString &sCp)
{
    zClt &clt = zClt::instance();
    zSpr::NoEvents quiet(helper());
    for (int row = 1; row <= rowCount(); ++row) {
        if (markerOf(row) != u'+')
            continue;
        const QString start = fieldOf(row) + u'\t';
        if (Sys::syInStr(sCp, start))
            mSho->setValue(2, row, clt.TsBtwn(sCp, start, QStringLiteral("\r")));
    }
}

void uSho::sp表頭()
{
    // A locked first row sends the cursor to the entry row, if cOn found one.
    if (mSho->locked(2, 1) && nEntRw > 0)
        mSho->setActiveCell(2, nEntRw);
    else
        mSho->setActiveCell(2, 1);
}

// Accessors

std::int32_t uSho::ActiveRow() const
{
    return Sys::bRun ? mSho->activeRow() : 0;
}

// vFd is a field name or a row number, and row 0 as a number means the header. Column 0 stands for
// the value column 2.
core::Variant uSho::GetText(const core::Variant &vFd, std::int32_t nC)
{
    std::int32_t row = 0;
    helper().StFdCr(vFd, row);
    // An unknown field name reads nothing, not the active row.
    if (vFd.type() == core::Variant::Type::String && row == 0)
        return {};
    int col = nC == 0 ? 2 : nC;
    if (row == 0)
        return mSho->headerText(col, 0);
    int r = row;
    return helper().vGtTxt(col, r);
}

void uSho::SetText(std::int32_t nC, const core::Variant &vFd, const core::Variant &vCL)
{
    std::int32_t row = 0;
    helper().StFdCr(vFd, row);
    if (vFd.type() == core::Variant::Type::String && row == 0)
        return;
    helper().vEntTxt(nC == 0 ? 2 : nC, row, vCL);
}

void uSho::dtUdtRw(std::int32_t nR, const core::Variant &vCL)
{
    helper().vStTxt(2, nR, vCL);
}

std::int32_t uSho::MaxRows() const
{
    return Sys::bRun ? mSho->maxRows() : 0;
}

void uSho::setMaxRows(std::int32_t nRw)
{
    mSho->setMaxRows(nRw);
}

void uSho::ForeColor(std::int32_t nC, std::int32_t nC2, std::int32_t nR, std::int32_t nR2, Color nCr)
{
    helper().FrClr(nC, nC2, nR, nR2, nCr);
}

QString uSho::CoLsWd()
{
    if (!Sys::bRun)
        return QString();
    // The columns are fitted to the present width first, so reading the widths may also change
    // them.
    if (width() > 0)
        ShsWd(platform::win::pixelsToTwips(width(), this));
    return helper().GtClsWd();
}

void uSho::setCoLsWd(const QString &sWd)
{
    helper().StClsWd(sWd);
}

void uSho::GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH)
{
    helper().GtCllPs(nY, nX, nH);
}

// Layout

void uSho::StSize(std::int32_t nTp, std::int32_t nLf)
{
    mSho->setGeometry(0, 0, width(), height());
    const QPoint inWindow = mapTo(window(), QPoint(0, 0));
    nTop = std::int32_t(platform::win::pixelsToTwips(inWindow.y(), this));
    nLft = std::int32_t(platform::win::pixelsToTwips(inWindow.x(), this));
    // Given offsets take the place of the main window's position. With neither, the card's place
    // within its own window is all that counts.
    if (nTp > 0 || nLf > 0) {
        nTop += nTp;
        nLft += nLf;
    } else if (QWidget *main = zClt::instance().nHwnd.data()) {
        nTop += std::int32_t(platform::win::pixelsToTwips(main->y(), this));
        nLft += std::int32_t(platform::win::pixelsToTwips(main->x(), this));
        if (Sys::bJbPnl)
            nLft += std::int32_t(Sys::gPnlWd);
    }
    ShsWd(platform::win::pixelsToTwips(width(), this));
}

// Column 2 takes what column 1 leaves of the width, unless column 1 would take more than half.
void uSho::ShsWd(double width)
{
    // In twips, with 15 to the pixel at 96 dpi: 6320 leaves 6000, or 400 pixels and 50 units. A
    // label column of 12 leaves 38 for the values; one of 30 is over half, so both get 25. A card
    // narrower than the margin gives 0.
    const double usable =
        std::max(0, platform::win::twipsToPixels(width - kTwipsAroundGrid, this)) / double(kPixelsPerWidthUnit);
    const double labels = mSho->colWidth(1);
    if (usable / 2 > labels) {
        mSho->setColWidth(2, usable - labels);
    } else {
        mSho->setColWidth(1, usable / 2);
        mSho->setColWidth(2, usable / 2);
    }
    mSho->setLeftCol(1);
}

void uSho::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mSho->setGeometry(0, 0, width(), height());
    // The grid follows the card's size at any time, but positions and column widths are worked out
    // only while the program runs and is not busy.
    if (Sys::bRun && !Sys::bBusy)
        StSize(0, 0);
}

}  // namespace grids
