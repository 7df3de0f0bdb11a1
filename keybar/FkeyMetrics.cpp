// The control's effective values, read by layout, painting and input.
#include "keybar/Fkey.h"

#include "platform/com/OleColor.h"

#include <QGuiApplication>

namespace keybar {

using namespace com;

namespace {

// Without an active style set the bar takes the system colours, as drawing colours.
OleColor systemRgb(OleColor systemColor)
{
    // If the colour cannot be translated the result is black rather than an error, so the getters
    // below need no failure path. The QRgb is turned back into an OleColor because that is the
    // type they return.
    return toOleColor(translateColor(systemColor).value_or(qRgb(0, 0, 0)));
}

}  // namespace

std::int32_t Fkey::containerAlignment() const { return m_aln; }
fkAppearanceConst Fkey::appearance() const { return m_appearance; }
fkBorderStyleConst Fkey::barBorderStyle() const { return m_borderStyle; }
fkButtonStyleConst Fkey::buttonStyle() const { return m_buttonStyle; }
fkMousePointerConst Fkey::effectiveMousePointer() const { return m_effectiveMousePointer; }
bool Fkey::usePressColor() const { return m_usePressColor; }
bool Fkey::showTips() const { return m_showTips; }
bool Fkey::enabled() const { return m_enabled; }
OleColor Fkey::barBackColor() const { return m_backColor; }
OleColor Fkey::pressColor() const { return m_pressColor; }
std::int32_t Fkey::rows() const { return m_rows; }
// Comes from the same m_columnGroups that groupEnds() reads, so the total and the group ends
// describe one and the same grouping.
std::int32_t Fkey::columnTotal() const { return m_columnGroups.columnTotal(); }
std::vector<std::int16_t> Fkey::groupEnds() const { return m_columnGroups.ends(); }
// Filled by position: left, right, top, bottom. The order has to match what FkBarMetrics::Margins
// expects, since a swapped pair would still compile. The same holds for the row, column and group
// values in spacings().
FkBarMetrics::Margins Fkey::margins() const { return {m_marginLeft, m_marginRight, m_marginTop, m_marginBottom}; }
FkBarMetrics::ButtonSize Fkey::buttonSize() const { return {m_buttonWidth, m_buttonHeight}; }
FkBarMetrics::Spacings Fkey::spacings() const { return {m_rowSpacing, m_colSpacing, m_groupSpacing}; }

fkAlignHConst Fkey::horizontalAlignment() const
{
    return m_activeStyleSet ? m_activeStyleSet->alignHorizontal() : fkAlignHLeft;
}

fkAlignVConst Fkey::verticalAlignment() const
{
    // The two fallbacks differ: left horizontally, but centred vertically.
    return m_activeStyleSet ? m_activeStyleSet->alignVertical() : fkAlignVCenter;
}

fkFont3DConst Fkey::font3D() const
{
    return m_activeStyleSet ? m_activeStyleSet->font3D() : fkFont3DNone;
}

fkBorderStyleConst Fkey::buttonBorderStyle() const
{
    return m_activeStyleSet ? m_activeStyleSet->borderStyle() : fkNoBorder;
}

fkPicturePosConst Fkey::picturePosition() const
{
    return m_activeStyleSet ? m_activeStyleSet->picturePosition() : fkTopOfText;
}

QFont Fkey::font() const
{
    if (m_activeStyleSet)
        return m_activeStyleSet->fontInUse();
    // value_or evaluates its argument before the call, so the application font is fetched even
    // when m_defaultFont holds a font.
    return m_defaultFont.value_or(QGuiApplication::font());
}

std::int32_t Fkey::bevel() const
{
    return m_activeStyleSet ? m_activeStyleSet->bevel() : -1;
}

// A new style set starts at 15, but the bar without one uses 25.
std::int32_t Fkey::bevelLight() const
{
    return m_activeStyleSet ? m_activeStyleSet->bevelLight() : 25;
}

std::int32_t Fkey::bevelShade() const
{
    return m_activeStyleSet ? m_activeStyleSet->bevelShade() : -35;
}

std::int32_t Fkey::pictureSpacing() const
{
    return m_activeStyleSet ? m_activeStyleSet->pictureSpacing() : 2;
}

OleColor Fkey::buttonBorderColor() const
{
    // Only the fallback passes through systemRgb(). A style set's colour is handed on just as the
    // set returns it, so a caller must not take the result for an already translated colour.
    return m_activeStyleSet ? m_activeStyleSet->borderColor() : systemRgb(systemWindowFrame);
}

OleColor Fkey::buttonBackColor() const
{
    return m_activeStyleSet ? m_activeStyleSet->backColor() : systemRgb(systemButtonFace);
}

OleColor Fkey::buttonForeColor() const
{
    return m_activeStyleSet ? m_activeStyleSet->foreColor() : systemRgb(systemWindowText);
}

bool Fkey::useMaskColor() const
{
    // The pointer test comes first and ends the expression when no style set is active, which
    // makes the answer false.
    return m_activeStyleSet && m_activeStyleSet->useMaskColor();
}

bool Fkey::wordWrap() const
{
    return m_activeStyleSet && m_activeStyleSet->wordWrap();
}

HRESULT Fkey::refreshFont()
{
    // With no active style set there is no font to refresh, and that counts as success.
    return m_activeStyleSet ? m_activeStyleSet->refreshFont() : S_OK;
}

int Fkey::keyCount() const
{
    // Zero without a key set, so a loop over the keys simply does not run.
    return m_activeKeySet ? m_activeKeySet->itemCount() : 0;
}

namespace {

// The one place where the set pointer and the index are checked; the item getters below test only
// the returned pointer. The null test must come first because itemCount() is called on the set.
// With 12 items, 0 to 11 give an item, while -1 and 12 give nullptr.
const FkKeyItem *itemAt(const FkKeySet *set, int i)
{
    return set && i >= 0 && i < set->itemCount() ? set->item(i) : nullptr;
}

// The same bits as -1, the value by which a key item asks for the active style set's colour. An
// index without an item therefore reads like a key with no colour of its own.
constexpr OleColor noColor = 0xFFFFFFFFu;

}  // namespace

OleColor Fkey::itemBackColor(int i) const
{
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    return item ? item->backColor() : noColor;
}

OleColor Fkey::itemForeColor(int i) const
{
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    return item ? item->foreColor() : noColor;
}

// -10 matches no button.
std::int32_t Fkey::itemButton(int i) const
{
    // The fallback differs from -1, which a real item returns when it sits on no button, so the
    // two cases stay distinct.
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    return item ? item->buttonIndex() : -10;
}

QString Fkey::itemCaption(int i) const
{
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    return item ? item->caption() : QString();
}

QString Fkey::itemToolTip(int i) const
{
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    return item ? item->toolTipText() : QString();
}

OleColor Fkey::itemMaskColor(int i) const
{
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    return item ? item->maskColor() : noColor;
}

bool Fkey::itemEnabled(int i) const
{
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    // An index without an item counts as disabled.
    return item && item->enabled();
}

FkDrawingRecord Fkey::itemDrawingRecord(int i) const
{
    const FkKeyItem *item = itemAt(m_activeKeySet.get(), i);
    return item ? item->drawingRecord() : FkDrawingRecord();
}

}  // namespace keybar
