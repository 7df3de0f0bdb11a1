// The instruction of a marked field: a link or template field is stored as HYPERLINK "data", a tag
// or tooltip as HYPERLINK \l "data", so that other programs show them as links and anchors.
// Backslashes in the data are escaped; data holding a quote mark (" or ”) has them percent-
// encoded with its "%" (other readers end the argument at any quote mark), so any data reads
// back as it was written. Reading, a quoted argument holding an encoded quote mark is decoded.
#pragma once

#include "platform/wordfile/Document.h"

#include <optional>

namespace platform::wordfile {

class FieldInstruction {
public:
    // The edit attribute every field the editor inserts carries.
    static constexpr int EditorAttribute = 149;

    // The instruction to store: made from type and data for a marked field, as held otherwise.
    static QString encode(const Field &field);
    // Fills type, data and edit attribute of a field read whose instruction is a hyperlink; the
    // anchor form HYPERLINK "#TG_1" counts as a tag, as some writers store anchors that way. The
    // instruction becomes the one encode() makes, so that it always agrees with type and data.
    static void decode(Field &field);

    // The base text and the reading of an EQ field that sets ruby over it, as .doc and .rtf
    // store ruby: EQ \o\ad(\s\up 9(reading),base), with switches before it and no result.
    struct Ruby {
        QString base;
        QString reading;
    };
    static std::optional<Ruby> ruby(const QString &instruction);
};

}  // namespace platform::wordfile
