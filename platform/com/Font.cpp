/*
 * Answers property calls, late-bound calls and persistence for a font, all from one QFont, a
 * character set and a dirty flag. The setters check their input first, then change the state and
 * mark it dirty; Load and a clearing Save reset the mark. Late-bound calls go through a static
 * table to the same getters and setters, so both routes obey the same limits. The family name is
 * kept as it was given, and only the copy handed out for drawing gets an installed substitute.
 * Load and Save must agree on the order and width of the fields.
 */
#include "platform/com/Font.h"

#include "platform/com/BinaryStream.h"
#include "platform/com/DispatchTable.h"

#include <QFontDatabase>
#include <QHash>

#include <cmath>

namespace com {

using namespace Qt::StringLiterals;

namespace {

// Load accepts this number only, so raising it makes data saved before unreadable unless Load
// learns both layouts.
constexpr std::uint16_t fontFormatVersion = 1;
constexpr qsizetype maxNameLength = 256;  // what the stream holds: a longer name is refused when set
// Two bytes per UTF-16 unit plus the terminator: 2 * 256 + 2 = 514.
constexpr std::uint32_t maxNameBytes = 2 * maxNameLength + 2;
// In the ten-thousandths of a point that Currency counts: 4096 points are 40,960,000.
constexpr std::int64_t maxSize = 4096LL * 10000;
constexpr double defaultPointSize = 9;

// These bits are written to the stream, so their values must not change. Italic with strikethrough
// is stored as 1 | 4 = 5.
enum FontFlag : std::uint8_t { Italic = 1, Underline = 2, Strikethrough = 4 };

// Qt's weights run from 1 to 1000 like the platform's.
std::int16_t weightOf(const QFont &font)
{
    return static_cast<std::int16_t>(font.weight());
}

// An installed family as the font database spells it. Substitutes come back in lower case, and
// Qt loads a family spelled otherwise than the one the widgets draw with as a font of its own.
QString databaseSpelling(const QString &family)
{
    // The database may add a foundry in brackets, as in "Courier [foundry]"; the part before " ["
    // is both what is compared and what is returned. Without a match the name goes back unchanged.
    for (const QString &installed : QFontDatabase::families()) {
        if (installed.section(u" ["_s, 0, 0).compare(family, Qt::CaseInsensitive) == 0)
            return installed.section(u" ["_s, 0, 0);
    }
    return family;
}

// The installed family a font name is drawn with: the name itself, or else the first of its
// substitutes the system has. Qt looks a missing family up through fontconfig again for every
// size, weight and script it draws in, a few milliseconds each; a realised font names the found
// family, as the platform's font mapper gives a handle of an installed face.
QString installedFamily(const QString &name)
{
    // Kept per name for the life of the process, unchanged names included, so substitutes must be
    // registered before a name is first asked for.
    static QHash<QString, QString> found;
    if (const auto known = found.constFind(name); known != found.cend())
        return *known;
    QString family = name;
    // A name without substitutes is drawn as it is, installed or not: asking the font database
    // (fontconfig's substitution, a few hundred thousand instructions) would change nothing.
    const QStringList substitutes = QFont::substitutes(name);
    if (!substitutes.isEmpty() && !QFontDatabase::hasFamily(name)) {
        // The order of the substitutes is their preference. When none is installed, the family
        // stays the name that was asked for.
        for (const QString &substitute : substitutes) {
            if (QFontDatabase::hasFamily(substitute)) {
                family = databaseSpelling(substitute);
                break;
            }
        }
    }
    found.insert(name, family);
    return family;
}

}  // namespace

Font::Font(const QFont &font, std::int16_t charset) : m_font(font), m_charset(charset)
{
    // QFont reports -1 points when its size was set in pixels. The size property, IsEqual and Save
    // all work in points, so such a font gets 9 points here.
    if (m_font.pointSizeF() <= 0)
        m_font.setPointSizeF(defaultPointSize);
}

HRESULT Font::get_Name(QString *name)
{
    if (!name)
        return E_POINTER;
    *name = m_font.family();
    return S_OK;
}

HRESULT Font::put_Name(const QString &name)
{
    // The length counts UTF-16 units, not visible characters. A refused name leaves both the font
    // and the dirty flag alone.
    if (name.isEmpty() || name.size() > maxNameLength)
        return E_INVALIDARG;
    m_font.setFamily(name);
    m_dirty = true;
    return S_OK;
}

// Sizes are scaled by 10000 and rounded, not cut off, so a binary fraction just below the true
// value still gives the exact one: 8.25 points become 82500.
HRESULT Font::get_Size(Currency *size)
{
    if (!size)
        return E_POINTER;
    *size = Currency{std::llround(m_font.pointSizeF() * 10000)};
    return S_OK;
}

HRESULT Font::put_Size(Currency size)
{
    if (size.value <= 0 || size.value > maxSize)
        return E_INVALIDARG;
    m_font.setPointSizeF(static_cast<double>(size.value) / 10000);
    m_dirty = true;
    return S_OK;
}

// Bold is derived from the weight and has no state of its own: from 600 (DemiBold) up it reads
// true.
HRESULT Font::get_Bold(VariantBool *bold)
{
    if (!bold)
        return E_POINTER;
    *bold = toVariantBool(m_font.weight() >= QFont::DemiBold);
    return S_OK;
}

HRESULT Font::put_Bold(VariantBool bold)
{
    // Replaces the exact weight with 700 or 400: a font of weight 900 set to bold drops to 700,
    // and one of 300 set to not bold rises to 400.
    m_font.setWeight(bold ? QFont::Bold : QFont::Normal);
    m_dirty = true;
    return S_OK;
}

HRESULT Font::get_Italic(VariantBool *italic)
{
    if (!italic)
        return E_POINTER;
    *italic = toVariantBool(m_font.italic());
    return S_OK;
}

HRESULT Font::put_Italic(VariantBool italic)
{
    m_font.setItalic(italic);
    m_dirty = true;
    return S_OK;
}

HRESULT Font::get_Underline(VariantBool *underline)
{
    if (!underline)
        return E_POINTER;
    *underline = toVariantBool(m_font.underline());
    return S_OK;
}

HRESULT Font::put_Underline(VariantBool underline)
{
    m_font.setUnderline(underline);
    m_dirty = true;
    return S_OK;
}

HRESULT Font::get_Strikethrough(VariantBool *strikethrough)
{
    if (!strikethrough)
        return E_POINTER;
    *strikethrough = toVariantBool(m_font.strikeOut());
    return S_OK;
}

HRESULT Font::put_Strikethrough(VariantBool strikethrough)
{
    m_font.setStrikeOut(strikethrough);
    m_dirty = true;
    return S_OK;
}

HRESULT Font::get_Weight(std::int16_t *weight)
{
    if (!weight)
        return E_POINTER;
    *weight = weightOf(m_font);
    return S_OK;
}

HRESULT Font::put_Weight(std::int16_t weight)
{
    // Checked before the cast, since QFont takes weights from 1 to 1000 only.
    if (weight < 1 || weight > 1000)
        return E_INVALIDARG;
    m_font.setWeight(static_cast<QFont::Weight>(weight));
    m_dirty = true;
    return S_OK;
}

HRESULT Font::get_Charset(std::int16_t *charset)
{
    if (!charset)
        return E_POINTER;
    *charset = m_charset;
    return S_OK;
}

HRESULT Font::put_Charset(std::int16_t charset)
{
    m_charset = charset;
    m_dirty = true;
    return S_OK;
}

HRESULT Font::get_hFont(QFont *font)
{
    if (!font)
        return E_POINTER;
    *font = m_font;
    // Only the caller's copy is renamed. Renaming m_font would make get_Name, Save and IsEqual
    // report the substitute instead of the requested family.
    font->setFamily(installedFamily(m_font.family()));
    return S_OK;
}

HRESULT Font::Clone(IFont **copy)
{
    // The holder that make returns lives until the end of this statement, so the object still
    // exists while copyTo runs. The copy starts with a clear dirty flag, whatever this object's
    // flag says.
    return copyTo<IFont>(make<Font>(m_font, m_charset).get(), copy);
}

HRESULT Font::IsEqual(IFont *other)
{
    if (!other)
        return E_POINTER;
    // What a font object describes, not how Qt resolved it: a font dialog hands back the same
    // font with a style name added.
    QString name;
    Currency size;
    std::int16_t weight = 0;
    std::int16_t charset = 0;
    VariantBool italic = VariantFalse;
    VariantBool underline = VariantFalse;
    VariantBool strikethrough = VariantFalse;
    // Reads through the interface, so the other object may be any implementation of IFont. A
    // getter that fails means "not equal", not an error. Bold is not asked for because the weight
    // already decides it.
    if (failed(other->get_Name(&name)) || failed(other->get_Size(&size)) || failed(other->get_Weight(&weight))
        || failed(other->get_Charset(&charset)) || failed(other->get_Italic(&italic)) || failed(other->get_Underline(&underline))
        || failed(other->get_Strikethrough(&strikethrough)))
        return S_FALSE;
    // Sizes are compared after rounding to Currency, which keeps floating-point noise from making
    // equal fonts differ. The flags are compared with VariantFalse, so any nonzero value counts as
    // true.
    const bool equal = name == m_font.family() && size == Currency{std::llround(m_font.pointSizeF() * 10000)}
        && weight == weightOf(m_font) && charset == m_charset && (italic != VariantFalse) == m_font.italic()
        && (underline != VariantFalse) == m_font.underline() && (strikethrough != VariantFalse) == m_font.strikeOut();
    return equal ? S_OK : S_FALSE;
}

HRESULT Font::GetIDsOfNames(const QString &name, DispId *id)
{
    return dispatchTable().idOfName(name, id);
}

HRESULT Font::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

const DispatchTable<IFont> &Font::dispatchTable()
{
    // Built once, at the first call, and shared by all Font objects; it holds member pointers, and
    // Invoke supplies the object. Callers may keep the numbers, so an existing one must stay with
    // its member. Clone, IsEqual and get_hFont are not listed and cannot be reached by name.
    static const DispatchTable<IFont> table = DispatchTable<IFont>()
        .property(u"Name"_s, 0, &IFont::get_Name, &IFont::put_Name)
        .property(u"Size"_s, 2, &IFont::get_Size, &IFont::put_Size)
        .property(u"Bold"_s, 3, &IFont::get_Bold, &IFont::put_Bold)
        .property(u"Italic"_s, 4, &IFont::get_Italic, &IFont::put_Italic)
        .property(u"Underline"_s, 5, &IFont::get_Underline, &IFont::put_Underline)
        .property(u"Strikethrough"_s, 6, &IFont::get_Strikethrough, &IFont::put_Strikethrough)
        .property(u"Weight"_s, 7, &IFont::get_Weight, &IFont::put_Weight)
        .property(u"Charset"_s, 8, &IFont::get_Charset, &IFont::put_Charset);
    return table;
}

HRESULT Font::GetClassID(Guid *id)
{
    if (!id)
        return E_POINTER;
    *id = classId;
    return S_OK;
}

// S_FALSE is a success code too, so callers must compare with S_OK; succeeded() would be true for
// both answers.
HRESULT Font::IsDirty()
{
    return m_dirty ? S_OK : S_FALSE;
}

HRESULT Font::Load(IStream *stream)
{
    if (!stream)
        return E_POINTER;
    BinaryStream in(*stream);
    std::uint16_t version = 0;
    QString name;
    std::int64_t size = 0;
    std::int16_t weight = 0;
    std::int16_t charset = 0;
    std::uint8_t flags = 0;
    // Fields go into locals, and the first failure skips the remaining reads. The order must match
    // Save exactly, because the stream carries no field names.
    HRESULT hr = in.read(version);
    if (succeeded(hr) && version != fontFormatVersion)
        hr = E_FAIL;
    if (succeeded(hr))
        hr = in.readString(name, maxNameBytes);
    if (succeeded(hr))
        hr = in.read(size);
    if (succeeded(hr))
        hr = in.read(weight);
    if (succeeded(hr))
        hr = in.read(charset);
    if (succeeded(hr))
        hr = in.read(flags);
    if (failed(hr))
        return hr;
    // Applies the limits of put_Size and put_Weight, since stream data does not pass through those
    // setters.
    if (size <= 0 || size > maxSize || weight < 1 || weight > 1000)
        return E_FAIL;
    // Starts from a fresh QFont so that nothing of the previous font, such as a style name,
    // survives the load.
    QFont font(name);
    font.setPointSizeF(static_cast<double>(size) / 10000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(flags & Italic);
    font.setUnderline(flags & Underline);
    font.setStrikeOut(flags & Strikethrough);
    // The object changes only from here on, so a failed Load leaves the old font, character set
    // and dirty flag in place.
    m_font = font;
    m_charset = charset;
    m_dirty = false;
    return S_OK;
}

HRESULT Font::Save(IStream *stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    BinaryStream out(*stream);
    Currency size;
    get_Size(&size);
    const std::uint8_t flags = static_cast<std::uint8_t>((m_font.italic() ? Italic : 0) | (m_font.underline() ? Underline : 0)
                                                         | (m_font.strikeOut() ? Strikethrough : 0));
    HRESULT hr = out.write(fontFormatVersion);
    // The constructor takes a family name of any length, so it is cut here to what Load will read
    // back.
    if (succeeded(hr))
        hr = out.writeString(m_font.family().left(maxNameLength));
    if (succeeded(hr))
        hr = out.write(size.value);
    if (succeeded(hr))
        hr = out.write(weightOf(m_font));
    if (succeeded(hr))
        hr = out.write(m_charset);
    if (succeeded(hr))
        hr = out.write(flags);
    // The flag is cleared only after every field was written and only on request; saving a copy
    // elsewhere can thus leave the object marked as changed.
    if (succeeded(hr) && clearDirty)
        m_dirty = false;
    return hr;
}

}  // namespace com
