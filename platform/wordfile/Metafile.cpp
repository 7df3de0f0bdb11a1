#include "platform/wordfile/Metafile.h"

#include <QtEndian>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdlib>
#include <memory>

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
    wmfAPI *api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    std::unique_ptr<wmfAPI, decltype(&wmf_api_destroy)> guard(api, wmf_api_destroy);
    QByteArray input = wmf;  // libwmf reads from a buffer it does not own
    wmfD_Rect bounds{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(input.data()), long(input.size())) != wmf_E_None ||
        wmf_scan(api, 0, &bounds) != wmf_E_None)
        return {};
    unsigned int width = 0;
    unsigned int height = 0;
    wmf_display_size(api, &width, &height, 72, 72);
    wmf_svg_t *svg = WMF_SVG_GetData(api);
    svg->out = wmf_stream_create(api, nullptr);
    svg->Description = const_cast<char *>("picture");
    svg->bbox = bounds;
    svg->width = width;
    svg->height = height;
    const bool played = wmf_play(api, 0, &bounds) == wmf_E_None;
    char *memory = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, svg->out, &memory, &length);
    // The memory belongs to the API, which frees it when destroyed.
    return played && memory ? QByteArray(memory, qsizetype(length)) : QByteArray();
}

QByteArray emfToSvg(const QByteArray &emf, const Picture &picture)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char *>("svg");
    options.svgDelimiter = true;
    options.imgWidth = picture.widthTwips / 15.0;
    options.imgHeight = picture.heightTwips / 15.0;
    QByteArray input = emf;
    char *out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(input.data(), size_t(input.size()), &out, &length, &options);
    QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
    std::free(out);
    return svg;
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
    const qsizetype header = BlipRecordHeaderSize + ((instance & 1) ? 32 : 16);
    if (record.size() < header + MetafileHeaderSize)
        return {};
    const char *meta = record.constData() + header;
    const std::uint32_t unpacked = qFromLittleEndian<quint32>(meta);
    const std::uint32_t saved = qFromLittleEndian<quint32>(meta + 28);
    const auto compression = std::uint8_t(meta[32]);
    const qsizetype dataAt = header + MetafileHeaderSize;
    if (saved > std::uint32_t(record.size() - dataAt) || unpacked > MaxUnpacked)
        return {};
    const QByteArray data = record.mid(dataAt, saved);
    if (compression == Stored)
        return data;
    if (compression != Deflate)
        return {};
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(unpacked, sized.data());
    const QByteArray out = qUncompress(sized + data);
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
