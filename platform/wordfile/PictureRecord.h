// An inline picture as Word 97-2003 keeps it in the Data stream: a picture header (size and
// scale) followed by an OfficeArt shape and the blip, the encoded image. PNG and JPEG blips
// become the image file; any other blip (DIB, WMF, EMF, PICT, or one that cannot be decoded)
// is kept as its whole record, so that the next save writes it back unchanged.
#pragma once

#include "platform/wordfile/ByteReader.h"
#include "platform/wordfile/Document.h"

namespace platform::wordfile {

class PictureRecord {
public:
    // The bytes to place in the Data stream.
    static QByteArray encode(const Picture &picture);
    // The picture at offset of the Data stream; throws FormatError when the header itself is
    // broken. A blip that cannot be made out still gives a picture of kind "blip".
    static Picture decode(const ByteReader &data, std::uint32_t offset);
    // The kind of a picture's kept bytes ("dib", "wmf", "emf", "pict" or "blip"), told from the
    // drawing record they begin with; empty for bytes that are no such record.
    static QString keptKind(const QByteArray &data);
};

}  // namespace platform::wordfile
