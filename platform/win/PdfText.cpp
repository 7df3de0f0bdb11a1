#include "platform/win/PdfText.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform::win::PdfText {
namespace {

// The radical blocks: the Kangxi radicals and the CJK radicals supplement.
bool isRadical(char16_t unit)
{
    return unit >= 0x2E80 && unit <= 0x2FDF;
}

// The CJK radicals supplement has no compatibility mapping to its ideographs; this is the
// Unicode database's table of their equivalent unified ideographs (EquivalentUnifiedIdeograph).
struct Equivalent {
    char16_t radical;
    char32_t ideograph;
};
constexpr Equivalent kSupplement[] = {
    {0x2E81, 0x5382}, {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E84, 0x4E59}, {0x2E85, 0x4EBB}, {0x2E86, 0x5182},
    {0x2E87, 0x20628}, {0x2E88, 0x5200}, {0x2E89, 0x5202}, {0x2E8A, 0x535C}, {0x2E8B, 0x353E}, {0x2E8C, 0x5C0F},
    {0x2E8D, 0x5C0F}, {0x2E8E, 0x5140}, {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E91, 0x21BC2}, {0x2E92, 0x5DF3},
    {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E95, 0x2B739}, {0x2E96, 0x5FC4}, {0x2E97, 0x5FC3}, {0x2E98, 0x624C},
    {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9C, 0x65E5}, {0x2E9D, 0x6708}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA2, 0x6C3A}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA5, 0x722B},
    {0x2EA6, 0x4E2C}, {0x2EA7, 0x725B}, {0x2EA8, 0x72AD}, {0x2EA9, 0x738B}, {0x2EAA, 0x24D14}, {0x2EAB, 0x76EE},
    {0x2EAC, 0x793A}, {0x2EAD, 0x793B}, {0x2EAE, 0x25AD7}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53},
    {0x2EB2, 0x7F52}, {0x2EB3, 0x34C1}, {0x2EB4, 0x5197}, {0x2EB5, 0x2626B}, {0x2EB6, 0x7F8A}, {0x2EB7, 0x2634C},
    {0x2EB8, 0x2634B}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080}, {0x2EBB, 0x807F}, {0x2EBC, 0x8089}, {0x2EBD, 0x26951},
    {0x2EBE, 0x8279}, {0x2EBF, 0x8279}, {0x2EC0, 0x8279}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980},
    {0x2EC4, 0x897F}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC7, 0x278B2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D},
    {0x2ECA, 0x27FB7}, {0x2ECB, 0x8F66}, {0x2ECC, 0x8FB6}, {0x2ECD, 0x8FB6}, {0x2ECE, 0x8FB6}, {0x2ECF, 0x9091},
    {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED5, 0x28E0F},
    {0x2ED6, 0x961D}, {0x2ED7, 0x96E8}, {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE},
    {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF}, {0x2EDE, 0x2967F}, {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE1, 0x29810},
    {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364},
    {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EED, 0x6B6F},
    {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
};

// Characters outside the Japanese code page that the CJK fonts draw with the glyph of one inside
// it, and that no user of the program types: the code page's character is what was typed.
struct LookAlike {
    char16_t standIn;
    char16_t typed;
};
constexpr LookAlike kLookAlikes[] = {
    {0x02BB, 0x2018},  // turned comma: the left quotation mark
    {0x2027, 0x30FB},  // hyphenation point: the katakana middle dot
    {0x2035, 0xFF40},  // reversed prime: the full-width grave accent
    {0x2215, 0xFF0F},  // division slash: the full-width solidus
    {0x2329, 0x3008},  // angle brackets: the CJK angle brackets
    {0x232A, 0x3009},
    {0x301C, 0xFF5E},  // wave dash: the full-width tilde the code page holds for it
    {0x6236, 0x6238},  // 戶, the door radical's ideograph: the code page's 戸
};

QString lookAlikeOf(char16_t unit)
{
    const auto found = std::lower_bound(std::begin(kLookAlikes), std::end(kLookAlikes), unit,
                                        [](const LookAlike &e, char16_t u) { return e.standIn < u; });
    return QString(QChar{found != std::end(kLookAlikes) && found->standIn == unit ? found->typed : unit});
}

