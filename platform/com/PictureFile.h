// A picture read from a file, as the platform's picture loader reads one: bitmaps (BMP, DIB,
// GIF, JPEG and PNG) and icons (ICO, CUR). Metafiles cannot be drawn here; they are refused as
// invalid pictures, like any file that holds no picture of those kinds.
#pragma once

#include "platform/com/IPicture.h"
#include "platform/com/ComPtr.h"

#include <QString>

namespace com {

// The file's own failures come back as system-error codes (SystemError.h), a file that could not
// be read in full as E_FAIL, and what is not such a picture, or larger than a picture object
// takes, as CTL_E_INVALIDPICTURE.
HRESULT loadPictureFile(const QString &path, ComPtr<IPictureDisp> &picture);

}  // namespace com
