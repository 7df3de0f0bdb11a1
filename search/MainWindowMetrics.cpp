/*
 * Measures the main window for the lookup dialogs, the height with its frame and the width
 * without.
 */
#include "search/MainWindowMetrics.h"

#include "shell/TwipsGeometry.h"
#include "shell/aMDI.h"

#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"

namespace search {

MainMetrics mainWindowMetrics()
{
    if (const shell::aMDI *main = shell::aMDI::instance()) {
        // A window without a central widget is measured itself.
        const QWidget *inner = main->centralWidget() ? main->centralWidget() : main;
        return {double(shell::frameGeometryTwips(*main).height()), double(shell::geometryTwips(*inner).width())};
    }
    // The work area comes in pixels, while callers reckon in twips.
    const QRect work = platform::win::pixelsToTwips(platform::win::workArea());
    return {double(work.height()), double(work.width())};
}

}  // namespace search
