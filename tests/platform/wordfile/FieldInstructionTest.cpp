// How field instructions other writers store read as the editor's links, tags and tooltips.
#include "platform/wordfile/FieldInstruction.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;

TEST(FieldInstruction, HyperlinkVariantsReadAsLinksTagsAndTooltips)
{
    struct Case { QString instruction; int type; QString data; };
    const std::vector<Case> cases = {
        {u"HYPERLINK \"http://a.jp/\""_s, 1, u"http://a.jp/"_s},
        {u"hyperlink \"x\""_s, 1, u"x"_s},
        {u"HYPERLINK http://bare.jp/"_s, 1, u"http://bare.jp/"_s},
        {u"HYPERLINK \\l \"TG_3\""_s, 2, u"TG_3"_s},
        {u"HYPERLINK \\l \"TP_tip\" \\o \"screen tip\""_s, 2, u"TP_tip"_s},
        {u"HYPERLINK \\o \"screen tip\" \"file.doc\""_s, 1, u"file.doc"_s},
        // Anchor style: a tag or tooltip stored as a link to "#...".
        {u"HYPERLINK \"#TG_7\""_s, 2, u"TG_7"_s},
        {u"HYPERLINK \"#tp_Hint\""_s, 2, u"tp_Hint"_s},
        {u"HYPERLINK \"#chapter\""_s, 1, u"#chapter"_s},
        // Bookmark style: an address with an anchor in it.
        {u"HYPERLINK \"doc.doc\" \\l \"part\""_s, 1, u"doc.doc#part"_s},
        // A path written with single backslashes keeps them.
        {u"HYPERLINK \"C:\\dir\\a.doc\""_s, 1, u"C:\\dir\\a.doc"_s},
        {u"HYPERLINK \"C:\\\\dir\\\\a.doc\""_s, 1, u"C:\\dir\\a.doc"_s},
        {u"HYPERLINK \"say \\\"hi\\\"\""_s, 1, u"say \"hi\""_s},
        // Quote marks percent-encoded, as the editor writes them: decoded with the "%" escaped
        // beside them; an address holding none keeps every "%" sequence.
        {u"HYPERLINK \"https://example.com/a?b=%22c%22&d=50%25\""_s, 1, u"https://example.com/a?b=\"c\"&d=50%"_s},
        {u"HYPERLINK \\l \"TP_%E2%80%9Dx%e2%80%9d%2520\""_s, 2, u"TP_\u201Dx\u201D%20"_s},
        {u"HYPERLINK \"http://a.jp/a%20b%25\""_s, 1, u"http://a.jp/a%20b%25"_s},
        {u"HYPERLINK \"cut"_s, 1, u"cut"_s},
    };
    for (const Case &c : cases) {
        Field field;
        field.instruction = c.instruction;
        FieldInstruction::decode(field);
        EXPECT_EQ(field.type, c.type) << c.instruction.toStdString();
        EXPECT_EQ(field.data, c.data) << c.instruction.toStdString();
        EXPECT_EQ(field.editAttribute, FieldInstruction::EditorAttribute) << c.instruction.toStdString();
    }
}

TEST(FieldInstruction, OtherFieldsAreLeftAsTheyAre)
{
    for (const QString &instruction : {u"PAGE"_s, u"MERGEFIELD Name"_s, u""_s, u"\\l \"x\""_s, u"HYPERLINKS \"x\""_s}) {
        Field field;
        field.instruction = instruction;
        FieldInstruction::decode(field);
        EXPECT_EQ(field.type, 0) << instruction.toStdString();
        EXPECT_EQ(field.instruction, instruction);
        EXPECT_TRUE(field.data.isEmpty());
    }
}

TEST(FieldInstruction, EncodedDataReadsBackIdentical)
{
    for (const QString &data : {u"a\"b"_s, u"\\"_s, u"\\\""_s, u"end\\"_s, u"TG_名前_1"_s, u"@"_s, u" spaced  out "_s,
                                u"https://example.com/a?b=\"c\""_s, u"TP_言う“はい”と %22 50%"_s, u"a%20b%25"_s}) {
        for (int type : {1, 2}) {
            Field field;
            field.type = type;
            field.data = data;
            Field back;
            back.instruction = FieldInstruction::encode(field);
            FieldInstruction::decode(back);
            EXPECT_EQ(back.data, data) << type << ' ' << data.toStdString();
            // A link whose data looks like a tag anchor without "#" stays a link.
            EXPECT_EQ(back.type, type) << data.toStdString();
            // No reader finds a quote mark inside the argument but the one that ends it.
            const QString argument = back.instruction.section(u'"', 1, -2);
            EXPECT_FALSE(argument.contains(u'"') || argument.contains(u'\u201D')) << back.instruction.toStdString();
        }
    }
}

}  // namespace
