/*
 * Keeps the state of one key item and offers it through typed accessors and through late binding
 * by name or id. Setters store the value and then ask the owning key set to repaint, usually just
 * the item's button. Setting a picture also derives a drawing record, so that painting need not
 * query the picture object. Loading takes two steps: readRecord gathers the stored values from a
 * stream or a property bag, and applyRecord passes them through the setters. The stream has no
 * names, so its reader and SaveToStream must keep the same order.
 */
#include "keybar/FkKeyItem.h"

#include "keybar/FkKeySet.h"
#include "keybar/FkModule.h"
#include "keybar/FkStream.h"
#include "platform/com/IPropertyBag.h"
#include "platform/com/ObjectStream.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// Texts that are not set are written as empty strings, not as null ones.
QString nonNull(const QString &text)
{
    return text.isNull() ? u""_s : text;
}

std::int32_t pixelsFromHimetric(std::int32_t himetric, double dotsPerInch)
{
    // An inch is 2540 himetric units, and adding half of that rounds to the nearest pixel: 1000
    // units at 96 dots per inch give (96000 + 1270) / 2540 = 38. The resolution loses its fraction
    // before the product, which is formed in 64 bits so that a large picture cannot overflow it.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(dotsPerInch) * himetric + 1270) / 2540);
}

// Leaves the output untouched when the read fails, so a caller can reuse one variable for several
// entries and look at it only after true.
template <class T>
bool readBagValue(IPropertyBag &bag, IErrorLog *log, const QString &name, VarType type, T &out)
{
    // The variant goes in with the wanted type already set, which tells the bag what is asked for.
    Variant value = Variant::integer(type, 0);
    if (type == VT_BSTR)
        value = Variant::string({});
    if (failed(bag.Read(name, &value, log)))
        return false;
    if constexpr (std::is_same_v<T, QString>)
        out = value.stringValue();
    else
        out = static_cast<T>(value.integerValue());
    // Integers are narrowed by a plain cast. A colour with its top bit set is stored as a negative
    // number and gets the same bits back here.
    return true;
}

}  // namespace

// A new item shows its key as its caption until another caption is set.
FkKeyItem::FkKeyItem(FkKeySet *owner, const QString &key)
    : m_moduleLock(FkModule::instance().lock()), m_owner(owner), m_caption(key), m_key(key)
{
}

HRESULT FkKeyItem::get_BackColor(OleColor *value)
{
    if (!value)
        return E_POINTER;
    *value = m_backColor;
    return S_OK;
}

HRESULT FkKeyItem::put_BackColor(OleColor value)
{
    // Any colour is accepted, and the button is repainted even when the colour stays the same.
    m_backColor = value;
    repaintOwner();
    return S_OK;
}

HRESULT FkKeyItem::get_ButtonIndex(std::int32_t *value)
{
    if (!value)
        return E_POINTER;
    *value = m_buttonIndex;
    return S_OK;
}

HRESULT FkKeyItem::put_ButtonIndex(std::int32_t value)
{
    // -1 is the lowest index and means no button. There is no upper limit here.
    if (value < -1)
        return CTL_E_INVALIDPROPERTYVALUE;
    // Setting the present index again succeeds without a repaint and without asking the owner.
    if (value == m_buttonIndex)
        return S_OK;
    // Two items of one set may not share a button, but any number may sit at -1, which skips this
    // test. An item without an owner has nobody to ask and takes the index.
    if (value >= 0 && m_owner && m_owner->buttonTaken(value, this))
        return CTL_E_INVALIDPROPERTYVALUE;
    // The item leaves one button and takes another: the whole bar is drawn again.
    m_buttonIndex = value;
    if (m_owner)
        m_owner->repaint();
    return S_OK;
}

HRESULT FkKeyItem::get_Caption(QString *value)
{
    if (!value)
        return E_POINTER;
    *value = nonNull(m_caption);
    return S_OK;
}

HRESULT FkKeyItem::put_Caption(const QString &value)
{
    // A text the stream format cannot hold is refused here, while the caller can still be told,
    // and the old caption stays.
    if (!FkStream::holds(value))
        return CTL_E_INVALIDPROPERTYVALUE;
    // The same caption again leaves the bar as it is drawn: windows set their captions on every
    // change of state.
    if (m_caption == nonNull(value))
        return S_OK;
    m_caption = nonNull(value);
    repaintOwner();
    return S_OK;
}

