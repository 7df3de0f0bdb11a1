// One cell of a slip layout: where it sits in its band, what it holds and how it is entered.
// Property names are those the slip engine sets; colours are 0x00BBGGRR or system colours
// 0x800000nn, as the engine's settings store them.
#pragma once

#include "core/Variant.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

namespace platform::slipgrid {

using Color = std::uint32_t;

enum CellKind { KindText = 0, KindReal = 1, KindInteger = 2, KindLabel = 3, KindFormatted = 4,
                KindDate = 5, KindTime = 6, KindCheckBox = 7 };

// BorderStyle(side) and BorderColor(side): index 0 all sides, 1 top, 2 bottom, 3 left, 4 right.
enum BorderSide { BorderAll = 0, BorderTop = 1, BorderBottom = 2, BorderLeft = 3, BorderRight = 4 };

constexpr int kAttributeCount = 11;

struct SlipCell {
    QString Name;
    int Kind = KindText;
    QRect rect;  // pixels within the band (record area, row band or title band)
    int TabIndex = 0;
    bool TabStop = true;
    bool Locked = false;
    Color BackColor = 0xFFFFFF;
    Color ForeColor = 0;
    core::Variant Value;  // a label's caption; the value of a record layout without rows
    int HAlign = 0;       // 0 left, 1 right, 2 centre
    int VAlign = 2;       // 0 top, 1 bottom, 2 centre
    int CellOption = 0;   // stored for the engine
    bool visible = true;
    std::array<core::Variant, kAttributeCount> attributes;
    // Style 0 draws no line; any other style a solid line (the engine uses 0 and 6).
    std::array<int, 5> borderStyles{1, 1, 1, 1, 1};
    std::array<Color, 5> borderColors{0x808080, 0x808080, 0x808080, 0x808080, 0x808080};

    int Width() const { return rect.width(); }
    // Out-of-range numbers read Empty and are not written.
    core::Variant Attribute(int n) const;
    void setAttribute(int n, const core::Variant &value);
    // A side reads its own style; side 0 reads the top's. Writing side 0 sets all four.
    int BorderStyle(int side) const;
    void setBorderStyle(int side, int style);
    Color BorderColor(int side) const;
    void setBorderColor(int side, Color color);
    // Labels are never entered, whatever TabStop says.
    bool isLabel() const { return Kind == KindLabel; }
};

}  // namespace platform::slipgrid
