/*
 * Implements the function key bar as a COM control: its properties, active sets, events and its
 * place in a container. A typical setter checks the value, stores it and calls propertyChanged,
 * which marks the control as modified, asks for a redraw and tells the property sinks. Painting
 * and hit testing belong to an FkBarWindow that InPlaceActivate makes, so the code here has to
 * cope with having no window. Several answers depend on the container's user mode, which is asked
 * of the client site each time. FinalConstruct makes the collections and has to run before the
 * sets are used.
 */
#include "keybar/Fkey.h"

#include "keybar/FkBarWindow.h"
#include "keybar/FkModule.h"
#include "keybar/pages/FkAboutBox.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ObjectStream.h"
#include "platform/com/OleColor.h"
#include "platform/com/UiThread.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// Shared body of the plain getters. The null check on the out pointer sits here, so the one-line
// getters below need none of their own.
template <class T>
HRESULT getValue(const T &field, T *value)
{
    if (!value)
        return E_POINTER;
    *value = field;
    return S_OK;
}

// Flags are kept as bool and become a VariantBool, where true is -1, only on the way out.
HRESULT getFlag(bool field, VariantBool *value)
{
    return getValue(toVariantBool(field), value);
}

}  // namespace

// The connection points exist from here on, while the collections and the default key set follow
// in FinalConstruct. Until then m_keySets and m_styleSets are null.
Fkey::Fkey(IUnknown *outer)
    : Object(outer), m_moduleLock(FkModule::instance().lock()), m_events(make<ConnectionPoint<IFkeyEvents>>()),
      m_propertySinks(make<ConnectionPoint<IPropertyNotifySink>>())
{
    // Qt widgets may be used only on the GUI thread, and this control creates and repaints one.
    requireUiThread("Pellor10");
}

Fkey::~Fkey()
{
    // Comes first, so that the hook registry no longer knows the control while it is being taken
    // apart.
    FkModule::instance().hookRegistry().UnregisterHookClient(this);
    destroyBarWindow();
    // Sets and collections that a host still holds outlive the control.
    if (m_keySets)
        m_keySets->detachControl();
    if (m_styleSets)
        m_styleSets->detachControl();
    // A host can hold the active sets too. The bar is deleted only later, so they have to let go
    // of it here rather than go on asking it to repaint.
    if (m_activeKeySet)
        m_activeKeySet->setWindow(nullptr);
    if (m_activeStyleSet)
        m_activeStyleSet->setWindow(nullptr);
}

HRESULT Fkey::FinalConstruct()
{
    m_styleSets = make<FkStyleSets>(this);
    m_keySets = make<FkKeySets>(this);
    // Assigned directly, since there is no window to pass on yet and nobody to notify. A new
    // control thus has an active key set, but no active style set until one is chosen.
    m_activeKeySet = m_keySets->AddElement(u"Default"_s, -1);
    // Without the hook the control still works; it only hears no function keys.
    FkModule::instance().hookRegistry().RegisterHookClient(this);
    ApplyLayout();
    // Written to the fields and not through the setters, so that a new control is not marked as
    // modified.
    m_backColor = systemButtonFace;
    m_pressColor = systemButtonFace;
    m_version = QString::fromUtf16(FkModule::version);
    return S_OK;
}

// ---- change protocol

void Fkey::propertyChanged(DispId id)
{
    // The new value has to be stored before this runs, because a sink may read the property back
    // from inside its handler.
    m_modified = true;
    reportViewChange();
    notifyChanged(id);
}

void Fkey::reportViewChange()
{
    // Redraw holds painting back only at run time. At design time a change is shown even while
    // Redraw is off.
    if (!m_redraw && ambientUserMode())
        return;
    // update() only schedules a paint, so several changes in a row can end in a single one.
    // Without a window the container's view sink hears of the change instead.
    if (m_window)
        m_window->update();
    else if (m_viewSink)
        m_viewSink->OnViewChange();
}

void Fkey::notifyChanged(DispId id)
{
    m_propertySinks->forEach([id](IPropertyNotifySink &sink) { sink.OnChanged(id); });
}

// Asks the property sinks before a value changes; in this file setMouseIcon does so. S_FALSE is a
// veto, after which the remaining sinks are not asked, because && skips the call. Other results,
// failures included, count as consent, and without a sink the answer is yes.
bool Fkey::requestEdit(DispId id)
{
    bool allowed = true;
    m_propertySinks->forEach([&](IPropertyNotifySink &sink) {
        if (allowed && sink.OnRequestEdit(id) == S_FALSE)
            allowed = false;
    });
    return allowed;
}

bool Fkey::ApplyLayout()
{
    // One pressed state is needed per button, that is rows times the columns of all groups. The
    // product is taken in 64 bits: 32767 rows of 100000 columns would be 3276700000, past the
    // 32-bit limit of 2147483647. False means that the capacity could not be had.
    return m_pressedButtons.ensureCapacity(static_cast<long long>(m_rows) * m_columnGroups.columnTotal());
}

void Fkey::repaintNow()
{
    // repaint() paints before it returns, without waiting for the event loop. m_redraw is not
    // looked at here, so the callers test it first.
    if (m_window) {
        m_window->update();
        m_window->repaint();
    }
}

HRESULT Fkey::putExtent(std::int32_t &field, std::int32_t value, DispId id)
{
    // Zero is a valid extent. A negative value is refused before the field is touched and before
    // anyone is told. A value equal to the old one is still announced, as no comparison is made.
    if (value < 0)
        return CTL_E_INVALIDPROPERTYVALUE;
    field = value;
    propertyChanged(id);
    return S_OK;
}

// Only -1 is true.
HRESULT Fkey::putFlag(bool &field, VariantBool value, DispId id)
{
    // A host that passes 1 for true therefore switches the flag off, while put_Enabled takes any
    // value but 0 as true.
    field = value == VariantTrue;
    propertyChanged(id);
    return S_OK;
}

