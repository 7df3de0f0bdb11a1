// The device the editing view lays its story out for at a zoom other than 100 percent: the
// screen's resolution scaled, so that fonts, indents, tables and pictures grow together and the
// layout's own positions (caret, hit tests, scroll range) stay exact. Nothing of the document's
// formats changes, so saves are the same at any zoom.
#pragma once

#include <QPaintDevice>

class QTextDocument;

namespace platform::richtext {

class TxZoomDevice : public QPaintDevice {
public:
    explicit TxZoomDevice(int percent);

    // Layout units per unscaled unit: the zoom, to the nearest dot per inch of the device.
    double scale() const;
    // The scale of a story's layout: 1 unless it lays out for a zoom device.
    static double scaleOf(const QTextDocument *story);

    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_dpi;
};

}  // namespace platform::richtext
