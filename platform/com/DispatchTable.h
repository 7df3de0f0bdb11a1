// Late binding for an interface I, built from a table of its members: each entry names a member,
// gives its number and points at the C++ member that does the work. Arguments are converted to
// the member's parameter types by the automation rules; a last parameter that is a pointer to a
// value (or to an interface pointer) receives the result.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/com/IPropertyTypes.h"
#include "platform/com/Variant.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

namespace com {

// The name is enough for the type comparison in propertyKind. Binding a member that takes this
// pointer needs the complete class, because Arg tests its base class.
class IPictureDisp;

namespace dispatch_detail {

// Conversion rules for one parameter type: Holder stores the value during the call, in fills it
// from a Variant, pass hands it to the member, slot gives the address for a result, and out wraps
// that result. The general template has no body, so binding a member with an unsupported type does
// not compile.
template <class T, class = void>
struct Arg;

// Shared part for types stored as they are. pass returns a reference, so the same holder serves
// parameters taken by value and by const reference.
template <class T>
struct ValueArg {
    using Holder = T;
    static Holder &pass(Holder &h) { return h; }
    static Holder *slot(Holder &h) { return &h; }
};

template <>
struct Arg<std::int16_t> : ValueArg<std::int16_t> {
    static HRESULT in(const Variant &v, Holder &h) { return v.toInt16(h); }
    static Variant out(Holder &h) { return Variant::i2(h); }
};

template <>
struct Arg<std::int32_t> : ValueArg<std::int32_t> {
    static HRESULT in(const Variant &v, Holder &h) { return v.toInt32(h); }
    static Variant out(Holder &h) { return Variant::i4(h); }
};

// Colours: a negative Long is the same colour as its unsigned bits (system colours 0x800000nn).
template <>
struct Arg<std::uint32_t> : ValueArg<std::uint32_t> {
    static HRESULT in(const Variant &v, Holder &h)
    {
        // Signed values keep their bits instead of going through the unsigned conversion:
        // -2147483643 becomes 0x80000005.
        if (v.type() == VT_I4 || v.type() == VT_INT) {
            h = static_cast<std::uint32_t>(v.integerValue());
            return S_OK;
        }
        return v.toUInt32(h);
    }
    static Variant out(Holder &h) { return Variant::ui4(h); }
};

template <>
struct Arg<VariantBool> : ValueArg<VariantBool> {
    static HRESULT in(const Variant &v, Holder &h) { return v.toBool(h); }
    static Variant out(Holder &h) { return Variant::boolean(h); }
};

template <>
struct Arg<Currency> : ValueArg<Currency> {
    static HRESULT in(const Variant &v, Holder &h) { return v.toCurrency(h); }
    static Variant out(Holder &h) { return Variant::currency(h); }
};

template <>
struct Arg<QString> : ValueArg<QString> {
    static HRESULT in(const Variant &v, Holder &h) { return v.toString(h); }
    static Variant out(Holder &h) { return Variant::string(h); }
};

template <>
struct Arg<Variant> : ValueArg<Variant> {
    static HRESULT in(const Variant &v, Holder &h)
    {
        h = v;
        return S_OK;
    }
    static Variant out(Holder &h) { return h; }
};

// Enumerations travel as Longs.
template <class E>
struct Arg<E, std::enable_if_t<std::is_enum_v<E> && !std::is_same_v<E, VariantBool>>> : ValueArg<E> {
    static HRESULT in(const Variant &v, E &h)
    {
        std::int32_t value = 0;
        const HRESULT hr = v.toInt32(value);
        // Assigned even after a failed conversion; invoke then stops before the member is called,
        // so that value is not used.
        h = static_cast<E>(value);
        return hr;
    }
    static Variant out(E &h) { return Variant::i4(static_cast<std::int32_t>(h)); }
};

// Interface pointers are held in a ComPtr, which keeps the reference obtained from QueryInterface,
// or the one the member hands out, until the call is over.
template <class I>
struct Arg<I *, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
    using Holder = ComPtr<I>;
    static HRESULT in(const Variant &v, Holder &h)
    {
        if (!v.isObject())
            return DISP_E_TYPEMISMATCH;
        // An object Variant that holds null is a valid argument: the holder stays empty and the
        // member receives a null pointer.
        if (!v.unknownValue())
            return S_OK;
        return v.unknownValue()->QueryInterface(I::iid, reinterpret_cast<void **>(h.put()));
    }
    static I *pass(Holder &h) { return h.get(); }
    static I **slot(Holder &h) { return h.put(); }
    static Variant out(Holder &h)
    {
        // An interface derived from IDispatch is returned as such, so that a late-bound caller can
        // go on calling members on it.
        if constexpr (std::is_base_of_v<IDispatch, I>)
            return Variant::dispatch(h.get());
        else
            return Variant::unknown(h.get());
    }
};

// Tells results from inputs by type alone: QString * and I ** are results, while I * and pointers
// to const are not.
template <class P>
constexpr bool isOutParameter = std::is_pointer_v<P> && !std::is_const_v<std::remove_pointer_t<P>>
    && !std::is_base_of_v<IUnknown, std::remove_pointer_t<P>>;

// Only the last parameter can be the result; a pointer further to the front counts as an input.
// The empty list is handled apart because it has no last element to index.
template <class... Params>
constexpr bool lastIsOut()
{
    if constexpr (sizeof...(Params) == 0)
        return false;
    else
        return isOutParameter<std::tuple_element_t<sizeof...(Params) - 1, std::tuple<Params...>>>;
}

// What a getter that takes no argument reads, as a property kind; null for any other getter.
// Colours are the only unsigned 32-bit values that cross these interfaces.
template <class... Params>
constexpr std::optional<PropertyKind> propertyKind()
{
    if constexpr (sizeof...(Params) != 1 || !lastIsOut<Params...>()) {
        return std::nullopt;
    } else {
        using Out = std::remove_pointer_t<std::tuple_element_t<0, std::tuple<Params...>>>;
        if constexpr (std::is_same_v<Out, OleColor>)
            return PropertyKind::Color;
        else if constexpr (std::is_same_v<Out, IPictureDisp *>)
            return PropertyKind::Picture;
        else
            return PropertyKind::Other;
    }
}

// Strips const and reference, so const QString & uses the rules of QString.
template <class T>
using InArg = Arg<std::decay_t<T>>;

// Picks the caller's argument, then the default at the same position. An argument marked as
// missing counts as not given. Defaults are matched by position too, so a default for the third
// parameter alone needs missing Variants in the first two places. Null means that the parameter
// has no value at all.
inline const Variant *argumentAt(std::span<const Variant> arguments, std::span<const Variant> defaults, std::size_t i)
{
    if (i < arguments.size() && !arguments[i].isMissing())
        return &arguments[i];
    if (i < defaults.size() && !defaults[i].isMissing())
        return &defaults[i];
    return nullptr;
}

// Converts the arguments into holders, calls the member and wraps its result. In lists the
// positions of the inputs only; a result parameter is not among them and is supplied here from a
// holder of its own.
template <class I, class... Params, std::size_t... In>
HRESULT invoke(I &object, HRESULT (I::*member)(Params...), std::span<const Variant> arguments,
               std::span<const Variant> defaults, Variant *result, std::index_sequence<In...>)
{
    using Tuple = std::tuple<Params...>;
    // Too many arguments are refused; too few are left to the defaults.
    if (arguments.size() > sizeof...(In))
        return DISP_E_BADPARAMCOUNT;
    std::tuple<typename InArg<std::tuple_element_t<In, Tuple>>::Holder...> holders;
    HRESULT hr = S_OK;
    // The position arrives as a type, because std::get and the tuple element need it at compile
    // time. The fold below runs from left to right, and after the first failure the other
    // conversions are skipped, so the first error is the one returned and the member is not
    // called.
    [[maybe_unused]] auto convert = [&](auto index) {
        constexpr std::size_t i = decltype(index)::value;
        if (failed(hr))
            return;
        const Variant *argument = argumentAt(arguments, defaults, i);
        hr = argument ? InArg<std::tuple_element_t<i, Tuple>>::in(*argument, std::get<i>(holders)) : DISP_E_PARAMNOTFOUND;
    };
    (convert(std::integral_constant<std::size_t, In>{}), ...);
    if (failed(hr))
        return hr;
    if constexpr (lastIsOut<Params...>()) {
        using Out = Arg<std::remove_pointer_t<std::tuple_element_t<sizeof...(Params) - 1, Tuple>>>;
        // Value-initialised, so a number that the member leaves unwritten reads as zero.
        typename Out::Holder value{};
        hr = (object.*member)(InArg<std::tuple_element_t<In, Tuple>>::pass(std::get<In>(holders))..., Out::slot(value));
        // The caller may pass no result pointer; the member still gets a valid slot.
        if (succeeded(hr) && result)
            *result = Out::out(value);
    } else {
        hr = (object.*member)(InArg<std::tuple_element_t<In, Tuple>>::pass(std::get<In>(holders))...);
        if (result)
            *result = Variant();
    }
    return hr;
}

}  // namespace dispatch_detail

