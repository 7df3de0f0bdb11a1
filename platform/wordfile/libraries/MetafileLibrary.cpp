// Metafile pictures drawn as SVG through libwmf and libemf2svg, for the Word files' module.
#include "platform/wordfile/OutsideLibraries.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdlib>
#include <memory>

// The picture is read twice: a scan finds its bounds, then playing it sends the drawing to an SVG
// stream held in memory. The caller's array is assigned only at the end, so a false return leaves
// it as it was.
extern "C" Q_DECL_EXPORT bool zeltaWmfToSvg(const QByteArray &wmf, QByteArray &svgBytes)
{
    wmfAPI *api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &options) != wmf_E_None) {
        // A failed creation may still leave an API object behind, and the guard does not exist
        // yet, so it is destroyed by hand here.
        if (api)
            wmf_api_destroy(api);
        return false;
    }
    std::unique_ptr<wmfAPI, decltype(&wmf_api_destroy)> guard(api, wmf_api_destroy);
    QByteArray input = wmf;  // libwmf reads from a buffer it does not own
    wmfD_Rect bounds{};
    // The scan must come before the size and the playing, as both depend on the bounds it finds.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(input.data()), long(input.size())) != wmf_E_None ||
        wmf_scan(api, 0, &bounds) != wmf_E_None)
        return false;
    unsigned int width = 0;
    unsigned int height = 0;
    // At 72 units to the inch a picture two inches wide gets a width of 144.
    wmf_display_size(api, &width, &height, 72, 72);
    wmf_svg_t *svg = WMF_SVG_GetData(api);
    // With no file given, the stream collects its output in memory, which destroying the stream
    // hands over.
    svg->out = wmf_stream_create(api, nullptr);
    svg->Description = const_cast<char *>("picture");
    svg->bbox = bounds;
    svg->width = width;
    svg->height = height;
    // The result is kept rather than returned at once, so that the stream is closed on failure
    // too.
    const bool played = wmf_play(api, 0, &bounds) == wmf_E_None;
    char *memory = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, svg->out, &memory, &length);
    // The memory belongs to the API, which frees it when destroyed.
    if (!played || !memory)
        return false;
    // This constructor copies the bytes, which must happen before the guard destroys the API on
    // return.
    svgBytes = QByteArray(memory, qsizetype(length));
    return true;
}
static_assert(std::is_same_v<decltype(zeltaWmfToSvg), platform::wordfile::outside::WmfToSvg>);

extern "C" Q_DECL_EXPORT bool zeltaEmfToSvg(const QByteArray &emf, double width, double height, QByteArray &svg)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char *>("svg");
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    // The converter takes a pointer to writable bytes, so it gets a copy and the caller's array
    // stays untouched.
    QByteArray input = emf;
    char *out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(input.data(), size_t(input.size()), &out, &length, &options);
    if (ok && out)
        svg = QByteArray(out, qsizetype(length));
    // The converter allocates its output with malloc, so it is freed here whether or not the
    // conversion succeeded; the array above holds its own copy.
    std::free(out);
    return ok && out;
}
static_assert(std::is_same_v<decltype(zeltaEmfToSvg), platform::wordfile::outside::EmfToSvg>);
