/*
 * Turns plain-text bytes into a string and back, each way settling on an encoding by trial, with
 * CP932 as decode's last resort and encode's first choice.
 */
#include "platform/richtext/TxTextFile.h"

#include "core/Codepage.h"

#include <QStringDecoder>

namespace platform::richtext::TxTextFile {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Known only once decode has run; pure ASCII passes here too.
    if (!utf8.hasError())
        return text;
    return core::cp932::decode(bytes);
}

QByteArray encode(const QString &text)
{
    QString lines = text;
    // Folding to LF first keeps an existing CR LF from becoming CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    if (core::cp932::canEncode(lines))
        return core::cp932::encode(lines);
    return QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
}

}  // namespace platform::richtext::TxTextFile
