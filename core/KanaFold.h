// Readings folded to hiragana, so that a reading stored in katakana or half-width katakana sorts
// and matches with the same reading in hiragana: the reading search and the database's index of
// readings compare this form.
#pragma once

#include <QString>

namespace core {

// Katakana become hiragana, half-width katakana full-width hiragana (voiced marks joined: "ｶﾞ"
// becomes "が"); everything else stays as written.
QString kanaFold(const QString &text);

}  // namespace core
