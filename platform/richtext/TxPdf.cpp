#include "platform/richtext/TxPdf.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxPageLayout.h"
#include "platform/win/PdfText.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace platform::richtext::TxPdf {

namespace {

// The pages into the device as the PDF writer makes them.
bool paintPdf(const TxDocument &document, QIODevice &device)
{
    const TxPageLayout layout(document);
    const QSizeF size = layout.pageSize();  // layout pixels, 96 to the inch
    const QSizeF points(size.width() * 0.75, size.height() * 0.75);
    const bool landscape = points.width() > points.height();
    const QPageSize pageSize(landscape ? points.transposed() : points, QPageSize::Point);
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Zelta"));
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.scale(1200.0 / 96.0, 1200.0 / 96.0);
    for (int page = 1; page <= layout.pageCount(); ++page) {
        if (page > 1)
            writer.newPage();
        layout.paintPage(painter, page, document.printZoom);
    }
    return painter.end();
}

}  // namespace

// Made in memory, so that the text map is mended before the file holds it.
bool write(const TxDocument &document, QIODevice &device)
{
    const QByteArray pdf = bytes(document);
    return !pdf.isEmpty() && device.write(pdf) == pdf.size();
}

QByteArray bytes(const TxDocument &document)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return paintPdf(document, buffer) ? platform::win::PdfText::withIdeographs(out) : QByteArray();
}

}  // namespace platform::richtext::TxPdf
