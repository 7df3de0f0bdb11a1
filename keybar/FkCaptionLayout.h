// Where a button's caption and picture go inside the button: side by side or stacked, with the
// picture spacing between them, aligned to each other and then as one block inside the button.
#pragma once

#include "keybar/FkCaptionText.h"
#include "keybar/FunctionKey.h"

#include <QPoint>
#include <QSize>

namespace keybar {

struct FkCaptionLayout {
    struct Style {
        fkPicturePosConst picturePosition;
        std::int32_t pictureSpacing;
        fkAlignHConst alignHorizontal;
        fkAlignVConst alignVertical;
    };

    FkRect caption;  // the rectangle the caption is drawn into
    QPoint picture;  // the top-left corner of the picture, drawn at its own size

    // `pressed` moves both one pixel right and down.
    static FkCaptionLayout LayoutCaptionAndPicture(const FkRect &inner, QSize picture, const FkCaptionText &caption,
                                                   const Style &style, bool pressed);

private:
    static void AlignPictureToCaption(FkRect &picture, FkRect &caption, const Style &style);
};

}  // namespace keybar
