// Bounded little-endian reading of one stream. Every read checks its offset and length against
// the stream and throws FormatError otherwise, so that a parser can never read past its input;
// the codec's public entry catches the error and answers false with its text.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>

namespace platform::wordfile {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString &reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(QByteArray bytes, QString name) : m_bytes(std::move(bytes)), m_name(std::move(name)) {}

    qsizetype size() const { return m_bytes.size(); }
    const QString &name() const { return m_name; }

    // Throws unless [offset, offset + length) lies inside the stream.
    void require(std::int64_t offset, std::int64_t length, const char *what) const;

    std::uint8_t u8(std::int64_t offset) const;
    std::uint16_t u16(std::int64_t offset) const;
    std::int16_t i16(std::int64_t offset) const { return static_cast<std::int16_t>(u16(offset)); }
    std::uint32_t u32(std::int64_t offset) const;
    QByteArray mid(std::int64_t offset, std::int64_t length, const char *what) const;

private:
    QByteArray m_bytes;
    QString m_name;
};

}  // namespace platform::wordfile