HRESULT Fkey::putColor(OleColor &field, OleColor value, DispId id)
{
    // No value is refused: the colour is kept exactly as it was given.
    field = value;
    propertyChanged(id);
    return S_OK;
}

// Enumerations are tested on their low 16 bits as a signed number; the value that passed is the
// one kept.
template <class E>
HRESULT Fkey::putEnumeration(E &field, E value, int high, DispId id)
{
    // For example, 65537 (0x10001) has the low half 1 and is kept as 1, while 32768 (0x8000)
    // becomes -32768 and is refused.
    const auto low = static_cast<std::int16_t>(value);
    if (low < 0 || low > high)
        return CTL_E_INVALIDPROPERTYVALUE;
    field = static_cast<E>(low);
    propertyChanged(id);
    return S_OK;
}

// ---- simple properties

HRESULT Fkey::get_AllowButtonEffect(VariantBool *value) { return getFlag(m_allowButtonEffect, value); }
HRESULT Fkey::put_AllowButtonEffect(VariantBool value) { return putFlag(m_allowButtonEffect, value, DISPID_AllowButtonEffect); }
HRESULT Fkey::get_BackColor(OleColor *value) { return getValue(m_backColor, value); }
HRESULT Fkey::put_BackColor(OleColor value) { return putColor(m_backColor, value, DISPID_BackColor); }
HRESULT Fkey::get_ButtonHeight(std::int32_t *value) { return getValue(m_buttonHeight, value); }
HRESULT Fkey::put_ButtonHeight(std::int32_t value) { return putExtent(m_buttonHeight, value, DISPID_ButtonHeight); }
HRESULT Fkey::get_ButtonWidth(std::int32_t *value) { return getValue(m_buttonWidth, value); }
HRESULT Fkey::put_ButtonWidth(std::int32_t value) { return putExtent(m_buttonWidth, value, DISPID_ButtonWidth); }
HRESULT Fkey::get_ColSpacing(std::int32_t *value) { return getValue(m_colSpacing, value); }
HRESULT Fkey::put_ColSpacing(std::int32_t value) { return putExtent(m_colSpacing, value, DISPID_ColSpacing); }
HRESULT Fkey::get_GroupSpacing(std::int32_t *value) { return getValue(m_groupSpacing, value); }
HRESULT Fkey::put_GroupSpacing(std::int32_t value) { return putExtent(m_groupSpacing, value, DISPID_GroupSpacing); }
HRESULT Fkey::get_MarginBottom(std::int32_t *value) { return getValue(m_marginBottom, value); }
HRESULT Fkey::put_MarginBottom(std::int32_t value) { return putExtent(m_marginBottom, value, DISPID_MarginBottom); }
HRESULT Fkey::get_MarginLeft(std::int32_t *value) { return getValue(m_marginLeft, value); }
HRESULT Fkey::put_MarginLeft(std::int32_t value) { return putExtent(m_marginLeft, value, DISPID_MarginLeft); }
HRESULT Fkey::get_MarginRight(std::int32_t *value) { return getValue(m_marginRight, value); }
HRESULT Fkey::put_MarginRight(std::int32_t value) { return putExtent(m_marginRight, value, DISPID_MarginRight); }
HRESULT Fkey::get_MarginTop(std::int32_t *value) { return getValue(m_marginTop, value); }
HRESULT Fkey::put_MarginTop(std::int32_t value) { return putExtent(m_marginTop, value, DISPID_MarginTop); }
HRESULT Fkey::get_PressColor(OleColor *value) { return getValue(m_pressColor, value); }
HRESULT Fkey::put_PressColor(OleColor value) { return putColor(m_pressColor, value, DISPID_PressColor); }
HRESULT Fkey::get_RowSpacing(std::int32_t *value) { return getValue(m_rowSpacing, value); }
HRESULT Fkey::put_RowSpacing(std::int32_t value) { return putExtent(m_rowSpacing, value, DISPID_RowSpacing); }
HRESULT Fkey::get_ShowTips(VariantBool *value) { return getFlag(m_showTips, value); }
HRESULT Fkey::put_ShowTips(VariantBool value) { return putFlag(m_showTips, value, DISPID_ShowTips); }
HRESULT Fkey::get_UsePressColor(VariantBool *value) { return getFlag(m_usePressColor, value); }
HRESULT Fkey::put_UsePressColor(VariantBool value) { return putFlag(m_usePressColor, value, DISPID_UsePressColor); }
HRESULT Fkey::get_KeyRepeat(VariantBool *value) { return getFlag(m_keyRepeat, value); }
HRESULT Fkey::put_KeyRepeat(VariantBool value) { return putFlag(m_keyRepeat, value, DISPID_KeyRepeat); }
HRESULT Fkey::get_InteractiveMouse(VariantBool *value) { return getFlag(m_interactiveMouse, value); }
HRESULT Fkey::put_InteractiveMouse(VariantBool value) { return putFlag(m_interactiveMouse, value, DISPID_InteractiveMouse); }
HRESULT Fkey::get_Appearance(fkAppearanceConst *value) { return getValue(m_appearance, value); }
// The number handed to putEnumeration is the highest one allowed, so 0 to 3 pass here.
HRESULT Fkey::put_Appearance(fkAppearanceConst value) { return putEnumeration(m_appearance, value, 3, DISPID_Appearance); }
HRESULT Fkey::get_BorderStyle(fkBorderStyleConst *value) { return getValue(m_borderStyle, value); }
HRESULT Fkey::put_BorderStyle(fkBorderStyleConst value) { return putEnumeration(m_borderStyle, value, 1, DISPID_BorderStyle); }
HRESULT Fkey::get_ButtonStyle(fkButtonStyleConst *value) { return getValue(m_buttonStyle, value); }
HRESULT Fkey::put_ButtonStyle(fkButtonStyleConst value) { return putEnumeration(m_buttonStyle, value, 3, DISPID_ButtonStyle); }

