// A Word 97 text frame as paragraph properties: position, origin, size, distance from the text
// and wrapping, which every paragraph of the frame carries.
#pragma once

#include "platform/wordfile/TextFormat.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace platform::wordfile {

class FrameProperties {
public:
    static QByteArray encode(const TextFrame &frame);
    // Applies one paragraph property to the frame, creating it; answers false for any other.
    static bool apply(std::optional<TextFrame> &frame, std::uint16_t sprm, const QByteArray &operand);
};

}  // namespace platform::wordfile
