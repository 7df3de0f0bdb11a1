#include "platform/win/PdfText.h"

#include "core/WholeFile.h"

#include <QFile>
#include <QPrinter>

#include <vector>

namespace platform::win::PdfText {
namespace {

// The radical blocks: the Kangxi radicals and the CJK radicals supplement.
bool isRadical(char16_t unit)
{
    return unit >= 0x2E80 && unit <= 0x2FDF;
}

// The ideograph a radical stands for; the unit itself when it stands for none.
char16_t ideographOf(char16_t unit)
{
    if (!isRadical(unit))
        return unit;
    const QString normal = QString(QChar(unit)).normalized(QString::NormalizationForm_KC);
    return normal.size() == 1 ? normal[0].unicode() : unit;
}

QByteArray hexUnit(char16_t unit)
{
    return QByteArray::number(unit, 16).toUpper().rightJustified(4, '0');
}

// A destination of the map ("<2F2D>", several units for several characters) with its radicals
// named as their ideographs.
QByteArray mendedDestination(const QByteArray &hex)
{
    QByteArray out;
    for (qsizetype at = 0; at + 4 <= hex.size(); at += 4) {
        bool ok = false;
        const auto unit = char16_t(hex.mid(at, 4).toUInt(&ok, 16));
        out += ok ? hexUnit(ideographOf(unit)) : hex.mid(at, 4);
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
// holds a radical becomes a list, since the ideographs are not consecutive.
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
        bool holdsRadical = false;
        for (uint i = 0; i <= high - low; ++i)
            holdsRadical = holdsRadical || isRadical(char16_t(first + i));
        if (!holdsRadical)
            return line;
        QByteArray out = '<' + hex[0] + "> <" + hex[1] + "> [";
        for (uint i = 0; i <= high - low; ++i)
            out += '<' + hexUnit(ideographOf(char16_t(first + i))) + "> ";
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

bool mendFile(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = in.readAll();
    in.close();
    const QByteArray mended = withIdeographs(pdf);
    if (mended == pdf)
        return true;
    QString error;
    return core::writeWholeFile(path, mended, error);
}

void mendPrinted(const QPagedPaintDevice &device)
{
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        mendFile(printer->outputFileName());
}

}  // namespace platform::win::PdfText
