// What the control tells a design-time property browser: its property pages, the texts and
// choices of its enumerated properties, and the category of each property.
#include "keybar/Fkey.h"

#include "keybar/FkChoices.h"
#include "keybar/FkPropertyTable.h"

#include <new>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// The control's own category.
constexpr PropCat layoutCategory = static_cast<PropCat>(1);

// Decides which properties count as enumerated; the three browsing methods that call it share this
// one answer. Null means no list of choices, which GetDisplayString() and GetPredefinedStrings()
// report as S_FALSE and GetPredefinedValue() as E_FAIL. The tables are static, so callers never
// free the result.
const FkChoices *choicesOf(DispId id)
{
    switch (id) {
    case DISPID_Appearance: return &FkChoices::appearance;
    case DISPID_BorderStyle: return &FkChoices::borderStyle;
    case DISPID_ButtonStyle: return &FkChoices::buttonStyle;
    case DISPID_MousePointer: return &FkChoices::mousePointer;
    default: return nullptr;
    }
}

// An id without a case of its own, such as that of ActiveKeySet, falls to PROPCAT_Misc. A new
// property therefore shows up there until it is listed here.
PropCat categoryOf(DispId id)
{
    switch (id) {
    case DISPID_Enabled:
    case DISPID_AllowButtonEffect:
    case DISPID_ShowTips:
    case DISPID_UsePressColor:
    case DISPID_KeyRepeat:
    case DISPID_InteractiveMouse:
        return PROPCAT_Behavior;
    case DISPID_Appearance:
    case DISPID_BackColor:
    case DISPID_BorderStyle:
    case DISPID_ButtonHeight:
    case DISPID_ButtonStyle:
    case DISPID_ButtonWidth:
    case DISPID_ColGroups:
    case DISPID_PressColor:
    case DISPID_Rows:
        return PROPCAT_Appearance;
    case DISPID_ColSpacing:
    case DISPID_GroupSpacing:
    case DISPID_MarginBottom:
    case DISPID_MarginLeft:
    case DISPID_MarginRight:
    case DISPID_MarginTop:
    case DISPID_RowSpacing:
        return layoutCategory;
    default:
        return PROPCAT_Misc;
    }
}

}  // namespace

HRESULT Fkey::GetPages(std::vector<Guid> *pages)
{
    if (!pages)
        return E_POINTER;
    pages->assign(FkPropertyTable::pages.begin(), FkPropertyTable::pages.end());
    return S_OK;
}

// Active sets show their key, enumerated properties the text of their current choice. S_FALSE for
// the rest leaves the text untouched.
HRESULT Fkey::GetDisplayString(DispId id, QString *text)
{
    if (!text)
        return E_POINTER;
    // The active sets come first because their values are objects, which have no number to look up
    // among choices.
    if (id == DISPID_ActiveKeySet) {
        *text = m_activeKeySet ? m_activeKeySet->key() : u"None"_s;
        return S_OK;
    }
    if (id == DISPID_ActiveStyleSet) {
        *text = m_activeStyleSet ? m_activeStyleSet->key() : u"None"_s;
        return S_OK;
    }
    const FkChoices *choices = choicesOf(id);
    if (!choices)
        return S_FALSE;
    Variant value;
    std::int32_t number = 0;
    // Reads the value by id as an automation client would, so no second switch over the getters is
    // needed here.
    if (const HRESULT hr = Invoke(id, InvokeKind::PropertyGet, {}, &value); failed(hr))
        return hr;
    value.toInt32(number);
    // Looks up the value's place in the table, not the value itself. A number without an entry
    // gives a negative position and is shown as digits: an unlisted 7 reads "7".
    const int position = choices->positionOf(number);
    *text = position >= 0 ? choices->text(position) : QString::number(number);
    return S_OK;
}

HRESULT Fkey::MapPropertyToPage(DispId id, Guid *page)
{
    if (!page)
        return E_POINTER;
    // Only the two active-set properties are tied to a page.
    if (id != DISPID_ActiveKeySet && id != DISPID_ActiveStyleSet)
        return E_NOTIMPL;
    *page = CLSID_GenPg;
    return S_OK;
}

// The cookies are positions in the choice table, not property values: three choices give 0, 1 and
// 2. GetPredefinedValue() turns a cookie back into the value, so both must use the same table
// order.
HRESULT Fkey::GetPredefinedStrings(DispId id, QStringList *strings, std::vector<std::uint32_t> *cookies)
{
    if (!strings || !cookies)
        return E_POINTER;
    const FkChoices *choices = choicesOf(id);
    if (!choices)
        return S_FALSE;
    // Both lists are built locally and moved out at the end, so running out of memory leaves the
    // caller's lists as they were, and the exception does not cross the COM boundary.
    try {
        QStringList texts;
        std::vector<std::uint32_t> positions;
        for (int i = 0; i < choices->count(); ++i) {
            texts << choices->text(i);
            positions.push_back(static_cast<std::uint32_t>(i));
        }
        *strings = std::move(texts);
        *cookies = std::move(positions);
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Cookie 1, for example, yields the value of the table's second entry, whatever number that is.
HRESULT Fkey::GetPredefinedValue(DispId id, std::uint32_t cookie, Variant *value)
{
    if (!value)
        return E_POINTER;
    const FkChoices *choices = choicesOf(id);
    if (!choices)
        return E_FAIL;
    *value = Variant::i4(choices->valueAt(static_cast<int>(cookie)));
    return S_OK;
}

HRESULT Fkey::MapPropertyToCategory(DispId id, PropCat *category)
{
    if (!category)
        return E_POINTER;
    *category = categoryOf(id);
    return S_OK;
}

HRESULT Fkey::GetCategoryName(PropCat category, std::int32_t, QString *name)
{
    if (!name)
        return E_POINTER;
    // Only the control's own category is named here. The standard PROPCAT categories are negative
    // numbers that the browser names itself. The locale is ignored, so the name is the same in
    // every language.
    if (category != layoutCategory)
        return E_FAIL;
    *name = u"Layout"_s;
    return S_OK;
}

HRESULT Fkey::GetProperties(std::vector<PropertyDescription> *properties)
{
    return dispatchTable().describe(properties);
}

}  // namespace keybar
