// Tables nested past the bound, from every reader: the document read nests no deeper than the
// bound, and the text of the deeper levels is in its cell there, whole and in reading order.
#include "NestedTables.h"
#include "OtherFormats.h"
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::wordfile;
using namespace wordtest;

TEST(WordNestedTables, DeeperLevelsAreReadAsTheirCellsTextAtTheBound)
{
    std::vector<Codec> codecs = otherFormats();
    codecs.push_back({"doc", static_cast<QByteArray (*)(const Document &)>(&WordWriter::write), &WordReader::read});
    const int bound = int(MaxTableDepth);
    for (const Codec &codec : codecs) {
        for (const int depth : {2, bound, bound + 1, 64}) {
            SCOPED_TRACE(std::string(codec.name) + " " + std::to_string(depth) + " deep");
            const Document written = nestedDocument(depth);
            Document read;
            QString reason;
            ASSERT_TRUE(codec.read(codec.write(written), read, &reason)) << reason.toStdString();
            EXPECT_EQ(tableDepth(read.body.blocks), std::size_t(std::min(depth, bound)));
            EXPECT_EQ(paragraphTexts(read), paragraphTexts(written));
        }
    }
}

// A paragraph that claims a depth past any table around it (one flipped byte of a .doc does it).
TEST(WordNestedTables, AClaimedDepthWithoutTheTablesAroundItKeepsItsText)
{
    const QByteArray rtf = "{\\rtf1 \\intbl\\itap64 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}\\cell\\row}";
    Document read;
    QString reason;
    ASSERT_TRUE(RtfReader::read(rtf, read, &reason)) << reason.toStdString();
    EXPECT_LE(tableDepth(read.body.blocks), MaxTableDepth);
    EXPECT_EQ(paragraphTexts(read), QStringList{QStringLiteral("x")});
}

}  // namespace
