// The vocabulary of the spreadsheet grid: cell-type codes, operation modes, blocks with the
// grid's addressing (1-based; 0 and -1000, -999 for captions and row headers; -1 for all),
// and the per-cell look as a set of overrides that inherit from the row, column and grid.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform::spread {

using Color = std::uint32_t;  // 0x00BBGGRR, or a system colour 0x800000nn

constexpr int kAll = -1;
constexpr int kHeader = -1000;  // the first caption row or row-header column; 0 means the same

// The type codes the grid helper compares against.
enum class CellType { Date = 0, Edit = 1, Pattern = 4, StaticText = 5, Time = 6, Button = 7, CheckBox = 10,
                      Number = 13, Percent = 14 };

enum class OperationMode { Normal = 0, ReadOnly = 1, RowMode = 2, SingleSelect = 3, MultiSelect = 4,
                           ExtendedSelect = 5 };

enum class HAlign { Left = 0, Right = 1, Center = 2 };
enum class VAlign { Top = 0, Bottom = 1, Middle = 2 };

enum BorderSide { BorderLeft = 1, BorderRight = 2, BorderTop = 4, BorderBottom = 8, BorderOutline = 15 };
enum class BorderStyle { None = 0, Solid = 1, Dash = 2, Dot = 3 };

struct Border {
    int sides = 0;
    Color color = 0;
    BorderStyle style = BorderStyle::Solid;
    friend bool operator==(const Border &, const Border &) = default;
};

// A rectangle of cells. -1 in a column bound means all columns, in a row bound all rows.
struct Block {
    int col1 = kAll;
    int row1 = kAll;
    int col2 = kAll;
    int row2 = kAll;
    friend bool operator==(const Block &, const Block &) = default;
};

struct Span {
    int col = 0;
    int row = 0;
    int cols = 1;
    int rows = 1;
    bool contains(int c, int r) const { return c >= col && c < col + cols && r >= row && r < row + rows; }
    friend bool operator==(const Span &, const Span &) = default;
};

// What a cell, row or column sets; an unset field comes from the level below (cell, then row,
// then column, then the grid's defaults). A later setting on a row or column takes the field
// back from the cells it covers, so the last setting wins as the user expects.
struct CellStyle {
    std::optional<CellType> type;
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    std::optional<Color> fore;
    std::optional<Color> back;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> locked;
    std::optional<int> maxLength;        // characters (full and half width alike count 1)
    std::optional<bool> multiLine;
    std::optional<double> minimum;       // number and percent cells
    std::optional<double> maximum;
    std::optional<int> decimals;
    std::optional<bool> separator;       // thousands separators shown
    std::optional<QString> dateFormat;   // "yyyy/MM/dd", "yy/MM/dd"; time cells "hh:mm" or "hh:mm:ss"
    std::optional<QDate> earliest;       // date cells: the range a user entry must fall in
    std::optional<QDate> latest;
    std::optional<QString> mask;         // pattern cells: 9 a digit, A a letter, X any character
    std::optional<QString> caption;      // button caption, text beside a check box
    std::optional<bool> threeState;
    std::optional<QString> formula;
    std::optional<Border> border;
    std::optional<Color> buttonFace;

    // Takes every field that other sets.
    void overlay(const CellStyle &other);
    // Forgets every field that other sets.
    void remove(const CellStyle &other);
    bool isEmpty() const;
    friend bool operator==(const CellStyle &, const CellStyle &) = default;
};

// The block with -1 bounds widened to the whole grid, its bounds in order and cut to the grid.
Block resolvedBlock(const Block &block, int cols, int rows);

// The grid's defaults: every field set.
CellStyle defaultStyle();

}  // namespace platform::spread
