#include "platform/win/JapaneseFonts.h"

#include <QFont>
#include <QStringList>

namespace platform::win {

void mapJapaneseFonts()
{
    static const bool done = [] {
        // The proportional face maps to the proportional Noto, the fixed-pitch one to its mono cut.
        const QString sans = QStringLiteral("Noto Sans CJK JP");
        const QString mono = QStringLiteral("Noto Sans Mono CJK JP");
        QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {sans, mono});
        QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {mono, sans});
        QFont::insertSubstitutions(QStringLiteral("MS PGothic"), {sans, mono});
        QFont::insertSubstitutions(QStringLiteral("MS Gothic"), {mono, sans});
        return true;
    }();
    (void)done;
}

}  // namespace platform::win
