#include "shell/MenuCode.h"

#include <array>

namespace shell {
namespace {

// Values past 35 carry on after "Z" in character codes, which read back the same way; the
// largest stays within one byte.
constexpr int kLargestValue = 0xFF - 55;

bool codeChar(int value, QChar &out)
{
    if (value < 0 || value > kLargestValue)
        return false;
    out = QChar(value + (value <= 9 ? 48 : 55));
    return true;
}

int valueOf(QChar c)
{
    const int value = c.unicode() - 48;
    return value > 9 ? value - 7 : value;
}

}  // namespace

QString sHex(int group, int index)
{
    QChar first;
    QChar second;
    if (!codeChar(group, first) || !codeChar(index, second))
        return {};
    return QString(first) + second;
}

bool iHex(const QString &code, int &group, int &index)
{
    if (code.size() != 2)
        return false;
    group = valueOf(code[0]);
    index = valueOf(code[1]);
    return true;
}

// Every menu state looks its array up by name: the names are made once.
QString menuArrayName(int group)
{
    static const std::array<QString, 16> names{
        QStringLiteral("mnJb"),   QStringLiteral("mnFile"),  QStringLiteral("mnEdit"), QStringLiteral("mnEdtDr"),
        QStringLiteral("mnSelc"), QStringLiteral("mnLocal"), QStringLiteral("mnView"), QStringLiteral("mnWin"),
        QStringLiteral("mnList"), QStringLiteral("mnPage"),  QStringLiteral("mnOrien"), QStringLiteral("mnDisp"),
        QStringLiteral("mnZoom"), QStringLiteral("mnTree"),  QStringLiteral("mnUser"), QStringLiteral("mnRep"),
    };
    if (group < 1 || group > static_cast<int>(names.size()))
        return {};
    return names[static_cast<std::size_t>(group - 1)];
}

}  // namespace shell
