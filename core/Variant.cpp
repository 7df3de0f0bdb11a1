/*
 * Holds the Variant members that depend on the order of its storage types.
 */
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

bool Variant::isNumber() const
{
    // A date is not a number here, although it is stored as a double.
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
    // Indexed by the storage index, so the names must keep the order of Storage.
    static constexpr std::array<const char *, std::variant_size_v<Storage>> names = {
        "empty", "null", "boolean", "integer", "long", "double", "date", "string", "byte()"};
    return QString::fromLatin1(names[m_value.index()]);
}

}  // namespace core
