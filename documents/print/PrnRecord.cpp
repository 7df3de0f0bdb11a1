/*
 * Keeps the settings record as one block of bytes and reads or writes single values at fixed
 * offsets. Numbers are converted explicitly from and to little-endian, so the stored bytes do not
 * depend on the machine. Files go through the same block: reading accepts it only at full length,
 * and writing puts it out whole.
 */
#include "documents/print/PrnRecord.h"

#include "core/Codepage.h"
#include "core/DiagnosticLog.h"

#include <QFile>
#include <QtEndian>

namespace documents {

// A new record and one from fromBytes both hold exactly kSize bytes. The number accessors rely on
// that and check no bounds, so an offset must leave room for its value: at most 144 for 16 bits
// and 142 for 32.
PrnRecord::PrnRecord() : m_bytes(kSize, '\0') {}

std::optional<PrnRecord> PrnRecord::fromBytes(const QByteArray &bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    PrnRecord record;
    record.m_bytes = bytes.left(kSize);
    return record;
}

std::int16_t PrnRecord::i16(int offset) const
{
    return qFromLittleEndian<qint16>(m_bytes.constData() + offset);
}

void PrnRecord::setI16(int offset, std::int16_t value)
{
    // Non-const data() detaches the byte array first, so a copy of the record made earlier keeps
    // its old value.
    qToLittleEndian<qint16>(value, m_bytes.data() + offset);
}

std::uint32_t PrnRecord::u32(int offset) const
{
    return qFromLittleEndian<quint32>(m_bytes.constData() + offset);
}

void PrnRecord::setU32(int offset, std::uint32_t value)
{
    qToLittleEndian<quint32>(value, m_bytes.data() + offset);
}

QString PrnRecord::deviceName() const
{
    // Cut at the first NUL before decoding, so leftover bytes behind it never reach the name;
    // trimming then removes the blank padding.
    QByteArray name = m_bytes.mid(DeviceName, kNameBytes);
    const qsizetype nul = name.indexOf('\0');
    if (nul >= 0)
        name.truncate(nul);
    return core::cp932::decode(name).trimmed();
}

void PrnRecord::setDeviceName(const QString &name)
{
    QByteArray bytes;
    // Whole characters only: a lead byte without its trail byte would spoil the name.
    for (qsizetype i = 0; i < name.size();) {
        // A surrogate pair is encoded as one character, never as two halves.
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray character = core::cp932::encode(name.mid(i, length));
        // With 31 bytes filled, a two-byte character no longer fits: the name ends there and a
        // blank takes the last byte.
        if (bytes.size() + character.size() > kNameBytes)
            break;
        bytes += character;
        i += length;
    }
    // Padding to the full field overwrites the rest of a longer earlier name and keeps the
    // record's length unchanged.
    bytes.append(kNameBytes - bytes.size(), ' ');
    m_bytes.replace(DeviceName, kNameBytes, bytes);
}

std::optional<PrnRecord> PrnRecord::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads no more than one record, so a longer file is accepted and its tail ignored. A file
    // that cannot be opened gives nullopt without a log entry, unlike a short one.
    const QByteArray bytes = file.read(kSize);
    std::optional<PrnRecord> record = fromBytes(bytes);
    if (!record)
        core::DiagnosticLog::write(QStringLiteral("sbTvw"), QStringLiteral("tvRdPrn"),
                                   QStringLiteral("%1 holds %2 bytes, not a printer-settings record; ignored")
                                       .arg(path)
                                       .arg(bytes.size()));
    return record;
}

bool PrnRecord::writeFile(const QString &path, core::WriteFailure &failure) const
{
    return core::writeWholeFile(path, m_bytes, failure);
}

}  // namespace documents
