// What the slip views share when they type their cells and take their changes: a select-list
// item's cell definition, the entry lists a cell joins, and the symbol normalisation of code and
// symbol cells.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <cstdint>

namespace slip {

class zDnp;

// One item of a view's select list as its cell is typed: "-" and "/" items are protected (the
// field's own metadata, or a caption from the name); the others take the table's field metadata,
// with the field's key mark ("①", "②") in the table.
struct CellDefinition {
    QChar marker;
    QString name, caption, format, entry, mark;
    std::int16_t ime = 0;
};
CellDefinition defineCell(const QString &item, const QString &table);

// Adds a defined cell to the all-fields, input and required comma lists by its select-list
// marker, entry attribute and memory-column answer.
void addToEntryLists(const QString &name, QChar marker, const QString &entry, bool memory, QString &all, QString &input,
                     QString &required);

// With the start-up option on, an "sa" or "sk" value is written back in its normalised form
// and the user is told; value takes the normalised form. With holdEvents the slip logic's
// no-events flag is held while the value is written.
void normaliseSymbols(zDnp &logic, const QString &name, std::int32_t row, const QString &prefix, core::Variant &value,
                      bool holdEvents);

}  // namespace slip
