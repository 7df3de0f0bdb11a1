/*
 * Turns a zoom percentage into a paint device that draws nothing and only answers metrics. The
 * scaled resolution fixed at construction is what a layout measures by, and dividing it by Qt's
 * default resolution gives the zoom back.
 */
#include "platform/richtext/TxZoomDevice.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

// The resolution Qt lays text out at when a layout has no device of its own.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace platform::richtext {

// The floor of 1 keeps the division in metric() off zero at tiny percentages. With a default of
// 96, 33 percent is 31.68, kept as 32, so scale() gives 0.3333 and not 0.33.
TxZoomDevice::TxZoomDevice(int percent)
    : m_dpi(std::max(1, int(std::lround(qt_defaultDpiY() * percent / 100.0))))
{
}

double TxZoomDevice::scale() const
{
    return double(m_dpi) / qt_defaultDpiY();
}

double TxZoomDevice::scaleOf(const QTextDocument *story)
{
    const QAbstractTextDocumentLayout *layout = story ? story->documentLayout() : nullptr;
    const auto *device = layout ? dynamic_cast<const TxZoomDevice *>(layout->paintDevice()) : nullptr;
    return device ? device->scale() : 1.0;
}

int TxZoomDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmWidth:
    case PdmHeight:
        return 1 << 20;  // unbounded: the view scrolls
    case PdmWidthMM:
    case PdmHeightMM:
        return int((1 << 20) * 25.4 / m_dpi);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

}  // namespace platform::richtext
