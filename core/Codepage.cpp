#include "core/Codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <utility>

namespace core::cp932 {
namespace {

constexpr const char *codecName = "windows-31j";

// ICU's table for the code page swaps three control codes (it maps byte 1A to U+001C, 1C to
// U+007F and 7F to U+001A); Windows keeps each as itself. Each pair is {Windows, ICU}.
constexpr std::array<std::pair<char16_t, char16_t>, 3> controlSwaps = {{
    {u'\x1A', u'\x1C'}, {u'\x1C', u'\x7F'}, {u'\x7F', u'\x1A'}}};

enum class Toward { Icu, Windows };

QString mapControls(QString text, Toward toward)
{
    for (QChar &c : text) {
        for (const auto &[windows, icu] : controlSwaps) {
            const auto [from, to] =
                toward == Toward::Icu ? std::pair(windows, icu) : std::pair(icu, windows);
            if (c == from) {
                c = to;
                break;
            }
        }
    }
    return text;
}

QStringEncoder encoder()
{
    return QStringEncoder(codecName, QStringConverter::Flag::Stateless);
}

QStringDecoder decoder()
{
    return QStringDecoder(codecName, QStringConverter::Flag::Stateless);
}

// The bytes of one character: a lead byte (81-9F, E0-FC) takes the next byte with it when
// that one can follow a lead.
qsizetype characterLength(const QByteArray &bytes, qsizetype at)
{
    const auto lead = uchar(bytes[at]);
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!isLead || at + 1 >= bytes.size())
        return 1;
    const auto trail = uchar(bytes[at + 1]);
    return trail >= 0x40 && trail <= 0xFC && trail != 0x7F ? 2 : 1;
}

// The slow path for bytes with errors: each character on its own, so that every bad one
// becomes U+FFFD (the codec would give U+001A for some, which is also a valid character).
QString decodeEach(const QByteArray &bytes)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = characterLength(bytes, at);
        QStringDecoder single = decoder();
        const QString character = single.decode(QByteArrayView(bytes).sliced(at, length));
        text += single.hasError() ? QString(QChar::ReplacementCharacter) : character;
        at += length;
    }
    return text;
}

// Characters that Japanese text typed or pasted on other systems carries in place of the code
// page's own: written as their look-alikes, as Windows does, rather than as "?".
constexpr std::array<std::pair<char16_t, char16_t>, 8> bestFit = {{
    {u'\u301C', u'\uFF5E'},  // wave dash
    {u'\u2212', u'\uFF0D'},  // minus sign
    {u'\u2016', u'\u2225'},  // double vertical line
    {u'\u2014', u'\u2015'},  // em dash
    {u'\u00A2', u'\uFFE0'},  // cent
    {u'\u00A3', u'\uFFE1'},  // pound
    {u'\u00AC', u'\uFFE2'},  // not sign
    {u'\u00A5', u'\\'},       // yen sign: the code page's backslash byte shows as yen
}};

QByteArray encodeOne(QStringView character)
{
    QStringEncoder single = encoder();
    const QByteArray bytes = single.encode(character);
    return single.hasError() ? QByteArray() : bytes;
}

// One code point's bytes, its look-alike's when the code page lacks it; empty when it has no
// form at all.
QByteArray encodeWithBestFit(QStringView character)
{
    const QByteArray bytes = encodeOne(character);
    if (!bytes.isEmpty() || character.size() != 1)
        return bytes;
    for (const auto &[from, to] : bestFit) {
        if (character.front() == QChar(from))
            return encodeOne(QStringView(&to, 1));
    }
    return bytes;
}

// The slow path for text with characters outside the code page: each code point on its own.
QByteArray encodeEach(const QString &text, const QByteArray &missing, bool *lacked)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QByteArray character = encodeWithBestFit(QStringView(text).sliced(at, length));
        if (character.isEmpty() && lacked)
            *lacked = true;
        bytes += character.isEmpty() ? missing : character;
        at += length;
    }
    return bytes;
}

// The bytes lie in JIS X 0201 and in JIS X 0208's rows 1 to 8 and 16 to 84; the code page's own
// rows lie between and after.
bool shiftJisBytes(const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = uchar(bytes[at]);
        if (lead < 0x80 || (lead >= 0xA1 && lead <= 0xDF)) {
            ++at;
            continue;
        }
        if (!((lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA)))
            return false;
        at += 2;
    }
    return true;
}

}  // namespace

QByteArray encode(const QString &text)
{
    return encode(text, QByteArray("?"), nullptr);
}

QByteArray encode(const QString &text, const QByteArray &missing, bool *lacked)
{
    const QString icuText = mapControls(text, Toward::Icu);
    QStringEncoder whole = encoder();
    const QByteArray bytes = whole.encode(icuText);
    return whole.hasError() ? encodeEach(icuText, missing, lacked) : bytes;
}

bool isShiftJis(QStringView text)
{
    QStringEncoder whole = encoder();
    const QByteArray bytes = whole.encode(mapControls(text.toString(), Toward::Icu));
    if (!whole.hasError())
        return shiftJisBytes(bytes);
    // Characters outside the code page: each on its own, through its look-alike.
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QByteArray character = encodeWithBestFit(text.sliced(at, length));
        if (character.isEmpty() || !shiftJisBytes(character))
            return false;
        at += length;
    }
    return true;
}

QString decode(const QByteArray &bytes, bool *ok)
{
    QStringDecoder whole = decoder();
    QString text = whole.decode(bytes);
    if (ok)
        *ok = !whole.hasError();
    if (whole.hasError())
        text = decodeEach(bytes);
    return mapControls(text, Toward::Windows);
}

bool canEncode(const QString &text)
{
    QStringEncoder whole = encoder();
    const QByteArray bytes = whole.encode(mapControls(text, Toward::Icu));  // encodes on conversion
    return !whole.hasError();
}

qsizetype byteLength(const QString &text)
{
    return encode(text).size();
}

}  // namespace core::cp932
