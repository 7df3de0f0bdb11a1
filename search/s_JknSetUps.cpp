// The value dialog's set-ups: the rows of a statement, a fixed list, the year-months of a column
// and the calendar. Each starts the window from its design state and sizes it to what it shows.
#include "search/s_Jkn.h"

#include "search/FieldPairs.h"
#include "search/LookupGeometry.h"
#include "search/YearMonthList.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/spread/SpreadView.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/Sys.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QSignalBlocker>

namespace search {

using platform::spread::OperationMode;

namespace {

// A statement that contains this text gets the fixed two-column category layout in fnSetDB.
const QString kCategories = QStringLiteral("sb区分");

// The caption a pair of adjacent fields shares: from the field relations, else (names with type
// prefixes) the common part of a key and its name.
QString pairCaption(const QString &first, const QString &second)
{
    // The order of the two fields matters: an entry written for second and then first does not
    // match.
    const QString entry = first + u'>' + second + u':';
    if (Sys::sFdRel.contains(entry))
        return zClt::instance().TsBtwn(Sys::sFdRel, entry, QStringLiteral("/"));
    // The caption drops the first two characters, so "cd部門" gives "部門". An empty result tells
    // setHeaderSpans to leave both columns with their own headers.
    if (Sys::bPfx && isPrefixPair(first, second))
        return first.mid(2);
    return QString();
}

}  // namespace

// Runs the statement, takes the column names it answers as the list's key, then fills and sizes
// the grid. bOk stays false for an empty statement or a result without rows. bFnd is only ever
// raised here, so the caller must clear it first.
void s_Jkn::fnSetDB(const QString &sQ, const QString &sEn, bool &bFnd, bool bLc, int iTy, bool bMs, bool &bOk)
{
    bOk = false;
    if (sQ.isEmpty())
        return;
    load();
    bLstMd = true;
    iLstTy = std::int16_t(iTy);

    QString sql = sQ;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    QString names;
    // bLc picks the source, zClt or zSvr; both calls fill rows, count and names alike.
    if (bLc)
        zClt::instance().R_Ary(sql, rows, count, true, false, &names);
    else
        zSvr::instance().R_Ary(sql, rows, count, true, false, &names);
    // Without its blanks the name list splits cleanly into fields, and it is also the key under
    // which fnSetPos looks up the stored widths.
    sFdLst = names.remove(u' ');
    const bool dates = zClt::instance().ksPfx(sFdLst) == u"dy";
    if (rows.isEmpty() || count <= 0)
        return;
    bOk = true;
    const QStringList fields = sFdLst.split(u',');

    // Both guards last until the function returns, so the sizing in fnSetPos runs under them too.
    grids::zSpr::NoEvents quiet(m_spr);
    platform::spread::RedrawOff still(*vJkn);
    vJkn->setOperationMode(iLstTy == SingleChoice ? OperationMode::SingleSelect : OperationMode::ExtendedSelect);
    vJkn->clearSelection();
    vJkn->setMaxRows(count);
    if (!sQ.contains(kCategories)) {
        vJkn->setMaxCols(int(fields.size()));
        for (int col = 1; col <= fields.size(); ++col) {
            QString field = fields.at(col - 1);
            QString label, format;
            zClt::instance().K_FdLFI(field, label, &format);
            vJkn->setHeaderText(col, 0, label);
            double units = zClt::instance().TnFmtLn(format);
            // Widths above 5 shrink to 85 percent and are rounded: 20 becomes 17, 6 becomes 5
            // (from 5.1), while 5 stays 5.
            if (units > 5)
                units = geometry::roundHalfEven(units * 0.85);
            vJkn->setColWidth(col, units);
        }
        setHeaderSpans(fields);
    } else {
        // Replaces the kind passed in iTy. The operation mode was already chosen from iTy above
        // and is not changed here.
        iLstTy = Categories;
        vJkn->setMaxCols(2);
        vJkn->setHeaderText(1, 0, QStringLiteral("区分"));
        vJkn->setColWidth(1, 4);
        vJkn->setHeaderText(2, 0, QStringLiteral("区分名"));
        vJkn->setColWidth(2, 8);
    }
    // The columns must be set before this call, because fillRows takes its column count from the
    // grid.
    fillRows(rows, count, dates, sEn, bMs, bFnd);
    fnSetPos(false);
}

void s_Jkn::setHeaderSpans(const QStringList &fields)
{
    // Grid columns count from 1 and the fields from 0, so col 1 compares fields 0 and 1. The loop
    // stops one short of the last column, which has no right neighbour.
    for (int col = 1; col < fields.size(); ++col) {
        const QString caption = pairCaption(fields.at(col - 1), fields.at(col));
        if (caption.isEmpty())
            continue;
        // The span covers two columns of header row 0, and the caption replaces the label that
        // fnSetDB gave the first of them.
        vJkn->addSpan(col, 0, 2, 1);
        vJkn->setHeaderText(col, 0, caption);
        // The second field of a pair never starts a pair.
        ++col;
    }
}

// Copies records into grid rows, record 0 to row 1, and prepares the answer when a row's first
// column equals the current value sEn.
void s_Jkn::fillRows(const data::FieldRowArray &rows, int count, bool dates, const QString &sEn, bool bMs, bool &bFnd)
{
    const int columns = vJkn->maxCols();
    // The answer's name comes from the last column that both the grid and the data have: with 2
    // columns and 3 fields that is field 1. With one column, key and name come from the same
    // field.
    const int lastField = std::min(columns, rows.fieldCount()) - 1;
    for (int row = 1; row <= count; ++row) {
        const core::Variant &first = rows(0, row - 1);
        // A row without a first value cannot be chosen.
        if (first.isNull()) {
            // The row is hidden rather than left out, so grid row n stays record n - 1. It still
            // counts in maxRows, from which fnSetPos takes the height.
            vJkn->setRowHidden(row, true);
            continue;
        }
        // A date list fills column 1 only and skips the comparison with sEn, so it never raises
        // bFnd.
        if (dates) {
            vJkn->setText(1, row, core::Format(first, QStringLiteral("yyyy/mm/dd")));
            continue;
        }
        for (int col = 1; col <= columns && col - 1 < rows.fieldCount(); ++col)
            vJkn->setText(col, row, core::CStr(rows(col - 1, row - 1)));
        // The comparison uses the text as shown. The loop runs on after a match, so with
        // duplicates the last matching row supplies the name.
        if (!bMs && vJkn->text(1, row) == sEn) {
            bFnd = true;
            sAnsKy = sEn;
            sAnsNm = core::CStr(rows(lastField, row - 1));
            sAnsKg = QStringLiteral("=");
        }
    }
}

// Takes "field⇒item,item": "cd状態⇒1,2,3" gives the key "cd状態", the header "状態" and three rows. An
// empty text returns with bOk as the caller left it.
void s_Jkn::fnSetRK(const QString &sQ, bool &bOk)
{
    if (sQ.isEmpty())
        return;
    bOk = true;
    try {
        load();
        const QString list = sQ.trimmed();
        const qsizetype arrow = list.indexOf(u'⇒');
        sFdLst = arrow < 0 ? list : list.left(arrow);
        // Without an arrow the list has no rows. An arrow with nothing after it gives one empty
        // row, because splitting an empty text yields one empty entry.
        const QStringList items = arrow < 0 ? QStringList() : list.mid(arrow + 1).split(u',');
        qsizetype longest = 0;
        for (const QString &item : items)
            longest = std::max(longest, item.size());
        iLstTy = FixedChoices;
        bLstMd = true;

        grids::zSpr::NoEvents quiet(m_spr);
        platform::spread::RedrawOff still(*vJkn);
        vJkn->setOperationMode(OperationMode::ExtendedSelect);
        vJkn->clearSelection();
        vJkn->setMaxRows(int(items.size()));
        vJkn->setMaxCols(1);
        // Two width units for each character of the longest item: 4 characters give 8.
        vJkn->setColWidth(1, 2.0 * double(longest));
        vJkn->setHeaderText(1, 0, sFdLst.mid(2));
        for (int row = 1; row <= items.size(); ++row)
            vJkn->setText(1, row, items.at(row - 1));
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("fnSetRK"), QString::fromUtf8(failure.what()));
    }
    fnSetPos(false);
}

