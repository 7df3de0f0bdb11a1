/*
 * Carries print settings between a document's page, the settings record and a Qt printer.
 * tvFitRecord puts the page's paper into the record, tvApPrn sets up the printer from page and
 * record, and tvGtPrn captures the printer back into the record. In tvApPrn paper and orientation
 * come from the page alone, so the record's own paper fields have no effect there. The source and
 * duplex tables serve both directions, and a value they lack is skipped.
 */
#include "documents/print/PrnMapping.h"

#include "documents/print/PaperCode.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace documents {

namespace {

// An inch is 1440 twips or 254 tenths of a millimetre, so one tenth is about 5.67 twips.
constexpr double kTwipsPerTenthMm = 1440.0 / 254.0;

// Paper sources: the record's bin numbers beside Qt's.
struct Source {
    std::int16_t bin;
    QPrinter::PaperSource source;
};
constexpr Source kSources[] = {
    {1, QPrinter::Upper},        {2, QPrinter::Lower},         {3, QPrinter::Middle},
    {4, QPrinter::Manual},       {5, QPrinter::Envelope},      {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},         {8, QPrinter::Tractor},       {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat}, {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
};

struct DuplexValue {
    std::int16_t value;
    QPrinter::DuplexMode mode;
};
constexpr DuplexValue kDuplex[] = {
    {1, QPrinter::DuplexNone}, {2, QPrinter::DuplexLongSide}, {3, QPrinter::DuplexShortSide}};

constexpr std::int16_t kMonochrome = 1;
constexpr std::int16_t kColour = 2;

// Rounds first and then clamps, because converting an out-of-range double to a 16-bit integer is
// undefined; 40000 becomes 32767.
std::int16_t toI16(double value)
{
    const double limit = std::numeric_limits<std::int16_t>::max();
    return std::int16_t(std::clamp(std::round(value), -limit - 1, limit));
}

}  // namespace

void tvFitRecord(PrnRecord &record, const PrnPage &page)
{
    record.setI16(PrnRecord::PaperSize, std::int16_t(page.paperCode));
    const bool user = page.paperCode == kPaperUser;
    // A user-defined width of 10000 twips is stored as 1764 tenths of a millimetre; for a known
    // paper the code alone gives the size.
    record.setI16(PrnRecord::PaperWidth, user ? toI16(page.width / kTwipsPerTenthMm) : 0);
    record.setI16(PrnRecord::PaperLength, user ? toI16(page.height / kTwipsPerTenthMm) : 0);
    // The record counts orientation from 1 (portrait), the page from 0.
    record.setI16(PrnRecord::Orientation, page.orientation == 0 ? 1 : 2);
}

int tvApPrn(QPrinter &printer, const PrnRecord &record, const PrnPage &page, int zoom)
{
    // The size comes back short side first and the orientation turns it: a landscape A4 page goes
    // to the printer as upright A4 plus Landscape.
    const QPageSize size = paperPageSize(page.paperCode, page.width, page.height);
    const auto orientation = page.orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape;
    // The document's page carries its own margins: the printer draws from the paper's corner.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, orientation, QMarginsF()));

    // A bin without a table entry, such as the 0 of a fresh record, leaves the printer's source as
    // it was.
    const std::int16_t bin = record.i16(PrnRecord::DefaultSource);
    for (const Source &source : kSources)
        if (source.bin == bin)
            printer.setPaperSource(source.source);
    const std::int16_t quality = record.i16(PrnRecord::PrintQuality);
    // Negative qualities name draft to high; Qt takes only dots per inch.
    if (quality > 0)
        printer.setResolution(quality);
    // Only the two known values are applied; anything else keeps the printer's colour mode.
    const std::int16_t colour = record.i16(PrnRecord::Color);
    if (colour == kMonochrome || colour == kColour)
        printer.setColorMode(colour == kColour ? QPrinter::Color : QPrinter::GrayScale);
    for (const DuplexValue &duplex : kDuplex)
        if (duplex.value == record.i16(PrnRecord::Duplex))
            printer.setDuplex(duplex.mode);
    // A positive scale in the record wins: 80 with a zoom of 100 returns 80, while 0 or less
    // returns the zoom passed in.
    const std::int16_t scale = record.i16(PrnRecord::Scale);
    return scale > 0 ? scale : zoom;
}

void tvGtPrn(const QPrinter &printer, const QString &deviceName, int zoom, PrnRecord &record)
{
    record.setI16(PrnRecord::SpecVersion, 0);
    record.setI16(PrnRecord::DriverVersion, 0);
    record.setI16(PrnRecord::DriverExtra, 0);
    record.setI16(PrnRecord::Size, PrnRecord::kSize);
    record.setDeviceName(deviceName);

    // Collects a bit for each setting captured and replaces the record's old mask at the end. A
    // paper source or duplex mode without a table entry keeps its old value in the record, but its
    // bit stays clear.
    std::uint32_t fields = 0;
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    const int code = size.windowsId();
    // Paper without a Windows code is stored as user-defined with its sides: 100 by 150 mm gives
    // 1000 and 1500. Other paper is stored by code with both sides zeroed, so no earlier custom
    // size lingers.
    if (size.id() == QPageSize::Custom || code == 0) {
        fields |= PrnRecord::FieldPaperSize | PrnRecord::FieldPaperLength | PrnRecord::FieldPaperWidth;
        const QSizeF tenths = size.size(QPageSize::Millimeter) * 10;
        record.setI16(PrnRecord::PaperSize, std::int16_t(kPaperUser));
        record.setI16(PrnRecord::PaperWidth, toI16(tenths.width()));
        record.setI16(PrnRecord::PaperLength, toI16(tenths.height()));
    } else {
        fields |= PrnRecord::FieldPaperSize;
        record.setI16(PrnRecord::PaperSize, toI16(code));
        record.setI16(PrnRecord::PaperWidth, 0);
        record.setI16(PrnRecord::PaperLength, 0);
    }

    const auto source = std::find_if(std::begin(kSources), std::end(kSources),
                                     [&](const Source &s) { return s.source == printer.paperSource(); });
    if (source != std::end(kSources)) {
        record.setI16(PrnRecord::DefaultSource, source->bin);
        fields |= PrnRecord::FieldDefaultSource;
    }
    record.setI16(PrnRecord::PrintQuality, toI16(printer.resolution()));
    fields |= PrnRecord::FieldPrintQuality;
    record.setI16(PrnRecord::Color, printer.colorMode() == QPrinter::Color ? kColour : kMonochrome);
    fields |= PrnRecord::FieldColor;
    const auto duplex = std::find_if(std::begin(kDuplex), std::end(kDuplex),
                                     [&](const DuplexValue &d) { return d.mode == printer.duplex(); });
    if (duplex != std::end(kDuplex)) {
        record.setI16(PrnRecord::Duplex, duplex->value);
        fields |= PrnRecord::FieldDuplex;
    }
    record.setI16(PrnRecord::Orientation, layout.orientation() == QPageLayout::Portrait ? 1 : 2);
    fields |= PrnRecord::FieldOrientation;
    // tvApPrn returns this scale when the record is applied again, so a captured zoom of 80 then
    // overrides the zoom passed to it.
    record.setI16(PrnRecord::Scale, toI16(zoom));
    fields |= PrnRecord::FieldScale;
    record.setU32(PrnRecord::Fields, fields);
}

}  // namespace documents
