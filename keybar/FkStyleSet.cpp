/*
 * Implements one style set: the colours, alignments, bevels and font of a look, open to clients
 * through direct calls and through late binding by a shared dispatch table. Most puts test the
 * value, store it and ask the window to repaint. The font is kept twice, as the object clients see
 * and as a QFont taken from it for drawing, which has to be taken again when the object changes.
 * Both load paths gather a Record first and apply it through the puts. InitStyleSet belongs before
 * a load, as it resets the colours.
 */
#include "keybar/FkStyleSet.h"

#include "keybar/FkModule.h"
#include "keybar/FkStream.h"
#include "keybar/FkStyleSets.h"
#include "platform/com/IPropertyBag.h"
#include "platform/com/OleColor.h"

#include <QFontDatabase>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// Enumerated values and the picture spacing are tested on their low 16 bits as a signed number;
// the value that passed is the one kept.
bool lowWordInRange(std::int32_t value, int high)
{
    // The upper 16 bits play no part: 65538 (0x10002) counts as 2, and 65535 counts as -1 and is
    // refused.
    const auto low = static_cast<std::int16_t>(value);
    return low >= 0 && low <= high;
}

template <class T>
HRESULT putLowWord(T &field, T value, int high)
{
    if (!lowWordInRange(value, high))
        return CTL_E_INVALIDPROPERTYVALUE;
    // Stores the tested low word, not the number passed in, so 65538 is kept as 2. The field
    // therefore stays between 0 and `high` whatever the caller sends, and a refused value leaves
    // it unchanged.
    field = static_cast<T>(static_cast<std::int16_t>(value));
    return S_OK;
}

HRESULT putPercent(std::int32_t &field, std::int32_t value)
{
    // Tests the whole number, unlike putLowWord: 65538 is refused here, while -100 and 100 are
    // both accepted.
    if (value < -100 || value > 100)
        return CTL_E_INVALIDPROPERTYVALUE;
    field = value;
    return S_OK;
}

template <class T>
HRESULT getField(const T &field, T *value)
{
    if (!value)
        return E_POINTER;
    *value = field;
    return S_OK;
}

std::optional<QFont> fontOf(IUnknown *font)
{
    // Takes the drawing font out of a font object. An object without IFont, or one that yields no
    // handle, gives nullopt, which fontInUse later turns into the system font.
    ComPtr<IFont> typed = queryInterface<IFont>(font);
    QFont handle;
    if (!typed || failed(typed->get_hFont(&handle)))
        return std::nullopt;
    return handle;
}

}  // namespace

// The values of a stored set between reading and applying. An empty optional means that the value
// was not found, and applyRecord then leaves the set's own value in place. LoadFromStream fills
// the fields by position, so their order here must match its initializer.
struct FkStyleSet::Record {
    std::optional<std::int32_t> alignHorizontal, alignVertical, borderStyle, font3D, picturePosition;
    std::optional<std::int32_t> bevel, bevelLight, bevelShade, pictureSpacing;
    std::optional<bool> useMaskColor, wordWrap;
    std::optional<OleColor> backColor, borderColor, foreColor;
    std::optional<ComPtr<IFontDisp>> font;  // a null font removes it
};

// The colours start as system colours, the same three that InitStyleSet sets. The object returned
// by the module's lock() is held for as long as the set lives.
FkStyleSet::FkStyleSet(const QString &key)
    : m_moduleLock(FkModule::instance().lock()), m_key(key), m_backColor(systemButtonFace),
      m_borderColor(systemWindowFrame), m_foreColor(systemWindowText)
{
}

FkStyleSet *FkStyleSet::fromInterface(IUnknown *object)
{
    // Asks for a private identifier that findInterface answers with the FkStyleSet pointer itself.
    // Another implementation of IFkStyleSet does not know the identifier, so it yields nullptr
    // instead of being cast wrongly.
    void *found = nullptr;
    if (!object || failed(object->QueryInterface(implementationId, &found)))
        return nullptr;
    auto *set = static_cast<FkStyleSet *>(found);
    // Balances the reference that QueryInterface added. The pointer returned is borrowed and valid
    // while the caller keeps its own reference.
    set->Release();  // the caller holds the object already
    return set;
}