void s_Jkn::fnSetYmn(const QString &sEn, const QString &sTb, const QString &sFd, bool &bOk)
{
    // The queries run before load(), so the dialog keeps its former content until the months are
    // known.
    zClt &clt = zClt::instance();
    QString current = sEn;
    // The value must make a date with "/01" added: "10/11" is tested as "10/11/01". Otherwise the
    // month list is built without a current value.
    if (!clt.TbChkDy(current + QStringLiteral("/01")))
        current.clear();
    // Min and Max on each side of the century: the text order puts "00/01" before "99/12".
    const QString column = sFd.isEmpty() ? QStringLiteral("sa年月") : sFd;
    const auto extremes = [&](const QString &side) {
        // side carries its own %1, which side.arg(column) fills before the result goes into %3, as
        // in "sa年月>='30'".
        QString sql = QStringLiteral("Select Min(%1), Max(%1) From %2 Where %1<>'' And %1 Is Not Null And %3")
                          .arg(column, sTb, side.arg(column));
        data::FieldRowArray found;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(sql, found, count);
        // Min and Max over no matching rows answer one row of nulls, which becomes an empty text
        // for yearMonthRange.
        const auto text = [&](int field) {
            return count < 1 || found(field, 0).isNull() ? QString() : core::CStr(found(field, 0));
        };
        return std::pair{text(0), text(1)};
    };
    const auto before2000 = extremes(QStringLiteral("%1>='30'"));
    const auto from2000 = extremes(QStringLiteral("%1<'30'"));
    const QStringList months = yearMonthRows(
        yearMonthRange(before2000.first, before2000.second, from2000.first, from2000.second), current);

    load();
    bLstMd = true;
    // Separate months answer as a list, adjacent ones as a range.
    iLstTy = CodeList;
    // A fixed key, so the year-month lists share one stored width setting whatever table or column
    // they come from.
    sFdLst = QStringLiteral("年月");
    {
        grids::zSpr::NoEvents quiet(m_spr);
        platform::spread::RedrawOff still(*vJkn);
        vJkn->setOperationMode(OperationMode::ExtendedSelect);
        vJkn->clearSelection();
        vJkn->setMaxRows(int(months.size()));
        vJkn->setMaxCols(1);
        vJkn->setColWidth(1, 6);
        vJkn->setHeaderText(1, 0, QStringLiteral("年月"));
        for (int row = 1; row <= months.size(); ++row)
            vJkn->setText(1, row, months.at(row - 1));
    }
    fnSetPos(false);
    bOk = true;
}