HRESULT Fkey::get_KeySets(IFkKeySets **value)
{
    return copyTo<IFkKeySets>(m_keySets.get(), value);
}

HRESULT Fkey::get_StyleSets(IFkStyleSets **value)
{
    return copyTo<IFkStyleSets>(m_styleSets.get(), value);
}

HRESULT Fkey::get_Version(QString *value)
{
    return getValue(m_version, value);
}

HRESULT Fkey::get_ColGroups(QString *value)
{
    return getValue(m_columnGroups.text(), value);
}

HRESULT Fkey::put_ColGroups(const QString &value)
{
    if (!FkStream::holds(value))
        return CTL_E_INVALIDPROPERTYVALUE;
    // Parsed into a local first, so that a text that fails leaves the groups in use as they are.
    FkColumnGroups groups;
    if (const HRESULT hr = FkColumnGroups::parse(value, groups); failed(hr))
        return hr;
    // A bar with more buttons than can be had is refused like any other invalid value.
    if (!m_pressedButtons.ensureCapacity(static_cast<long long>(m_rows) * groups.columnTotal()))
        return CTL_E_INVALIDPROPERTYVALUE;
    // ApplyLayout asks for the same capacity that was granted just above, so its result needs no
    // test here.
    m_columnGroups = groups;
    ApplyLayout();
    propertyChanged(DISPID_ColGroups);
    return S_OK;
}

HRESULT Fkey::get_Rows(std::int16_t *value)
{
    // put_Rows takes a 16-bit number, so the cast loses nothing of a count set there.
    return getValue(static_cast<std::int16_t>(m_rows), value);
}

HRESULT Fkey::put_Rows(std::int16_t value)
{
    if (value <= 0)
        return CTL_E_INVALIDPROPERTYVALUE;
    // ApplyLayout reads m_rows, so the new count has to be stored before it can be tried. When
    // there is no room for that many buttons, the previous count is put back.
    const std::int32_t previous = m_rows;
    m_rows = value;
    if (!ApplyLayout())
        m_rows = previous;
    propertyChanged(DISPID_Rows);
    return S_OK;
}

HRESULT Fkey::get_Enabled(VariantBool *value)
{
    return getFlag(m_enabled, value);
}

// Any value but 0 enables. No view change: the window is enabled or disabled itself.
HRESULT Fkey::put_Enabled(VariantBool value)
{
    m_enabled = value != VariantFalse;
    // Without a window only the field is kept; attachWindow passes it on to the window that comes
    // later.
    if (m_window) {
        m_window->setEnabled(m_enabled);
        if (m_redraw)
            repaintNow();
    }
    m_modified = true;
    notifyChanged(DISPID_Enabled);
    return S_OK;
}

HRESULT Fkey::get_Redraw(VariantBool *value)
{
    return getFlag(m_redraw, value);
}

// Not a saved property: no change mark and no notification.
HRESULT Fkey::put_Redraw(VariantBool value)
{
    // Setters skip the window's update while Redraw is off at run time, so switching it on paints
    // at once to catch up. Only -1 counts as true here too: 1 turns Redraw off.
    m_redraw = value == VariantTrue;
    if (m_redraw)
        repaintNow();
    return S_OK;
}

HRESULT Fkey::get_MousePointer(fkMousePointerConst *value)
{
    if (!value)
        return E_POINTER;
    *value = m_mousePointer;
    // Reading also refreshes the pointer in effect, because the user mode may have changed since
    // the property was set. At design time fkDefault is in effect, though the caller still gets
    // the stored value.
    m_effectiveMousePointer = ambientUserMode() ? m_mousePointer : fkDefault;
    return S_OK;
}

HRESULT Fkey::put_MousePointer(fkMousePointerConst value)
{
    // The valid values are a run from fkDefault to fkSizeAll plus fkCustom on its own.
    // putEnumeration knows only one upper limit and could not express that.
    const auto low = static_cast<std::int16_t>(value);
    if ((low < fkDefault || low > fkSizeAll) && low != fkCustom)
        return CTL_E_INVALIDPROPERTYVALUE;
    m_mousePointer = static_cast<fkMousePointerConst>(low);
    if (ambientUserMode())
        m_effectiveMousePointer = m_mousePointer;
    propertyChanged(DISPID_MousePointer);
    return S_OK;
}

HRESULT Fkey::get_aln(std::int16_t *value)
{
    return getValue(m_aln, value);
}

// Only stored: the container's alignment is no change of the control.
HRESULT Fkey::put_aln(std::int16_t value)
{
    if (value < 0 || value > 4)
        return CTL_E_INVALIDPROPERTYVALUE;
    m_aln = value;
    return S_OK;
}

// For design time only; at run time the call is an error. The answer counts from 1 so that 0 can
// stand for no active set: the set at position 0 of the collection gives 1.
HRESULT Fkey::get_aksi(std::int32_t *value)
{
    if (!value)
        return E_POINTER;
    if (ambientUserMode())
        return CTL_E_GETNOTSUPPORTEDATRUNTIME;
    *value = m_activeKeySet ? m_keySets->positionOf(m_activeKeySet.get()) + 1 : 0;
    return S_OK;
}

// Follows the rules of get_aksi. As a new control has no active style set, the design-time answer
// is 0 until one is chosen.
HRESULT Fkey::get_assi(std::int32_t *value)
{
    if (!value)
        return E_POINTER;
    if (ambientUserMode())
        return CTL_E_GETNOTSUPPORTEDATRUNTIME;
    *value = m_activeStyleSet ? m_styleSets->positionOf(m_activeStyleSet.get()) + 1 : 0;
    return S_OK;
}

