// The text of a one-line field: a paste's line breaks and TABs become blanks, so that what is
// stored shows as typed and cuts neither a printed value nor a tab-separated export.
#pragma once

#include <QString>

namespace core {

// CR LF, CR, LF, the Unicode line and paragraph separators and TAB each become one blank.
QString oneLineText(QString text);

}  // namespace core
