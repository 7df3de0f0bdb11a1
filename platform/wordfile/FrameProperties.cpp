/*
 * Writes a text frame as a run of paragraph properties, each a 16-bit id followed by its operand,
 * and rebuilds a frame from such properties one at a time. Both directions share the same packing
 * of origins and height, so they must be changed together. In the frame a positive height means
 * "at least", a negative one an exact height, and zero no height setting.
 */
#include "platform/wordfile/FrameProperties.h"

#include "platform/wordfile/ByteWriter.h"
#include "platform/wordfile/Sprm.h"

#include <QtEndian>

#include <algorithm>

namespace platform::wordfile {

namespace {

void add16(QByteArray &out, std::uint16_t sprm, int value)
{
    put<quint16>(out, sprm);
    // The clamp also keeps the value within 16 signed bits, so the cast cannot wrap.
    put<qint16>(out, static_cast<qint16>(std::clamp(value, -31680, 31680)));
}

// pcHorz: 0 column, 1 margin, 2 page; pcVert: 0 margin, 1 page, 2 paragraph.
int horizontalCode(TextFrame::From from)
{
    switch (from) {
    case TextFrame::From::Margin: return 1;
    case TextFrame::From::Page: return 2;
    default: return 0;
    }
}

int verticalCode(TextFrame::From from)
{
    switch (from) {
    case TextFrame::From::Page: return 1;
    case TextFrame::From::Paragraph: return 2;
    default: return 0;
    }
}

}  // namespace

QByteArray FrameProperties::encode(const TextFrame &frame)
{
    QByteArray out;
    put<quint16>(out, sprm::PPc);
    // Vertical origin goes in bits 4 and 5, horizontal in bits 6 and 7: page for both gives 0x10 |
    // 0x80 = 0x90.
    put<quint8>(out, static_cast<quint8>((verticalCode(frame.verticalFrom) << 4) | (horizontalCode(frame.horizontalFrom) << 6)));
    add16(out, sprm::PDxaAbs, frame.x);
    add16(out, sprm::PDyaAbs, frame.y);
    add16(out, sprm::PDxaWidth, std::max(frame.width, 0));
    if (frame.height != 0) {
        // 15 bits of height; the top bit set is "at least".
        const int height = std::min(std::abs(frame.height), 0x7FFF);
        put<quint16>(out, sprm::PWHeightAbs);
        // A height of 300 is stored as 0x812C, and -300 as 0x012C.
        put<quint16>(out, static_cast<quint16>(height | (frame.height > 0 ? 0x8000 : 0)));
    }
    add16(out, sprm::PDxaFromText, frame.distanceX);
    add16(out, sprm::PDyaFromText, frame.distanceY);
    put<quint16>(out, sprm::PWr);
    put<quint8>(out, frame.wrapAround ? 2 : 1);
    return out;
}

bool FrameProperties::apply(std::optional<TextFrame> &frame, std::uint16_t id, const QByteArray &op)
{
    const int value = op.size() >= 2 ? static_cast<std::int16_t>(qFromLittleEndian<quint16>(op.constData())) : 0;
    const int byte = op.isEmpty() ? 0 : static_cast<unsigned char>(op[0]);
    // The frame is created only when a frame property is met, so any other id leaves it unset.
    auto f = [&]() -> TextFrame & {
        if (!frame)
            frame.emplace();
        return *frame;
    };
    switch (id) {
    case sprm::PPc: {
        // Indexed by the two-bit codes; the fourth entry gives the unassigned code 3 the same
        // origin as code 0.
        static constexpr TextFrame::From horizontal[] = {TextFrame::From::Column, TextFrame::From::Margin, TextFrame::From::Page, TextFrame::From::Column};
        static constexpr TextFrame::From vertical[] = {TextFrame::From::Margin, TextFrame::From::Page, TextFrame::From::Paragraph, TextFrame::From::Margin};
        f().verticalFrom = vertical[(byte >> 4) & 3];
        f().horizontalFrom = horizontal[(byte >> 6) & 3];
        return true;
    }
    case sprm::PDxaAbs: f().x = value; return true;
    case sprm::PDyaAbs: f().y = value; return true;
    // Back to unsigned, or a width above 32767 would come out negative.
    case sprm::PDxaWidth: f().width = static_cast<std::uint16_t>(value); return true;
    case sprm::PWHeightAbs: {
        // The sign extension is undone so that the top bit can be tested as the "at least" flag.
        const int raw = static_cast<std::uint16_t>(value);
        f().height = (raw & 0x8000) ? (raw & 0x7FFF) : -(raw & 0x7FFF);
        return true;
    }
    case sprm::PDxaFromText: f().distanceX = value; return true;
    case sprm::PDyaFromText: f().distanceY = value; return true;
    case sprm::PWr: f().wrapAround = byte != 1; return true;
    default: return false;
    }
}

}  // namespace platform::wordfile
