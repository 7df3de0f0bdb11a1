/*
 * Builds a font from a family name and a point size, with fallback faces for three Japanese
 * families.
 */
#include "platform/slipgrid/SlipFonts.h"

#include <QStringList>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

QFont slipFont(const QString &family, double points)
{
    // A static local is initialised once, so repeated calls do not add the substitutions again.
    static const bool registered = [] {
        QFont::insertSubstitutions(u"ＭＳ Ｐゴシック"_s, QStringList() << u"Noto Sans CJK JP"_s << u"Noto Sans JP"_s << u"IPAPGothic"_s);
        QFont::insertSubstitutions(u"ＭＳ ゴシック"_s, QStringList() << u"Noto Sans Mono CJK JP"_s << u"Noto Sans CJK JP"_s << u"IPAGothic"_s);
        QFont::insertSubstitutions(u"ＭＳ 明朝"_s, QStringList() << u"Noto Serif CJK JP"_s << u"IPAMincho"_s);
        return true;
    }();
    Q_UNUSED(registered);
    QFont font(family.isEmpty() ? u"ＭＳ Ｐゴシック"_s : family);
    // Qt wants a size above zero, so 0 and negative sizes become 9.
    font.setPointSizeF(points > 0 ? points : 9);
    return font;
}

}  // namespace platform::slipgrid