// The character a unit of the map stands for, as UTF-16: a radical's ideograph (in its
// code-page form), a look-alike's code-page character, or the unit itself.
QString typedForm(char16_t unit)
{
    if (!isRadical(unit))
        return lookAlikeOf(unit);
    const auto found = std::lower_bound(std::begin(kSupplement), std::end(kSupplement), unit,
                                        [](const Equivalent &e, char16_t u) { return e.radical < u; });
    if (found != std::end(kSupplement) && found->radical == unit)
        return QString::fromUcs4(&found->ideograph, 1);
    const QString self(QChar{unit});
    const QString normal = self.normalized(QString::NormalizationForm_KC);
    return normal.size() == 1 ? lookAlikeOf(normal[0].unicode()) : self;
}

bool standsForAnother(char16_t unit)
{
    return typedForm(unit) != QString(QChar{unit});
}

QByteArray hexUnits(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

// A destination of the map ("<2F2D>", several units for several characters) with each unit
// named as the character it stands for.
QByteArray mendedDestination(const QByteArray &hex)
{
    QByteArray out;
    for (qsizetype at = 0; at + 4 <= hex.size(); at += 4) {
        bool ok = false;
        const auto unit = char16_t(hex.mid(at, 4).toUInt(&ok, 16));
        out += ok ? hexUnits(typedForm(unit)) : hex.mid(at, 4);
    }
    return out;
}

// The hex strings of a line of the map, in order.
std::vector<QByteArray> hexStrings(const QByteArray &line)
{
    std::vector<QByteArray> out;
    for (qsizetype at = line.indexOf('<'); at >= 0; at = line.indexOf('<', at + 1)) {
        const qsizetype end = line.indexOf('>', at);
        if (end < 0)
            break;
        out.push_back(line.mid(at + 1, end - at - 1));
        at = end;
    }
    return out;
}

// One line of a bfrange or bfchar section, mended. A range onto consecutive code points that
// holds a stand-in becomes a list, since the typed characters are not consecutive.
QByteArray mendedLine(const QByteArray &line, bool range)
{
    const std::vector<QByteArray> hex = hexStrings(line);
    if (range && hex.size() == 3 && !line.contains('[')) {
        bool ok = false;
        const uint low = hex[0].toUInt(&ok, 16);
        const uint high = hex[1].toUInt(&ok, 16);
        const uint first = hex[2].size() == 4 ? hex[2].toUInt(&ok, 16) : 0;
        if (!ok || high < low || first == 0)
            return line;
        bool holdsStandIn = false;
        for (uint i = 0; i <= high - low; ++i)
            holdsStandIn = holdsStandIn || standsForAnother(char16_t(first + i));
        if (!holdsStandIn)
            return line;
        QByteArray out = '<' + hex[0] + "> <" + hex[1] + "> [";
        for (uint i = 0; i <= high - low; ++i)
            out += '<' + hexUnits(typedForm(char16_t(first + i))) + "> ";
        return out + ']';
    }
    // A list of destinations, or a source and its destination: every destination mended.
    QByteArray out;
    qsizetype copied = 0;
    int seen = 0;
    const int sources = range ? 2 : 1;
    for (qsizetype at = line.indexOf('<'); at >= 0; at = line.indexOf('<', at + 1)) {
        const qsizetype end = line.indexOf('>', at);
        if (end < 0)
            break;
        if (seen++ >= sources) {
            out += line.mid(copied, at + 1 - copied);
            out += mendedDestination(line.mid(at + 1, end - at - 1));
            copied = end;
        }
        at = end;
    }
    return out + line.mid(copied);
}

QByteArray mendedMap(const QByteArray &map)
{
    QByteArray out;
    bool range = false;
    bool chars = false;
    for (const QByteArray &line : map.split('\n')) {
        QByteArray mended = line;
        if (line.endsWith("beginbfrange"))
            range = true;
        else if (line.startsWith("endbfrange"))
            range = false;
        else if (line.endsWith("beginbfchar"))
            chars = true;
        else if (line.startsWith("endbfchar"))
            chars = false;
        else if (range || chars)
            mended = mendedLine(line, range);
        out += mended;
        out += '\n';
    }
    out.chop(1);
    return out;
}

struct Edit {
    qsizetype at;      // where the replaced bytes began
    qsizetype length;  // how many there were
    QByteArray with;
};

// The offsets of the cross-reference table and the start of it moved by the edits before them.
QByteArray withShiftedOffsets(QByteArray pdf, const std::vector<Edit> &edits, qsizetype xrefAt)
{
    const auto shift = [&edits](qsizetype offset) {
        qsizetype moved = 0;
        for (const Edit &edit : edits)
            if (edit.at < offset)
                moved += edit.with.size() - edit.length;
        return offset + moved;
    };
    // The table: subsections "first count", then entries of twenty bytes, "n" for objects in use.
    qsizetype at = pdf.indexOf('\n', xrefAt) + 1;
    while (at > 0 && at < pdf.size() && !pdf.mid(at).startsWith("trailer")) {
        const qsizetype lineEnd = pdf.indexOf('\n', at);
        const QList<QByteArray> header = pdf.mid(at, lineEnd - at).trimmed().split(' ');
        if (header.size() != 2)
            break;
        const int count = header[1].toInt();
        at = lineEnd + 1;
        for (int i = 0; i < count && at + 20 <= pdf.size(); ++i, at += 20) {
            if (pdf[at + 17] != 'n')
                continue;
            bool ok = false;
            const qsizetype offset = pdf.mid(at, 10).toLongLong(&ok);
            if (ok)
                pdf.replace(at, 10, QByteArray::number(shift(offset)).rightJustified(10, '0'));
        }
    }
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start >= 0) {
        const qsizetype number = pdf.indexOf('\n', start) + 1;
        qsizetype numberEnd = number;
        while (numberEnd < pdf.size() && pdf[numberEnd] >= '0' && pdf[numberEnd] <= '9')
            ++numberEnd;
        bool ok = false;
        const qsizetype offset = pdf.mid(number, numberEnd - number).toLongLong(&ok);
        if (ok)
            pdf.replace(number, numberEnd - number, QByteArray::number(shift(offset)));
    }
    return pdf;
}

}  // namespace