HRESULT FkKeyItem::get_Enabled(VariantBool *value)
{
    if (!value)
        return E_POINTER;
    *value = toVariantBool(m_enabled);
    return S_OK;
}

HRESULT FkKeyItem::put_Enabled(VariantBool value)
{
    // Only VariantTrue itself enables the item; any other value counts as disabled.
    if (m_enabled == (value == VariantTrue))
        return S_OK;
    m_enabled = value == VariantTrue;
    repaintOwner();
    return S_OK;
}

HRESULT FkKeyItem::get_ForeColor(OleColor *value)
{
    if (!value)
        return E_POINTER;
    *value = m_foreColor;
    return S_OK;
}

HRESULT FkKeyItem::put_ForeColor(OleColor value)
{
    m_foreColor = value;
    repaintOwner();
    return S_OK;
}

HRESULT FkKeyItem::get_Key(QString *value)
{
    if (!value)
        return E_POINTER;
    // An item without a key reports failure rather than an empty text, and the caller's string is
    // left as it was.
    if (m_key.isEmpty())
        return E_FAIL;
    *value = m_key;
    return S_OK;
}

HRESULT FkKeyItem::get_ToolTipText(QString *value)
{
    if (!value)
        return E_POINTER;
    *value = nonNull(m_toolTipText);
    return S_OK;
}

HRESULT FkKeyItem::put_ToolTipText(const QString &value)
{
    if (!FkStream::holds(value))
        return CTL_E_INVALIDPROPERTYVALUE;
    // Unlike the caption, the same text again still causes a repaint.
    m_toolTipText = nonNull(value);
    repaintOwner();
    return S_OK;
}

HRESULT FkKeyItem::putref_Picture(IPictureDisp *value)
{
    // Shares the caller's picture object, where put_Picture keeps a copy of its own.
    m_picture = ComPtr<IPictureDisp>(value);
    rebuildDrawingRecord();
    return S_OK;
}

HRESULT FkKeyItem::put_Picture(IPictureDisp *value)
{
    m_picture.reset();
    // A copy through the picture's own persistence; a picture that cannot save itself leaves the
    // item without one.
    if (value)
        m_picture = queryInterface<IPictureDisp>(copyObject(value).get());
    // Needed for a null picture too: the record is otherwise left with the image of the picture
    // before.
    rebuildDrawingRecord();
    return S_OK;
}

HRESULT FkKeyItem::get_Picture(IPictureDisp **value)
{
    return copyTo(m_picture.get(), value);
}

HRESULT FkKeyItem::get_MaskColor(OleColor *value)
{
    if (!value)
        return E_POINTER;
    *value = m_maskColor;
    return S_OK;
}

HRESULT FkKeyItem::put_MaskColor(OleColor value)
{
    m_maskColor = value;
    repaintOwner();
    return S_OK;
}

HRESULT FkKeyItem::GetIDsOfNames(const QString &name, DispId *id)
{
    return dispatchTable().idOfName(name, id);
}

HRESULT FkKeyItem::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

HRESULT FkKeyItem::GetProperties(std::vector<PropertyDescription> *properties)
{
    return dispatchTable().describe(properties);
}