// A miss is no error: without a window, a button under the point or an active key set, the caller
// gets S_OK and fkNoFKey. That value is therefore written before the first of these tests.
HRESULT Fkey::FKeyFromPoint(std::int16_t X, std::int16_t Y, fkFKeyConst *key)
{
    if (!key)
        return E_POINTER;
    *key = fkNoFKey;
    const FkBarWindow *bar = barWindow();
    const std::optional<FkBarLayout::Hit> hit = bar ? bar->HitTestButton(QPoint(X, Y)) : std::nullopt;
    if (!hit || !m_activeKeySet)
        return S_OK;
    // The first item on the button decides, also when it is disabled.
    for (int i = 0; i < m_activeKeySet->itemCount(); ++i) {
        // Items are matched by the button they sit on, but it is their place in the set that gives
        // the key: the item at index 4 answers 5, whichever button it is on. An item from
        // itemsPerSet on has no such number, so it ends the search with fkNoFKey still in place.
        if (m_activeKeySet->item(i)->buttonIndex() == hit->position) {
            if (i < FkKeySet::itemsPerSet)
                *key = static_cast<fkFKeyConst>(i + 1);
            break;
        }
    }
    return S_OK;
}

HRESULT Fkey::AboutBox()
{
    FkAboutBox::run(QApplication::activeWindow());
    return S_OK;
}

HRESULT Fkey::Refresh()
{
    // With Redraw off the call does nothing and still succeeds.
    if (m_redraw)
        repaintNow();
    return S_OK;
}

// ---- MouseIcon

HRESULT Fkey::putref_MouseIcon(IPictureDisp *value)
{
    return setMouseIcon(value, false);
}

HRESULT Fkey::put_MouseIcon(IPictureDisp *value)
{
    return setMouseIcon(value, true);
}

HRESULT Fkey::get_MouseIcon(IPictureDisp **value)
{
    return copyTo(m_mouseIcon.get(), value);
}

// With copy false the caller's own picture object is kept, so the control shares it with the host;
// with copy true a duplicate is kept. A veto by a sink gives S_FALSE, which is a success code, so
// a host that needs to know has to compare the result itself.
HRESULT Fkey::setMouseIcon(IPictureDisp *picture, bool copy)
{
    if (!requestEdit(DISPID_MouseIcon))
        return S_FALSE;
    if (picture) {
        ComPtr<IPicture> typed = queryInterface<IPicture>(picture);
        if (!typed)
            return E_NOINTERFACE;
        // The result of get_Type is not tested. If the call writes nothing, this preset value is
        // neither an icon nor an empty picture and is refused below.
        std::int16_t type = PictureUninitialized;
        typed->get_Type(&type);
        if (type != PictureIcon && type != PictureNone) {
            // An HRESULT carries no text, so the message and its source travel in the error info.
            // It names IFkey, the interface for which InterfaceSupportsErrorInfo answers S_OK.
            ErrorInfo info;
            info.description = u"Invalid picture for MouseIcon specified"_s;
            ClassRegistry::progIdFromClassId(CLSID_Fkey, &info.source);
            info.interfaceId = IFkey::iid;
            setErrorInfo(info);
            return CTL_E_INVALIDPICTURE;
        }
        m_mouseIcon = copy ? queryInterface<IPictureDisp>(copyObject(picture).get()) : ComPtr<IPictureDisp>(picture);
        if (type == PictureIcon) {
            QImage image;
            typed->get_Handle(&image);
            m_customCursor = QCursor(QPixmap::fromImage(image));
        }
    } else {
        m_mouseIcon.reset();
        m_customCursor = QCursor(Qt::ArrowCursor);
    }
    m_modified = true;
    notifyChanged(DISPID_MouseIcon);
    reportViewChange();
    // Walks over a copy of the list, because a sink may call DAdvise or DUnadvise from its handler
    // and so invalidate iterators into m_dataSinks. The counted pointers in the copy also keep the
    // sinks alive until the loop is done.
    for (const auto &[cookie, sink] : std::vector(m_dataSinks))
        sink->OnDataChange();
    return S_OK;
}

// ---- active sets

bool Fkey::SetActiveKeySet(FkKeySet *set)
{
    // Only a set of this control's own collection can become active. Null is accepted and leaves
    // the control without an active set.
    if (set && m_keySets->positionOf(set) < 0)
        return false;
    // The old set lets go of the window before the new one gets it. When both are the same set, as
    // in a call from attachWindow, it ends up with the current window.
    if (m_activeKeySet)
        m_activeKeySet->setWindow(nullptr);
    // The new pointer takes its reference before the old one is released, so passing the set that
    // is already active cannot destroy it halfway.
    m_activeKeySet = ComPtr<FkKeySet>(set);
    if (m_activeKeySet)
        m_activeKeySet->setWindow(m_window);
    return true;
}

// Neither marks the control as modified nor notifies anyone. The property setters do that
// themselves, while attachWindow only renews the window of an unchanged choice.
bool Fkey::SetActiveStyleSet(FkStyleSet *set)
{
    if (set && m_styleSets->positionOf(set) < 0)
        return false;
    if (m_activeStyleSet)
        m_activeStyleSet->setWindow(nullptr);
    m_activeStyleSet = ComPtr<FkStyleSet>(set);
    if (m_activeStyleSet)
        m_activeStyleSet->setWindow(m_window);
    return true;
}

void Fkey::forgetKeySet(const FkKeySet *set)
{
    if (m_activeKeySet.get() == set)
        m_activeKeySet.reset();
}

// FkStyleSets::releaseElement calls this after taking the window away from the set, so only the
// reference is left to drop. No other set takes its place.
void Fkey::forgetStyleSet(const FkStyleSet *set)
{
    if (m_activeStyleSet.get() == set)
        m_activeStyleSet.reset();
}

HRESULT Fkey::get_ActiveKeySet(Variant *value)
{
    if (!value)
        return E_POINTER;
    // At run time the host gets the set itself, or an empty value when none is active. At design
    // time it gets text, the key of the set or <None>.
    if (ambientUserMode())
        *value = m_activeKeySet ? Variant::dispatch(static_cast<IFkKeySet *>(m_activeKeySet.get())) : Variant();
    else
        *value = Variant::string(m_activeKeySet ? m_activeKeySet->key() : u"<None>"_s);
    return S_OK;
}

