// The print and export windows the grid and slip views open for their commands "印刷",
// "伝票印刷" and "Export". They live above the views; the program installs them at start-up,
// tests a fake. While none is installed, the views tell the user so.
#pragma once

#include <QString>

#include <cstdint>

namespace platform::spread {
class SpreadGrid;
}
namespace platform::slipgrid {
class SlipGrid;
}

namespace services {

class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;

    // The grid print settings and preview, with the caption (or key text) printed as page header.
    virtual void printGrid(platform::spread::SpreadGrid &grid, const QString &caption) = 0;
    // The grid export window; `kind` is the host's kind text ("Fe" from the editable tables).
    virtual void exportGrid(platform::spread::SpreadGrid &grid, const QString &kind) = 0;
    // The slip print preview; with `view` false and print settings stored for the job the slip
    // prints at once. The two modes are the preview's page header and footer modes.
    virtual void printSlip(platform::slipgrid::SlipGrid &grid, bool view, std::int16_t headerMode,
                           std::int16_t footerMode) = 0;
};

// The installed windows; null while none are installed. The object must outlive its installation.
OutputDialogs *outputDialogs();
void setOutputDialogs(OutputDialogs *dialogs);

}  // namespace services
