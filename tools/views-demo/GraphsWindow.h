// The list table's text bar graphs on a small table of branch figures: "|" bars of the change
// against last year (minus bars in red to the left), and the glyph graphs the bar-graph fonts
// draw: last year against this year ("HK"), the trend arrow ("UD"), the target bar ("BO") and
// the rating marks ("SU").
#pragma once

#include "grids/uKoh.h"

#include <QWidget>

class GraphsWindow : public QWidget {
public:
    GraphsWindow();
    grids::uKoh list;
};