const DispatchTable<IFkKeyItem> &FkKeyItem::dispatchTable()
{
    // Built once, on the first call. Key has id 0, the default member in COM, so the item used as
    // a value yields its key. Picture is entered twice under id 6, and the kind of the call
    // chooses between copying and sharing.
    static const DispatchTable<IFkKeyItem> table = DispatchTable<IFkKeyItem>()
        .property(u"BackColor"_s, 1, &IFkKeyItem::get_BackColor, &IFkKeyItem::put_BackColor)
        .property(u"ButtonIndex"_s, 2, &IFkKeyItem::get_ButtonIndex, &IFkKeyItem::put_ButtonIndex)
        .property(u"Caption"_s, 3, &IFkKeyItem::get_Caption, &IFkKeyItem::put_Caption)
        .property(u"Enabled"_s, 4, &IFkKeyItem::get_Enabled, &IFkKeyItem::put_Enabled)
        .property(u"ForeColor"_s, 5, &IFkKeyItem::get_ForeColor, &IFkKeyItem::put_ForeColor)
        .get(u"Key"_s, 0, &IFkKeyItem::get_Key)
        .property(u"ToolTipText"_s, 7, &IFkKeyItem::get_ToolTipText, &IFkKeyItem::put_ToolTipText)
        .property(u"Picture"_s, 6, &IFkKeyItem::get_Picture, &IFkKeyItem::put_Picture)
        .putRef(u"Picture"_s, 6, &IFkKeyItem::putref_Picture)
        .property(u"MaskColor"_s, 8, &IFkKeyItem::get_MaskColor, &IFkKeyItem::put_MaskColor);
    return table;
}

void FkKeyItem::repaintOwner() const
{
    // An item that has no owner changes its state without any drawing.
    if (m_owner)
        m_owner->repaintButton(m_buttonIndex);
}

void FkKeyItem::rebuildDrawingRecord()
{
    // Starts from an empty record, so without a picture the size is 0 by 0 and the image is null.
    // The kind is Bitmap even then; it is the null image that says there is nothing to draw.
    FkDrawingRecord record;
    record.kind = FkDrawingRecord::Bitmap;
    if (ComPtr<IPicture> picture = queryInterface<IPicture>(m_picture.get())) {
        std::int16_t type = PictureNone;
        std::int32_t width = 0;
        std::int32_t height = 0;
        picture->get_Type(&type);
        picture->get_Width(&width);
        picture->get_Height(&height);
        // Picture sizes come in himetric units and are converted at the primary screen's
        // resolution, or at 96 dots per inch when there is no screen.
        const QScreen *screen = QGuiApplication::primaryScreen();
        record.width = pixelsFromHimetric(width, screen ? screen->logicalDotsPerInchX() : 96);
        record.height = pixelsFromHimetric(height, screen ? screen->logicalDotsPerInchY() : 96);
        // Only bitmaps and icons supply an image. A picture of another type keeps its size in the
        // record but has nothing to draw.
        if (type == PictureBitmap || type == PictureIcon) {
            picture->get_Handle(&record.image);
            record.kind = type == PictureIcon ? FkDrawingRecord::Icon : FkDrawingRecord::Bitmap;
        }
    }
    m_drawingRecord = record;
    repaintOwner();
}

// Reads the fields in the order SaveToStream writes them. The first failure skips the remaining
// reads, and the caller's record is filled only when all of them succeeded.
HRESULT FkKeyItem::readRecord(FkStream &stream, Record &record)
{
    QString caption;
    QString toolTip;
    std::int32_t buttonIndex = 0;
    std::uint32_t backColor = 0;
    std::uint32_t foreColor = 0;
    std::uint32_t maskColor = 0;
    std::uint8_t enabled = 0;
    Variant picture;
    HRESULT hr = stream.ReadStreamString(caption);
    if (succeeded(hr))
        hr = stream.ReadStreamString(toolTip);
    if (succeeded(hr))
        hr = stream.read(buttonIndex);
    if (succeeded(hr))
        hr = stream.read(backColor);
    if (succeeded(hr))
        hr = stream.read(foreColor);
    if (succeeded(hr))
        hr = stream.read(maskColor);
    if (succeeded(hr))
        hr = stream.read(enabled);
    if (succeeded(hr))
        hr = stream.ReadStreamValue(picture);
    if (failed(hr))
        return hr;
    record = Record{caption, toolTip, buttonIndex, backColor, foreColor, maskColor, enabled != 0, std::nullopt};
    // A value that is not an object leaves the picture unset, and applyRecord then keeps the one
    // the item has.
    if (picture.isObject())
        record.picture = queryInterface<IPictureDisp>(picture.unknownValue());
    return S_OK;
}

