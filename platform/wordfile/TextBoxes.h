// Text boxes of a Word 97-2003 file: the drawn shapes anchored in the main text (each at an anchor
// character 8) and the text-box stories that fill them, matched by shape id. The model has no
// drawn shapes: a text box becomes a frame of its place and size before its anchor's paragraph.
#pragma once

#include "platform/wordfile/ByteReader.h"
#include "platform/wordfile/Document.h"

#include <cstdint>
#include <vector>

namespace platform::wordfile {

class TextBoxes {
public:
    // A shape anchored in the main text: where its anchor stands and its frame on the page.
    struct Shape {
        std::uint32_t cp = 0;
        std::uint32_t id = 0;
        TextFrame frame;
    };
    // A text-box story: its range in the text-box document and the shape it fills.
    struct Story {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        std::uint32_t shapeId = 0;
    };

    // The shapes of the main text's shape table (PlcSpaMom), in text order.
    static std::vector<Shape> shapes(const ByteReader &plc);
    // The stories of the text-box table (PlcftxbxTxt), each range within textLength.
    static std::vector<Story> stories(const ByteReader &plc, std::uint32_t textLength);
    // Puts each story's blocks, framed, before the body block holding the anchor of ordinal
    // anchors[i] (the count of anchor characters before it); the sections keep their blocks.
    static void place(Document &document, const std::vector<std::size_t> &anchors, std::vector<std::vector<Block>> boxes);
};

}  // namespace platform::wordfile
