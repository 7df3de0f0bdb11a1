// The outside libraries of Word files (libgsf for the compound file, libzip for packages, libwmf
// and libemf2svg for metafile pictures) live in a module of their own, loaded with the first
// file or picture that needs one: they and what they bring are some fifteen libraries that every
// start of the program would otherwise load. These are the module's functions.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace platform::wordfile::outside {

using Streams = std::vector<std::pair<QString, QByteArray>>;

// The root streams of a compound file whose structure was checked; false with the reason.
using ReadCompound = bool(const QByteArray &bytes, qsizetype maxStreamSize, Streams &streams, QString *reason);
// A compound file holding the streams in their order.
using WriteCompound = bool(const Streams &streams, QByteArray &bytes);
// The parts of a zip package, unpacking at most `limit` bytes in all; false with the reason.
using ReadZip = bool(const QByteArray &bytes, qint64 limit, qint64 maxPartSize, std::map<QString, QByteArray> &parts,
                     QString *reason);
// A zip package of the parts in their order.
using WriteZip = bool(const Streams &parts, QByteArray &bytes);
// A metafile drawn as an SVG document (a WMF at 72 dots per inch, an EMF at the given size in
// points); false when the converter refuses it.
using WmfToSvg = bool(const QByteArray &wmf, QByteArray &svg);
using EmfToSvg = bool(const QByteArray &emf, double width, double height, QByteArray &svg);

// The module's function; null with the reason when the module cannot be loaded.
QFunctionPointer function(const char *name, QString *reason);

template <typename Function>
Function *function(const char *name, QString *reason = nullptr)
{
    return reinterpret_cast<Function *>(function(name, reason));
}

}  // namespace platform::wordfile::outside
