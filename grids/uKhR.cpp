// The grouped report's set-up and layout, its accessors, its command words and the grid's
// right click.
#include "grids/uKhR.h"

#include "grids/GridLooks.h"
#include "grids/GridOutput.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <cmath>

#include "platform/spread/SpreadHeader.h"

#include <QApplication>
#include <QLocale>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QStyle>

namespace grids {

using namespace platform::spread;

namespace {

constexpr Color rgb(int r, int g, int b)
{
    return Color(r) | Color(g) << 8 | Color(b) << 16;
}

constexpr Color kCaptionBack = rgb(60, 60, 120);
constexpr Color kValueBack = rgb(192, 185, 185);
constexpr Color kDetailCaptionText = rgb(128, 128, 128);
constexpr Color kDetailCaptionBack = rgb(230, 230, 230);
constexpr int kValueTemplate = 2;
constexpr int kCaptionTemplate = 3;
constexpr int kFirstDetailRow = 4;
constexpr int kTextMargin = 8;  // pixels a cell keeps beside its text

constexpr int kShortText = 10;  // bytes: a code or a postcode, shown whole
// Grid characters, five full-width ones: a code picked from a master (a contact's kind) is a
// short name, though its format allows far more. A longer one is cut with "…".
constexpr double kCodeWidth = 10;

// What a cell of this look shows at its widest, as far as the look tells: every digit of a
// number, a short text's every byte as a digit; longer values are as wide as their field's
// format made the column.
QString widestValue(const CellStyle &look)
{
    if (look.type == CellType::Edit && look.maxLength && *look.maxLength <= kShortText)
        return QString(*look.maxLength, u'0');
    if (look.type != CellType::Number || !look.maximum)
        return QString();
    const qlonglong highest = std::llround(std::abs(*look.maximum));
    return look.separator.value_or(false) ? QLocale(QLocale::English).toString(highest) : QString::number(highest);
}

HAlign hAlignOf(int code)
{
    switch (code) {
    case AlignLeft:
        return HAlign::Left;
    case AlignRight:
        return HAlign::Right;
    default:
        return HAlign::Center;
    }
}

}  // namespace

double uKhR::fittedHeight(double points, double fontSize) const
{
    QFont font = mKhR->font();
    font.setPointSizeF(fontSize);
    const double dpi = mKhR->logicalDpiY() > 0 ? mKhR->logicalDpiY() : 96.0;
    return std::max(points, QFontMetricsF(font).lineSpacing() * 72.0 / dpi + 3.0);
}

uKhR::uKhR(QWidget *parent) : QWidget(parent), mKhR(new SpreadGrid(this))
{
    mKhR->setEvents(this);
}

uKhR::~uKhR()
{
    // A background fill under way sees the view gone through its guard and stops.
    m_running = false;
    mKhR->setEvents(nullptr);
}

zSpr &uKhR::helper()
{
    if (!m_helper)
        m_helper = std::make_unique<zSpr>();
    return *m_helper;
}

void uKhR::ErrRpt(const QString &procedure, const QString &description) const
{
    m_reporter.report(procedure, description);
}

int uKhR::columnOf(const core::Variant &vFd)
{
    std::int32_t col = 0;
    helper().StFdCr(vFd, col);
    return col;
}

void uKhR::cOn(const QString &sQH, const QString &sQM, const QString &sPs, std::int32_t nLT, bool bSb)
{
    zClt &clt = zClt::instance();
    m_header = sQH;
    m_detail = sQM;
    QString detailSql = m_detail;
    bool dates = true;
    clt.Q_SqFmt(detailSql, false, dates);
    m_detailQuery = platform::db::boundPlaceholders(detailSql);
    m_togetherHeader.clear();
    m_together.reset();
    m_left = std::max(0, nLT);
    m_background = bSb;
    m_running = true;

    QString headerText = m_header;
    QString qualifiers;
    QStringList headerFields;
    clt.Q_Flds(headerText, qualifiers, headerFields);
    SetPos(sPs, headerFields);

    zSpr &spr = helper();
    spr.cOn(mKhR, 13);
    if (!spr.grid()) {
        ErrRpt(QStringLiteral("cOn"), QStringLiteral("no grid to lay out"));
        return;
    }
    QString detailText = m_detail;
    QStringList detailFields;
    clt.Q_Flds(detailText, qualifiers, detailFields);
    m_columns = std::max(m_left + int(detailFields.size()), int(headerFields.size()));
    zSpr::NoEvents quiet(spr);
    RedrawOff painting(*mKhR);
    mKhR->clearSpans();
    spr.RwClHd(m_columns);
    layDetailColumns(detailFields);
    layTemplates();
    widenToContents();
}

void uKhR::SetPos(const QString &sPs, const QStringList &headerFields)
{
    m_items = reportPositions(sPs, headerFields);
}

// Captions and cell types of the detail columns, from the field metadata.
void uKhR::layDetailColumns(const QStringList &detailFields)
{
    zClt &clt = zClt::instance();
    m_detailAlign.assign(size_t(m_columns) + 1, AlignRight);
    m_detailCaptions.clear();
    for (int k = 0; k < detailFields.size(); ++k) {
        const int col = m_left + 1 + k;
        QString field = detailFields.at(k).mid(1);
        QString caption, format;
        clt.K_FdLFI(field, caption, &format);
        if (format.isEmpty()) {
            caption = field.mid(2);
            format = clt.KsFdFmt(field);
        }
        if (caption.isEmpty())
            caption = field.mid(2);
        // A caption of a single digit 1 to 8 stands for no caption.
        if (caption.size() == 1 && caption.at(0) >= u'1' && caption.at(0) <= u'8')
            caption = QStringLiteral(" ");
        m_detailCaptions << caption;
        m_detailAlign[size_t(col)] = reportAlign(field);
        QString lineHead;
        helper().StClTYp(col, QStringLiteral(" "), field, format, lineHead);
        // The captions and the header value over the column widen it again (widenToContents).
        if (clt.ksPfx(field) == u"sk" && mKhR->colWidth(col) > kCodeWidth)
            mKhR->setColWidth(col, kCodeWidth);
    }
}

// Row 1 the header captions; rows 2 and 3 the hidden templates of a value row and a detail
// caption row.
void uKhR::layTemplates()
{
    SpreadGrid &grid = *mKhR;
    const int last = m_columns;
    grid.setRowHeight(0, 4);
    grid.setMaxRows(3);
    // The heights of the rows are kept unless their font needs more: Japanese text is never cut.
    grid.setRowHeight(1, fittedHeight(10, grid.style(1, 1).fontSize.value_or(9)));
    m_valueHeight = fittedHeight(12, 10);
    m_captionHeight = fittedHeight(8, 8);

    CellStyle captions;
    captions.back = kCaptionBack;
    captions.fore = looks::kWhite;
    captions.type = CellType::StaticText;
    captions.hAlign = HAlign::Left;
    captions.vAlign = VAlign::Bottom;
    grid.setStyle({1, 1, last, 1}, captions);

    CellStyle values;
    values.type = CellType::Edit;
    values.vAlign = VAlign::Bottom;
    values.maxLength = 255;
    values.fontSize = 10;
    values.fore = 0;
    values.back = kValueBack;
    grid.setStyle({1, kValueTemplate, last, kValueTemplate}, values);
    for (const ReportItem &item : m_items) {
        if (item.first < 1 || item.first > last)
            continue;
        const int span = item.spanWithin(last);
        if (span > 1) {
            grid.addSpan(item.first, 1, span, 1);
            grid.addSpan(item.first, kValueTemplate, span, 1);
        }
        CellStyle caption;
        caption.hAlign = hAlignOf(item.align);
        grid.setStyle({item.first, 1, item.first, 1}, caption);
        grid.setText(item.first, 1, item.caption);
        if (item.align == AlignFlag) {
            CellStyle box;
            box.type = CellType::CheckBox;
            box.hAlign = HAlign::Center;
            grid.setStyle({item.first, kValueTemplate, item.first, kValueTemplate}, box);
        } else {
            helper().StClTYpKR(item.first, kValueTemplate, item.field);
        }
    }
    outlineRow(kValueTemplate, looks::kWhite);
    grid.setRowHidden(kValueTemplate, true);

    if (m_left < last) {
        CellStyle detail;
        detail.type = CellType::Edit;
        detail.maxLength = 255;
        detail.fore = kDetailCaptionText;
        detail.back = kDetailCaptionBack;
        detail.fontSize = 8;
        grid.setStyle({m_left + 1, kCaptionTemplate, last, kCaptionTemplate}, detail);
    }
    for (int k = 0; k < m_detailCaptions.size(); ++k) {
        const int col = m_left + 1 + k;
        CellStyle align;
        align.hAlign = hAlignOf(m_detailAlign[size_t(col)]);
        grid.setStyle({col, kCaptionTemplate, col, kCaptionTemplate}, align);
        grid.setText(col, kCaptionTemplate, m_detailCaptions.at(k));
    }
    grid.setRowHidden(kCaptionTemplate, true);
    grid.setBorder({1, kCaptionTemplate, last, kCaptionTemplate},
                   Border{BorderBottom, kDetailCaptionText, BorderStyle::Solid});
}

// A column narrower than what it shows cuts it: its captions, a check box, a number's digits.
// Columns only grow here; a stored layout applied later holds.
void uKhR::widenToContents()
{
    SpreadGrid &grid = *mKhR;
    const int checkBox = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth) + kTextMargin;
    const auto pixelsOf = [&](int col, int row, const QString &text) {
        const CellStyle look = grid.style(col, row);
        if (look.type == CellType::CheckBox)
            return checkBox;
        QFont font = grid.font();
        if (look.fontName && !look.fontName->isEmpty())
            font.setFamily(*look.fontName);
        font.setPointSizeF(look.fontSize.value_or(font.pointSizeF()));
        font.setBold(look.bold.value_or(false));
        const QString shown = text.isEmpty() ? widestValue(look) : text;
        return shown.isEmpty() ? 0 : int(std::ceil(QFontMetricsF(font).horizontalAdvance(shown))) + kTextMargin;
    };
    std::vector<int> needed(size_t(m_columns) + 1, 0);
    const auto need = [&](int col, int pixels) { needed[size_t(col)] = std::max(needed[size_t(col)], pixels); };
    for (const ReportItem &item : m_items) {
        if (item.first < 1 || item.first > m_columns || item.spanWithin(m_columns) > 1)
            continue;
        need(item.first, pixelsOf(item.first, 1, item.caption));
        need(item.first, pixelsOf(item.first, kValueTemplate, QString()));
    }
    for (int k = 0; k < m_detailCaptions.size(); ++k) {
        const int col = m_left + 1 + k;
        need(col, pixelsOf(col, kCaptionTemplate, m_detailCaptions.at(k).trimmed()));
        need(col, pixelsOf(col, kFirstDetailRow, QString()));
    }
    for (int col = 1; col <= m_columns; ++col) {
        if (grid.colHidden(col))
            continue;
        if (const double width = pixelsToWidth(needed[size_t(col)], &grid); width > grid.colWidth(col))
            grid.setColWidth(col, width);
    }
}

