/*
 * Answers a bar that is being designed: Invoke supplies the ambient values, and GetExtendedControl
 * hands out one dispatch object whose sole property is "Align". The site keeps that object for its
 * whole life, so a value put through it can be read back later.
 */
#include "DesignSite.h"

#include "platform/com/Variant.h"

using namespace com;
using namespace Qt::StringLiterals;

// What the designer adds to the bar: its "Align" only.
class DesignSite::ExtendedControl final : public Object<IDispatch> {
public:
    static constexpr DispId alignId = 1;

    HRESULT GetIDsOfNames(const QString &name, DispId *id) override
    {
        if (name.compare(u"Align"_s, Qt::CaseInsensitive) != 0)
            return DISP_E_UNKNOWNNAME;
        *id = alignId;
        return S_OK;
    }

    HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) override
    {
        if (id != alignId)
            return DISP_E_MEMBERNOTFOUND;
        // A put takes its value from the first argument, and the result of the conversion becomes
        // the result of the call. Any other kind of call is treated as a read.
        if (kind == InvokeKind::PropertyPut)
            return arguments.empty() ? DISP_E_BADPARAMCOUNT : arguments.front().toInt32(m_align);
        if (result)
            *result = Variant::i4(m_align);
        return S_OK;
    }

private:
    std::int32_t m_align = 0;
};

DesignSite::DesignSite(ComPtr<IFontDisp> font) : m_font(std::move(font)), m_extended(make<ExtendedControl>()) {}

HRESULT DesignSite::GetIDsOfNames(const QString &, DispId *)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT DesignSite::Invoke(DispId id, InvokeKind, std::span<const Variant>, Variant *result)
{
    switch (id) {
    case DISPID_AMBIENT_USERMODE:
        *result = Variant::boolean(VariantFalse);
        return S_OK;
    case DISPID_AMBIENT_FONT:
        *result = Variant::dispatch(m_font.get());
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT DesignSite::GetExtendedControl(IDispatch **control)
{
    return copyTo<IDispatch>(m_extended.get(), control);
}
