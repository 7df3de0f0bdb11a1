// A window's stored layout text (kept in ka表示巾 under the current job, zClt::M_StWd): fields
// each followed by "|". A number is written "#.#" without a trailing "." (so 0 is an empty
// field); a text holding "," (a grid's width list) is written as it stands. The reader takes the
// fields back in the same order; what a field lacks reads as 0 or an empty text.
#pragma once

#include "core/Variant.h"

#include <QString>

namespace windows {

class LayoutWriter {
public:
    LayoutWriter &add(const core::Variant &value);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

class LayoutReader {
public:
    explicit LayoutReader(QString text) : m_rest(std::move(text)) {}

    // The next field as a number (a pane size in twips).
    float number();
    // The next field as text (a width list).
    QString field();
    // What is left, as a number (the last field).
    double restAsNumber() const;

private:
    QString m_rest;
};

}  // namespace windows
