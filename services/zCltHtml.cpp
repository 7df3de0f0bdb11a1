// zClt: a grid as one HTML page: its header rows and columns, cells with their spans, one CSS
// class per distinct cell look and a fixed class for header cells. The page is meant to be
// written in the Windows Japanese code page, which its meta names ("windows-31j": strict
// Shift_JIS readers reject characters such as 髙 and ①); a character the code page lacks is
// written as a character reference.
#include "data/zClt.h"

#include "data/ColumnValues.h"

#include "platform/com/OleColor.h"

#include "core/Codepage.h"
#include "core/XmlText.h"
#include "core/Convert.h"
#include "core/Format.h"
#include "core/Sys.h"

#include <cmath>
#include <optional>
#include <vector>

using platform::spread::GridCells;

namespace {

constexpr int kHeaderIndex = -1000;  // the first header column or row
constexpr GridCells::Color kHeaderGrey = 0xC0C0C0;

struct Style {
    QString className;
    QString font;
    QString size;
    GridCells::Color fore = 0;
    GridCells::Color back = 0;
    int horizontal = 0;  // 0 left, 1 right, 2 centre
    int vertical = 0;    // 0 top, 1 bottom, 2 middle

    bool sameLook(const Style &other) const
    {
        return font.compare(other.font, Qt::CaseInsensitive) == 0 && size == other.size && fore == other.fore
               && back == other.back && horizontal == other.horizontal && vertical == other.vertical;
    }
};

QString spanText(const GridCells::Span &span)
{
    return (span.cols > 1 ? QStringLiteral(" colspan='%1'").arg(span.cols) : QString())
           + (span.rows > 1 ? QStringLiteral(" rowspan='%1'").arg(span.rows) : QString());
}

// Any text for the page: what XML forbids as U+FFFD, markup characters as entities, and what the
// code page lacks as character references. The ampersand goes first, so that no entity is
// escaped twice.
QString pageText(const QString &text)
{
    QString escaped = core::xmltext::withoutForbidden(text);
    escaped.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'\'', QStringLiteral("&#39;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    if (core::cp932::canEncode(escaped))
        return escaped;
    QString referenced;
    for (const char32_t c : escaped.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        referenced += core::cp932::canEncode(character) ? character : QStringLiteral("&#x%1;").arg(quint32(c), 0, 16);
    }
    return referenced;
}

// A cell's text: blanks kept as non-breaking, and a text holding "/" led by one, so that the
// spreadsheet that reads the page takes no date out of it.
QString HsEsc(const QString &text)
{
    QString escaped = pageText(text).replace(u' ', QStringLiteral("&nbsp;"));
    if (escaped.contains(u'/'))
        escaped.prepend(QStringLiteral("&nbsp;"));
    return escaped;
}

// A font name inside the style element, where entities mean nothing: every character that is
// not a letter, digit, blank, "-" or "_" of the code page is a CSS escape, so that no name can
// end the rule or the element.
QString cssName(const QString &name)
{
    QString written;
    for (const char32_t c : core::xmltext::withoutForbidden(name).toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        const bool plain = (c < 0x80 && (QChar(c).isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_'))
                           || (c >= 0x80 && c != 0xFFFD && core::cp932::canEncode(character));
        written += plain ? character : QStringLiteral("\\%1 ").arg(quint32(c), 0, 16);
    }
    return written;
}

QString HsTh(const GridCells &grid, int col, int row)
{
    GridCells::Span span;
    if (grid.isCovered(col, row, span))
        return QString();
    return QStringLiteral("<th Class='H00'%1>%2</th>").arg(spanText(span), HsEsc(grid.headerText(col, row)));
}

QString HsTd(const GridCells &grid, int col, int row, std::vector<Style> &styles, bool exportMode)
{
    GridCells::Span span;
    if (grid.isCovered(col, row, span))
        return QString();
    const int type = grid.cellType(col, row);
    const int horizontal = grid.hAlign(col, row);
    const int vertical = grid.vAlign(col, row);
    // Exported sheets draw their headers as grey, centred cells near the top left.
    const bool headerLike =
        type == GridCells::StaticText
        || (exportMode && horizontal == GridCells::Center && vertical == GridCells::Middle && (col < 4 || row < 4)
            && grid.backColor(col, row) == kHeaderGrey);
    QString className = QStringLiteral("H00");
    if (!headerLike) {
        Style look{QString(), grid.fontName(col, row), core::CStr(grid.fontSize(col, row)), grid.foreColor(col, row),
                   grid.backColor(col, row), qBound(0, horizontal, 2), qBound(0, vertical, 2)};
        className.clear();
        for (const Style &style : styles) {
            if (style.sameLook(look))
                className = style.className;
        }
        if (className.isEmpty()) {
            className = QStringLiteral("T%1").arg(styles.size() + 1, 2, 10, QChar(u'0'));
            look.className = className;
            styles.push_back(look);
        }
    }
    const QString text = HsEsc(grid.text(col, row));
    const bool red = grid.negativeRed() && (type == GridCells::Number || type == GridCells::Currency)
                     && !text.isEmpty() && core::Val(grid.value(col, row)) < 0;
    const QString form = red ? QStringLiteral("<td Class='%1' style='color: #FF0000' %2>%3</td>")
                             : QStringLiteral("<td Class='%1'%2>%3</td>");
    return form.arg(className, spanText(span), text);
}

// The grid keeps colours as 0x00BBGGRR; CSS writes red first.
QString cssColor(GridCells::Color color)
{
    if (color & com::systemColorFlag) {
        const std::optional<QRgb> rgb = com::translateColor(color);
        return QStringLiteral("%1").arg(rgb ? *rgb & 0xFFFFFF : 0, 6, 16, QChar(u'0')).toUpper();
    }
    const QString digits = QString::number(color & 0xFFFFFF, 16).toUpper().rightJustified(6, u'0');
    return digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
}

QString HsStyle(const std::vector<Style> &styles)
{
    QString block = QStringLiteral("<style>\n"
                                   "    .H00 {Color: #000000; background-color: #F0F0F0; Font-Family: ＭＳ Ｐゴシック; "
                                   "Font-Size:9pt; text-align: center; vertical-align: middle}\n");
    static const QStringList horizontalWords{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center")};
    static const QStringList verticalWords{QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("middle")};
    for (const Style &style : styles) {
        block += QStringLiteral("    .%1 {Color: #%2; background-color: #%3; Font-Family: %4; Font-Size:%5pt; "
                                "text-align: %6; vertical-align: %7}\n")
                     .arg(style.className, cssColor(style.fore), cssColor(style.back), cssName(style.font),
                          style.size, horizontalWords[style.horizontal], verticalWords[style.vertical]);
    }
    return block + QStringLiteral("</style>\n");
}

}  // namespace

QString zClt::HsGtTx(GridCells &xSpr)
{
    QString mode;
    return HsGtTx(xSpr, mode);
}

QString zClt::HsGtTx(GridCells &xSpr, QString &sJb)
{
    const bool exportMode = sJb.compare(QStringLiteral("EXP"), Qt::CaseInsensitive) == 0;
    int firstRow = 0, lastRow = 0;
    if (const qsizetype dot = sJb.indexOf(u'.'); dot >= 0) {
        QString first, last;
        T_SpltWd(sJb.mid(dot + 1), QStringLiteral("-"), first, last);
        firstRow = core::CLng(core::Val(first));
        lastRow = core::CLng(core::Val(last));
        sJb.truncate(dot);
    }
    const bool graphRow = sJb.compare(QStringLiteral("FGR"), Qt::CaseInsensitive) == 0;
    const bool graphTable = sJb.compare(QStringLiteral("FGB"), Qt::CaseInsensitive) == 0;

    const int cols = qMax(0, xSpr.maxCols());
    const int rows = qMax(0, xSpr.maxRows());
    int headerCols = 0, headerRows = 0;
    if (!exportMode) {
        headerCols = xSpr.rowHeaderCols();
        if (headerCols == 1 && xSpr.colWidth(0) == 0)
            headerCols = 0;
        headerRows = xSpr.colHeaderRows();
        if (headerRows == 1 && xSpr.rowHeight(0) == 0)
            headerRows = 0;
    }
    if (firstRow < 1) {
        firstRow = 1;
        lastRow = rows;
    }
    lastRow = qMin(lastRow, rows);

    // Row 0 of the table holds the column widths, column 0 the row heights.
    const int tableCols = cols + headerCols + 1;
    const int tableRows = rows + headerRows + 1;
    std::vector<QString> cells(size_t(tableCols) * size_t(tableRows));
    std::vector<double> heights(size_t(tableRows), 0);
    const auto cell = [&](int c, int r) -> QString & { return cells[size_t(r) * size_t(tableCols) + size_t(c)]; };

    for (int k = 0; k < headerRows; ++k) {
        heights[size_t(k + 1)] = xSpr.rowHeight(kHeaderIndex + k);
        for (int c = 1; c <= cols; ++c)
            cell(c + headerCols, k + 1) = HsTh(xSpr, c, kHeaderIndex + k);
    }
    for (int j = 0; j < headerCols; ++j) {
        for (int r = firstRow; r <= lastRow; ++r)
            cell(j + 1, r + headerRows) = HsTh(xSpr, kHeaderIndex + j, r);
    }
    for (int r = firstRow; r <= lastRow; ++r)
        heights[size_t(r + headerRows)] = xSpr.rowHeight(r);
    std::vector<Style> styles;
    for (int c = 1; c <= cols; ++c) {
        for (int r = firstRow; r <= lastRow; ++r)
            cell(c + headerCols, r + headerRows) = HsTd(xSpr, c, r, styles, exportMode);
    }

    // Hidden rows (height 0), rows outside the range, covered cells and header corners are left out.
    QString body;
    bool graphWritten = false;
    for (int r = 1; r < tableRows; ++r) {
        if (heights[size_t(r)] <= 0)
            continue;
        const std::int32_t height = std::int32_t(std::floor(1.52 * heights[size_t(r)]));
        body += QStringLiteral("    <tr height='") + core::Format(core::Variant(height), QStringLiteral("##"))
                + QStringLiteral("'>\n");
        for (int c = 1; c < tableCols; ++c) {
            if (!data::trimBlanks(cell(c, r)).isEmpty())
                body += QString(8, u' ') + cell(c, r) + u'\n';
        }
        if (graphRow && !graphWritten) {
            body += QStringLiteral("|GRAPH|\n");
            graphWritten = true;
        }
        body += QStringLiteral("    </tr>\n");
    }

    const QString title = graphRow || graphTable ? QStringLiteral("|TITLE|") : Sys::sActJob;
    return QStringLiteral("<html>\n<head>\n"
                          "<meta http-equiv='Content-Type' content='text/html; charset=windows-31j'>\n"
                          "<title>")
           + pageText(title) + QStringLiteral("</title>\n") + HsStyle(styles)
           + QStringLiteral("</head>\n"
                            "<table border='1' cellpadding='0' cellspacing='0'"
                            " style='border-collapse:collapse;width:100%'>\n")
           + (graphTable ? QStringLiteral("|GRAPH|") : QString()) + body + QStringLiteral("</table>\n</html>");
}
