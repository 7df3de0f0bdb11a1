// What other readers rely on in the writer's file beyond the text: a Word 97 FIB naming Japanese,
// the table stream it names, and fonts whose charset tells East Asian from Latin.
#include "WordFixtures.h"
#include "platform/wordfile/CompoundFile.h"
#include "platform/wordfile/WordFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Saves small documents through WordFile, opens the bytes as a compound file and checks
// little-endian fields in its streams directly, without WordReader. The first test looks at the
// header at the start of WordDocument: signature, version, languages and flags. The second follows
// an offset and a length from that header into 1Table and walks the font table there entry by
// entry, collecting the charset of each name.
TEST(WordWriterShape, FibNamesWord97JapaneseAndTheOneTable)
{
    const auto file = CompoundFile::read(WordFile::save(oneParagraph(u"日本語"_s)), nullptr);
    ASSERT_TRUE(file.has_value());
    QStringList names = file->names();
    names.sort();
    EXPECT_EQ(names, QStringList({u"1Table"_s, u"WordDocument"_s}));
    const QByteArray word = file->stream(u"WordDocument"_s);
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(word.constData() + at); };
    EXPECT_EQ(u16(0), 0xA5EC);
    EXPECT_EQ(u16(2), 0x00C1);
    EXPECT_EQ(u16(6), 0x0411);
    EXPECT_TRUE(u16(10) & 0x0200);       // 1Table
    EXPECT_FALSE(u16(10) & 0x0100);      // not encrypted
    EXPECT_EQ(u16(34 + 2 * 13), 0x0411); // lidFE
    EXPECT_GE(word.size(), 4096);        // kept out of the mini stream
}

TEST(WordWriterShape, EastAsianFontsCarryCharset128AndLatinFontsAnsi)
{
    CharFormat format = msGothic();
    format.font = u"Arial"_s;
    format.eastAsianFont = u"ＭＳ 明朝"_s;
    Document document = oneParagraph(u"字"_s, format);
    document.body.blocks.emplace_back(para(u"全角名の字"_s));
    const auto file = CompoundFile::read(WordFile::save(document), nullptr);
    const QByteArray word = file->stream(u"WordDocument"_s);
    const QByteArray table = file->stream(u"1Table"_s);
    // Pair 15 of the header's offsets and lengths: byte 154 + 8 * 15 = 274 holds where the font
    // table starts in 1Table, byte 278 its length.
    const quint32 fc = qFromLittleEndian<quint32>(word.constData() + 154 + 8 * 15);
    const quint32 lcb = qFromLittleEndian<quint32>(word.constData() + 154 + 8 * 15 + 4);
    const QByteArray sttb = table.mid(fc, lcb);
    std::map<QString, int> charsets;
    // The entries start after two 16-bit values, the first being their count; each is a size byte
    // followed by that many bytes.
    qsizetype at = 4;
    for (int i = qFromLittleEndian<quint16>(sttb.constData()); i > 0; --i) {
        const int size = static_cast<unsigned char>(sttb[at]);
        const QByteArray ffn = sttb.mid(at + 1, size);
        QString name;
        // A name is UTF-16 from byte 39 of its entry, ended by a zero unit or by the entry's end;
        // testing k + 1 keeps half a unit from being read.
        for (qsizetype k = 39; k + 1 < ffn.size() && qFromLittleEndian<quint16>(ffn.constData() + k); k += 2)
            name += QChar(qFromLittleEndian<quint16>(ffn.constData() + k));
        charsets[name] = static_cast<unsigned char>(ffn[3]);
        at += 1 + size;
    }
    EXPECT_EQ(charsets[u"ＭＳ 明朝"_s], 128);
    EXPECT_EQ(charsets[u"Arial"_s], 0);
    EXPECT_EQ(charsets[u"ＭＳ Ｐゴシック"_s], 128);
}

}  // namespace
