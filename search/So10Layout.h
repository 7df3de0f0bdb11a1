// The stored layout of the reference search dialog: its place relative to the main window, its
// size, the height of the condition pane and the list's column widths, as one text per job
// ("120||10170|5445|690|1200,800|"; numbers in twips, 0 written as an empty field).
#pragma once

#include <QString>

#include <optional>

namespace search {

struct So10Layout {
    double left = 0;  // from the main window's left edge
    double top = 0;   // from the main window's top edge
    double width = 0;
    double height = 0;
    double pane = 0;  // the condition pane's height
    QString widths;   // the list's column-width text, as the list gives it
};

QString layoutText(const So10Layout &layout);
// Nothing for an empty text.
std::optional<So10Layout> readLayout(QString text);

// The lowest top, in screen twips, a restored dialog may have.
constexpr double kLowestTop = 200;

}  // namespace search
