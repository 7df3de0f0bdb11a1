#include "core/Variant.h"

#include <array>
#include <type_traits>

namespace core {

Variant Variant::null()
{
    return Variant(Storage(NullTag{}));
}

Variant Variant::date(double serial)
{
    return Variant(Storage(DateSerial{serial}));
}

Variant::Type Variant::type() const
{
    // The storage index is the type: the two lists keep the same order.
    static_assert(std::variant_size_v<Storage> == std::size_t(Type::Bytes) + 1);
    static_assert(
        std::is_same_v<std::variant_alternative_t<std::size_t(Type::Null), Storage>, NullTag>);
    static_assert(
        std::is_same_v<std::variant_alternative_t<std::size_t(Type::Date), Storage>, DateSerial>);
    return Type(m_value.index());
}

bool Variant::isNumber() const
{
    switch (type()) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

QString Variant::typeName() const
{
    static constexpr std::array<const char *, std::variant_size_v<Storage>> names = {
        "empty", "null", "boolean", "integer", "long", "double", "date", "string", "byte()"};
    return QString::fromLatin1(names[m_value.index()]);
}

}  // namespace core