// Takes an object, a key or a position. A null object clears the choice by way of
// putref_ActiveKeySet, while an empty key is an error and does not clear it.
HRESULT Fkey::put_ActiveKeySet(const Variant &value)
{
    if (value.isObject())
        return value.unknownValue() ? putActiveKeySetObject(value.unknownValue()) : putref_ActiveKeySet(value);
    FkKeySet *found = nullptr;
    if (value.type() == VT_BSTR) {
        if (value.stringValue().isEmpty())
            return CTL_E_INVALIDUSEOFNULL;
        found = m_keySets->FindElementByKey(value.stringValue());
    } else {
        // Whatever is neither an object nor a string has to convert to a number, and a failed
        // conversion is passed on to the caller.
        std::int32_t position = 0;
        if (const HRESULT hr = value.toInt32(position); failed(hr))
            return hr;
        found = m_keySets->elementAtPosition(position);
    }
    if (!found)
        return CTL_E_INVALIDPROPERTYVALUE;
    // Naming the active set again is no change, so the control is not marked as modified and no
    // sink is called.
    if (found == m_activeKeySet.get())
        return S_OK;
    SetActiveKeySet(found);
    propertyChanged(DISPID_ActiveKeySet);
    return S_OK;
}

// A value that is no object is passed over with S_OK. A null object clears the choice, which is
// announced only if there was one to clear.
HRESULT Fkey::putref_ActiveKeySet(const Variant &value)
{
    if (!value.isObject())
        return S_OK;
    if (value.unknownValue())
        return putActiveKeySetObject(value.unknownValue());
    if (m_activeKeySet) {
        SetActiveKeySet(nullptr);
        propertyChanged(DISPID_ActiveKeySet);
    }
    return S_OK;
}

// An object that is no set of this control is refused after the change protocol has run.
HRESULT Fkey::putActiveKeySetObject(IUnknown *object)
{
    ComPtr<IFkKeySet> set;
    if (const HRESULT hr = object->QueryInterface(IFkKeySet::iid, reinterpret_cast<void **>(set.put())); failed(hr))
        return hr;
    // Looks for the object among the control's own sets by comparing addresses. Both sides are
    // IFkKeySet pointers, because an object with several bases can have a different address for
    // each of them.
    FkKeySet *member = nullptr;
    for (int i = 0; i < m_keySets->size(); ++i)
        if (static_cast<IFkKeySet *>(m_keySets->at(i)) == set.get())
            member = m_keySets->at(i);
    if (member && member == m_activeKeySet.get())
        return S_OK;
    // The test of member keeps a foreign object from reaching SetActiveKeySet as null, which would
    // be accepted there and clear the choice.
    const bool accepted = member && SetActiveKeySet(member);
    propertyChanged(DISPID_ActiveKeySet);
    return accepted ? S_OK : CTL_E_INVALIDPROPERTYVALUE;
}

HRESULT Fkey::get_ActiveStyleSet(Variant *value)
{
    if (!value)
        return E_POINTER;
    if (ambientUserMode())
        *value = m_activeStyleSet ? Variant::dispatch(static_cast<IFkStyleSet *>(m_activeStyleSet.get())) : Variant();
    else
        *value = Variant::string(m_activeStyleSet ? m_activeStyleSet->key() : u"<None>"_s);
    return S_OK;
}

// The order of the checks is that of put_ActiveKeySet: object, then key, then position, with an
// empty key refused.
HRESULT Fkey::put_ActiveStyleSet(const Variant &value)
{
    if (value.isObject())
        return value.unknownValue() ? putActiveStyleSetObject(value.unknownValue()) : putref_ActiveStyleSet(value);
    FkStyleSet *found = nullptr;
    if (value.type() == VT_BSTR) {
        if (value.stringValue().isEmpty())
            return CTL_E_INVALIDUSEOFNULL;
        found = m_styleSets->FindElementByKey(value.stringValue());
    } else {
        std::int32_t position = 0;
        if (const HRESULT hr = value.toInt32(position); failed(hr))
            return hr;
        found = m_styleSets->elementAtPosition(position);
    }
    if (!found)
        return CTL_E_INVALIDPROPERTYVALUE;
    if (found == m_activeStyleSet.get())
        return S_OK;
    SetActiveStyleSet(found);
    propertyChanged(DISPID_ActiveStyleSet);
    return S_OK;
}

// As with key sets, a null object clears the choice and a value that is no object is passed over.
HRESULT Fkey::putref_ActiveStyleSet(const Variant &value)
{
    if (!value.isObject())
        return S_OK;
    if (value.unknownValue())
        return putActiveStyleSetObject(value.unknownValue());
    if (m_activeStyleSet) {
        SetActiveStyleSet(nullptr);
        propertyChanged(DISPID_ActiveStyleSet);
    }
    return S_OK;
}

// Unlike key sets, a refused style set leaves no trace of the change protocol.
HRESULT Fkey::putActiveStyleSetObject(IUnknown *object)
{
    ComPtr<IFkStyleSet> set;
    if (const HRESULT hr = object->QueryInterface(IFkStyleSet::iid, reinterpret_cast<void **>(set.put())); failed(hr))
        return hr;
    // A null member means that the object is not one of this library's sets. A set of another
    // control gets past this point, but SetActiveStyleSet does not find it in the collection and
    // refuses it.
    FkStyleSet *member = FkStyleSet::fromInterface(set.get());
    if (member && member == m_activeStyleSet.get())
        return S_OK;
    if (!member || !SetActiveStyleSet(member))
        return CTL_E_INVALIDPROPERTYVALUE;
    propertyChanged(DISPID_ActiveStyleSet);
    return S_OK;
}

