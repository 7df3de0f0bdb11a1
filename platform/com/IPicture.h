// A picture object: a bitmap or an icon with its size in HIMETRIC units (1/100 mm).
#pragma once

#include "platform/com/IDispatch.h"

#include <QImage>

namespace com {

enum PictureType : std::int16_t {
    PictureUninitialized = -1,
    PictureNone = 0,
    PictureBitmap = 1,
    PictureMetafile = 2,
    PictureIcon = 3,
    PictureEnhancedMetafile = 4,
};

class IPicture : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{38A9F017-8295-4DC9-8D98-0D4AB82F2D9E}");

    // The image to draw; a null image for a picture of type none.
    virtual HRESULT get_Handle(QImage *image) = 0;
    virtual HRESULT get_Type(std::int16_t *type) = 0;
    virtual HRESULT get_Width(std::int32_t *himetric) = 0;
    virtual HRESULT get_Height(std::int32_t *himetric) = 0;

protected:
    ~IPicture() = default;
};

// The late-bound face of a picture object.
class IPictureDisp : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Guid iid = Guid::literal("{84015B82-8A91-49D4-9518-57010905CF45}");

protected:
    ~IPictureDisp() = default;
};

}  // namespace com
