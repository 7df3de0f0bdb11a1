// The printer-settings record of a document kind: 146 bytes, little-endian, text in CP932, the
// first 102 laid out like the platform's device mode up to the form name. The bytes are kept
// whole, so that values the program does not read travel unchanged from file to file.
#pragma once

#include "core/WholeFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace documents {

class PrnRecord {
public:
    static constexpr int kSize = 146;
    static constexpr int kNameBytes = 32;

    // Field offsets.
    enum Offset : int {
        DeviceName = 0,
        SpecVersion = 32,
        DriverVersion = 34,
        Size = 36,
        DriverExtra = 38,
        Fields = 40,
        Orientation = 44,
        PaperSize = 46,
        PaperLength = 48,
        PaperWidth = 50,
        Scale = 52,
        Copies = 54,
        DefaultSource = 56,
        PrintQuality = 58,
        Color = 60,
        Duplex = 62,
        YResolution = 64,
        TTOption = 66,
        Collate = 68,
        FormName = 70,
        LogPixels = 102,
        BitsPerPel = 104,
        PelsWidth = 106,
    };

    // Field-mask bits.
    enum Field : std::uint32_t {
        FieldOrientation = 0x1,
        FieldPaperSize = 0x2,
        FieldPaperLength = 0x4,
        FieldPaperWidth = 0x8,
        FieldScale = 0x10,
        FieldDefaultSource = 0x200,
        FieldPrintQuality = 0x400,
        FieldColor = 0x800,
        FieldDuplex = 0x1000,
    };

    // All zero.
    PrnRecord();
    // The first 146 bytes; nullopt when there are fewer.
    static std::optional<PrnRecord> fromBytes(const QByteArray &bytes);
    const QByteArray &bytes() const { return m_bytes; }

    std::int16_t i16(int offset) const;
    void setI16(int offset, std::int16_t value);
    std::uint32_t u32(int offset) const;
    void setU32(int offset, std::uint32_t value);

    // The device name without surrounding blanks and NULs.
    QString deviceName() const;
    // Written in CP932, cut at 32 bytes without splitting a double-byte character, padded with
    // blanks.
    void setDeviceName(const QString &name);

    // A file shorter than the record is not one: it is ignored and noted in the diagnostic log.
    static std::optional<PrnRecord> readFile(const QString &path);
    // The record as the file's whole content, or false with the failure and the file as it was.
    bool writeFile(const QString &path, core::WriteFailure &failure) const;

private:
    QByteArray m_bytes;
};

}  // namespace documents
