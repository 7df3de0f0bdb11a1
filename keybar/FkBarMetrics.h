// The control's internal read interface: layout, painting and input read the values they need
// through it, with the active style set and key set applied and built-in values where none is
// active. `i` is a 0-based position in the active key set; a position outside it reads as the
// built-in value.
#pragma once

#include "keybar/FkDrawingRecord.h"
#include "keybar/FunctionKey.h"
#include "platform/com/Types.h"

#include <QFont>
#include <QString>

#include <vector>

namespace keybar {

class FkBarMetrics {
public:
    struct Margins {
        std::int32_t left, right, top, bottom;
    };
    struct ButtonSize {
        std::int32_t width, height;
    };
    struct Spacings {
        std::int32_t row, column, group;
    };

    // Values of the control
    virtual std::int32_t containerAlignment() const = 0;
    virtual fkAppearanceConst appearance() const = 0;
    virtual fkBorderStyleConst barBorderStyle() const = 0;
    virtual fkButtonStyleConst buttonStyle() const = 0;
    virtual fkMousePointerConst effectiveMousePointer() const = 0;
    virtual bool usePressColor() const = 0;
    virtual bool showTips() const = 0;
    virtual bool enabled() const = 0;
    virtual com::OleColor barBackColor() const = 0;
    virtual com::OleColor pressColor() const = 0;
    virtual std::int32_t rows() const = 0;
    virtual std::int32_t columnTotal() const = 0;
    virtual std::vector<std::int16_t> groupEnds() const = 0;
    virtual Margins margins() const = 0;
    virtual ButtonSize buttonSize() const = 0;
    virtual Spacings spacings() const = 0;

    // Values of the active style set
    virtual fkAlignHConst horizontalAlignment() const = 0;
    virtual fkAlignVConst verticalAlignment() const = 0;
    virtual fkFont3DConst font3D() const = 0;
    virtual fkBorderStyleConst buttonBorderStyle() const = 0;
    virtual fkPicturePosConst picturePosition() const = 0;
    virtual QFont font() const = 0;
    virtual std::int32_t bevel() const = 0;
    virtual std::int32_t bevelLight() const = 0;
    virtual std::int32_t bevelShade() const = 0;
    virtual std::int32_t pictureSpacing() const = 0;
    virtual com::OleColor buttonBorderColor() const = 0;
    virtual com::OleColor itemBackColor(int i) const = 0;
    virtual com::OleColor buttonBackColor() const = 0;
    virtual com::OleColor itemForeColor(int i) const = 0;
    virtual com::OleColor buttonForeColor() const = 0;
    virtual bool useMaskColor() const = 0;
    virtual bool wordWrap() const = 0;
    // Takes the font afresh from the active style's font object.
    virtual com::HRESULT refreshFont() = 0;

    // Values of the active key set
    virtual int keyCount() const = 0;
    virtual std::int32_t itemButton(int i) const = 0;
    virtual QString itemCaption(int i) const = 0;
    virtual QString itemToolTip(int i) const = 0;
    virtual com::OleColor itemMaskColor(int i) const = 0;
    virtual bool itemEnabled(int i) const = 0;
    virtual FkDrawingRecord itemDrawingRecord(int i) const = 0;

protected:
    ~FkBarMetrics() = default;
};

}  // namespace keybar