// Maps member numbers to handlers for an interface I. The table is filled by chained calls to get,
// put, putRef, method and property; after that, a client turns a name into a number with idOfName
// and calls through invoke. The object is passed to each call, so one table can serve many
// objects.
template <class I>
class DispatchTable {
public:
    using Handler = std::function<HRESULT(I &, std::span<const Variant>, Variant *)>;

    template <class... Params>
    DispatchTable &get(const QString &name, DispId id, HRESULT (I::*member)(Params...), std::vector<Variant> defaults = {})
    {
        add(name, id, InvokeKind::PropertyGet, bind(member, std::move(defaults)));
        // add has just made or found the member, so this finds the same one and records what
        // describe needs.
        entry(name, id).kind = dispatch_detail::propertyKind<Params...>();
        return *this;
    }
    template <class... Params>
    DispatchTable &put(const QString &name, DispId id, HRESULT (I::*member)(Params...))
    {
        return add(name, id, InvokeKind::PropertyPut, bind(member, {}));
    }
    template <class... Params>
    DispatchTable &putRef(const QString &name, DispId id, HRESULT (I::*member)(Params...))
    {
        return add(name, id, InvokeKind::PropertyPutRef, bind(member, {}));
    }
    template <class... Params>
    DispatchTable &method(const QString &name, DispId id, HRESULT (I::*member)(Params...), std::vector<Variant> defaults = {})
    {
        return add(name, id, InvokeKind::Method, bind(member, std::move(defaults)));
    }
    // Registers both accessors under one number, which makes them one member with two handlers. If
    // the getter takes no argument, describe lists it.
    template <class Getter, class Putter>
    DispatchTable &property(const QString &name, DispId id, Getter getter, Putter putter)
    {
        return get(name, id, getter).put(name, id, putter);
    }

