// Pages of shapes no one writes by hand, as another program offers them: HTML (and Markdown where
// the shape has no nesting), with the words they hold in reading order.
#pragma once

#include <QString>
#include <QStringList>

namespace richtext_test {

struct PageShape {
    const char *name;
    QString html;
    QString markdown;  // empty: Markdown has no tables inside cells
    QStringList words;
};

// Tables inside the first cell of each other, each holding "<level>.1" and "<level>.2".
inline PageShape nestedPage(int depth)
{
    PageShape shape{"nested", {}, {}, {}};
    for (int level = 1; level <= depth; ++level) {
        shape.html += QStringLiteral("<table border=\"1\"><tr><td>%1.1").arg(level);
        shape.words << QStringLiteral("%1.1").arg(level);
    }
    for (int level = depth; level >= 1; --level) {
        shape.html += QStringLiteral("</td><td>%1.2</td></tr></table>").arg(level);
        shape.words << QStringLiteral("%1.2").arg(level);
    }
    shape.html = QStringLiteral("<html><body>") + shape.html + QStringLiteral("</body></html>");
    return shape;
}

// Two rows of `columns` cells "r<row>c<column>".
inline PageShape widePage(int columns)
{
    PageShape shape{"wide", QStringLiteral("<html><body><table>"), {}, {}};
    for (int r = 1; r <= 2; ++r) {
        shape.html += QStringLiteral("<tr>");
        shape.markdown += QStringLiteral("|");
        for (int c = 1; c <= columns; ++c) {
            const QString text = QStringLiteral("r%1c%2").arg(r).arg(c);
            shape.html += QStringLiteral("<td>") + text + QStringLiteral("</td>");
            shape.markdown += text + QStringLiteral("|");
            shape.words << text;
        }
        shape.html += QStringLiteral("</tr>");
        shape.markdown += QStringLiteral("\n");
        if (r == 1)
            shape.markdown += QStringLiteral("|") + QStringLiteral("---|").repeated(columns) + QStringLiteral("\n");
    }
    shape.html += QStringLiteral("</table></body></html>");
    return shape;
}

}  // namespace richtext_test
