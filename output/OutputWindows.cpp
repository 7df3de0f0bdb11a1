#include "output/OutputWindows.h"

#include "output/sbDvw.h"
#include "output/sbExp.h"
#include "output/sbSvw.h"

#include "data/zClt.h"

namespace output {

OutputWindows &OutputWindows::instance()
{
    static OutputWindows windows;
    return windows;
}

void OutputWindows::printGrid(platform::spread::SpreadGrid &grid, const QString &caption)
{
    sbSvw window(zClt::instance().nHwnd.data());
    window.Act(grid, caption);
}

void OutputWindows::exportGrid(platform::spread::SpreadGrid &grid, const QString &kind)
{
    sbExp window(zClt::instance().nHwnd.data());
    window.Act(grid, kind);
}

void OutputWindows::printSlip(platform::slipgrid::SlipGrid &grid, bool view, std::int16_t headerMode,
                              std::int16_t footerMode)
{
    if (!m_slipPreview)
        m_slipPreview = new sbDvw(zClt::instance().nHwnd.data());
    m_slipPreview->Act(grid, view, headerMode, footerMode);
}

}  // namespace output
