/*
 * Holds an image with its type and HIMETRIC size, and serves it to callers, to calls by name or
 * id, and to a persisted stream. Data enters through create, which checks the image and derives
 * the size from its pixels, or through Load, which takes the size from the stream; the getters and
 * Save only read it.
 */
#include "platform/com/Picture.h"

#include "platform/com/BinaryStream.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace com {

using namespace Qt::StringLiterals;

namespace {

constexpr std::uint16_t pictureFormatVersion = 1;
constexpr std::int32_t maxHimetric = 1'000'000;
constexpr std::uint32_t maxImageBytes = 8 * 1024 * 1024;

// Converts at 96 pixels and 2540 units to the inch. Adding 48, half the divisor, rounds to the
// nearest unit: 2 pixels give (5080 + 48) / 96 = 53, where plain division would give 52. The
// 64-bit product cannot overflow for an int.
std::int32_t himetricFromPixels(int pixels)
{
    return static_cast<std::int32_t>((static_cast<std::int64_t>(pixels) * 2540 + 48) / 96);
}

}  // namespace

HRESULT Picture::create(PictureType type, const QImage &image, IPictureDisp **picture)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (type != PictureNone && type != PictureBitmap && type != PictureIcon)
        return CTL_E_INVALIDPICTURE;
    if (type != PictureNone && (image.isNull() || image.width() > maxPixels || image.height() > maxPixels))
        return CTL_E_INVALIDPICTURE;
    ComPtr<Picture> created = make<Picture>();
    created->m_type = type;
    if (type != PictureNone) {
        created->m_image = image;
        created->m_width = himetricFromPixels(image.width());
        created->m_height = himetricFromPixels(image.height());
    }
    return copyTo<IPictureDisp>(created.get(), picture);
}

// QImage shares its pixels until one side writes, so the copy handed out is cheap and the caller
// cannot alter the picture through it.
HRESULT Picture::get_Handle(QImage *image)
{
    if (!image)
        return E_POINTER;
    *image = m_image;
    return S_OK;
}

HRESULT Picture::get_Type(std::int16_t *type)
{
    if (!type)
        return E_POINTER;
    *type = m_type;
    return S_OK;
}

HRESULT Picture::get_Width(std::int32_t *himetric)
{
    if (!himetric)
        return E_POINTER;
    *himetric = m_width;
    return S_OK;
}

HRESULT Picture::get_Height(std::int32_t *himetric)
{
    if (!himetric)
        return E_POINTER;
    *himetric = m_height;
    return S_OK;
}

HRESULT Picture::GetIDsOfNames(const QString &name, DispId *id)
{
    return dispatchTable().idOfName(name, id);
}

HRESULT Picture::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

const DispatchTable<IPicture> &Picture::dispatchTable()
{
    // Built once, on the first call. get_Handle has no entry, so the image cannot be fetched by
    // name or id.
    static const DispatchTable<IPicture> table = DispatchTable<IPicture>()
        .get(u"Type"_s, 3, &IPicture::get_Type)
        .get(u"Width"_s, 4, &IPicture::get_Width)
        .get(u"Height"_s, 5, &IPicture::get_Height);
    return table;
}

HRESULT Picture::GetClassID(Guid *id)
{
    if (!id)
        return E_POINTER;
    *id = classId;
    return S_OK;
}

HRESULT Picture::IsDirty()
{
    return S_FALSE;
}

// Reads into locals and assigns the members only at the end, so a failed load leaves the picture
// as it was, though the stream may have moved on.
HRESULT Picture::Load(IStream *stream)
{
    if (!stream)
        return E_POINTER;
    BinaryStream in(*stream);
    std::uint16_t version = 0;
    std::int16_t type = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t byteCount = 0;
    HRESULT hr = in.read(version);
    if (succeeded(hr))
        hr = in.read(type);
    if (succeeded(hr))
        hr = in.read(width);
    if (succeeded(hr))
        hr = in.read(height);
    if (succeeded(hr))
        hr = in.read(byteCount);
    if (failed(hr))
        return hr;
    // Checked before byteCount is used to size a read. The last test ties type and data together:
    // type none with 10 bytes fails, and so does a bitmap with 0 bytes.
    if (version != pictureFormatVersion || (type != PictureNone && type != PictureBitmap && type != PictureIcon)
        || width < 0 || width > maxHimetric || height < 0 || height > maxHimetric || byteCount > maxImageBytes
        || (type == PictureNone) != (byteCount == 0))
        return E_FAIL;
    QByteArray bytes;
    if (hr = in.readBytes(byteCount, bytes); failed(hr))
        return hr;
    QImage image;
    if (type != PictureNone) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        // The size comes from the PNG header, so an oversized image is refused before its pixels
        // are decoded.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > maxPixels || size.height() > maxPixels || !reader.read(&image))
            return E_FAIL;
    }
    m_type = static_cast<PictureType>(type);
    m_image = image;
    m_width = width;
    m_height = height;
    return S_OK;
}

HRESULT Picture::Save(IStream *stream, bool)
{
    if (!stream)
        return E_POINTER;
    // Encoded before anything is written, because the byte count precedes the image in the stream;
    // an encoding failure thus leaves the stream untouched. For type none, bytes stays empty and
    // the count is 0.
    QByteArray bytes;
    if (m_type != PictureNone) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(m_image))
            return E_FAIL;
    }
    BinaryStream out(*stream);
    HRESULT hr = out.write(pictureFormatVersion);
    if (succeeded(hr))
        hr = out.write(static_cast<std::int16_t>(m_type));
    if (succeeded(hr))
        hr = out.write(m_width);
    if (succeeded(hr))
        hr = out.write(m_height);
    if (succeeded(hr))
        hr = out.write(static_cast<std::uint32_t>(bytes.size()));
    if (succeeded(hr))
        hr = out.writeBytes(bytes);
    return hr;
}

}  // namespace com
