// The list table's text bar graphs: "|" bars of a data column written into its plus and minus
// columns, and glyph graphs whose letters the bar-graph fonts draw as bar pieces, arrows and
// marks. Both are plain text in the cells, so they copy, print and export like any other.
#include "grids/GlyphGraphs.h"
#include "grids/uKoh.h"

#include "core/Convert.h"
#include "core/Sys.h"

namespace grids {

using namespace platform::spread;
using core::Variant;

namespace {

const QString kPlusField = QStringLiteral("saﾌﾟﾗｽ");
const QString kMinusField = QStringLiteral("saﾏｲﾅｽ");
const QString kBarFont = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int kLongestBar = 255;

// The rows one drawing could not draw, reported once at its end: a bad row never stops the
// others, and its graph cell is left empty.
class RowFailures {
public:
    void add(int row, const QString &why)
    {
        if (m_count++ == 0)
            m_first = QStringLiteral("row %1: %2").arg(row).arg(why);
    }
    bool any() const { return m_count > 0; }
    QString text() const { return QStringLiteral("%1 row(s) not drawn; first %2").arg(m_count).arg(m_first); }

private:
    int m_count = 0;
    QString m_first;
};

// A cell's value as a number; a text only when the whole of it reads as one. An empty cell
// holds no number.
std::optional<double> cellNumber(const SpreadGrid &grid, int col, int row)
{
    const Variant &value = grid.cellValue(col, row);
    if (value.isEmpty() || (value.type() == Variant::Type::String && value.stringValue().trimmed().isEmpty()))
        return std::nullopt;
    return core::toDouble(value);
}

// The leading number of a cell. A number cell gives its value, not its formatted text: "1,234"
// shown with separators is 1234, while a text "1,234" reads 1.
double leadingNumber(const SpreadGrid &grid, int col, int row)
{
    return core::Val(grid.cellValue(col, row));
}

bool isDataColumn(const SpreadGrid &grid, int col)
{
    return col >= 1 && col <= grid.maxCols();
}

}  // namespace

void uKoh::SetGrph(std::int32_t nTani_, const Variant &vDtCL, bool bRet)
{
    if (vDtCL.isEmpty()) {
        nTani = nTani_;
        return;
    }
    if (bRet || nTani == 0)
        nTani = nTani_;
    nGrpDt = columnOf(vDtCL);
    nPlsCL = columnOf(kPlusField);
    nMnsCL = columnOf(kMinusField);
    if (nPlsCL > 0)
        SetGrphCL(nPlsCL, 0);
    if (nMnsCL > 0)
        SetGrphCL(nMnsCL, 255);
}

void uKoh::SetGrphCL(const Variant &vCL, Color nCr)
{
    const int col = columnOf(vCL);
    if (!isDataColumn(*mKoh, col)) {
        ErrRpt(QStringLiteral("SetGrphCL"), QStringLiteral("no such column: ") + core::CStr(vCL));
        return;
    }
    CellStyle look;
    look.type = CellType::Edit;
    // The minus column, styled red, grows its bars from the right towards the plus column.
    look.hAlign = nCr == 255 ? HAlign::Right : HAlign::Left;
    look.vAlign = VAlign::Middle;
    look.maxLength = kLongestBar;
    look.fontName = kBarFont;
    look.fontSize = 8;
    look.bold = false;
    look.fore = nCr;
    mKoh->setStyle({col, kAll, col, kAll}, look);
}

void uKoh::DrawGrph()
{
    const int rows = mKoh->maxRows();
    if (rows == 0)
        return;
    if (!isDataColumn(*mKoh, nGrpDt) || !isDataColumn(*mKoh, nPlsCL)) {
        ErrRpt(QStringLiteral("DrawGrph"), QStringLiteral("no data or plus column"));
        return;
    }
    const bool minusColumn = isDataColumn(*mKoh, nMnsCL);
    zSpr::NoEvents quiet(helper());
    RedrawOff frozen(*mKoh);
    RowFailures failures;
    for (int r = 1; r <= rows; ++r) {
        const std::optional<std::int32_t> n =
            nTani == 0 ? std::nullopt : roundEven(leadingNumber(*mKoh, nGrpDt, r) / nTani);
        if (!n) {
            failures.add(r, nTani == 0 ? QStringLiteral("the graph unit is 0") : QStringLiteral("no bar length"));
            mKoh->setValue(nPlsCL, r, QString());
            continue;
        }
        const int length = std::min<std::int64_t>(std::abs(std::int64_t(*n)), kLongestBar);
        // The other bar cell of the row keeps what it holds.
        const int col = *n < 0 && minusColumn ? nMnsCL : nPlsCL;
        mKoh->setValue(col, r, QString(length, u'|'));
    }
    if (failures.any())
        ErrRpt(QStringLiteral("DrawGrph"), failures.text());
}

void uKoh::gr単位()
{
    double largest = 0;
    if (isDataColumn(*mKoh, nGrpDt)) {
        for (int r = 1; r <= mKoh->maxRows(); ++r) {
            const double x = leadingNumber(*mKoh, nGrpDt, r);
            if (x > largest)
                largest = roundEven(x).value_or(largest);
        }
    }
    const double width = isDataColumn(*mKoh, nPlsCL) ? mKoh->colWidth(nPlsCL) : 0;
    if (!(width > 0))
        ErrRpt(QStringLiteral("gr単位"), QStringLiteral("the plus column has no width"));
    nTani = barUnit(largest, width);
    DrawGrph();
}

void uKoh::SetGrphF(const QString &sFd, const QString &sTy, const QString &sTx)
{
    const int col = columnOf(sFd);
    if (!isDataColumn(*mKoh, col)) {
        ErrRpt(QStringLiteral("SetGrphF"), QStringLiteral("no such column: ") + sFd);
        return;
    }
    const bool negativeBars = sTy == u"BO" && sTx == u"-";
    CellStyle look;
    look.type = CellType::Edit;
    look.fore = negativeBars ? 255 : 0;
    look.hAlign = negativeBars ? HAlign::Right : HAlign::Left;
    look.vAlign = VAlign::Middle;
    look.maxLength = kLongestBar;
    look.fontSize = 12;
    look.bold = false;
    look.fontName = Sys::sExeNm.left(2).toUpper() == u"QZ" ? QStringLiteral("Dazi Dud02") : QStringLiteral("VX-KanniGrph");
    mKoh->setStyle({col, kAll, col, kAll}, look);

    CellStyle caption;
    caption.fontName = kBarFont;
    caption.fontSize = 9;
    mKoh->setStyle({col, 0, col, 0}, caption);
    // The graph column shares the caption of the value column before it.
    if (!sTy.isEmpty() && QStringLiteral("UD.BO.ZU.SR").contains(sTy) && col > 1)
        mKoh->addSpan(col - 1, 0, 2, 1);
    if (!sTx.isEmpty())
        mKoh->setHeaderText(col, 0, sTx);
}

void uKoh::DrawGrphF(const QString &sJob)
{
    const QStringList fields = sJob.split(u'.');
    const QString type = fields.value(0);
    // Rebound for any type, known or not: a later "ｸﾞﾗﾌ単位" works on these columns.
    nGrpDt = columnOf(fields.value(1));
    nPlsCL = columnOf(fields.value(type == u"HK" ? 3 : 2));

    std::function<std::optional<QString>(int row)> build;
    const auto whole = [&fields](int k) { return double(roundEven(core::Val(fields.value(k))).value_or(0)); };
    if (type == u"HK") {
        const int colB = columnOf(fields.value(2));
        const double unit = whole(4);
        build = [this, colB, unit](int r) -> std::optional<QString> {
            const auto a = cellNumber(*mKoh, nGrpDt, r);
            const auto b = isDataColumn(*mKoh, colB) ? cellNumber(*mKoh, colB, r) : std::nullopt;
            return a && b ? grHK(*a, *b, unit) : std::nullopt;
        };
    } else if (type == u"BO") {
        const double unit = whole(3);
        const double capacity = roundEven(mKoh->colWidth(nPlsCL) * 5).value_or(0);
        build = [this, unit, capacity](int r) -> std::optional<QString> {
            const auto value = cellNumber(*mKoh, nGrpDt, r);
            if (!value)
                return std::nullopt;
            return grBO(*value < 0, leadingNumber(*mKoh, nGrpDt, r), unit, capacity);
        };
    } else if (type == u"SU") {
        build = [this](int r) -> std::optional<QString> { return grSU(mKoh->text(nGrpDt, r)); };
    } else if (type == u"UD") {
        const double scale = whole(3);
        build = [this, scale](int r) -> std::optional<QString> {
            const auto value = cellNumber(*mKoh, nGrpDt, r);
            const auto mark = value ? grUD(*value, scale) : std::nullopt;
            if (!mark)
                return std::nullopt;
            helper().FrClr(nPlsCL, nPlsCL, r, r, mark->colour);
            return mark->letter;
        };
    } else {
        return;
    }
    if (!isDataColumn(*mKoh, nGrpDt) || !isDataColumn(*mKoh, nPlsCL)) {
        ErrRpt(QStringLiteral("DrawGrphF"), QStringLiteral("no value or graph column in ") + sJob);
        return;
    }
    zSpr::NoEvents quiet(helper());
    RedrawOff frozen(*mKoh);
    RowFailures failures;
    for (int r = 1; r <= mKoh->maxRows(); ++r) {
        const std::optional<QString> letters = build(r);
        if (!letters)
            failures.add(r, QStringLiteral("no number or no unit"));
        mKoh->setValue(nPlsCL, r, letters.value_or(QString()));
    }
    if (failures.any())
        ErrRpt(QStringLiteral("DrawGrphF"), failures.text());
}

}  // namespace grids