void *FkStyleSet::findInterface(const Guid &interfaceId)
{
    // Must hand out exactly an FkStyleSet pointer, because fromInterface casts the void pointer
    // straight back to that type; a pointer to one of the base interfaces could differ in address.
    if (interfaceId == implementationId)
        return this;
    return Object::findInterface(interfaceId);
}

HRESULT FkStyleSet::get_AlignHorizontal(fkAlignHConst *value) { return getField(m_alignHorizontal, value); }
HRESULT FkStyleSet::get_AlignVertical(fkAlignVConst *value) { return getField(m_alignVertical, value); }
HRESULT FkStyleSet::get_BackColor(OleColor *value) { return getField(m_backColor, value); }
HRESULT FkStyleSet::get_Bevel(std::int32_t *value) { return getField(m_bevel, value); }
HRESULT FkStyleSet::get_BevelLight(std::int32_t *value) { return getField(m_bevelLight, value); }
HRESULT FkStyleSet::get_BevelShade(std::int32_t *value) { return getField(m_bevelShade, value); }
HRESULT FkStyleSet::get_BorderColor(OleColor *value) { return getField(m_borderColor, value); }
HRESULT FkStyleSet::get_BorderStyle(fkBorderStyleConst *value) { return getField(m_borderStyle, value); }
HRESULT FkStyleSet::get_Font3D(fkFont3DConst *value) { return getField(m_font3D, value); }
HRESULT FkStyleSet::get_ForeColor(OleColor *value) { return getField(m_foreColor, value); }
HRESULT FkStyleSet::get_PicturePosition(fkPicturePosConst *value) { return getField(m_picturePosition, value); }
HRESULT FkStyleSet::get_PictureSpacing(std::int32_t *value) { return getField(m_pictureSpacing, value); }

HRESULT FkStyleSet::get_UseMaskColor(VariantBool *value)
{
    return getField(toVariantBool(m_useMaskColor), value);
}

HRESULT FkStyleSet::get_WordWrap(VariantBool *value)
{
    return getField(toVariantBool(m_wordWrap), value);
}

HRESULT FkStyleSet::get_Key(QString *value)
{
    if (!value)
        return E_POINTER;
    // A set without a key reports a failure instead of an empty text, so a client can tell that
    // there is none.
    if (m_key.isEmpty())
        return E_FAIL;
    *value = m_key;
    return S_OK;
}

// The last argument is the highest value allowed, and the lowest is 0. A refused value passes
// through repaintAfter as the error and causes no repaint.
HRESULT FkStyleSet::put_AlignHorizontal(fkAlignHConst value) { return repaintAfter(putLowWord(m_alignHorizontal, value, 3)); }
HRESULT FkStyleSet::put_AlignVertical(fkAlignVConst value) { return repaintAfter(putLowWord(m_alignVertical, value, 2)); }
HRESULT FkStyleSet::put_BorderStyle(fkBorderStyleConst value) { return repaintAfter(putLowWord(m_borderStyle, value, 1)); }
HRESULT FkStyleSet::put_Font3D(fkFont3DConst value) { return repaintAfter(putLowWord(m_font3D, value, 4)); }
HRESULT FkStyleSet::put_PicturePosition(fkPicturePosConst value) { return repaintAfter(putLowWord(m_picturePosition, value, 3)); }
// 32767 is the largest signed 16-bit number, so here the test refuses just those values whose low
// word is negative: 40000 counts as -25536 and fails, while 70000 is kept as 4464.
HRESULT FkStyleSet::put_PictureSpacing(std::int32_t value) { return repaintAfter(putLowWord(m_pictureSpacing, value, 32767)); }
HRESULT FkStyleSet::put_Bevel(std::int32_t value) { return repaintAfter(putPercent(m_bevel, value)); }
HRESULT FkStyleSet::put_BevelLight(std::int32_t value) { return repaintAfter(putPercent(m_bevelLight, value)); }
HRESULT FkStyleSet::put_BevelShade(std::int32_t value) { return repaintAfter(putPercent(m_bevelShade, value)); }
HRESULT FkStyleSet::put_BackColor(OleColor value) { m_backColor = value; return repaintAfter(S_OK); }
HRESULT FkStyleSet::put_BorderColor(OleColor value) { m_borderColor = value; return repaintAfter(S_OK); }
HRESULT FkStyleSet::put_ForeColor(OleColor value) { m_foreColor = value; return repaintAfter(S_OK); }
// Compares with VariantTrue, which is -1, so another nonzero number such as 1 turns the flag off.
// Callers with a bool have to convert it with toVariantBool, as applyRecord does.
HRESULT FkStyleSet::put_UseMaskColor(VariantBool value) { m_useMaskColor = value == VariantTrue; return repaintAfter(S_OK); }
HRESULT FkStyleSet::put_WordWrap(VariantBool value) { m_wordWrap = value == VariantTrue; return repaintAfter(S_OK); }