// ---- late binding and connection points

HRESULT Fkey::GetIDsOfNames(const QString &name, DispId *id)
{
    // A late-bound caller turns a name into an id here and passes that id to Invoke; both use the
    // same table.
    return dispatchTable().idOfName(name, id);
}

HRESULT Fkey::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

const DispatchTable<IFkey> &Fkey::dispatchTable()
{
    using I = IFkey;
    // Built on the first call and then shared by all controls, as a local static is initialized
    // only once. Entries name members of IFkey, so calls reach this class through virtual
    // dispatch. A putRef entry has the same name and id as its property, and the invoke kind tells
    // them apart. A new member of the interface can be called by name only once it is listed here.
    static const DispatchTable<I> table = DispatchTable<I>()
        .property(u"MouseIcon"_s, DISPID_MouseIcon, &I::get_MouseIcon, &I::put_MouseIcon)
        .putRef(u"MouseIcon"_s, DISPID_MouseIcon, &I::putref_MouseIcon)
        .property(u"ActiveKeySet"_s, DISPID_ActiveKeySet, &I::get_ActiveKeySet, &I::put_ActiveKeySet)
        .putRef(u"ActiveKeySet"_s, DISPID_ActiveKeySet, &I::putref_ActiveKeySet)
        .property(u"ActiveStyleSet"_s, DISPID_ActiveStyleSet, &I::get_ActiveStyleSet, &I::put_ActiveStyleSet)
        .putRef(u"ActiveStyleSet"_s, DISPID_ActiveStyleSet, &I::putref_ActiveStyleSet)
        .property(u"AllowButtonEffect"_s, DISPID_AllowButtonEffect, &I::get_AllowButtonEffect, &I::put_AllowButtonEffect)
        .property(u"BackColor"_s, DISPID_BackColor, &I::get_BackColor, &I::put_BackColor)
        .property(u"ButtonHeight"_s, DISPID_ButtonHeight, &I::get_ButtonHeight, &I::put_ButtonHeight)
        .property(u"ButtonWidth"_s, DISPID_ButtonWidth, &I::get_ButtonWidth, &I::put_ButtonWidth)
        .property(u"ColGroups"_s, DISPID_ColGroups, &I::get_ColGroups, &I::put_ColGroups)
        .property(u"ColSpacing"_s, DISPID_ColSpacing, &I::get_ColSpacing, &I::put_ColSpacing)
        .property(u"Enabled"_s, DISPID_Enabled, &I::get_Enabled, &I::put_Enabled)
        .property(u"GroupSpacing"_s, DISPID_GroupSpacing, &I::get_GroupSpacing, &I::put_GroupSpacing)
        .get(u"KeySets"_s, DISPID_KeySets, &I::get_KeySets)
        .property(u"MarginBottom"_s, DISPID_MarginBottom, &I::get_MarginBottom, &I::put_MarginBottom)
        .property(u"MarginLeft"_s, DISPID_MarginLeft, &I::get_MarginLeft, &I::put_MarginLeft)
        .property(u"MarginRight"_s, DISPID_MarginRight, &I::get_MarginRight, &I::put_MarginRight)
        .property(u"MarginTop"_s, DISPID_MarginTop, &I::get_MarginTop, &I::put_MarginTop)
        .property(u"PressColor"_s, DISPID_PressColor, &I::get_PressColor, &I::put_PressColor)
        .property(u"Redraw"_s, DISPID_Redraw, &I::get_Redraw, &I::put_Redraw)
        .property(u"Rows"_s, DISPID_Rows, &I::get_Rows, &I::put_Rows)
        .property(u"RowSpacing"_s, DISPID_RowSpacing, &I::get_RowSpacing, &I::put_RowSpacing)
        .property(u"ShowTips"_s, DISPID_ShowTips, &I::get_ShowTips, &I::put_ShowTips)
        .get(u"StyleSets"_s, DISPID_StyleSets, &I::get_StyleSets)
        .property(u"UsePressColor"_s, DISPID_UsePressColor, &I::get_UsePressColor, &I::put_UsePressColor)
        .property(u"KeyRepeat"_s, DISPID_KeyRepeat, &I::get_KeyRepeat, &I::put_KeyRepeat)
        .property(u"InteractiveMouse"_s, DISPID_InteractiveMouse, &I::get_InteractiveMouse, &I::put_InteractiveMouse)
        .get(u"Version"_s, DISPID_Version, &I::get_Version)
        .property(u"Appearance"_s, DISPID_Appearance, &I::get_Appearance, &I::put_Appearance)
        .property(u"BorderStyle"_s, DISPID_BorderStyle, &I::get_BorderStyle, &I::put_BorderStyle)
        .property(u"ButtonStyle"_s, DISPID_ButtonStyle, &I::get_ButtonStyle, &I::put_ButtonStyle)
        .property(u"MousePointer"_s, DISPID_MousePointer, &I::get_MousePointer, &I::put_MousePointer)
        .property(u"_aln"_s, DISPID_aln, &I::get_aln, &I::put_aln)
        .get(u"_assi"_s, DISPID_assi, &I::get_assi)
        .get(u"_aksi"_s, DISPID_aksi, &I::get_aksi)
        .method(u"AboutBox"_s, DISPID_AboutBox, &I::AboutBox)
        .method(u"FKeyFromPoint"_s, DISPID_FKeyFromPoint, &I::FKeyFromPoint)
        .method(u"Refresh"_s, DISPID_Refresh, &I::Refresh);
    return table;
}

// Offers the control's own events and the property notifications. For any other interface the out
// pointer is null and the result an error.
HRESULT Fkey::FindConnectionPoint(const Guid &interfaceId, IConnectionPoint **point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (interfaceId == IFkeyEvents::iid)
        return copyTo<IConnectionPoint>(m_events.get(), point);
    if (interfaceId == IPropertyNotifySink::iid)
        return copyTo<IConnectionPoint>(m_propertySinks.get(), point);
    return CONNECT_E_NOCONNECTION;
}

