// The story builder on sequences a file's text gives it, where the bytes to show them would be
// hard to come by: pictures shown inside a field's result.
#include "ModelPrinter.h"
#include "platform/wordfile/StoryBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;

Picture preview()
{
    Picture p;
    p.kind = u"emf"_s;
    p.data = "kept";
    p.widthTwips = 1440;
    p.heightTwips = 720;
    return p;
}

// An embedded object is a field whose result shows its preview: the preview becomes the
// picture after the field, and the object is never more than that.
TEST(WordStoryBuilder, PicturesInAFieldResultFollowTheField)
{
    struct Case {
        const char *name;
        bool closeField;  // false: the paragraph ends inside the field
    };
    for (const Case c : {Case{"closed field", true}, Case{"field left open", false}}) {
        Document document;
        StoryBuilder out(document);
        out.fieldBegin();
        for (QChar ch : u"EMBED Excel.Sheet.8"_s)
            out.character(ch, {});
        out.fieldSeparator();
        out.picture(preview());
        out.character(u'表', {});
        if (c.closeField)
            out.fieldEnd();
        out.paragraphEnd({}, {}, false);
        out.finish({});
        const auto &content = std::get<Paragraph>(document.body.blocks.at(0)).content;
        const auto pictures = std::count_if(content.begin(), content.end(), [](const Inline &i) { return std::holds_alternative<Picture>(i); });
        EXPECT_EQ(pictures, 1) << c.name;
        ASSERT_FALSE(content.empty()) << c.name;
        EXPECT_EQ(std::get<Picture>(content.back()), preview()) << c.name;
        EXPECT_TRUE(std::get<Paragraph>(document.body.blocks.at(0)).plainText().contains(u'表')) << c.name;
    }
}

}  // namespace
