// A text with the program's "?" placeholders known by what filling it gives (see
// fillPlaceholders): the shape of the filled text and which of its literals take the values.
// Once that shape is compiled, the same statement reads those literals from parameters, and a
// later run binds each value as the literal it would have been, without writing or reading a
// text again; the values never enter the SQL.
#pragma once

#include "platform/db/JetTokenizer.h"
#include "platform/db/SqlText.h"
#include "platform/db/Translation.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::db {

class FilledTemplate {
public:
    // The template of sql, made once for every run of it; nullopt for a text whose filling
    // changes its form (a "?" the engine does not read as a placeholder or a text, a number
    // that runs into the text beside it).
    static std::optional<FilledTemplate> of(const QString &sql);

    const QString &shape() const { return m_shape; }
    // The literals of the filled text; those the values fill are read from parameters instead.
    const LiteralValues &literals() const { return m_literals; }
    // The translation of the filled shape with each literal the values fill read from a
    // parameter, one per slot in order; nullopt when the translation writes such a literal into
    // its text or reads it as a file's path: those texts are always filled.
    std::optional<Translation> boundTranslation(const Translation &filled) const;
    // The parameters of boundTranslation for these values, each the value its literal would
    // read, written over into; false when the template does not take them: too few, or a bare
    // one other than a whole number of zero or more (its text would have another form, or be
    // refused). Those are filled in as ever.
    bool parameters(const std::vector<SqlArgument> &values, std::vector<core::Variant> &into) const;

private:
    // A literal of the filled text that takes values: a bare placeholder's number (no pieces),
    // or a quoted text, its placeholders between the pieces.
    struct Slot {
        size_t literal;
        size_t firstValue;
        QStringList pieces;
    };

    QString m_shape;
    LiteralValues m_literals;
    std::vector<Slot> m_slots;
    size_t m_placeholders = 0;

    static QString slotText(const Slot &slot, const std::vector<SqlArgument> &values);
};

}  // namespace platform::db