void uKhR::outlineRow(int row, Color colour)
{
    const int last = m_columns;
    if (last < 1)
        return;
    const auto sides = [&](int col) {
        return BorderTop | BorderBottom | (col == 1 ? BorderLeft : 0) | (col == last ? BorderRight : 0);
    };
    mKhR->setBorder({1, row, last, row}, Border{sides(0), colour, BorderStyle::Solid});
    mKhR->setBorder({1, row, 1, row}, Border{sides(1), colour, BorderStyle::Solid});
    mKhR->setBorder({last, row, last, row}, Border{sides(last), colour, BorderStyle::Solid});
}

void uKhR::cOff()
{
    m_running = false;
    m_helper.reset();
    m_header.clear();
    m_detail.clear();
    m_detailQuery = platform::db::BoundPlaceholders();
}

void uKhR::StSize()
{
    mKhR->setGeometry(0, 0, width(), height());
}

void uKhR::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Sys::bRun && !Sys::bBusy)
        StSize();
}

// Commands

void uKhR::spAct(const QString &sJb, const QString &sDt)
{
    if (sJb == u"貼付") {
        // A copy of the report to the clipboard, as "貼付" is everywhere else.
        helper().GtClp(QStringLiteral("Rs"));
    } else if (sJb == u"印刷") {
        printThroughDialogs(*mKhR, QString());
    } else if (sJb == u"消去") {
        emptyToTemplates();
    } else if (sJb == u"Export") {
        exportThroughDialogs(*mKhR, sDt);
    }
}

