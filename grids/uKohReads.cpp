// The list table's reads: the direct fill, the first page and paging through the data
// services' browse cursor, the array read, arrays the host holds, the month series, and the
// small grid members that go with them.
#include "grids/uKoh.h"

#include "grids/ListStatus.h"

#include "data/zClt.h"
#include "data/zSvr.h"
#include "platform/db/SqlText.h"
#include "platform/spread/SpreadView.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

namespace grids {

using namespace platform::spread;

namespace {

// Marks a placeholder already given its key, until all keys are known.
constexpr QChar kFilled = QChar(0xE000);

// Both parts are padded to two digits and a longer year stays whole: 8 and 4 give "08/04", 2009
// and 3 give "2009/03".
QString monthKey(int year, int month)
{
    return QStringLiteral("%1/%2").arg(year, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// A month of the month series, read from its key as numbers: the year before the "/" and the
// month after it (without "/", the first and the last two characters); full-width digits count.
struct SeriesMonth {
    int year = 0;
    int month = 0;

    static SeriesMonth of(const QString &key)
    {
        QString text = key.trimmed();
        for (QChar &c : text) {
            // The full-width "／" and digits stand in the same order as "/" and "0" to "9", so one
            // subtraction maps them all: "０", one after "／", becomes "0", one after "/".
            if (c >= QChar(0xFF0F) && c <= QChar(0xFF19))  // "／" and "０" to "９"
                c = QChar(c.unicode() - 0xFF0F + u'/');
        }
        // "2008/04" gives 2008 and 4, "0804" gives 8 and 4. A four-digit year needs the slash,
        // since without it only the first two characters count as the year.
        const qsizetype slash = text.indexOf(u'/');
        return {int(core::Val(slash < 0 ? text.left(2) : text.left(slash))),
                int(core::Val(slash < 0 ? text.right(2) : text.mid(slash + 1)))};
    }
    // A month of 12 or more moves on to January of the next year, so a key with an odd month such
    // as 13 still leads back to a real one.
    SeriesMonth next() const { return month >= 12 ? SeriesMonth{year + 1, 1} : SeriesMonth{year, month + 1}; }
    QString key() const { return monthKey(year, month); }
};

// Months in order; a two-digit year meets a four-digit one by its last two digits, so that a
// range written "08/04-2009/03" ends at 09/03.
int monthOrder(SeriesMonth a, SeriesMonth b)
{
    // Only a mixed pair is cut to two digits: 2009/03 and 09/03 compare equal, while 1999 and 2009
    // are compared in full.
    if ((a.year < 100) != (b.year < 100)) {
        if (a.year >= 100)
            a.year %= 100;
        else
            b.year %= 100;
    }
    if (a.year != b.year)
        return a.year < b.year ? -1 : 1;
    return a.month < b.month ? -1 : a.month > b.month ? 1 : 0;
}

// The months a series fills in at most: a hundred years.
constexpr int kSeriesMonthLimit = 1200;

}  // namespace

QString fullWidthCount(qint64 count)
{
    QString text = QString::number(count);
    for (QChar &c : text) {
        if (c.isDigit())
            c = QChar(0xFF10 + c.digitValue());
    }
    return text;
}

// The count is that of the rows at hand, while more only says that the page is not the end. With
// no rows, more is ignored.
QString extractedText(qint64 count, bool more)
{
    if (count <= 0)
        return QStringLiteral("対象がありません");
    QString text = fullWidthCount(count) + QStringLiteral("件  抽出されました ");
    if (more)
        text += QStringLiteral(" 対象が抽出最大件数を超えています");
    return text;
}

// "08/12" gives "09/01"; the result has the padded form of monthKey whatever form the key came in.
QString nextMonthKey(const QString &key)
{
    return SeriesMonth::of(key).next().key();
}

bool fillKey(QString &sql, const QString &key)
{
    return platform::db::fillPlaceholders(sql, {core::Variant(key)}, nullptr);
}

namespace {

// The keys applied one after the other: "ALL" and "合計" match anything at the first "='?'",
// any other key fills the first "?" as a literal. False when a key was refused.
bool applyKeys(QString &sql, const QString &sKys)
{
    // Splitting an empty text would give one empty key, which would then take the first place.
    if (sKys.isEmpty())
        return true;
    std::vector<platform::db::SqlArgument> values;
    for (const QString &key : sKys.split(u',')) {
        if (key == u"ALL" || key == u"合計") {
            // The whole comparison is replaced, quotes and equals sign included. Places already
            // marked no longer match, so "a='?' and b='?'" with the keys "5,ALL" gives 5 to a and
            // lets b match anything.
            const qsizetype at = sql.indexOf(QStringLiteral("='?'"));
            if (at >= 0)
                sql.replace(at, 4, QStringLiteral(" Like '%'"));
            continue;
        }
        // The first "?" still unmarked is the next key's place; a key beyond the last place is
        // dropped.
        const qsizetype at = sql.indexOf(u'?');
        if (at < 0)
            continue;
        sql[at] = kFilled;
        values.emplace_back(core::Variant(key));
    }
    // Each key took the first "?" left, so the marked places stand in the order of the values and
    // before any place without a key. Turned back into "?", they can be filled by position.
    sql.replace(kFilled, u'?');
    return platform::db::fillPlaceholders(sql, values, nullptr);
}

}  // namespace

// The condition and order are merged before the keys are applied, so a "?" in the condition takes
// a key too. A refused key is reported and nothing is read, but fillFromSelect still runs and
// empties the grid.
void uKoh::dbSLC(const QString &sKys, const QString &sWhr_, const QString &sOrd, std::int32_t *nCn,
                 const QString &sSQ_B)
{
    sWhr = sWhr_;
    m_whereValues.clear();
    QString sql = sSQ_B.isEmpty() ? sSlcSQ : sSQ_B;
    if (!sWhr.isEmpty() || !sOrd.isEmpty())
        zClt::instance().Q_WhrOrd(sql, sWhr, sOrd);
    // Keys become literals: a key can never change what the statement does.
    const bool keysTaken = applyKeys(sql, sKys);
    if (!keysTaken)
        ErrRpt(QStringLiteral("dbSLC"), QStringLiteral("a key is no number: ") + sKys);
    fillFromSelect(sql, sKys, keysTaken, nCn);
}

void uKoh::dbSLCFilled(const QString &sWhrPlaces, const std::vector<platform::db::SqlArgument> &values)
{
    // The merged text depends only on the condition with its places and on the select, so it is
    // kept while both stay the same and only the values change.
    if (!m_mergedCondition || m_mergedCondition->condition != sWhrPlaces || m_mergedCondition->select != sSlcSQ) {
        QString merged = sSlcSQ;
        if (!sWhrPlaces.isEmpty())
            zClt::instance().Q_WhrOrd(merged, sWhrPlaces);
        // The merged text takes the values only where its places are all the condition's.
        if (platform::db::placeholdersOf(merged).size() != platform::db::placeholdersOf(sWhrPlaces).size())
            merged.clear();
        // An empty merged text is kept as well: it records that this pair cannot be filled after
        // merging. A select with one place of its own and a condition with two makes three places
        // against two, and ends up here.
        m_mergedCondition = MergedCondition{sWhrPlaces, sSlcSQ, merged};
    }
    sWhr = sWhrPlaces;
    QString sql = m_mergedCondition->merged;
    bool filled = true;
    // Here the values go into the condition first and the finished text is merged. sWhr then holds
    // the values itself, so m_whereValues must be empty or condition() would fill it again.
    if (sql.isEmpty()) {
        m_whereValues.clear();
        filled = platform::db::fillPlaceholders(sWhr, values);
        sql = sSlcSQ;
        if (!sWhr.isEmpty())
            zClt::instance().Q_WhrOrd(sql, sWhr);
    } else {
        // sWhr keeps its places in this branch, and the values are held beside it for condition()
        // to put in on demand.
        m_whereValues = values;
        filled = platform::db::fillPlaceholders(sql, values);
    }
    if (!filled)
        ErrRpt(QStringLiteral("dbSLCFilled"), QStringLiteral("a value does not fit its place: ") + sWhrPlaces);
    fillFromSelect(sql, QString(), filled, nullptr);
}

QString uKoh::condition() const
{
    if (m_whereValues.empty())
        return sWhr;
    // A copy is filled, so sWhr keeps its places for the next call.
    QString filled = sWhr;
    platform::db::fillPlaceholders(filled, m_whereValues);
    return filled;
}

// Shared end of dbSLC and dbSLCFilled. With run false the select is not executed: the count stays
// 0, the grid is emptied and the status is still set. The watch is made first, so it spans the
// signal and the read when sayListStatus gets it.
void uKoh::fillFromSelect(QString &sql, const QString &sKys, bool run, std::int32_t *nCn)
{
    const core::ReportWatch read;
    zClt &clt = zClt::instance();
    QString keys = sKys;
    emit eBfrSlc(sql, keys, bLc);

    std::int32_t count = 0;
    if (run) {
        // Notifications and redrawing are held back only within this block; they are back on
        // before row 1 is selected below.
        zSpr::NoEvents quiet(helper());
        RedrawOff redraw(*mKoh);
        // Descending lists are turned round in one of two ways: local rows are read into an array
        // and written from the bottom up, others are left to R_ClpRev. Ascending lists go straight
        // into the grid from column 1, row 1.
        if (bDesc && bLc) {
            data::FieldRowArray rows;
            clt.R_Ary(sql, rows, count, !m_readsEveryRow, true);
            dtAryEnt(rows, true);
        } else if (bDesc) {
            zSvr::instance().R_ClpRev(sql, *mKoh, count);
        } else {
            std::int32_t col = 1, row = 1;
            if (bLc)
                clt.R_Clp(sql, *mKoh, col, row, count, !m_readsEveryRow, true, false);
            else
                zSvr::instance().R_Clp(sql, *mKoh, col, row, count, !m_readsEveryRow, true, false);
        }
    }
    if (count == 0)
        mKoh->setMaxRows(0);
    if (bNMsg)
        sayListStatus(read, QString(), Sys::PanelNormal);
    else if (count == 0)
        sayListStatus(read, QStringLiteral("抽出されませんでした"), Sys::PanelInformation);
    else
        sayListStatus(read, fullWidthCount(count) + QStringLiteral(" 件  抽出されました"), Sys::PanelNormal);
    // A single hit is selected at once. The refused flag is needed for the call only; its answer
    // is not used.
    if (count == 1) {
        bool refused = false;
        spRwSlc(1, refused);
    }
    if (nCn)
        *nCn = count;
}

// Builds sPgSQ, which dbReSLC pages through, so this must run before it. The recent-rows
// conversion is applied to the bare select, before the condition and order are merged in.
void uKoh::dbRtSLC(const QString &sWhr_, bool bRnt, std::int16_t &iNxt, const QString &sOrd)
{
    m_pageRead = core::ReportWatch();
    zClt &clt = zClt::instance();
    sWhr = sWhr_;
    m_whereValues.clear();
    sPgSQ = sSlcSQ;
    if (bRnt)
        clt.Q_CnvRcnt(sPgSQ, sKyR.isEmpty() ? std::nullopt : std::optional<QString>(sKyR));
    clt.Q_WhrOrd(sPgSQ, sWhr, sOrd);
    data::FieldRowArray rows;
    std::int32_t count = 0;
    if (bRnt) {
        // The recent rows come in one read without the browse cursor, so no further page is
        // announced.
        iNxt = 0;
        // The read gets a copy, so sPgSQ keeps the text built above.
        QString sql = sPgSQ;
        if (bLc)
            clt.R_Ary(sql, rows, count, false, false);
        else
            zSvr::instance().R_Ary(sql, rows, count, false, false);
    } else {
        m_firstPage.read(bLc, sPgSQ, rows, count, iNxt, mKoh->view().viewport());
    }
    // Recent rows are written bottom up, the first one read landing in the last row; ordinary
    // pages keep their order.
    showPage(rows, iNxt, bRnt);
}

// Uses the statement left by dbRtSLC and passes iNxt through to the cursor read; its value
// afterwards decides whether the status says that there is more.
void uKoh::dbReSLC(bool bPrv, std::int16_t &iNxt)
{
    m_pageRead = core::ReportWatch();
    data::FieldRowArray rows;
    std::int32_t count = 0;
    if (bLc)
        zClt::instance().B_GtRwsN(sPgSQ, rows, count, bPrv, iNxt);
    else
        zSvr::instance().B_GtRwsN(sPgSQ, rows, count, bPrv, iNxt);
    showPage(rows, iNxt, false);
}

void uKoh::showPage(const data::FieldRowArray &rows, std::int16_t iNxt, bool desc)
{
    const qint64 count = rows.rowCount();
    sayListStatus(m_pageRead, extractedText(count, iNxt > 0), Sys::PanelInformation);
    // A page with rows sizes the grid as it fills it.
    if (count == 0) {
        // An empty page returns from here, so it gets no new-entry row even when bNewRw is set.
        zSpr::NoEvents quiet(helper());
        mKoh->setMaxRows(0);
        return;
    }
    dtAryEnt(rows, desc);
    if (bNewRw)
        sp新行();
}

// Serves the caller and the grid from one read: vAry keeps the rows and the grid shows them.
void uKoh::dbSlcAry(const QString &sWhr_, data::FieldRowArray &vAry)
{
    zClt &clt = zClt::instance();
    sWhr = sWhr_;
    m_whereValues.clear();
    QString sql = sSlcSQ;
    clt.Q_WhrOrd(sql, sWhr);
    std::int32_t count = 0;
    // A list set up for the local database reads it here too.
    if (bLc)
        clt.R_Ary(sql, vAry, count, false, true);
    else
        zSvr::instance().R_Ary(sql, vAry, count, false, true);
    qint64 rows = vAry.rowCount();
    if (rows > clt.nKmx) {
        bool refused = false;
        Sys::syMsgBox(QStringLiteral("対象が最大候補数を越えています(") + fullWidthCount(rows) +
                          QStringLiteral("件) 続けますか"),
                      &refused);
        // Declining only empties the grid; vAry still holds every row that was read.
        if (refused)
            rows = 0;
    }
    if (rows == 0) {
        zSpr::NoEvents quiet(helper());
        mKoh->setMaxRows(0);
        return;
    }
    dtAryEnt(vAry, false);
    helper().nTmpRow = 0;
    bool refused = false;
    spRwSlc(1, refused);
}

// Calls value with field and row counted from 0, while grid columns and rows count from 1. With
// three rows and desc set, row 0 of the data goes to grid row 3 and row 2 to grid row 1.
void uKoh::fillFromArray(int rows, int lastField, bool desc,
                         const std::function<core::Variant(int, int)> &value)
{
    zSpr::NoEvents quiet(helper());
    if (rows <= 0) {
        mKoh->setMaxRows(0);
        return;
    }
    RedrawOff redraw(*mKoh);
    // Going through 0 rows drops the former content, which would otherwise stay in columns beyond
    // lastCol.
    mKoh->setMaxRows(0);
    mKoh->setMaxRows(rows);
    // Fields beyond the grid's columns are left out: a last field of 4 means five columns, but a
    // grid of three takes only three.
    const int lastCol = std::min(lastField + 1, mKoh->maxCols());
    for (int r = 0; r < rows; ++r) {
        const int row = desc ? rows - r : r + 1;
        for (int col = 1; col <= lastCol; ++col)
            mKoh->setValue(col, row, value(col - 1, r));
    }
}

void uKoh::dtAryEnt(const data::FieldRowArray &vAry, bool desc)
{
    fillFromArray(int(vAry.rowCount()), vAry.fieldCount() - 1, desc,
                  [&vAry](int field, int row) { return vAry(field, row); });
}

// The array is indexed field first, then row, the other way round from the one pvGetDt2 fills.
void uKoh::dtAryEnt(const data::Array2D &vAry, bool desc)
{
    fillFromArray(vAry.count2(), vAry.count1() - 1, desc,
                  [&vAry](int field, int row) { return vAry(field, row); });
}

// Field 0 of each row must be its month. For "08/04-08/07" with rows for 08/05 and 08/06, the grid
// gets 08/04 filled in, the two rows, then 08/07 filled in, and nRw is 4. Without any data rows no
// month is filled in, whatever the range.
void uKoh::dbSlcYm(const QString &sKy, std::int32_t &nRw, const QString &sYmS)
{
    const core::ReportWatch read;
    zClt &clt = zClt::instance();
    QString sql = sSlcSQ;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    if (fillKey(sql, sKy))
        zSvr::instance().R_Ary(sql, rows, count, false, false);
    else
        ErrRpt(QStringLiteral("dbSlcYm"), QStringLiteral("the key is no number: ") + sKy);
    const qint64 dataRows = rows.rowCount();
    auto rowMonth = [&rows](qint64 r) { return core::CStr(rows(0, r)); };
    auto rowLine = [&rows](qint64 r) {
        QString line;
        for (int f = 0; f < rows.fieldCount(); ++f)
            line += core::CStr(rows(f, r)) + u'\t';
        return line;
    };

    QStringList lines;
    if (!sYmS.isEmpty() && dataRows > 0) {
        QString start, end;
        clt.T_SpltWd(sYmS, QStringLiteral("-"), start, end);
        const SeriesMonth last = SeriesMonth::of(end);
        SeriesMonth current = SeriesMonth::of(start);
        // Filled-in months are bounded: a range whose end is never reached still ends.
        int filled = 0;
        // Writes missing months from current on. Order 0 stops before the given month, whose own
        // row follows; order 1 includes it, as the end of the range needs. The limit counts over
        // all calls together.
        const auto fillUpTo = [&](SeriesMonth month, int order) {
            while (filled < kSeriesMonthLimit && monthOrder(current, month) < order) {
                lines << current.key();
                current = current.next();
                ++filled;
            }
        };
        for (qint64 r = 0; r < dataRows; ++r) {
            const SeriesMonth month = SeriesMonth::of(rowMonth(r));
            // A row earlier than current, or a second row of the same month, adds no months and is
            // still written.
            fillUpTo(month, 0);
            lines << rowLine(r);
            // The counter goes on from the row's own month, so that no month is lost.
            current = month.next();
        }
        fillUpTo(last, 1);
    } else {
        for (qint64 r = 0; r < dataRows; ++r)
            lines << rowLine(r);
    }
    // Counts the filled-in months too, while the status below reports only the rows that were
    // read.
    nRw = std::int32_t(lines.size());

    {
        zSpr::NoEvents quiet(helper());
        RedrawOff redraw(*mKoh);
        mKoh->setMaxRows(0);
        mKoh->setMaxRows(nRw);
        // The tabs in a line part its fields into columns from column 1 on; a filled-in month has
        // only its key.
        for (int i = 0; i < lines.size(); ++i)
            mKoh->setBlockText(1, i + 1, lines.at(i));
    }
    if (lines.isEmpty())
        sayListStatus(read, QStringLiteral("抽出されませんでした"), Sys::PanelInformation);
    else
        sayListStatus(read, fullWidthCount(dataRows) + QStringLiteral(" 件  抽出されました"), Sys::PanelNormal);
}

// Joins the shown texts of the column, not the raw values. An unknown column gives an empty text.
QString uKoh::GetKeyS(const QString &sFd)
{
    QString name = sFd;
    std::int32_t col = 0;
    helper().StCrID(name, col);
    if (col <= 0)
        return QString();
    QString text;
    for (int row = 1; row <= mKoh->maxRows(); ++row)
        text += mKoh->text(col, row) + u',';
    zClt::instance().T_DelRwd(text);
    return text;
}

void uKoh::GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH)
{
    helper().GtCllPs(nY, nX, nH);
}

std::int32_t uKoh::ColsFrzn() const
{
    return Sys::bRun ? mKoh->frozenCols() : 0;
}

void uKoh::setColsFrzn(std::int32_t nC)
{
    // A 0 is ignored while the program is busy, so the frozen columns stay; any other number is
    // applied even then.
    if (nC == 0 && Sys::bBusy)
        return;
    mKoh->setFrozenCols(nC);
}

void uKoh::setReDraw(bool bDrw)
{
    mKoh->setRedraw(bDrw);
}

}  // namespace grids
