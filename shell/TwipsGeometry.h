// Window geometry in twips, the unit every layout rule of the program is written in: the rules
// compute in twips and convert to pixels here, at the widget boundary, each value on its own.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace shell {

// Moves and sizes a widget within its parent (a top-level window: its client area on the screen).
void setGeometryTwips(QWidget &widget, double left, double top, double width, double height);
void resizeTwips(QWidget &widget, double width, double height);
QRect geometryTwips(const QWidget &widget);

// The outer rectangle of a top-level window, frame included, on the screen.
QRect frameGeometryTwips(const QWidget &window);
void moveFrameTwips(QWidget &window, double left, double top);

// The mouse pointer's position on the screen.
QPoint cursorPosTwips();

}  // namespace shell
