/*
 * Converts between text and CP932 bytes, for blank-padded fields of fixed width and for whole
 * files. Writing goes through encode, which reports replaced characters in a flag; writeFile turns
 * that flag into the panel warning itself, while users of encode and field get the flag.
 */
#include "output/AnsiText.h"

#include "core/Codepage.h"
#include "core/Messages.h"
#include "core/WholeFile.h"

#include <QFile>

namespace output::ansi {
namespace {

// "〓" in CP932.
const QByteArray kGeta("\x81\xac", 2);

// The gap from 0xa0 to 0xdf holds the half-width katakana, which are single bytes.
bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

}  // namespace

QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QByteArray encode(const QString &text, bool *lacked)
{
    return core::cp932::encode(text, kGeta, lacked);
}

QByteArray field(const QString &text, int width, bool *lacked)
{
    const QByteArray bytes = encode(text, lacked);
    qsizetype cut = 0;
    // "Aあ" is three bytes. At width 2 the "A" fits, the next character would end at 3, and the
    // result is "A" and one blank.
    while (cut < bytes.size()) {
        const qsizetype step = isLeadByte(static_cast<unsigned char>(bytes[cut])) ? 2 : 1;
        if (cut + step > width)
            break;
        cut += step;
    }
    return bytes.left(cut) + QByteArray(width - cut, ' ');
}

QString readField(const QByteArray &bytes)
{
    // Cutting at the NUL can expose blanks that stood before it, hence the second trim.
    QString text = trimBlanks(core::cp932::decode(bytes));
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        text.truncate(nul);
    return trimBlanks(text);
}

bool writeFile(const QString &path, const QString &text, QString *error)
{
    bool lacked = false;
    if (core::WriteFailure failure; !core::writeWholeFile(path, encode(text, &lacked), failure)) {
        if (error)
            *error = failure.message();
        return false;
    }
    if (lacked)
        warnLacked();
    return true;
}

QString readFile(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? core::cp932::decode(file.readAll()) : QString();
}

void warnLacked()
{
    Sys::syPanelTx(QStringLiteral("コード表にない文字を〓で書きました"), Sys::PanelWarning);
}

}  // namespace output::ansi
