// The print and export windows as the grid and slip views reach them: each grid print and
// export opens a window of its own, which unloads when it closes; the slip preview keeps its
// one instance, which stays loaded and hidden after a print without preview. A print with no
// row to show says so instead of opening an empty preview.
#pragma once

#include "services/OutputDialogs.h"

#include <QPointer>

namespace output {

class sbDvw;

class OutputWindows : public services::OutputDialogs {
public:
    static OutputWindows &instance();

    void printGrid(platform::spread::SpreadGrid &grid, const QString &caption) override;
    void exportGrid(platform::spread::SpreadGrid &grid, const QString &kind) override;
    void printSlip(platform::slipgrid::SlipGrid &grid, bool view, std::int16_t headerMode,
                   std::int16_t footerMode) override;

private:
    QPointer<sbDvw> m_slipPreview;
};

}  // namespace output
