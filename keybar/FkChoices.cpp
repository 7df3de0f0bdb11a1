/*
 * Builds the lists of choice texts for eight enumerated properties and finds a stored value's
 * position in its list. The texts are static arrays that the lists only point to, so they are not
 * copied.
 */
#include "keybar/FkChoices.h"

#include <array>

namespace keybar {

namespace {

// The order of the texts is their value, so a text added anywhere but at the end renumbers those
// after it.
constexpr std::array appearanceTexts = {u"0 - 平面", u"1 - 3D浮き出し", u"2 - 3Dくぼみ", u"3 - 3Dﾌﾚｰﾑ"};
constexpr std::array borderStyleTexts = {u"0 - なし", u"1 - 実線"};
constexpr std::array buttonStyleTexts = {u"0 - Windows 95ｽﾀｲﾙ", u"1 - 実線のﾎﾞｰﾀﾞｰ", u"2 - 平面", u"3 - ﾊﾟﾈﾙ"};
constexpr std::array mousePointerTexts = {
    u"0 - 既定", u"1 - 矢印", u"2 - ｸﾛｽ", u"3 - I-ﾋﾞｰﾑ", u"4 - ｱｲｺﾝ", u"5 - ｻｲｽﾞ（上下左右）",
    u"6 - ｻｲｽﾞ（右上－左下）", u"7 - ｻｲｽﾞ（上下）", u"8 - ｻｲｽﾞ（左上－右下）", u"9 - ｻｲｽﾞ（左右）",
    u"10 - 上矢印", u"11 - 砂時計", u"12 - ﾄﾞﾛｯﾌﾟ禁止", u"13 - 矢印と砂時計", u"14 - 矢印と疑問符",
    u"15 - ｻｲｽﾞ（すべて）", u"99 - ﾕｰｻﾞｰ定義"};
constexpr std::array alignHorizontalTexts = {u"0 - 左揃え", u"1 - 右揃え", u"2 - 中央揃え", u"3 - 均等割付け"};
constexpr std::array alignVerticalTexts = {u"0 - 上揃え", u"1 - 下揃え", u"2 - 中央揃え"};
constexpr std::array font3DTexts = {u"0 - 通常", u"1 - くぼみ（強）", u"2 - 浮き出し（強）", u"3 - くぼみ（弱）",
                                    u"4 - 浮き出し（弱）"};
constexpr std::array picturePositionTexts = {u"0 - ｷｬﾌﾟｼｮﾝの左", u"1 - ｷｬﾌﾟｼｮﾝの右", u"2 - ｷｬﾌﾟｼｮﾝの上",
                                             u"3 - ｷｬﾌﾟｼｮﾝの下"};

template <std::size_t N>
constexpr FkChoices plain(const std::array<const char16_t *, N> &texts)
{
    // Four texts give a last value of 3, equal to its position.
    return FkChoices(texts, static_cast<std::int32_t>(N) - 1);
}

}  // namespace

int FkChoices::positionOf(std::int32_t value) const
{
    // The last value is tested first because it may differ from its position: of the 17 mouse
    // pointers, 99 gives position 16, while the value 16 has no choice and gives -1.
    if (value == m_lastValue)
        return count() - 1;
    return value >= 0 && value < count() - 1 ? value : -1;
}

const FkChoices FkChoices::appearance = plain(appearanceTexts);
const FkChoices FkChoices::borderStyle = plain(borderStyleTexts);
const FkChoices FkChoices::buttonStyle = plain(buttonStyleTexts);
const FkChoices FkChoices::mousePointer(mousePointerTexts, 99);
const FkChoices FkChoices::alignHorizontal = plain(alignHorizontalTexts);
const FkChoices FkChoices::alignVertical = plain(alignVerticalTexts);
const FkChoices FkChoices::font3D = plain(font3DTexts);
const FkChoices FkChoices::picturePosition = plain(picturePositionTexts);

}  // namespace keybar
