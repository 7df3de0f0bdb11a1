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

QString menuArrayName(int group)
{
    static constexpr std::array<const char16_t *, 16> names{
        u"mnJb",   u"mnFile", u"mnEdit",  u"mnEdtDr", u"mnSelc", u"mnLocal", u"mnView", u"mnWin",
        u"mnList", u"mnPage", u"mnOrien", u"mnDisp",  u"mnZoom", u"mnTree",  u"mnUser", u"mnRep",
    };
    if (group < 1 || group > static_cast<int>(names.size()))
        return {};
    return QString::fromUtf16(names[static_cast<std::size_t>(group - 1)]);
}

}  // namespace shell
