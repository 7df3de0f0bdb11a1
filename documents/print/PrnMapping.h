// The printer-settings record mapped onto a Qt printer, which takes no device mode: the values
// the program reads back are set one by one, and captured one by one from the printer.
#pragma once

#include "documents/print/PrnRecord.h"

#include <cstdint>

class QPrinter;

namespace documents {

// The document's page as the printer gets it: sides in twips, the control's orientation flag
// (0 portrait) and its paper code.
struct PrnPage {
    double width = 0;
    double height = 0;
    int orientation = 0;
    std::int32_t paperCode = 0;
};

// Paper size, length, width and orientation of the record replaced by the document's page
// (length and width in tenths of a millimetre for a user-defined size, else 0).
void tvFitRecord(PrnRecord &record, const PrnPage &page);

// The page onto the printer (the known paper, or the page's own size), then the record's paper
// source, print quality, colour and duplex; a value the printer cannot take is left out.
// Returns the printer's zoom: the record's scale when it is not 0, else `zoom` unchanged.
int tvApPrn(QPrinter &printer, const PrnRecord &record, const PrnPage &page, int zoom);

// The printer's settings into the record under the device name; the kept fields stay.
void tvGtPrn(const QPrinter &printer, const QString &deviceName, int zoom, PrnRecord &record);

}  // namespace documents
