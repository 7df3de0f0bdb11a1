// Metafile pictures (WMF and EMF) of a Word file drawn as SVG, which Qt can paint: the blip's
// metafile is unpacked and converted by libwmf or libemf2svg. The kept bytes never change.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>

namespace platform::wordfile {

class Metafile {
public:
    // The metafile a kept "wmf" or "emf" blip record holds, unpacked; empty for any other picture
    // or a record that cannot be made out.
    static QByteArray contents(const Picture &picture);
    // The picture as an SVG document; empty when it is no metafile or the converter refuses it.
    static QByteArray toSvg(const Picture &picture);
    // A WMF file's bytes as an SVG document sized at 72 dots per inch; empty when refused.
    static QByteArray wmfToSvg(const QByteArray &wmf);
};

}  // namespace platform::wordfile