void uKhR::emptyToTemplates()
{
    setRowsQuietly(3);
}

void uKhR::setRowsQuietly(int rows)
{
    // Without a helper (switched off) no view handler listens.
    if (!m_helper) {
        mKhR->setMaxRows(rows);
        return;
    }
    zSpr::NoEvents quiet(*m_helper);
    mKhR->setMaxRows(rows);
}

// Accessors

core::Variant uKhR::GetText(const core::Variant &vFd, std::int32_t nR)
{
    int col = columnOf(vFd);
    int row = nR;
    return helper().vGtTxt(col, row);
}

QString uKhR::GetHeadTxt(const core::Variant &vFd)
{
    if (!Sys::bRun)
        return QString();
    return mKhR->headerText(columnOf(vFd), 0);
}

void uKhR::SetText(const core::Variant &vFd, std::int32_t nRw, const core::Variant &vVL)
{
    helper().vStTxt(columnOf(vFd), nRw, vVL);
}

void uKhR::SetHeadTxt(const core::Variant &vFd, const core::Variant &vVL)
{
    mKhR->setHeaderText(columnOf(vFd), 0, core::CStr(vVL));
}

void uKhR::ForeColor(std::int32_t nC, std::int32_t nC2, std::int32_t nR, std::int32_t nR2, Color nCr)
{
    helper().FrClr(nC, nC2, nR, nR2, nCr);
}

std::int32_t uKhR::MaxRows() const
{
    return Sys::bRun ? mKhR->maxRows() : 0;
}

void uKhR::setMaxRows(std::int32_t nRw)
{
    mKhR->setMaxRows(nRw);
}

QString uKhR::CoLsWd() const
{
    return Sys::bRun && m_helper ? m_helper->GtClsWd(1) : QString();
}

void uKhR::setCoLsWd(const QString &sWd)
{
    helper().StClsWd(sWd, 1);
}

void uKhR::RightClick(int kind, int col, int row, int x, int y)
{
    (void)kind, (void)col, (void)row, (void)x, (void)y;
    if ((m_helper && m_helper->bNEvn) || Sys::bBusy)
        return;
    emit eRightClick();
}

}  // namespace grids
