/*
 * Unpacks the metafile held in a picture's blip record and passes it to a converter looked up in
 * the outside module. A failure at any step, including a converter that cannot be loaded, ends in
 * an empty array.
 */
#include "platform/wordfile/Metafile.h"

#include "platform/wordfile/OutsideLibraries.h"

#include <QtEndian>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype BlipRecordHeaderSize = 8;
constexpr qsizetype MetafileHeaderSize = 34;  // size, bounds, size in EMUs, saved size, compression, filter
constexpr std::uint32_t MaxUnpacked = 32 * 1024 * 1024;
constexpr std::uint8_t Deflate = 0x00;
constexpr std::uint8_t Stored = 0xFE;

QByteArray wmfSvg(const QByteArray &wmf)
{
    auto *const convert = outside::function<outside::WmfToSvg>("zeltaWmfToSvg");
    QByteArray svg;
    return convert && convert(wmf, svg) ? svg : QByteArray();
}

QByteArray emfToSvg(const QByteArray &emf, const Picture &picture)
{
    auto *const convert = outside::function<outside::EmfToSvg>("zeltaEmfToSvg");
    QByteArray svg;
    // Dividing by 15 turns 1440 twips, one inch, into 96.
    return convert && convert(emf, picture.widthTwips / 15.0, picture.heightTwips / 15.0, svg) ? svg : QByteArray();
}

}  // namespace

QByteArray Metafile::contents(const Picture &picture)
{
    if (picture.kind != u"wmf"_s && picture.kind != u"emf"_s)
        return {};
    const QByteArray &record = picture.data;
    if (record.size() < BlipRecordHeaderSize)
        return {};
    const int instance = qFromLittleEndian<quint16>(record.constData()) >> 4;
    // The lowest instance bit tells of a second 16-byte identifier before the metafile header,
    // which then starts at 40 instead of 24.
    const qsizetype header = BlipRecordHeaderSize + ((instance & 1) ? 32 : 16);
    if (record.size() < header + MetafileHeaderSize)
        return {};
    const char *meta = record.constData() + header;
    const std::uint32_t unpacked = qFromLittleEndian<quint32>(meta);
    const std::uint32_t saved = qFromLittleEndian<quint32>(meta + 28);
    const auto compression = std::uint8_t(meta[32]);
    const qsizetype dataAt = header + MetafileHeaderSize;
    // Both sizes come from the record, so they are checked before anything is copied or unpacked.
    // The subtraction cannot go negative, as the record was found long enough for both headers.
    if (saved > std::uint32_t(record.size() - dataAt) || unpacked > MaxUnpacked)
        return {};
    const QByteArray data = record.mid(dataAt, saved);
    if (compression == Stored)
        return data;
    if (compression != Deflate)
        return {};
    // qUncompress() expects the unpacked size as four big-endian bytes ahead of the zlib data,
    // while the record holds it little-endian.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(unpacked, sized.data());
    const QByteArray out = qUncompress(sized + data);
    // A result of another length than the header states is dropped.
    return out.size() == qsizetype(unpacked) ? out : QByteArray();
}

QByteArray Metafile::toSvg(const Picture &picture)
{
    const QByteArray metafile = contents(picture);
    if (metafile.isEmpty())
        return {};
    return picture.kind == u"wmf"_s ? wmfSvg(metafile) : emfToSvg(metafile, picture);
}

QByteArray Metafile::wmfToSvg(const QByteArray &wmf)
{
    return wmf.isEmpty() ? QByteArray() : wmfSvg(wmf);
}

}  // namespace platform::wordfile
