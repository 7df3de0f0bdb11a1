// The rules of the settings editor's rows, apart from the grid: the caption and format each key
// gets, which keys are colours and how their cells look, the standard backgrounds, the line a
// setting writes into the settings text, and which values that text can hold.
#pragma once

#include "platform/spread/SpreadTypes.h"

#include "core/Variant.h"

#include <QString>

#include <optional>

namespace admin::fe00 {

using platform::spread::Color;

struct RowRule {
    QString caption;
    QString format;  // the grid helper's cell format ("1" a check box, "#####" a number ...)
    bool asked = false;  // a key of no rule: the application's field-label exit may name both
};

// A value as its cell shows it: Null as nothing, the words true and false in any case as "1"
// and "0", anything else as its text.
QString shownText(const core::Variant &value);

// Caption and format of a setting that is not a colour; `prefixed` is the installation's column
// naming with type prefixes. Keys compare in lower case.
RowRule rowRule(const QString &key, bool prefixed);

enum class ColourKind { None, Background, Text };
// "ns" keys naming "背景" are backgrounds, those naming "文字" text colours.
ColourKind colourKind(const QString &key);
QString colourCaption(const QString &key);
// The text a colour cell shows: nothing on a background, six blanks and the key's last two
// characters on a text colour.
QString colourCellText(const QString &key);
// A stored colour as the cell shows it: a background of 0 or none is white.
Color shownColour(const QString &key, std::optional<double> stored);
// What a background other than the required one gets when white is chosen for it.
Color standardBackground(const QString &key);
constexpr Color kWhite = 0xFFFFFF;

// The group text's line of one setting: two TABs, key, ":", text, ";" and CR LF.
QString settingsLine(const QString &key, const QString &text);
// A value the settings text would cut or join to the next entry (";", TAB, a line break);
// nullopt when the text fits, else the message that refuses it.
std::optional<QString> refusedValue(const QString &text);

// The heading placed before the row of `key`, from the list of key + "," + heading + ":"
// entries; nullopt when the key starts no group.
std::optional<QString> headingBefore(const QString &headings, const QString &key);

}  // namespace admin::fe00