    HRESULT idOfName(const QString &name, DispId *id) const
    {
        if (!id)
            return E_POINTER;
        // Names match without regard to case, and the first match in table order wins.
        for (const Member &m : m_members) {
            if (m.name.compare(name, Qt::CaseInsensitive) == 0) {
                *id = m.id;
                return S_OK;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }

    // The properties that can be read without arguments and written, in table order.
    HRESULT describe(std::vector<PropertyDescription> *properties) const
    {
        if (!properties)
            return E_POINTER;
        properties->clear();
        for (const Member &m : m_members) {
            const bool writable = m.handlers[slot(InvokeKind::PropertyPut)] || m.handlers[slot(InvokeKind::PropertyPutRef)];
            // A getter that takes an index has no kind, so such a property is not listed even if
            // it can be written.
            if (m.kind && writable)
                properties->push_back(PropertyDescription{m.name, m.id, *m.kind});
        }
        return S_OK;
    }

    HRESULT invoke(I &object, DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) const
    {
        const Member *member = find(id);
        if (!member)
            return DISP_E_MEMBERNOTFOUND;
        const Handler *handler = &member->handlers[slot(kind)];
        // A method call may read a property and a property read may call a method, as
        // automation clients mix the two.
        if (!*handler && kind == InvokeKind::Method)
            handler = &member->handlers[slot(InvokeKind::PropertyGet)];
        else if (!*handler && kind == InvokeKind::PropertyGet)
            handler = &member->handlers[slot(InvokeKind::Method)];
        // Puts have no substitute: a missing put does not fall back to putRef, nor the other way
        // round.
        if (!*handler)
            return DISP_E_MEMBERNOTFOUND;
        return (*handler)(object, arguments, result);
    }

private:
    // One entry per number. An empty handler means that the member does not support that kind of
    // call.
    struct Member {
        QString name;
        DispId id;
        std::array<Handler, 4> handlers;
        std::optional<PropertyKind> kind;  // set by a getter without arguments
    };

    // Fixes the position of each kind in Member::handlers; a further kind needs both a case here
    // and a larger array.
    static std::size_t slot(InvokeKind kind)
    {
        switch (kind) {
        case InvokeKind::Method: return 0;
        case InvokeKind::PropertyGet: return 1;
        case InvokeKind::PropertyPut: return 2;
        case InvokeKind::PropertyPutRef: return 3;
        }
        return 0;
    }

    template <class... Params>
    static Handler bind(HRESULT (I::*member)(Params...), std::vector<Variant> defaults)
    {
        // The result parameter is not counted as an input: a getter with parameters (std::int32_t,
        // QString *) has one input, so a second argument gives DISP_E_BADPARAMCOUNT.
        constexpr std::size_t inputs = sizeof...(Params) - (dispatch_detail::lastIsOut<Params...>() ? 1 : 0);
        // The handler owns its defaults, so they live as long as the table entry and the span made
        // from them stays valid during the call.
        return [member, defaults = std::move(defaults)](I &object, std::span<const Variant> arguments, Variant *result) {
            return dispatch_detail::invoke(object, member, arguments, defaults, result, std::make_index_sequence<inputs>{});
        };
    }

    DispatchTable &add(const QString &name, DispId id, InvokeKind kind, Handler handler)
    {
        // Registering the same number and kind again replaces the earlier handler.
        entry(name, id).handlers[slot(kind)] = std::move(handler);
        return *this;
    }

    // The member with the number, made on first mention.
    Member &entry(const QString &name, DispId id)
    {
        // Only the number is compared: a later registration with another name joins the existing
        // member, which keeps its first name.
        auto found = std::find_if(m_members.begin(), m_members.end(), [id](const Member &m) { return m.id == id; });
        if (found != m_members.end())
            return *found;
        // The reference holds only until the next member is added, since the vector may move its
        // elements; callers here use it at once.
        return m_members.emplace_back(Member{name, id, {}, std::nullopt});
    }

    const Member *find(DispId id) const
    {
        for (const Member &m : m_members)
            if (m.id == id)
                return &m;
        return nullptr;
    }


    // In order of first mention, which is the order that idOfName searches and describe reports.
    std::vector<Member> m_members;
};

}  // namespace com
