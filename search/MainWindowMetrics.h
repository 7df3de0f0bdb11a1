// What the lookup dialogs size their lists by: the main window's outer height and inner width in
// twips, or the screen's work area while there is no main window.
#pragma once

namespace search {

struct MainMetrics {
    double outerHeight = 0;
    double innerWidth = 0;
};

MainMetrics mainWindowMetrics();

}  // namespace search
