#include "platform/win/JapaneseFonts.h"

#include <QFont>
#include <QStringList>

namespace platform::win {

void mapJapaneseFonts()
{
    static const bool done = [] {
        // Proportional faces map to the proportional Noto, fixed-pitch ones to its mono cut, the
        // Mincho faces to the serif.
        const QString sans = QStringLiteral("Noto Sans CJK JP");
        const QString mono = QStringLiteral("Noto Sans Mono CJK JP");
        const QString serif = QStringLiteral("Noto Serif CJK JP");
        for (const char *name : {"ＭＳ Ｐゴシック", "MS PGothic", "メイリオ", "Meiryo"})
            QFont::insertSubstitutions(QString::fromUtf8(name), {sans, mono});
        for (const char *name : {"ＭＳ ゴシック", "MS Gothic"})
            QFont::insertSubstitutions(QString::fromUtf8(name), {mono, sans});
        for (const char *name : {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS Mincho", "MS PMincho"})
            QFont::insertSubstitutions(QString::fromUtf8(name), {serif, sans});
        return true;
    }();
    (void)done;
}

}  // namespace platform::win
