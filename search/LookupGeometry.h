// The pick list's layout rules in twips: how tall a grid of n visible rows is, how many rows a
// height shows, how wide the columns make the grid, and where the buttons go. One row height is
// used both ways, so that a height read back gives the rows it was made for.
#pragma once

namespace search::geometry {

constexpr double kRowUnits = 12.272;       // grid row height, in the grid's height units
constexpr double kTwipsPerRowUnit = 23;    // one height unit on the screen
constexpr double kRowTwips = kRowUnits * kTwipsPerRowUnit;
constexpr double kGridFrame = 220;         // borders and scroll bar below the rows
constexpr double kMainChrome = 1800;       // title, menu and bars of the main window
constexpr double kTwipsPerWidthUnit = 121.5;
constexpr double kGridSideFrame = 300;
constexpr double kNarrowShare = 0.8;       // of the main window's inner width
constexpr double kMinGridWidth = 1200;
constexpr double kWindowExtraHeight = 980;
constexpr double kWindowExtraWidth = 330;
constexpr double kMargin = 50;
constexpr double kButtonGap = 100;         // from the grid's bottom to the buttons' top
constexpr double kButtonHeight = 300;
constexpr double kInitialWidth = 4680;
constexpr double kInitialHeight = 5460;

// The condition value dialog counts a row as 22.43 twips per height unit, both ways, and sizes
// its window with chrome of its own.
constexpr double kJknTwipsPerRowUnit = 22.43;
constexpr double kJknRowTwips = kRowUnits * kJknTwipsPerRowUnit;
constexpr double kJknMainChrome = 1500;
constexpr double kJknRowsShare = 0.9;      // of the rows that fit the main window
constexpr double kJknWindowExtraHeight = 1250;
constexpr double kJknWindowExtraWidth = 290;
constexpr double kJknMargin = 30;
constexpr double kJknLineHeight = 300;     // the answer line, and the top of the list below it
constexpr double kJknButtonGap = 90;       // from the list's bottom to the buttons' top

// To the nearest whole number, halves to the even one.
int roundHalfEven(double value);

// Grid height for n visible data rows (the caption row counts one more).
double gridHeight(int rows);
// Data rows a grid of that height shows.
int visibleRows(double gridHeight);
// Rows that fit the main window of that outer height.
int rowsFitting(double mainOuterHeight);
// Grid width for the sum of the column widths (row-header column included), in width units.
double gridWidth(double widthUnits);

// The factor by which every column is divided so that the grid fits: above 1 narrows when the
// grid is wider than the share of the main window, below 1 widens a grid narrower than the
// minimum, exactly 1 leaves the widths.
double widthFactor(double gridWidth, double mainInnerWidth);

// Buttons: left edges, each of width buttonWidth, by the number shown (2 or 4), in the order
// of the button indexes 1, 2, 3, 0 (button 0 always right-most).
struct ButtonRow {
    double width = 0;
    double left[4] = {};  // by button index
};
ButtonRow buttonRow(double gridWidth, bool fourButtons);

}  // namespace search::geometry
