// How a cell's value becomes the text it shows, and how a typed, pasted or written value becomes
// the value a cell of its type keeps. Two text forms: the formatted one the user sees and types
// ("1,234", "2024/05/31", "50%") and the raw one of the clip values ("1234", "20240531", "0.5").
#pragma once

#include "platform/spread/SpreadTypes.h"

#include "core/EntryRule.h"
#include "core/Variant.h"

#include <optional>

namespace platform::spread {

// The style must be a resolved one (every field set).
QString displayText(const core::Variant &value, const CellStyle &style);
QString rawText(const core::Variant &value, const CellStyle &style);

// Null when the text does not suit the cell: not a number or date, outside the cell's range, a
// check-box state the box does not have. "" gives Empty for the typed cells and "" for text.
std::optional<core::Variant> fromDisplayText(const QString &text, const CellStyle &style);
std::optional<core::Variant> fromRawText(const QString &text, const CellStyle &style);
// What a cell keeps when the value's text (CStr) is written to it as shown text, for the values
// whose text needs no reading: any value in a text cell, Null, and whole numbers in number,
// percent and check-box cells; nullopt for the rest. The style needs only its type, range and
// three states resolved.
std::optional<core::Variant> fromShownValue(const core::Variant &value, const CellStyle &style);
// The same for any value in a text cell and Null, which need the cell's type alone.
std::optional<core::Variant> fromShownValue(const core::Variant &value, CellType type);

// A value written by the program, converted to the cell's type; what does not convert is kept
// as text, so that nothing written is lost.
core::Variant fromValue(const core::Variant &value, const CellStyle &style);
// The same by the cell's type alone, for values that need no more of its look.
core::Variant fromValue(const core::Variant &value, CellType type);

// The entry rule every way of entering text into the cell is judged by (core/EntryRule.h): a
// text cell's limit in characters and its lines, a number or percent cell's range, a date or
// time cell read as one; check boxes and buttons take what their reading gives.
core::EntryRule entryRule(const CellStyle &style);

inline bool isTextLike(CellType type)
{
    return type == CellType::Edit || type == CellType::Pattern || type == CellType::StaticText
           || type == CellType::Button;
}

// Asked for every cell a fill writes, so inline like isTextLike.
inline bool needsWholeLook(const core::Variant &value, CellType type)
{
    return (value.type() == core::Variant::Type::String && !isTextLike(type)) || type == CellType::CheckBox;
}

}  // namespace platform::spread
