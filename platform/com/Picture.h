// The picture object over a QImage. Bitmaps and icons only: Qt cannot draw metafiles, so a
// metafile picture is refused with "Invalid picture" (error 481).
//
// Persisted data after the class identifier (all little-endian):
//   uint16 format version, 1
//   int16 type: 0 none, 1 bitmap, 3 icon
//   int32 width, int32 height in HIMETRIC (0 to 1,000,000)
//   uint32 byte count (at most 8 MiB; 0 for type none), then the image as PNG, at most
//   4096 x 4096 pixels
#pragma once

#include "platform/com/DispatchTable.h"
#include "platform/com/IPersist.h"
#include "platform/com/IPicture.h"
#include "platform/com/Object.h"

namespace com {

class Picture final : public Object<IPicture, IPictureDisp, IPersistStream> {
public:
    static constexpr Guid classId = Guid::literal("{B8F3FDDC-25F4-4E37-AE51-65094AC33C3F}");
    // The longest side of a picture accepted from a stream or a file.
    static constexpr int maxPixels = 4096;

    // A picture of the image, sized at 96 pixels to the inch.
    static HRESULT create(PictureType type, const QImage &image, IPictureDisp **picture);

    Picture() = default;  // type none, until loaded

    HRESULT get_Handle(QImage *image) override;
    HRESULT get_Type(std::int16_t *type) override;
    HRESULT get_Width(std::int32_t *himetric) override;
    HRESULT get_Height(std::int32_t *himetric) override;

    HRESULT GetIDsOfNames(const QString &name, DispId *id) override;
    HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) override;

    HRESULT GetClassID(Guid *classId) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream *stream) override;
    HRESULT Save(IStream *stream, bool clearDirty) override;

private:
    static const DispatchTable<IPicture> &dispatchTable();

    PictureType m_type = PictureNone;
    QImage m_image;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

}  // namespace com