// A shorter text is completed with the first month and day ("10/11" is 2010/11/01, "10" is
// 2010/01/01); a four-digit year is kept.
void s_Jkn::fnSetDt(const QString &sEn)
{
    try {
        load();
        // Makes StSize show the calendar instead of the grid, so it must be set before that call.
        bLstMd = false;
        double day = core::Today();
        if (!sEn.isEmpty()) {
            QStringList parts = sEn.split(u'/');
            while (parts.size() < 3)
                parts << QStringLiteral("01");
            for (QString &part : parts) {
                // Covers gaps that padding alone leaves: "10/" splits into "10" and "", gains
                // "01", and ends as "10/01/01".
                if (part.isEmpty())
                    part = QStringLiteral("01");
            }
            day = zClt::instance().TdCnvDy(parts.join(u'/'));
        }
        const QDate date = core::fromSerial(day).date();
        {
            // Keeps the calendar from signalling this selection as if the user had made it; the
            // anchor and the answer line are set directly below.
            QSignalBlocker quiet(vMonth);
            vMonth->setSelectedDate(date);
        }
        m_anchor = date;
        Label1->setText(date.toString(kDayFormat));
        // The calendar has no columns or stored widths, so its preferred size goes straight to
        // StSize, height first, without fnSetPos.
        const QSize size = vMonth->sizeHint();
        StSize(platform::win::pixelsToTwips(size.height(), this), platform::win::pixelsToTwips(size.width(), this));
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("fnSetDt"), QString::fromUtf8(failure.what()));
    }
}

}  // namespace search