HRESULT Fkey::InterfaceSupportsErrorInfo(const Guid &interfaceId)
{
    return interfaceId == IFkey::iid ? S_OK : S_FALSE;
}

// ---- events

template <class Call>
void Fkey::fire(Call call)
{
    // A sink may let go of the control from inside its handler.
    const ComPtr<IFkey> self(this);
    m_events->forEach(call);
}

void Fkey::fireFKeyPress(std::int16_t keyIndex, fkShiftStateConst shiftState, VariantBool &handled)
{
    // The sinks all get the address of the same flag, so a later sink sees, and can overwrite,
    // what an earlier one put there. The caller reads the final value after the call.
    fire([&](IFkeyEvents &sink) { sink.FKeyPress(keyIndex, shiftState, &handled); });
}

void Fkey::fireShiftStateDown(fkShiftStateConst shiftState)
{
    fire([&](IFkeyEvents &sink) { sink.ShiftStateDown(shiftState); });
}

void Fkey::fireShiftStateUp(fkShiftStateConst shiftState)
{
    fire([&](IFkeyEvents &sink) { sink.ShiftStateUp(shiftState); });
}

void Fkey::fireMouseDown(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y)
{
    fire([&](IFkeyEvents &sink) { sink.MouseDown(button, shift, x, y); });
}

void Fkey::fireMouseUp(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y)
{
    fire([&](IFkeyEvents &sink) { sink.MouseUp(button, shift, x, y); });
}

void Fkey::fireMouseMove(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y)
{
    fire([&](IFkeyEvents &sink) { sink.MouseMove(button, shift, x, y); });
}

void Fkey::fireMouseEnter()
{
    fire([](IFkeyEvents &sink) { sink.MouseEnter(); });
}

void Fkey::fireMouseExit()
{
    fire([](IFkeyEvents &sink) { sink.MouseExit(); });
}

// ---- container

HRESULT Fkey::SetClientSite(IUnknown *site)
{
    // The ambient properties and the extended control are reached through this site. While there
    // is none, ambientUserMode answers false and the control acts as at design time.
    m_clientSite = ComPtr<IUnknown>(site);
    return S_OK;
}

HRESULT Fkey::GetClientSite(IUnknown **site)
{
    return copyTo(m_clientSite.get(), site);
}

HRESULT Fkey::OnAmbientPropertyChange(DispId id)
{
    // DISPID_AMBIENT_ALL stands for a change of several or unnamed ambient properties, so the font
    // is read again then too. Only the control's default font is renewed; style sets have their
    // own copies.
    if (id == DISPID_AMBIENT_FONT || id == DISPID_AMBIENT_ALL) {
        takeAmbientFont();
        if (m_redraw)
            repaintNow();
    }
    return S_OK;
}

HRESULT Fkey::InPlaceActivate(QWidget *parent, const QRect &position)
{
    if (!parent)
        return E_INVALIDARG;
    // A second activation changes nothing: the bar that exists keeps its parent and its position.
    if (barWindow())
        return S_OK;
    auto *bar = new FkBarWindow(*this, parent);
    // Position, enabled state, alignment and active sets are all in place before show(), so the
    // first paint finds them ready.
    bar->setGeometry(position);
    m_position = position;
    attachWindow(bar);
    bar->show();
    return S_OK;
}

HRESULT Fkey::InPlaceDeactivate()
{
    // The bar is found through m_window, so it has to be dealt with before attachWindow clears
    // that pointer and takes the window away from the active sets.
    destroyBarWindow();
    attachWindow(nullptr);
    // With no position stored, SetObjectRects cannot take the next rectangle for a repeat of the
    // last one.
    m_position.reset();
    return S_OK;
}

HRESULT Fkey::GetWindow(QWidget **window)
{
    if (!window)
        return E_POINTER;
    *window = m_window;
    return m_window ? S_OK : E_FAIL;
}

// Each placement first reads the container's alignment back. A new rectangle moves the window
// (which repaints it) and sets the extent in HIMETRIC.
HRESULT Fkey::SetObjectRects(const QRect &position)
{
    // Comes before the early return, so that a new alignment is noticed even when the rectangle
    // stays the same.
    readContainerAlignment();
    if (position == m_position)
        return S_OK;
    m_position = position;
    if (m_window)
        m_window->setGeometry(position);
    // Without a window, the platform's standard 96 pixels per inch.
    const int dpiX = m_window ? m_window->logicalDpiX() : 96;
    const int dpiY = m_window ? m_window->logicalDpiY() : 96;
    // HIMETRIC has 2540 units to the inch, and adding half the divisor rounds to the nearest unit:
    // 100 pixels at 96 per inch give (254000 + 48) / 96 = 2646, where plain division would give
    // 2645. In 32 bits the product would overflow from a width of 845467 pixels.
    m_extentWidth = static_cast<std::int32_t>((static_cast<long long>(position.width()) * 2540 + dpiX / 2) / dpiX);
    m_extentHeight = static_cast<std::int32_t>((static_cast<long long>(position.height()) * 2540 + dpiY / 2) / dpiY);
    return S_OK;
}

HRESULT Fkey::Draw(QPainter *painter, const QRect &bounds)
{
    if (!painter)
        return E_POINTER;
    // The control always draws through its window: without one there is no picture.
    const FkBarWindow *bar = barWindow();
    if (!bar)
        return E_FAIL;
    bar->drawInto(*painter, bounds);
    return S_OK;
}

HRESULT Fkey::SetAdvise(IAdviseSink *sink)
{
    // There is room for one view sink, so a new one replaces the old and null ends the advice.
    // reportViewChange turns to it only while there is no window.
    m_viewSink = ComPtr<IAdviseSink>(sink);
    return S_OK;
}

