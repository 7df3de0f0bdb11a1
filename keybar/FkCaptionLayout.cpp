/*
 * Works out boxes for a picture, a spacer and a caption in coordinates that start at the corner of
 * the inner rectangle. The boxes are set edge to edge first, and a caption beside a picture is
 * measured only against the width left over. The smaller box is then aligned to the larger, their
 * union is shifted as one block, and the inner rectangle's own position is added last. Nothing is
 * painted or kept between calls.
 */
#include "keybar/FkCaptionLayout.h"

#include <algorithm>

namespace keybar {

namespace {

// Empty boxes count too: an empty caption still takes a line's height.
FkRect unite(const FkRect &a, const FkRect &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The box has no height going in; DrawCaptionText without a painter only measures, and returns
// line count times line height.
FkRect measure(const FkCaptionText &caption, int left, int right, bool keepWrapping)
{
    const FkCaptionText measured = keepWrapping ? caption : caption.wrapped(FkCaptionText::SingleLine);
    return measured.DrawCaptionText(FkRect{left, 0, right, 0});
}

}  // namespace

FkCaptionLayout FkCaptionLayout::LayoutCaptionAndPicture(const FkRect &inner, QSize pictureSize,
                                                         const FkCaptionText &caption, const Style &style, bool pressed)
{
    const int w = inner.width();
    const int h = inner.height();
    const int pw = pictureSize.width();
    const int ph = pictureSize.height();
    // A picture or caption on its own gets no spacing, so it aligns by its own size.
    const bool hasSpacer = pw > 0 && ph > 0 && !caption.text().isEmpty();
    const bool wraps = caption.wrapping() == FkCaptionText::WordWrap;

    FkRect picture{0, 0, pw, ph};
    FkRect spacer;
    FkRect text;
    bool roomBeside = true;
    switch (style.picturePosition) {
    case fkLeftOfText:
        if (hasSpacer)
            spacer = {0, 0, style.pictureSpacing, 1};
        // Moved even when empty, because its right edge is where the caption starts.
        spacer.moveBy(pw, 0);
        roomBeside = spacer.right < w;
        // A wrapped line takes at least one character however narrow it is, so with no width left
        // the caption is measured as a single line and may run past w.
        text = roomBeside ? measure(caption, spacer.right, w, wraps) : measure(caption, spacer.right, spacer.right, false);
        break;
    case fkRightOfText:
        picture = {w - pw, 0, w, ph};
        // Without spacing the empty box still sits at the picture's edge; left at 0 it would
        // stretch the block to the left side.
        spacer = hasSpacer ? FkRect{picture.left - style.pictureSpacing, 0, picture.left, 1}
                           : FkRect{picture.left, 0, picture.left, 0};
        text = measure(caption, 0, spacer.left, wraps && spacer.left >= 1);
        text.moveBy(spacer.left - text.right, 0);
        break;
    case fkTopOfText:
    case fkBottomOfText:
        if (hasSpacer)
            spacer = {0, 0, 1, style.pictureSpacing};
        text = measure(caption, 0, w, wraps);
        if (style.picturePosition == fkTopOfText) {
            spacer.moveBy(0, picture.height());
            text.moveBy(0, picture.height() + spacer.height());
        } else {
            spacer.moveBy(0, text.height());
            picture.moveBy(0, text.height() + spacer.height());
        }
        break;
    }

    AlignPictureToCaption(picture, text, style);

    const FkRect block = unite(unite(picture, spacer), text);
    int dy = 0;
    // A block taller than the button gives a negative dy and sticks out at the top.
    if (style.alignVertical == fkAlignVBottom)
        dy = h - block.height();
    else if (style.alignVertical == fkAlignVCenter)
        dy = (h - block.height()) / 2;
    // Beside a picture on the right the block is laid out from the right edge.
    int dx = 0;
    const bool fromRight = style.picturePosition == fkRightOfText;
    switch (style.alignHorizontal) {
    case fkAlignHLeft:
    case fkAlignHJustify:
        // With w 100 and a block at 50 to 100, dx is -50 and the block starts at 0.
        dx = fromRight ? block.width() - w : 0;
        break;
    case fkAlignHRight:
        dx = fromRight ? 0 : w - block.width();
        break;
    case fkAlignHCenter:
        dx = fromRight ? -((w - block.width()) / 2) : (w - block.width()) / 2;
        break;
    }
    text.moveBy(dx, dy);
    picture.moveBy(dx, dy);

    // Justified captions reach the far edge.
    if (style.alignHorizontal == fkAlignHJustify) {
        // DrawTextLine spreads a justified caption over this rectangle's width.
        if (fromRight)
            text.left = std::min(text.left, 0);
        else
            text.right = std::max(text.right, roomBeside ? w : 0);
    }

    const int offset = pressed ? 1 : 0;
    text.moveBy(inner.left + offset, inner.top + offset);
    picture.moveBy(inner.left + offset, inner.top + offset);
    return {text, QPoint(picture.left, picture.top)};
}

// Side by side the shorter box moves down, stacked the narrower one moves right, as the
// alignment says.
void FkCaptionLayout::AlignPictureToCaption(FkRect &picture, FkRect &caption, const Style &style)
{
    // Equal tops mean side by side. Centred, a picture 16 high and a caption 13 high differ by 3,
    // so the caption moves down 1.
    if (picture.top == caption.top) {
        const int difference = picture.height() - caption.height();
        const int move = style.alignVertical == fkAlignVBottom ? std::abs(difference)
            : style.alignVertical == fkAlignVCenter            ? std::abs(difference) / 2
                                                                : 0;
        (difference < 0 ? picture : caption).moveBy(0, move);
    } else if (picture.left == caption.left) {
        const int difference = picture.width() - caption.width();
        const int move = style.alignHorizontal == fkAlignHRight ? std::abs(difference)
            : style.alignHorizontal == fkAlignHCenter            ? std::abs(difference) / 2
                                                                  : 0;
        (difference < 0 ? picture : caption).moveBy(move, 0);
    }
}

}  // namespace keybar
