#include "slip/ValueCompare.h"

#include "core/Convert.h"

namespace slip {

namespace {

bool isNumeric(const core::Variant &value)
{
    return value.isNumber() || value.type() == core::Variant::Type::Date;
}

// Read by type where it is held: a save compares thousands of them.
double numberOf(const core::Variant &value)
{
    using Type = core::Variant::Type;
    switch (value.type()) {
    case Type::Integer:
        return value.integerValue();
    case Type::Long:
        return value.longValue();
    case Type::Double:
        return value.doubleValue();
    case Type::Date:
        return value.dateValue();
    default:
        return core::CDbl(value);  // a Boolean as the program reads it: true is -1
    }
}

}  // namespace

bool valuesDiffer(const core::Variant &a, const core::Variant &b)
{
    using Type = core::Variant::Type;
    // Two texts, the save's usual pair, are compared before the rules for the other kinds.
    if (a.type() == Type::String && b.type() == Type::String)
        return a.stringValue() != b.stringValue();
    if (a.isNull() || b.isNull())
        return false;
    if (a.isEmpty() && b.isEmpty())
        return false;
    if (a.isEmpty() || b.isEmpty()) {
        const core::Variant &other = a.isEmpty() ? b : a;
        if (other.type() == Type::String)
            return !other.stringValue().isEmpty();
        if (isNumeric(other))
            return numberOf(other) != 0;
        return true;
    }
    if (isNumeric(a) && isNumeric(b))
        return numberOf(a) != numberOf(b);
    if (a.type() == Type::Bytes && b.type() == Type::Bytes)
        return a.bytesValue() != b.bytesValue();
    return true;
}

bool isNewRowKey(const core::Variant &key)
{
    if (key.isEmpty() || key.isNull())
        return true;
    if (key.type() == core::Variant::Type::String)
        return key.stringValue().isEmpty();
    return key.isNumber() && core::CDbl(key) == 0;
}

}  // namespace slip