HRESULT Fkey::GetAdvise(IAdviseSink **sink)
{
    return copyTo(m_viewSink.get(), sink);
}

HRESULT Fkey::DAdvise(IAdviseSink *sink, std::uint32_t *cookie)
{
    // Both pointers are tested before the counter moves. Cookies count upwards and are not handed
    // out again after DUnadvise, so an old cookie does not remove somebody else's sink.
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = ++m_lastDataCookie;
    m_dataSinks.emplace_back(*cookie, ComPtr<IAdviseSink>(sink));
    return S_OK;
}

HRESULT Fkey::DUnadvise(std::uint32_t cookie)
{
    for (auto it = m_dataSinks.begin(); it != m_dataSinks.end(); ++it) {
        if (it->first == cookie) {
            // Erasing makes the iterator invalid, so the function has to return here and not go on
            // with the loop.
            m_dataSinks.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT Fkey::getAmbient(DispId id, Variant &value) const
{
    // The ambient properties are read from the site's IDispatch by their fixed ids. Nothing is
    // cached, so callers see the present state, at the price of a call into the container each
    // time.
    ComPtr<IDispatch> ambient = queryInterface<IDispatch>(m_clientSite.get());
    if (!ambient)
        return E_FAIL;
    return ambient->Invoke(id, InvokeKind::PropertyGet, {}, &value);
}

// False without a site or an answer: design time.
bool Fkey::ambientUserMode() const
{
    Variant value;
    VariantBool userMode = VariantFalse;
    // The answer counts only if both the call and the conversion succeed. Any value but 0 then
    // means run time, unlike in putFlag, where only -1 is true.
    return succeeded(getAmbient(DISPID_AMBIENT_USERMODE, value)) && succeeded(value.toBool(userMode))
        && userMode != VariantFalse;
}

ComPtr<IFontDisp> Fkey::ambientFont() const
{
    Variant value;
    // A failed call and an answer that is no object both give null, and FkStyleSets::initElement
    // passes that on to the new set as having no container font.
    if (failed(getAmbient(DISPID_AMBIENT_FONT, value)) || !value.isObject())
        return nullptr;
    return queryInterface<IFontDisp>(value.unknownValue());
}

ComPtr<IDispatch> Fkey::extendedControl() const
{
    // The extended control is the container's own object around this one and carries the
    // properties the container adds, such as Align. The result of GetExtendedControl is not
    // tested; the callers test the pointer instead.
    ComPtr<IOleControlSite> site = queryInterface<IOleControlSite>(m_clientSite.get());
    ComPtr<IDispatch> control;
    if (site)
        site->GetExtendedControl(control.put());
    return control;
}

void Fkey::readContainerAlignment()
{
    // Reset first, so that a container without an Align property, or a failure at any step below,
    // leaves 0. The && chain runs from left to right, so the id and the value are used only after
    // the call that fills them has succeeded.
    m_aln = 0;
    ComPtr<IDispatch> control = extendedControl();
    DispId id = 0;
    Variant value;
    std::int16_t align = 0;
    if (control && succeeded(control->GetIDsOfNames(u"Align"_s, &id))
        && succeeded(control->Invoke(id, InvokeKind::PropertyGet, {}, &value)) && succeeded(value.toInt16(align)))
        m_aln = align;
}

void Fkey::writeContainerAlignment()
{
    ComPtr<IDispatch> control = extendedControl();
    DispId id = 0;
    if (!control || failed(control->GetIDsOfNames(u"Align"_s, &id)))
        return;
    // readContainerAlignment stores whatever number the container gives, while only 1 to 4 are
    // written back as they are. A value such as 7 goes out as 0.
    const Variant align = Variant::i4(m_aln >= 1 && m_aln <= 4 ? m_aln : 0);
    control->Invoke(id, InvokeKind::PropertyPut, std::span(&align, 1), nullptr);
}

void Fkey::takeAmbientFont()
{
    QFont font;
    // The query takes its own reference, so the font stays valid after the temporary pointer from
    // ambientFont is gone. m_defaultFont is replaced only once the font has really been read; a
    // failure keeps the earlier one.
    ComPtr<IFont> ambient = queryInterface<IFont>(ambientFont().get());
    if (ambient && succeeded(ambient->get_hFont(&font)))
        m_defaultFont = font;
}

void Fkey::attachWindow(QWidget *window)
{
    m_window = window;
    if (window) {
        writeContainerAlignment();
        window->setEnabled(m_enabled);
        // The container's font is fetched here only while none has been taken yet. Later changes
        // arrive through OnAmbientPropertyChange.
        if (!m_defaultFont) {
            takeAmbientFont();
            if (m_defaultFont && m_redraw)
                repaintNow();
        }
    }
    // Choosing the same sets again hands them the new window, or null on deactivation. It does not
    // count as a change of the property, so nothing is announced.
    SetActiveStyleSet(m_activeStyleSet.get());
    SetActiveKeySet(m_activeKeySet.get());
}

FkBarWindow *Fkey::barWindow() const
{
    // qobject_cast gives null both for a null pointer and for a widget of another class, so
    // callers need only one test.
    return qobject_cast<FkBarWindow *>(m_window.data());
}

// The window may be in the middle of one of its own events (a sink let go of the control from
// a click), so it goes later, and hears nothing more of the control.
void Fkey::destroyBarWindow()
{
    if (FkBarWindow *bar = barWindow()) {
        // Has to come before hide(), which sends the bar events of its own that must no longer
        // reach the control. m_window is not cleared here; InPlaceDeactivate does that through
        // attachWindow.
        bar->detachControl();
        bar->hide();
        bar->deleteLater();
    }
}

bool Fkey::HandleBarKey(const FkKeyMessage &key)
{
    FkBarWindow *bar = barWindow();
    // A disabled control or one without a bar answers false without passing the key on. Otherwise
    // the bar decides.
    return m_enabled && bar && bar->HandleBarKey(key);
}

}  // namespace keybar
