#include "platform/wordfile/TextBoxes.h"

#include <algorithm>
#include <map>

namespace platform::wordfile {

namespace {

constexpr qsizetype FspaSize = 26;
constexpr qsizetype FtxbxsSize = 22;
constexpr std::size_t MaxBoxes = 4096;  // more than any document has; bounds a damaged table

TextFrame::From horizontalFrom(int bx)
{
    switch (bx) {
    case 1: return TextFrame::From::Page;
    case 2: return TextFrame::From::Column;
    default: return TextFrame::From::Margin;
    }
}

TextFrame::From verticalFrom(int by)
{
    switch (by) {
    case 1: return TextFrame::From::Page;
    case 2: return TextFrame::From::Paragraph;
    default: return TextFrame::From::Margin;
    }
}

int clampTwips(std::int64_t value) { return int(std::clamp<std::int64_t>(value, -31680, 31680)); }

// The anchor characters a block holds, counted in the text the reader built it from.
std::size_t anchorCount(const Block &block)
{
    Story story;
    story.blocks = {block};
    return std::size_t(story.plainText().count(QChar(8)));
}

}  // namespace

std::vector<TextBoxes::Shape> TextBoxes::shapes(const ByteReader &plc)
{
    std::vector<Shape> out;
    if (plc.size() < 4 || (plc.size() - 4) % (4 + FspaSize))
        return out;
    const auto count = std::min<std::size_t>(std::size_t((plc.size() - 4) / (4 + FspaSize)), MaxBoxes);
    const qsizetype fspas = 4 * (qsizetype(count) + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const qsizetype at = fspas + FspaSize * qsizetype(i);
        Shape shape;
        shape.cp = plc.u32(4 * qsizetype(i));
        shape.id = plc.u32(at);
        const auto left = std::int32_t(plc.u32(at + 4));
        const auto top = std::int32_t(plc.u32(at + 8));
        const auto right = std::int32_t(plc.u32(at + 12));
        const auto bottom = std::int32_t(plc.u32(at + 16));
        const int flags = plc.u16(at + 20);
        shape.frame.x = clampTwips(left);
        shape.frame.y = clampTwips(top);
        shape.frame.width = clampTwips(std::max<std::int64_t>(0, std::int64_t(right) - left));
        shape.frame.height = -clampTwips(std::max<std::int64_t>(0, std::int64_t(bottom) - top));  // exactly
        shape.frame.horizontalFrom = horizontalFrom((flags >> 1) & 3);
        shape.frame.verticalFrom = verticalFrom((flags >> 3) & 3);
        shape.frame.wrapAround = ((flags >> 5) & 0xF) != 3;  // 3: in front of the text, no wrapping
        shape.frame.distanceX = shape.frame.distanceY = 0;
        out.push_back(shape);
    }
    return out;
}

std::vector<TextBoxes::Story> TextBoxes::stories(const ByteReader &plc, std::uint32_t textLength)
{
    std::vector<Story> out;
    if (plc.size() < 4 || (plc.size() - 4) % (4 + FtxbxsSize))
        return out;
    const auto count = std::min<std::size_t>(std::size_t((plc.size() - 4) / (4 + FtxbxsSize)), MaxBoxes);
    const qsizetype boxes = 4 * (qsizetype(count) + 1);
    for (std::size_t i = 0; i < count; ++i) {
        Story story;
        story.start = std::min(plc.u32(4 * qsizetype(i)), textLength);
        story.end = std::min(plc.u32(4 * qsizetype(i) + 4), textLength);
        story.shapeId = plc.u32(boxes + FtxbxsSize * qsizetype(i) + 14);  // lid
        if (story.end > story.start)
            out.push_back(story);
    }
    return out;
}

void TextBoxes::place(Document &document, const std::vector<std::size_t> &anchors, std::vector<std::vector<Block>> boxes)
{
    if (anchors.empty())
        return;
    std::vector<Block> &body = document.body.blocks;
    std::vector<std::size_t> blockOfAnchor;
    for (std::size_t b = 0; b < body.size(); ++b)
        blockOfAnchor.insert(blockOfAnchor.end(), anchorCount(body[b]), b);
    // The framed blocks to put before each body block, in text order.
    std::map<std::size_t, std::vector<Block>> before;
    for (std::size_t i = 0; i < anchors.size() && i < boxes.size(); ++i)
        if (anchors[i] < blockOfAnchor.size())
            for (Block &block : boxes[i])
                before[blockOfAnchor[anchors[i]]].push_back(std::move(block));
    if (before.empty())
        return;
    // The sections before the last count their blocks; the last takes the rest.
    std::vector<std::size_t> sectionEnds;
    std::size_t end = 0;
    for (std::size_t s = 0; s + 1 < document.sections.size(); ++s)
        sectionEnds.push_back(end += std::size_t(std::max(0, document.sections[s].blockCount)));
    std::vector<Block> merged;
    for (std::size_t b = 0; b < body.size(); ++b) {
        if (const auto found = before.find(b); found != before.end()) {
            const auto section = std::size_t(std::upper_bound(sectionEnds.begin(), sectionEnds.end(), b) - sectionEnds.begin());
            if (section < sectionEnds.size())
                document.sections[section].blockCount += int(found->second.size());
            for (Block &block : found->second)
                merged.push_back(std::move(block));
        }
        merged.push_back(std::move(body[b]));
    }
    body = std::move(merged);
}

}  // namespace platform::wordfile
