// Complex files: text in several pieces, 8-bit and Unicode, in an order of its own in the stream,
// with properties carried by the pieces themselves (as fast saves leave them).
#include "ModelPrinter.h"
#include "WordFixtures.h"
#include "platform/wordfile/CompoundFile.h"
#include "platform/wordfile/WordFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

template <class T> void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// A file whose text is an 8-bit piece stored after the Unicode text, then the Unicode piece the
// writer made. The first piece is bold by a short piece property, the second italic by a list.
QByteArray twoPieceFile(const QByteArray &eightBit, const QString &unicode)
{
    const auto file = CompoundFile::read(WordFile::save(oneParagraph(unicode, msGothic())), nullptr);
    QByteArray word = file->stream(u"WordDocument"_s);
    QByteArray table = file->stream(u"1Table"_s);
    const auto unicodeCount = static_cast<std::uint32_t>(unicode.size() + 1);  // and the paragraph mark
    const auto eightBitCount = static_cast<std::uint32_t>(eightBit.size());
    const auto eightBitAt = static_cast<std::uint32_t>(word.size());
    word += eightBit;

    QByteArray clx;
    put<quint8>(clx, 1);
    put<qint16>(clx, 3);
    put<quint16>(clx, 0x0836);  // italic
    put<quint8>(clx, 1);
    put<quint8>(clx, 2);
    put<quint32>(clx, 4 * 3 + 8 * 2);
    put<quint32>(clx, 0);
    put<quint32>(clx, eightBitCount);
    put<quint32>(clx, eightBitCount + unicodeCount);
    put<quint16>(clx, 0);
    put<quint32>(clx, (eightBitAt * 2) | 0x40000000);
    put<quint16>(clx, static_cast<quint16>((0x55 << 1) | (1 << 8)));  // bold on, in the short form
    put<quint16>(clx, 0);
    put<quint32>(clx, 0x400);
    put<quint16>(clx, 1);  // the first property list of the table
    const auto clxAt = static_cast<std::uint32_t>(table.size());
    table += clx;

    qToLittleEndian<quint32>(clxAt, word.data() + 154 + 8 * 33);
    qToLittleEndian<quint32>(static_cast<quint32>(clx.size()), word.data() + 154 + 8 * 33 + 4);
    qToLittleEndian<quint32>(eightBitCount + unicodeCount, word.data() + 64 + 12);
    return CompoundFile::write({{u"WordDocument"_s, word}, {u"1Table"_s, table}});
}

TEST(WordPieceTable, EightBitAndUnicodePiecesJoinWithTheirOwnProperties)
{
    Document document;
    QString reason;
    ASSERT_TRUE(WordFile::load(twoPieceFile(QByteArray("x\x80z\x82 "), u"日本語ABC"_s), document, &reason)) << reason.toStdString();
    ASSERT_EQ(document.body.blocks.size(), 1u) << describe(document);
    const Paragraph &p = std::get<Paragraph>(document.body.blocks.front());
    EXPECT_EQ(p.plainText(), u"x€z‚ 日本語ABC"_s);
    ASSERT_EQ(p.content.size(), 2u) << describe(document);
    const auto &first = std::get<TextRun>(p.content[0]);
    const auto &second = std::get<TextRun>(p.content[1]);
    EXPECT_EQ(first.text, u"x€z‚ "_s);
    EXPECT_TRUE(first.format.bold);
    EXPECT_FALSE(first.format.italic);
    EXPECT_EQ(second.text, u"日本語ABC"_s);
    EXPECT_TRUE(second.format.italic);
    EXPECT_FALSE(second.format.bold);
    // The Unicode piece keeps what its formatted pages say.
    EXPECT_EQ(second.format.font, u"ＭＳ Ｐゴシック"_s);
}

}  // namespace