QByteArray withIdeographs(const QByteArray &pdf)
{
    const qsizetype xrefAt = pdf.lastIndexOf("\nxref\n");
    if (!pdf.startsWith("%PDF") || xrefAt < 0)
        return pdf;
    std::vector<Edit> edits;
    for (qsizetype at = pdf.indexOf("/CMapName /Adobe-Identity-UCS"); at >= 0 && at < xrefAt;
         at = pdf.indexOf("/CMapName /Adobe-Identity-UCS", at + 1)) {
        const qsizetype stream = pdf.lastIndexOf("stream\n", at);
        const qsizetype end = pdf.indexOf("endstream", at);
        const qsizetype dictionary = pdf.lastIndexOf("<<", stream);
        const qsizetype length = pdf.indexOf("/Length ", dictionary);
        if (stream < 0 || end < 0 || dictionary < 0 || length < 0 || length > stream
            || pdf.mid(dictionary, stream - dictionary).contains("/Filter"))
            continue;
        const qsizetype contentAt = stream + 7;
        const QByteArray map = pdf.mid(contentAt, end - contentAt);
        const QByteArray mended = mendedMap(map);
        if (mended == map)
            continue;
        qsizetype numberAt = length + 8;
        qsizetype numberEnd = numberAt;
        while (numberEnd < stream && pdf[numberEnd] >= '0' && pdf[numberEnd] <= '9')
            ++numberEnd;
        const qsizetype oldLength = pdf.mid(numberAt, numberEnd - numberAt).toLongLong();
        edits.push_back({numberAt, numberEnd - numberAt, QByteArray::number(oldLength + mended.size() - map.size())});
        edits.push_back({contentAt, map.size(), mended});
        at = end;
    }
    if (edits.empty())
        return pdf;
    QByteArray out = pdf;
    // From the back, so that each edit's place still holds.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        out.replace(edit->at, edit->length, edit->with);
    qsizetype moved = 0;
    for (const Edit &edit : edits)
        moved += edit.with.size() - edit.length;
    return withShiftedOffsets(out, edits, xrefAt + moved + 1);
}

}  // namespace platform::win::PdfText
