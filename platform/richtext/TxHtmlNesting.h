// An HTML page's tables nested no deeper than the engine takes them, before Qt's HTML reader sees
// the page: that reader's work grows with the square of the nesting (a page of 3,000 nested tables
// took most of a minute), this pass with the page's length.
#pragma once

#include <QString>

namespace platform::richtext::TxHtmlNesting {

// The page with every table inside `depth` others taken apart: its rows and cells become
// paragraphs of the cell it stands in, in reading order, so that none of their text is lost.
// Comments, scripts and styles pass as they are.
QString boundTables(const QString &html, int depth);

}  // namespace platform::richtext::TxHtmlNesting
