// What a host needs to size a bar: the least height at which every row of buttons shows a whole
// line of its captions. Read through the control's interfaces, so that a host that makes the
// control by its ProgID needs nothing of the library's inside.
#pragma once

#include "keybar/IFkey.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace keybar {

// The caption font of the active style set, or the program's font when none is active.
inline QFont FkCaptionFont(IFkey &bar)
{
    QFont font = QGuiApplication::font();
    com::Variant active;
    if (com::failed(bar.get_ActiveStyleSet(&active)) || !active.dispatchValue())
        return font;
    const com::ComPtr<IFkStyleSet> style = com::queryInterface<IFkStyleSet>(active.dispatchValue());
    com::ComPtr<com::IFontDisp> disp;
    if (!style || com::failed(style->get_Font(disp.put())) || !disp)
        return font;
    if (const com::ComPtr<com::IFont> own = com::queryInterface<com::IFont>(disp.get()))
        own->get_hFont(&font);
    return font;
}

// Pixels: per row the font's line height (times the caption lines), the button's frame (a border ring and a two-pixel
// 3-D frame on each side) and the pressed look's one-pixel shift; then the row spacing, the
// margins and the bar's own border.
inline int FkMinimumBarHeight(IFkey &bar, const QWidget *context, int lines = 1)
{
    constexpr int kButtonFrame = 3;
    std::int16_t rows = 1;
    std::int32_t rowSpacing = 0, marginTop = 0, marginBottom = 0;
    fkBorderStyleConst border = fkFixedSingle;
    fkAppearanceConst appearance = fkRaised;
    bar.get_Rows(&rows);
    bar.get_RowSpacing(&rowSpacing);
    bar.get_MarginTop(&marginTop);
    bar.get_MarginBottom(&marginBottom);
    bar.get_BorderStyle(&border);
    bar.get_Appearance(&appearance);
    const int line = QFontMetrics(FkCaptionFont(bar), context).height() * std::max(lines, 1);
    const int barBorder = border == fkNoBorder ? 0 : appearance == fkFrame ? 2 : 1;
    rows = std::max<std::int16_t>(rows, 1);
    return rows * (line + 2 * kButtonFrame + 1) + (rows - 1) * rowSpacing + marginTop + marginBottom + 2 * barBorder;
}

}  // namespace keybar
