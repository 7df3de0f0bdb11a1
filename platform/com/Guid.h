// 128-bit identifiers of classes, interfaces and libraries. Written as
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; in a stream as 16 bytes, the first three groups
// little-endian.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace com {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // For identifiers written in the source: a malformed literal does not compile.
    static consteval Guid literal(std::string_view text)
    {
        const std::optional<Guid> guid = parse(text);
        if (!guid)
            throw std::invalid_argument("malformed identifier");
        return *guid;
    }

    static std::optional<Guid> fromString(const QString &text);
    static Guid fromBytes(const QByteArray &bytes);  // the first 16 bytes

    QString toString() const;  // upper-case hexadecimal, with braces
    QByteArray toBytes() const;

    friend constexpr bool operator==(const Guid &, const Guid &) = default;

    static constexpr std::optional<Guid> parse(std::string_view text)
    {
        if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-'
            || text[14] != '-' || text[19] != '-' || text[24] != '-')
            return std::nullopt;
        std::uint64_t high = 0;  // data1, data2 and data3
        std::uint64_t low = 0;   // data4
        int digits = 0;
        for (char c : text.substr(1, 36)) {
            if (c == '-')
                continue;
            int value = 0;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (c >= 'a' && c <= 'f')
                value = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value = c - 'A' + 10;
            else
                return std::nullopt;
            std::uint64_t &half = digits < 16 ? high : low;
            half = half << 4 | static_cast<std::uint64_t>(value);
            ++digits;
        }
        Guid guid;
        guid.data1 = static_cast<std::uint32_t>(high >> 32);
        guid.data2 = static_cast<std::uint16_t>(high >> 16);
        guid.data3 = static_cast<std::uint16_t>(high);
        for (int i = 0; i < 8; ++i)
            guid.data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
        return guid;
    }
};

}  // namespace com