HRESULT FkStyleSet::repaintAfter(HRESULT hr) const
{
    // Hands the result through, so a put can return it directly. A set that no window shows has a
    // null m_window and just stores the value; a success repaints even when the new value equals
    // the old one.
    if (succeeded(hr) && m_window)
        m_window->update();
    return hr;
}

// Font changes do not repaint: the host calls Refresh to show them.
HRESULT FkStyleSet::putref_Font(IFontDisp *value)
{
    // Keeps the caller's own font object, so both sides share it. The QFont is a snapshot: when
    // the caller changes the shared object later, drawing follows after refreshFont.
    m_font = ComPtr<IFontDisp>(value);
    m_fontInUse = fontOf(value);
    return S_OK;
}

HRESULT FkStyleSet::put_Font(IFontDisp *value)
{
    m_font.reset();
    m_fontInUse.reset();
    ComPtr<IFont> copy;
    // Assignment by value: the set works on a clone, so later changes to the caller's font do not
    // reach it. When there is no font to clone or cloning fails, the set is left without one and
    // still returns S_OK, and fontInUse falls back to the system font.
    if (ComPtr<IFont> font = queryInterface<IFont>(value); font && succeeded(font->Clone(copy.put()))) {
        m_font = queryInterface<IFontDisp>(copy.get());
        m_fontInUse = fontOf(copy.get());
    }
    return S_OK;
}

HRESULT FkStyleSet::get_Font(IFontDisp **value)
{
    return copyTo(m_font.get(), value);
}

template <class Query>
HRESULT FkStyleSet::readFont(Query query)
{
    // Fails with E_FAIL when the set has no font object, even though fontInUse still has a font to
    // draw with; otherwise the answer is the font's own.
    ComPtr<IFont> font = queryInterface<IFont>(m_font.get());
    return font ? query(*font) : E_FAIL;
}

// Whatever the font answers, the change counts as done; the set then draws with the font as it is.
template <class Change>
HRESULT FkStyleSet::changeFont(Change change)
{
    ComPtr<IFont> font = queryInterface<IFont>(m_font.get());
    if (!font)
        return E_FAIL;
    // The change goes into the font object itself, so after putref_Font everyone who shares that
    // object sees it too. refreshFont must follow, since the QFont for drawing is a separate copy.
    change(*font);
    refreshFont();
    return S_OK;
}

