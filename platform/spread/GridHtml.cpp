// SpreadGrid: a block of the grid as an HTML page in UTF-8, with its caption rows, spans and
// the look of each cell.
#include "platform/spread/SpreadGrid.h"

#include "core/WholeFile.h"

namespace platform::spread {

namespace {

QString escaped(const QString &text)
{
    // The text is escaped first, or the angle brackets of the inserted breaks would be escaped
    // too. CR LF goes before the lone LF, so that no CR stays behind.
    return text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
}

QString cssColor(Color color)
{
    return spreadColor(color).name();
}

// A font name goes into a quoted style attribute: it may not close the quote or the attribute.
QString fontFamily(QString name)
{
    return name.remove(u'\'').remove(u'"').remove(u'<').remove(u'>').remove(u'&').remove(u';');
}

// Each field of the look is read without a test, so the look must have them all set. The values go
// in with one call of arg, which does not search inserted text for further place marks.
QString cellCss(const CellStyle &look)
{
    // Indexed by the alignment codes, so the order must follow HAlign and VAlign: 1 is right but
    // bottom, 2 is center but middle.
    static const char *const horizontal[] = {"left", "right", "center"};
    static const char *const vertical[] = {"top", "bottom", "middle"};
    return QStringLiteral("color:%1;background-color:%2;font-family:'%3';font-size:%4pt;%5text-align:%6;"
                          "vertical-align:%7")
        .arg(cssColor(*look.fore), cssColor(*look.back), fontFamily(*look.fontName), QString::number(*look.fontSize),
             *look.bold ? QStringLiteral("font-weight:bold;") : QString(),
             QLatin1String(horizontal[int(*look.hAlign)]), QLatin1String(vertical[int(*look.vAlign)]));
}

// Starts with a space because the result is glued to the tag name: 3 by 1 gives " colspan=\"3\"",
// and 1 by 1 gives nothing.
QString spanAttributes(int cols, int rows)
{
    return (cols > 1 ? QStringLiteral(" colspan=\"%1\"").arg(cols) : QString())
           + (rows > 1 ? QStringLiteral(" rowspan=\"%1\"").arg(rows) : QString());
}

}  // namespace

bool SpreadGrid::exportHtml(const Block &block, const QString &fileName, core::WriteFailure *failure) const
{
    const Block b = resolvedBlock(block, maxCols(), maxRows());

    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n"
                                  "</head>\n<body>\n<table border=\"1\" cellspacing=\"0\">\n");
    // A span is written at its anchor, cut to the block; the cells it covers are left out.
    const auto cell = [&](int col, int row, bool caption, int lastRow) -> QString {
        GridCells::Span span;
        // A covered cell is normally skipped. If the anchor lies left of or above the block, the
        // first cell of the span inside the block stands in for it, or the table row would come
        // out too short.
        if (isCovered(col, row, span)) {
            const spread::Span *covering = model().spanAt(col, row);
            const bool anchorOutside = covering && (covering->col < b.col1 || covering->row < (caption ? kHeader : b.row1));
            if (!anchorOutside || col != std::max(covering->col, b.col1) || row != std::max(covering->row, caption ? kHeader : b.row1))
                return QString();
            // What is left of the span from this cell on: a span of 4 columns from column 2, met
            // at column 3, has 2 + 4 - 3 = 3 left.
            span = {col, row, covering->col + covering->cols - col, covering->row + covering->rows - row};
        }
        // The caller passes the last row of its own part of the table, so a caption's span cannot
        // reach into the data rows.
        const int cols = std::min(span.cols, b.col2 - col + 1);
        const int rows = std::min(span.rows, lastRow - row + 1);
        const CellStyle look = style(col, row);
        const QString tag = caption ? QStringLiteral("th") : QStringLiteral("td");
        return QStringLiteral("<%1%2 style=\"%3\">%4</%1>").arg(tag, spanAttributes(cols, rows), cellCss(look),
                                                               escaped(text(col, row)));
    };
    // All caption rows are written, whichever data rows the block takes.
    for (int k = 0; k < colHeaderRows(); ++k) {
        page += QStringLiteral("<tr>");
        for (int c = b.col1; c <= b.col2; ++c)
            page += cell(c, kHeader + k, true, kHeader + colHeaderRows() - 1);
        page += QStringLiteral("</tr>\n");
    }
    for (int r = b.row1; r <= b.row2; ++r) {
        // The row is written even when spans cover all its cells, since a rowspan from above
        // counts it.
        page += QStringLiteral("<tr>");
        for (int c = b.col1; c <= b.col2; ++c)
            page += cell(c, r, false, b.row2);
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</table>\n</body>\n</html>\n");

    // Takes the reason for a failure when the caller passed no place for it; the result still
    // tells whether the file was written.
    core::WriteFailure unsaid;
    return core::writeWholeFile(fileName, page.toUtf8(), failure ? *failure : unsaid);
}

}  // namespace platform::spread