// Cannot fail as a whole: an entry the bag does not supply stays unset in the record, and
// applyRecord passes over it.
FkKeyItem::Record FkKeyItem::readRecord(IPropertyBag &bag, IErrorLog *log, const QString &prefix)
{
    Record record;
    QString text;
    if (readBagValue(bag, log, prefix + u".Caption"_s, VT_BSTR, text))
        record.caption = text;
    if (readBagValue(bag, log, prefix + u".ToolTipText"_s, VT_BSTR, text))
        record.toolTipText = text;
    std::int32_t number = 0;
    if (readBagValue(bag, log, prefix + u".ButtonIndex"_s, VT_I4, number))
        record.buttonIndex = number;
    OleColor color = 0;
    if (readBagValue(bag, log, prefix + u".BackColor"_s, VT_I4, color))
        record.backColor = color;
    if (readBagValue(bag, log, prefix + u".ForeColor"_s, VT_I4, color))
        record.foreColor = color;
    if (readBagValue(bag, log, prefix + u".MaskColor"_s, VT_I4, color))
        record.maskColor = color;
    std::uint8_t flag = 0;
    if (readBagValue(bag, log, prefix + u".Enabled"_s, VT_UI1, flag))
        record.enabled = flag != 0;
    Variant picture = Variant::dispatch(nullptr);
    // An entry that reads as null counts as missing. An object that is no picture sets a null one,
    // which clears the item's picture when applied.
    if (succeeded(bag.Read(prefix + u".Picture"_s, &picture, log)) && picture.unknownValue())
        record.picture = queryInterface<IPictureDisp>(picture.unknownValue());
    return record;
}

// Goes through the setters, so stored values meet the same checks as a host's, and a refused text
// leaves the old one in place. The button index is not applied here; it stays in the record for
// the caller.
void FkKeyItem::applyRecord(const Record &record)
{
    if (record.caption)
        put_Caption(*record.caption);
    if (record.toolTipText)
        put_ToolTipText(*record.toolTipText);
    if (record.backColor)
        put_BackColor(*record.backColor);
    if (record.foreColor)
        put_ForeColor(*record.foreColor);
    if (record.maskColor)
        put_MaskColor(*record.maskColor);
    if (record.enabled)
        put_Enabled(toVariantBool(*record.enabled));
    // An unset picture keeps the present one, while a set but null one removes it. The loaded
    // object belongs to no one else's property, so it is shared and not copied.
    if (record.picture)
        putref_Picture(record.picture->get());
}

// The sequence is the format: a field added, dropped or moved here needs the same change in the
// stream form of readRecord.
void FkKeyItem::SaveToStream(FkStream &stream) const
{
    stream.WriteStreamString(nonNull(m_caption));
    stream.WriteStreamString(nonNull(m_toolTipText));
    stream.write(m_buttonIndex);
    stream.write(m_backColor);
    stream.write(m_foreColor);
    stream.write(m_maskColor);
    stream.write(static_cast<std::uint8_t>(m_enabled ? 1 : 0));
    // Written even without a picture, because the reader expects a value here and the next item's
    // record follows directly.
    stream.WriteStreamValue(Variant::dispatch(m_picture.get()));
}

// Entries are found by name, so their order is free, but each suffix and type must match what the
// bag form of readRecord asks for.
void FkKeyItem::SaveToBag(IPropertyBag &bag, const QString &prefix) const
{
    bag.Write(prefix + u".Caption"_s, Variant::string(nonNull(m_caption)));
    bag.Write(prefix + u".ToolTipText"_s, Variant::string(nonNull(m_toolTipText)));
    bag.Write(prefix + u".ButtonIndex"_s, Variant::i4(m_buttonIndex));
    bag.Write(prefix + u".BackColor"_s, Variant::i4(static_cast<std::int32_t>(m_backColor)));
    bag.Write(prefix + u".ForeColor"_s, Variant::i4(static_cast<std::int32_t>(m_foreColor)));
    bag.Write(prefix + u".MaskColor"_s, Variant::i4(static_cast<std::int32_t>(m_maskColor)));
    bag.Write(prefix + u".Enabled"_s, Variant::ui1(m_enabled ? 1 : 0));
    // Without a picture an empty variant is written, not a null object as in the stream.
    bag.Write(prefix + u".Picture"_s, m_picture ? Variant::dispatch(m_picture.get()) : Variant());
}

}  // namespace keybar