HRESULT FkStyleSet::get_FontBold(VariantBool *value) { return readFont([&](IFont &f) { return f.get_Bold(value); }); }
HRESULT FkStyleSet::put_FontBold(VariantBool value) { return changeFont([&](IFont &f) { f.put_Bold(value); }); }
HRESULT FkStyleSet::get_FontItalic(VariantBool *value) { return readFont([&](IFont &f) { return f.get_Italic(value); }); }
HRESULT FkStyleSet::put_FontItalic(VariantBool value) { return changeFont([&](IFont &f) { f.put_Italic(value); }); }
HRESULT FkStyleSet::get_FontName(QString *value) { return readFont([&](IFont &f) { return f.get_Name(value); }); }
HRESULT FkStyleSet::put_FontName(const QString &value) { return changeFont([&](IFont &f) { f.put_Name(value); }); }
HRESULT FkStyleSet::get_FontSize(Currency *value) { return readFont([&](IFont &f) { return f.get_Size(value); }); }
HRESULT FkStyleSet::put_FontSize(Currency value) { return changeFont([&](IFont &f) { f.put_Size(value); }); }
HRESULT FkStyleSet::get_FontStrikethrough(VariantBool *value) { return readFont([&](IFont &f) { return f.get_Strikethrough(value); }); }
HRESULT FkStyleSet::put_FontStrikethrough(VariantBool value) { return changeFont([&](IFont &f) { f.put_Strikethrough(value); }); }
HRESULT FkStyleSet::get_FontUnderline(VariantBool *value) { return readFont([&](IFont &f) { return f.get_Underline(value); }); }
HRESULT FkStyleSet::put_FontUnderline(VariantBool value) { return changeFont([&](IFont &f) { f.put_Underline(value); }); }
HRESULT FkStyleSet::get_FontCharset(std::int16_t *value) { return readFont([&](IFont &f) { return f.get_Charset(value); }); }
HRESULT FkStyleSet::put_FontCharset(std::int16_t value) { return changeFont([&](IFont &f) { f.put_Charset(value); }); }

