// The input method of Japanese text entry, as far as the desktop lets a program steer and see
// it: a widget's input method is opened or closed, and told to prefer Latin or native input,
// through Qt's input-method hints; the text being composed is watched as the focused widget
// receives it. Katakana and full or half shape cannot be asked for: the user's input method
// keeps its own choice.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform::win {

// Conversion-mode bits, as the program's field metadata combines them.
enum ImeConversion : int { ImeNative = 1, ImeKatakana = 2, ImeFullShape = 8, ImeRoman = 16 };

// Closed: Latin input only. Open: the input method may compose; a conversion mode without the
// native bit asks it to start with Latin letters. No conversion keeps the widget's preference.
void setInputMethod(QWidget &widget, bool open, std::optional<int> conversion = std::nullopt);
bool inputMethodOpen(const QWidget &widget);
bool inputMethodPrefersLatin(const QWidget &widget);

// Watching starts with the first call of any of these three and lasts while the application
// does.
void watchComposition();
// The text being composed; empty between compositions.
QString compositionText();
// Its reading in half-width katakana: the last form of the composition written in kana only.
// Once the input method has converted the text, only that earlier form tells the reading.
QString compositionReading();

}  // namespace platform::win
