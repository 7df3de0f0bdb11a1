// The value type that cells, fields, settings and arguments carry through the program.
// It keeps Empty, Null and "" apart, as the slip and grid rules depend on the difference,
// and a Boolean true converts to the number -1.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

namespace core {

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Double, Date, String, Bytes };

    Variant() = default;  // Empty
    Variant(bool value) : m_value(value) {}
    Variant(std::int16_t value) : m_value(value) {}
    Variant(std::int32_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(const QString &value) : m_value(value) {}
    Variant(QString &&value) : m_value(std::move(value)) {}
    Variant(const char16_t *value) : m_value(QString::fromUtf16(value)) {}
    Variant(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}
    Variant(const QByteArray &bytes) : m_value(bytes) {}
    Variant(QByteArray &&bytes) : m_value(std::move(bytes)) {}

    // A text into a value that holds one takes the old text's place: no change of type, and no
    // value made in between, for a fill that writes texts over the texts of many cells.
    void setString(QString &&text) { m_value = std::move(text); }

    static Variant null();
    // A date is a day count from 1899-12-30 with the time of day as the fraction.
    static Variant date(double serial);

    // The storage index is the type: the two lists keep the same order.

    Type type() const { return Type(m_value.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const;  // Boolean, Integer, Long or Double

    // The lower-case name of the type as a program sees it: "empty", "null", "boolean",
    // "integer", "long", "double", "date", "string", "byte()".
    QString typeName() const;

    // Raw access; callers check type() first. Conversions live in Convert.h.
    bool boolValue() const { return std::get<bool>(m_value); }
    std::int16_t integerValue() const { return std::get<std::int16_t>(m_value); }
    std::int32_t longValue() const { return std::get<std::int32_t>(m_value); }
    double doubleValue() const { return std::get<double>(m_value); }
    double dateValue() const { return std::get<DateSerial>(m_value).serial; }
    const QString &stringValue() const { return std::get<QString>(m_value); }
    const QByteArray &bytesValue() const { return std::get<QByteArray>(m_value); }

    // Same type and same value; Empty, Null and "" are three different values.
    friend bool operator==(const Variant &a, const Variant &b) { return a.m_value == b.m_value; }

private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    struct DateSerial {
        double serial;
        friend bool operator==(DateSerial a, DateSerial b) { return a.serial == b.serial; }
    };
    using Storage = std::variant<std::monostate, NullTag, bool, std::int16_t, std::int32_t, double,
                                 DateSerial, QString, QByteArray>;
    explicit Variant(Storage storage) : m_value(std::move(storage)) {}

    Storage m_value;

    static_assert(std::variant_size_v<Storage> == std::size_t(Type::Bytes) + 1);
    static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(Type::Null), Storage>, NullTag>);
    static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(Type::Date), Storage>, DateSerial>);
};

}  // namespace core