QFont FkStyleSet::fontInUse() const
{
    // The system font is a fallback for drawing and is not stored, so get_Font does not report it.
    return m_fontInUse.value_or(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

HRESULT FkStyleSet::refreshFont()
{
    if (!m_font)
        return E_FAIL;
    // When the object yields no QFont, the old one is dropped too, and drawing goes on with the
    // system font.
    m_fontInUse = fontOf(m_font.get());
    return m_fontInUse ? S_OK : E_FAIL;
}

FkStyleSet *FkStyleSet::parent() const
{
    // m_parent is a plain pointer that does not keep the parent alive, so it may be used only
    // while the parent's m_alive still exists. Going through this check avoids a dangling pointer,
    // and two sets that name each other do not hold each other in memory.
    return m_parentAlive.expired() ? nullptr : m_parent;
}

HRESULT FkStyleSet::get_Parent(Variant *value)
{
    if (!value)
        return E_POINTER;
    // With no parent, or one that is gone, the result is an empty Variant and still S_OK.
    // put_Parent accepts that same empty value as a request to clear the link.
    FkStyleSet *set = parent();
    *value = set ? Variant::dispatch(static_cast<IFkStyleSet *>(set)) : Variant();
    return S_OK;
}

HRESULT FkStyleSet::put_Parent(const Variant &value)
{
    // A text is always taken as a key, since this test comes before the conversion to a number:
    // the text "3" looks for the set with the key 3, whereas the number 3 asks for a position.
    if (value.type() == VT_BSTR) {
        if (value.stringValue().isEmpty())
            return CTL_E_INVALIDUSEOFNULL;
        FkStyleSet *found = m_collection ? m_collection->FindElementByKey(value.stringValue()) : nullptr;
        if (!found)
            return CTL_E_INVALIDPROPERTYVALUE;
        CopyParentStyle(found);
        return S_OK;
    }
    // An empty value or a null object removes the link and keeps the look as it is. The null
    // object has to be caught before the next branch, which calls through the pointer.
    if (value.isEmpty() || (value.isObject() && !value.unknownValue())) {
        CopyParentStyle(nullptr);
        return S_OK;
    }
    if (value.isObject()) {
        ComPtr<IFkStyleSet> set;
        if (const HRESULT hr = value.unknownValue()->QueryInterface(IFkStyleSet::iid, reinterpret_cast<void **>(set.put())); failed(hr))
            return hr;
        // The interface alone is not enough, because CopyParentStyle reads the fields of the
        // class; an IFkStyleSet from elsewhere ends in E_NOINTERFACE. `set` keeps the object alive
        // while it is copied, and the object need not belong to this set's collection.
        FkStyleSet *own = fromInterface(set.get());
        if (!own)
            return E_NOINTERFACE;
        CopyParentStyle(own);
        return S_OK;
    }
    // What remains is taken as a position in the collection. A value that does not convert returns
    // the conversion's error, and a set without a collection finds nothing.
    std::int32_t position = 0;
    if (const HRESULT hr = value.toInt32(position); failed(hr))
        return hr;
    FkStyleSet *found = m_collection ? m_collection->elementAtPosition(position) : nullptr;
    if (!found)
        return CTL_E_INVALIDPROPERTYVALUE;
    CopyParentStyle(found);
    return S_OK;
}

// A copy taken once: later changes of the parent do not reach this set. The font is copied as a
// value, so it stays usable when the parent goes away.
void FkStyleSet::CopyParentStyle(FkStyleSet *from)
{
    if (from) {
        m_useMaskColor = from->m_useMaskColor;
        m_wordWrap = from->m_wordWrap;
        m_backColor = from->m_backColor;
        m_borderColor = from->m_borderColor;
        m_foreColor = from->m_foreColor;
        m_alignHorizontal = from->m_alignHorizontal;
        m_alignVertical = from->m_alignVertical;
        m_borderStyle = from->m_borderStyle;
        m_font3D = from->m_font3D;
        m_picturePosition = from->m_picturePosition;
        // Just the drawing font is taken over. m_font stays this set's own, so get_Font and both
        // save paths still deal with that object, and the next refreshFont goes back to it.
        m_fontInUse = from->m_fontInUse;
        m_bevel = from->m_bevel;
        m_bevelLight = from->m_bevelLight;
        m_bevelShade = from->m_bevelShade;
        m_pictureSpacing = from->m_pictureSpacing;
    }
    m_parent = from;
    // Watches the parent's m_alive without owning it; it expires together with the parent, and
    // parent() then returns nullptr.
    m_parentAlive = from ? std::weak_ptr<const int>(from->m_alive) : std::weak_ptr<const int>();
    repaintAfter(S_OK);
}

HRESULT FkStyleSet::GetIDsOfNames(const QString &name, DispId *id)
{
    return dispatchTable().idOfName(name, id);
}

HRESULT FkStyleSet::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

HRESULT FkStyleSet::GetProperties(std::vector<PropertyDescription> *properties)
{
    return dispatchTable().describe(properties);
}

const DispatchTable<IFkStyleSet> &FkStyleSet::dispatchTable()
{
    using I = IFkStyleSet;
    // Built on the first call and then shared by all sets, so it holds method pointers and no
    // state of an object. The numbers are the dispatch ids that clients may have bound to, so an
    // existing one must not change. Key has id 0, the default member in automation, and no put.
    // Font is entered twice under 9, because assigning by value clones the font while assigning by
    // reference shares it.
    static const DispatchTable<I> table = DispatchTable<I>()
        .property(u"AlignHorizontal"_s, 1, &I::get_AlignHorizontal, &I::put_AlignHorizontal)
        .property(u"AlignVertical"_s, 2, &I::get_AlignVertical, &I::put_AlignVertical)
        .get(u"Key"_s, 0, &I::get_Key)
        .property(u"BackColor"_s, 3, &I::get_BackColor, &I::put_BackColor)
        .property(u"Bevel"_s, 4, &I::get_Bevel, &I::put_Bevel)
        .property(u"BevelLight"_s, 5, &I::get_BevelLight, &I::put_BevelLight)
        .property(u"BevelShade"_s, 6, &I::get_BevelShade, &I::put_BevelShade)
        .property(u"BorderColor"_s, 7, &I::get_BorderColor, &I::put_BorderColor)
        .property(u"BorderStyle"_s, 8, &I::get_BorderStyle, &I::put_BorderStyle)
        .property(u"Font3D"_s, 10, &I::get_Font3D, &I::put_Font3D)
        .property(u"ForeColor"_s, 11, &I::get_ForeColor, &I::put_ForeColor)
        .property(u"PicturePosition"_s, 12, &I::get_PicturePosition, &I::put_PicturePosition)
        .property(u"Parent"_s, 13, &I::get_Parent, &I::put_Parent)
        .property(u"PictureSpacing"_s, 14, &I::get_PictureSpacing, &I::put_PictureSpacing)
        .property(u"UseMaskColor"_s, 15, &I::get_UseMaskColor, &I::put_UseMaskColor)
        .property(u"WordWrap"_s, 16, &I::get_WordWrap, &I::put_WordWrap)
        .property(u"Font"_s, 9, &I::get_Font, &I::put_Font)
        .putRef(u"Font"_s, 9, &I::putref_Font)
        .property(u"FontBold"_s, 17, &I::get_FontBold, &I::put_FontBold)
        .property(u"FontItalic"_s, 18, &I::get_FontItalic, &I::put_FontItalic)
        .property(u"FontStrikethrough"_s, 19, &I::get_FontStrikethrough, &I::put_FontStrikethrough)
        .property(u"FontUnderline"_s, 20, &I::get_FontUnderline, &I::put_FontUnderline)
        .property(u"FontName"_s, 21, &I::get_FontName, &I::put_FontName)
        .property(u"FontSize"_s, 22, &I::get_FontSize, &I::put_FontSize)
        .property(u"FontCharset"_s, 23, &I::get_FontCharset, &I::put_FontCharset);
    return table;
}

void FkStyleSet::InitStyleSet(FkStyleSets *collection, IFontDisp *ambientFont)
{
    // A plain pointer without a reference. put_Parent needs it to find sets by key or position;
    // until it is set, those two forms are refused, while a parent given as an object still works.
    m_collection = collection;
    if (ambientFont)
        put_Font(ambientFont);
    m_backColor = systemButtonFace;
    m_foreColor = systemWindowText;
    m_borderColor = systemWindowFrame;
}

// Stored values pass the same range tests as puts; a refused value keeps the new set's own.
void FkStyleSet::applyRecord(const Record &record)
{
    // The results of the puts are dropped on purpose, so one bad value does not stop the rest: a
    // stored alignment of 7 fails the test for 0 to 3 and leaves the field alone, and the next
    // value is applied as usual.
    if (record.alignHorizontal)
        put_AlignHorizontal(static_cast<fkAlignHConst>(*record.alignHorizontal));
    if (record.alignVertical)
        put_AlignVertical(static_cast<fkAlignVConst>(*record.alignVertical));
    if (record.borderStyle)
        put_BorderStyle(static_cast<fkBorderStyleConst>(*record.borderStyle));
    if (record.font3D)
        put_Font3D(static_cast<fkFont3DConst>(*record.font3D));
    if (record.picturePosition)
        put_PicturePosition(static_cast<fkPicturePosConst>(*record.picturePosition));
    if (record.bevel)
        put_Bevel(*record.bevel);
    if (record.bevelLight)
        put_BevelLight(*record.bevelLight);
    if (record.bevelShade)
        put_BevelShade(*record.bevelShade);
    if (record.pictureSpacing)
        put_PictureSpacing(*record.pictureSpacing);
    if (record.useMaskColor)
        put_UseMaskColor(toVariantBool(*record.useMaskColor));
    if (record.wordWrap)
        put_WordWrap(toVariantBool(*record.wordWrap));
    if (record.backColor)
        put_BackColor(*record.backColor);
    if (record.borderColor)
        put_BorderColor(*record.borderColor);
    if (record.foreColor)
        put_ForeColor(*record.foreColor);
    if (record.font)
        putref_Font(record.font->get());
}

HRESULT FkStyleSet::LoadFromStream(FkStream &stream)
{
    // The whole record is read before any of it is applied, so a stream that ends early leaves the
    // set unchanged. By the width of the types, 40 bytes come before the font's tag: 5 * 2 + 4 * 4
    // + 2 * 1 + 3 * 4.
    std::uint16_t words[5] = {};
    std::int32_t longs[4] = {};
    std::uint8_t flags[2] = {};
    std::uint32_t colors[3] = {};
    Variant font;
    HRESULT hr = S_OK;
    for (std::uint16_t &word : words)
        if (succeeded(hr))
            hr = stream.read(word);
    for (std::int32_t &number : longs)
        if (succeeded(hr))
            hr = stream.read(number);
    for (std::uint8_t &flag : flags)
        if (succeeded(hr))
            hr = stream.read(flag);
    for (std::uint32_t &color : colors)
        if (succeeded(hr))
            hr = stream.read(color);
    if (succeeded(hr))
        hr = stream.ReadStreamValue(font);
    if (failed(hr))
        return hr;
    // The words are unsigned here, so a stored FFFF arrives as 65535; the low word test in the
    // puts reads it as -1 and refuses it.
    Record record{words[0], words[1], words[2], words[3], words[4], longs[0], longs[1], longs[2], longs[3],
                  flags[0] != 0, flags[1] != 0, colors[0], colors[1], colors[2], std::nullopt};
    // A null object still fills the optional and so removes the font. A value that is no object
    // leaves the optional empty, and the set keeps the font it has.
    if (font.isObject())
        record.font = queryInterface<IFontDisp>(font.unknownValue());
    applyRecord(record);
    return S_OK;
}

void FkStyleSet::SaveToStream(FkStream &stream) const
{
    // Order and widths must match LoadFromStream, as the fields carry no names or tags. The
    // enumerated values fit in 16 bits because the puts keep them between 0 and 4. The key is not
    // part of the record.
    for (std::int32_t word : {std::int32_t(m_alignHorizontal), std::int32_t(m_alignVertical), std::int32_t(m_borderStyle),
                              std::int32_t(m_font3D), std::int32_t(m_picturePosition)})
        stream.write(static_cast<std::uint16_t>(word));
    for (std::int32_t number : {m_bevel, m_bevelLight, m_bevelShade, m_pictureSpacing})
        stream.write(number);
    stream.write(static_cast<std::uint8_t>(m_useMaskColor ? 1 : 0));
    stream.write(static_cast<std::uint8_t>(m_wordWrap ? 1 : 0));
    for (OleColor color : {m_backColor, m_borderColor, m_foreColor})
        stream.write(color);
    stream.WriteStreamValue(Variant::dispatch(m_font.get()));
}

namespace {

// Each name starts with a dot and is appended to the set's prefix, so the prefix A gives A.Bevel.
// Loading and saving share these constants; a changed name would no longer find the values in bags
// already saved.
const QString alignHorizontalName = u".AlignHorizontal"_s;
const QString alignVerticalName = u".AlignVertical"_s;
const QString borderStyleName = u".BorderStyle"_s;
const QString font3DName = u".Font3D"_s;
const QString picturePositionName = u".PicturePosition"_s;
const QString bevelName = u".Bevel"_s;
const QString bevelLightName = u".BevelLight"_s;
const QString bevelShadeName = u".BevelShade"_s;
const QString pictureSpacingName = u".PictureSpacing"_s;
const QString useMaskColorName = u".UseMaskColor"_s;
const QString wordWrapName = u".WordWrap"_s;
const QString backColorName = u".BackColor"_s;
const QString borderColorName = u".BorderColor"_s;
const QString foreColorName = u".ForeColor"_s;
const QString fontName = u".Font"_s;

std::optional<std::int64_t> readInteger(IPropertyBag &bag, IErrorLog *log, const QString &name, VarType type)
{
    // The type set beforehand tells the bag which type the caller wants back. A failed read gives
    // nullopt, so a missing property differs from a stored 0.
    Variant value = Variant::integer(type, 0);
    if (failed(bag.Read(name, &value, log)))
        return std::nullopt;
    return value.integerValue();
}

}  // namespace

void FkStyleSet::LoadFromBag(IPropertyBag &bag, IErrorLog *log, const QString &prefix)
{
    Record record;
    // A missing property is not an error here: the field of the record stays empty and the set
    // keeps its own value. The method therefore returns nothing, and bags that hold a part of the
    // properties can be loaded.
    auto number = [&](const QString &name, VarType type) -> std::optional<std::int32_t> {
        if (auto value = readInteger(bag, log, prefix + name, type))
            return static_cast<std::int32_t>(*value);
        return std::nullopt;
    };
    auto flag = [&](const QString &name) -> std::optional<bool> {
        if (auto value = readInteger(bag, log, prefix + name, VT_UI1))
            return *value != 0;
        return std::nullopt;
    };
    auto color = [&](const QString &name) -> std::optional<OleColor> {
        if (auto value = readInteger(bag, log, prefix + name, VT_I4))
            return static_cast<OleColor>(*value);
        return std::nullopt;
    };
    record.alignHorizontal = number(alignHorizontalName, VT_I2);
    record.alignVertical = number(alignVerticalName, VT_I2);
    record.borderStyle = number(borderStyleName, VT_I2);
    record.font3D = number(font3DName, VT_I2);
    record.picturePosition = number(picturePositionName, VT_I2);
    record.bevel = number(bevelName, VT_I4);
    record.bevelLight = number(bevelLightName, VT_I4);
    record.bevelShade = number(bevelShadeName, VT_I4);
    record.pictureSpacing = number(pictureSpacingName, VT_I4);
    record.useMaskColor = flag(useMaskColorName);
    record.wordWrap = flag(wordWrapName);
    record.backColor = color(backColorName);
    record.borderColor = color(borderColorName);
    record.foreColor = color(foreColorName);
    Variant font = Variant::dispatch(nullptr);
    // Unlike in the stream, a null object in the bag leaves the record without a font, so the set
    // keeps the one it has.
    if (succeeded(bag.Read(prefix + fontName, &font, log)) && font.unknownValue())
        record.font = queryInterface<IFontDisp>(font.unknownValue());
    applyRecord(record);
}

void FkStyleSet::SaveToBag(IPropertyBag &bag, const QString &prefix) const
{
    // The types match those LoadFromBag asks for: VT_I2 for the enumerated values, VT_I4 for the
    // other numbers and the colours, VT_UI1 for the flags.
    bag.Write(prefix + alignHorizontalName, Variant::i2(static_cast<std::int16_t>(m_alignHorizontal)));
    bag.Write(prefix + alignVerticalName, Variant::i2(static_cast<std::int16_t>(m_alignVertical)));
    bag.Write(prefix + borderStyleName, Variant::i2(static_cast<std::int16_t>(m_borderStyle)));
    bag.Write(prefix + font3DName, Variant::i2(static_cast<std::int16_t>(m_font3D)));
    bag.Write(prefix + picturePositionName, Variant::i2(static_cast<std::int16_t>(m_picturePosition)));
    bag.Write(prefix + bevelName, Variant::i4(m_bevel));
    bag.Write(prefix + bevelLightName, Variant::i4(m_bevelLight));
    bag.Write(prefix + bevelShadeName, Variant::i4(m_bevelShade));
    bag.Write(prefix + pictureSpacingName, Variant::i4(m_pictureSpacing));
    bag.Write(prefix + useMaskColorName, Variant::ui1(m_useMaskColor ? 1 : 0));
    bag.Write(prefix + wordWrapName, Variant::ui1(m_wordWrap ? 1 : 0));
    bag.Write(prefix + backColorName, Variant::i4(static_cast<std::int32_t>(m_backColor)));
    bag.Write(prefix + borderColorName, Variant::i4(static_cast<std::int32_t>(m_borderColor)));
    bag.Write(prefix + foreColorName, Variant::i4(static_cast<std::int32_t>(m_foreColor)));
    // A set without a font object writes an empty value, not a null object. The system font used
    // for drawing in that case is not saved.
    bag.Write(prefix + fontName, m_font ? Variant::dispatch(m_font.get()) : Variant());
}

}  // namespace keybar
