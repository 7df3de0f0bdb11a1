/*
 * Builds a cell's style from a field's group and display format, and sizes and captions its
 * column. fieldCell first normalises the format text and takes its length, because the type
 * branches, the input limit and the display length all read that result. The display length is the
 * measure fieldColumnWidth starts from.
 */
#include "FieldCell.h"

#include "data/zClt.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/EntryRule.h"

#include <algorithm>
#include <cmath>

namespace grids {

using namespace platform::spread;

namespace {

constexpr int kNoLimit = 1000;
constexpr int kMaxWidth = 50;

int roundHalfEven(double value)
{
    return int(std::nearbyint(value));  // the default rounding mode ties to even
}

int decimalsOf(const QString &format)
{
    const qsizetype point = format.indexOf(u'.');
    return point < 0 ? 0 : int(format.size() - point - 1);
}

constexpr bool kFourDigitYears = false;  // bYyyy: off in this system

void setDate(CellStyle &look)
{
    look.type = CellType::Date;
    look.dateFormat = kFourDigitYears ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yy/MM/dd");
    look.earliest = QDate(1900, 1, 1);
    look.latest = QDate(2099, 12, 31);
}

}  // namespace

FieldCell fieldCell(const QString &sFd, QString &sFm)
{
    zClt &clt = zClt::instance();
    QString group = clt.KsFdGrp(sFd);
    FieldCell cell;
    int length = 0;
    // A star format is replaced by its first character, in upper case, repeated; a negative count
    // is taken as 0.
    if (sFm.contains(u'*')) {
        length = std::max(0, int(clt.TnFmtLn(sFm)));
        sFm = QString(length, sFm.isEmpty() ? u'X' : sFm.at(0).toUpper());
    } else {
        // The backslash goes before the length is taken, so it does not count: "\999" has length
        // 3.
        if (sFm.startsWith(u'\\'))
            sFm.remove(0, 1);
        length = int(sFm.size());
        // A real format with neither comma nor point, such as "###", becomes an integer cell,
        // bounded by its length and shown without separators.
        if (group == u"実数" && !sFm.contains(u',') && !sFm.contains(u'.'))
            group = QStringLiteral("整数");
        // One character replaces one, so the length taken above still holds.
        sFm.replace(u'#', u'9').replace(u'0', u'9');
    }

    CellStyle &look = cell.look;
    if (group == u"年月日" || group == u"書式") {
        // The ending is compared without case and also matches four-digit years; any other format
        // becomes the cell's mask.
        if (sFm.toLower().endsWith(u"yy/mm/dd")) {
            setDate(look);
        } else {
            look.type = CellType::Pattern;
            look.mask = sFm;
        }
    } else if (group == u"文字" || group == u"区分" || group == u"備考") {
        look.type = CellType::Edit;
        look.multiLine = group == u"備考";
    } else if (group == u"整数") {
        const double highest = core::integerFieldBound(length);
        look.type = CellType::Number;
        look.minimum = -highest;
        look.maximum = highest;
        look.decimals = 0;
        look.separator = false;
    } else if (group == u"実数") {
        QString bound = sFm;
        const bool percent = bound.endsWith(u'%');
        // The sign must go before the decimals are counted: "99.9%" has one decimal, but would
        // count as two with it.
        if (percent)
            bound.chop(1);
        // Commas are dropped so that the bound is worked out from digits and point: "9,999.99"
        // becomes "9999.99", with two decimals.
        bound.remove(u',');
        const double highest = core::realFieldBound(bound);
        look.type = percent ? CellType::Percent : CellType::Number;
        // Percent cells keep fractions: "99%" allows up to 0.99.
        look.minimum = percent ? -highest / 100 : -highest;
        look.maximum = percent ? highest / 100 : highest;
        look.decimals = decimalsOf(bound);
        look.separator = !percent;
    } else if (group == u"論理") {
        look.type = CellType::CheckBox;
        look.caption = QString();
        look.threeState = sFm == u"2";
    } else if (group == u"日付") {
        setDate(look);
    } else if (group == u"時刻") {
        look.type = CellType::Time;
        look.dateFormat = QStringLiteral("hh:mm");
    }

    const QString align = clt.KsFdAln(sFd);
    look.hAlign = align == u"C" ? HAlign::Center : align == u"R" ? HAlign::Right : HAlign::Left;
    look.vAlign = group == u"備考" ? VAlign::Top : VAlign::Middle;
    // The limit is the column's size in characters, as the slip's cells count it; only the width
    // doubles for full-width text.
    look.maxLength = length == 0 || group == u"備考" ? kNoLimit : length;
    // "ZZZZ" gives a display length of 8, while the input limit stays 4.
    cell.displayLength = sFm.startsWith(u'Z') ? length * 2 : length;
    return cell;
}

int fieldColumnWidth(const QString &sFd, const QString &sLb, int displayLength)
{
    int width = displayLength;
    const QString prefix = zClt::instance().ksPfx(sFd);
    // A year-month and a postcode fill their format: narrower, they are cut.
    const bool filled = sFd == u"sa年月" || sFd == u"sa郵便";
    // A width of 20 becomes 17, and 7 becomes 6, so narrowing never goes below 6.
    if ((prefix == u"sa" || prefix == u"sz") && !filled && width > 6)
        width = roundHalfEven(width * 0.85);
    // Bytes count a full-width character as two. Six bytes give 3.9, rounded to 4, so a label
    // never widens a column beyond 4.
    const qsizetype labelBytes = std::min<qsizetype>(core::cp932::byteLength(sLb), 6);
    width = std::max(width, roundHalfEven(double(labelBytes) * 0.65));
    return std::min(width, kMaxWidth);
}

QString fieldCaption(const QString &sLb)
{
    QString caption = sLb;
    const QString head = caption.left(2).toLower();
    // One prefix is removed, in either case: "szABC|DEF" becomes "ABC" over "DEF".
    if (head == u"sz" || head == u"sa" || head == u"sk")
        caption.remove(0, 2);
    caption.replace(u'|', u'\n');
    return caption;
}

}  // namespace grids
