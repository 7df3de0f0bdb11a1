/*
 * Turns a dialog layout into one stored text and back. Both functions go through the five numbers
 * in the same order, so a change to one needs the same change in the other.
 */
#include "search/So10Layout.h"

#include "data/zClt.h"

#include "core/Variant.h"

namespace search {

QString layoutText(const So10Layout &layout)
{
    zClt &clt = zClt::instance();
    QString text;
    for (const double number : {layout.left, layout.top, layout.width, layout.height, layout.pane})
        clt.T_xsf(text, core::Variant(number));
    // The width list is a comma text and goes in as it stands.
    text += layout.widths + u'|';
    return text;
}

std::optional<So10Layout> readLayout(QString text)
{
    if (text.isEmpty())
        return std::nullopt;
    zClt &clt = zClt::instance();
    So10Layout layout;
    for (double *number : {&layout.left, &layout.top, &layout.width, &layout.height, &layout.pane})
        *number = clt.TgLfw(text);
    // Takes off the closing bar layoutText adds: "1200,800|" gives "1200,800".
    if (text.endsWith(u'|'))
        text.chop(1);
    layout.widths = text;
    return layout;
}

}  // namespace search
