// Files that cannot be read: each answers false with its reason, leaves the input untouched and
// the document unchanged, and returns at once, whatever the bytes claim.
#include "ModelPrinter.h"
#include "WordFixtures.h"
#include "platform/wordfile/CompoundFile.h"
#include "platform/wordfile/WordFile.h"

#include "core/DiagnosticLog.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Saved afresh on each call, so every case damages its own bytes. The style test further down
// compares against these two paragraphs and has to follow any change of their text.
QByteArray validFile()
{
    Document document = oneParagraph(u"本文の段落です。"_s);
    document.body.blocks.emplace_back(para(u"second paragraph"_s));
    return WordFile::save(document);
}

// The container's raw structure, to break it in place.
struct Container {
    // Edited in place by set32. Offsets are not checked against the size, so callers must stay
    // inside the file.
    QByteArray bytes;

    std::uint32_t u32(qsizetype at) const { return qFromLittleEndian<quint32>(bytes.constData() + at); }
    void set32(qsizetype at, std::uint32_t value) { qToLittleEndian(value, bytes.data() + at); }
    // The header fills the first 512 bytes and sectors are numbered after it: sector 0 starts at
    // byte 512, sector 3 at 2048.
    qsizetype sector(std::uint32_t n) const { return (static_cast<qsizetype>(n) + 1) * 512; }
    // Header offset 76 names the first sector of the allocation table, where each sector has a
    // 4-byte entry holding the next sector of its chain. Entry 5 is thus 20 bytes into that
    // sector. Only n below 128 lies in this first table sector, which is enough for the small
    // files made here.
    qsizetype fatEntry(std::uint32_t n) const { return sector(u32(76)) + 4 * n; }
    // Finds a stream's 128-byte directory entry by name. Header offset 48 names the first
    // directory sector, and only that sector is searched, so at most four entries are seen.
    // Returns -1 when the name is not among them.
    qsizetype directoryEntry(const QString &name) const
    {
        for (qsizetype at = sector(u32(48)); at + 128 <= bytes.size() && at < sector(u32(48)) + 512; at += 128) {
            // The length is in bytes and includes the two-byte terminator, which the loop below
            // leaves out: "WordDocument" has length 26, so i runs from 0 to 22 and gives 12
            // characters.
            const int length = qFromLittleEndian<quint16>(bytes.constData() + at + 64);
            QString entry;
            for (int i = 0; i + 2 < length; i += 2)
                entry += QChar(qFromLittleEndian<quint16>(bytes.constData() + at + i));
            if (entry == name)
                return at;
        }
        return -1;
    }
};

// The streams of a valid file, rewritten after a change to one of them.
QByteArray withStream(const QString &name, const std::function<void(QByteArray &)> &change)
{
    // Unpacks the valid file, lets the change edit one stream and packs all of them again. The
    // container is rebuilt around the new sizes, so even a truncated stream sits in a sound
    // container and the damage is met only by the code that reads the stream. A name that matches
    // no stream changes nothing.
    const auto file = CompoundFile::read(validFile(), nullptr);
    std::vector<std::pair<QString, QByteArray>> streams;
    for (const QString &stream : file->names()) {
        QByteArray data = file->stream(stream);
        if (stream == name)
            change(data);
        streams.emplace_back(stream, data);
    }
    return CompoundFile::write(streams);
}

// These two act on the bytes of a stream, not of the container. They overwrite and never enlarge,
// so the offset and the value's width must fit in the data.
void set16(QByteArray &data, qsizetype at, std::uint16_t value) { qToLittleEndian(value, data.data() + at); }
void set32(QByteArray &data, qsizetype at, std::uint32_t value) { qToLittleEndian(value, data.data() + at); }

// Byte offset of one fc/lcb pair in the FIB the writer makes.
constexpr qsizetype pairAt(int index) { return 154 + 8 * index; }

// The generator's sequence is fixed by the C++ standard, so the same seed gives the same bytes on
// every run and a failure can be repeated.
QByteArray randomBytes(int size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char &b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

struct HostileCase {
    const char *name;
    // Called only when the case runs, so building the input happens under that case's trace.
    std::function<QByteArray()> make;
    QString reasonPart;  // a word the reason must contain
};

// The damage is placed at three depths: raw bytes, the container's chains and sizes through
// Container, and the contents of one stream through withStream. In a pair the offset comes first
// and the length 4 bytes later: pairAt(33) is 418, so the length of the piece table is at 422. The
// text count is at 64 + 12 = 76, and its two cases differ in size because each expects a different
// reason.
std::vector<HostileCase> hostileCases()
{
    return {
        {"empty", [] { return QByteArray(); }, u"too short"_s},
        {"random bytes", [] { return randomBytes(4096, 7); }, u"not a compound file"_s},
        {"random bytes behind the signature", [] { return QByteArray::fromHex("d0cf11e0a1b11ae1") + randomBytes(8192, 11); }, u"compound"_s},
        {"text", [] { return QByteArray("{\\rtf1 not a doc}"); }, u"too short"_s},
        {"truncated to the header", [] { return validFile().left(512); }, u"too short"_s},
        {"truncated after the first sector", [] { return validFile().left(1024); }, u"outside the file"_s},
        {"truncated in half", [] { const QByteArray b = validFile(); return b.left(b.size() / 2); }, u"outside the file"_s},
        {"looping stream chain", [] {
             Container c{validFile()};
             // The first sector of a stream is at +116 of its directory entry. Pointing the table
             // entry of start + 1 back to start closes a ring of two sectors, which relies on the
             // writer putting the stream in consecutive sectors.
             const std::uint32_t start = c.u32(c.directoryEntry(u"WordDocument"_s) + 116);
             c.set32(c.fatEntry(start + 1), start);
             return c.bytes;
         }, u"loops"_s},
        {"looping directory chain", [] {
             Container c{validFile()};
             const std::uint32_t start = c.u32(48);
             // The directory's first sector is made its own successor, the shortest possible loop.
             c.set32(c.fatEntry(start), start);
             return c.bytes;
         }, u"loops"_s},
        {"looping mini-stream chain", [] {
             Container c{validFile()};
             // Streams below 4096 bytes are kept in 64-byte mini sectors with an allocation table
             // of their own, whose first sector is named at header offset 60. The start number of
             // 1Table counts mini sectors, so the loop has to be made in that table and not in the
             // main one.
             const std::uint32_t miniFat = c.u32(60);
             const std::uint32_t start = c.u32(c.directoryEntry(u"1Table"_s) + 116);
             c.set32(c.sector(miniFat) + 4 * (start + 1), start);
             return c.bytes;
         }, u"loops"_s},
        {"stream larger than 64 MiB", [] {
             Container c{validFile()};
             // The stream's size is at +120. The value claims nearly 2 GiB while the file itself
             // stays small, so the refusal has to come from the claim alone.
             c.set32(c.directoryEntry(u"WordDocument"_s) + 120, 0x7FFFFFFF);
             return c.bytes;
         }, u"64 MiB"_s},
        {"no WordDocument stream", [] { return CompoundFile::write({{u"Other"_s, QByteArray(5000, 'x')}}); }, u"no WordDocument"_s},
        {"no table stream", [] {
             // The container and the main stream are intact here; only the stream the main one
             // refers to is left out.
             const auto file = CompoundFile::read(validFile(), nullptr);
             return CompoundFile::write({{u"WordDocument"_s, file->stream(u"WordDocument"_s)}});
         }, u"1Table"_s},
        {"wrong signature", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set16(w, 0, 0x1234); }); }, u"not a Word document"_s},
        {"Word 6", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set16(w, 2, 0x0065); }); }, u"Word 6.0/95"_s},
        {"Word 95", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set16(w, 2, 0x0068); }); }, u"Word 6.0/95"_s},
        {"encrypted", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { w[10] = static_cast<char>(w[10] | 0x01); w[11] = static_cast<char>(w[11] | 0x01); }); }, u"encrypted"_s},
        {"obfuscated", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { w[11] = static_cast<char>(w[11] | 0x80); }); }, u"encrypted"_s},
        {"FIB cut short", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { w.truncate(100); }); }, u"outside"_s},
        {"piece table beyond its stream", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set32(w, pairAt(33), 0x7FFFFF00); }); }, u"piece table"_s},
        {"piece table of huge size", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set32(w, pairAt(33) + 4, 0xFFFFFFF0); }); }, u"piece table"_s},
        {"no piece table", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set32(w, pairAt(33) + 4, 0); }); }, u"no piece table"_s},
        {"text count past the pieces", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set32(w, 64 + 12, 1000000); }); }, u"less text"_s},
        {"text count past any file", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set32(w, 64 + 12, 0xFFFFFFF0); }); }, u"larger than the file"_s},
        {"piece text beyond the stream", [] {
             return withStream(u"1Table"_s, [](QByteArray &t) {
                 // A piece entry is 8 bytes: 2 of flags, 4 of offset, 2 of formatting. The last
                 // entry's offset is therefore 6 bytes from the end, as long as the writer keeps
                 // the piece table last in the stream. The value leaves bit 30 clear, which would
                 // otherwise mark the text as one byte per character.
                 const int at = t.size() - 6;  // the piece's fc in the last table of the stream
                 set32(t, at, 0x3FFFFF00);
             });
         }, u"piece of text"_s},
        {"formatted page beyond the stream", [] {
             return withStream(u"WordDocument"_s, [](QByteArray &w) {
                 // Only the offset changes and the length stays, so the table can still be read,
                 // but the page numbers taken from it are really stylesheet bytes and point
                 // outside the main stream.
                 set32(w, pairAt(12), 0);  // the character page table now starts at the stylesheet
             });
         }, u"outside"_s},
        {"stylesheet beyond its stream", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set32(w, pairAt(1), 0x10000000); }); }, u"stylesheet"_s},
        {"font table beyond its stream", [] { return withStream(u"WordDocument"_s, [](QByteArray &w) { set32(w, pairAt(15) + 4, 0x10000); }); }, u"font table"_s},
    };
}

// A refusal reads a few sectors; a reader that followed a looping chain or a claimed size would
// run on far longer than this, which no loaded machine needs to refuse.
constexpr qint64 kRefusedQuickly = 30'000;

TEST(WordHostileInput, EachCaseIsRefusedWithItsReasonQuicklyAndLeavesEverythingUnchanged)
{
    for (const HostileCase &c : hostileCases()) {
        SCOPED_TRACE(c.name);
        const QByteArray input = c.make();
        const QByteArray copy = input;
        // Starts with text of its own, so that a load which cleared or partly filled the document
        // before refusing would show.
        Document document = oneParagraph(u"元の文書"_s);
        const Document before = document;
        QString reason;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(WordFile::load(input, document, &reason));
        EXPECT_LT(clock.elapsed(), kRefusedQuickly);
        // Only a part of the reason is compared, ignoring case, so the wording around it may
        // change.
        EXPECT_TRUE(reason.contains(c.reasonPart, Qt::CaseInsensitive)) << reason.toStdString();
        EXPECT_EQ(input, copy);
        EXPECT_EQ(document, before);
        // The refusal must also be the newest entry in the diagnostic log. The emptiness check
        // comes first because last() needs a non-empty list.
        const QStringList log = core::DiagnosticLog::recent();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().contains(reason)) << log.last().toStdString();
    }
}

// The patched word is at byte 24: 2 for the size, 18 for the header, 2 for the style's own length
// and 2 for its first word. Its low 4 bits hold the kind of style and the upper 12 the base, so
// the value 1 means a paragraph style based on style 0, which is itself.
TEST(WordHostileInput, AStyleThatIsItsOwnBaseStillReads)
{
    // The stylesheet's Normal style (istd 0) made its own base: resolution stops, the text reads.
    const QByteArray bytes = withStream(u"1Table"_s, [](QByteArray &t) {
        // The first style follows the 2-byte size and the 18-byte header; its base is at +4.
        set16(t, 2 + 18 + 2 + 2, static_cast<std::uint16_t>(1 | (0 << 4)));
    });
    Document document;
    QString reason;
    ASSERT_TRUE(WordFile::load(bytes, document, &reason)) << reason.toStdString();
    EXPECT_EQ(document.body.plainText(), u"本文の段落です。\nsecond paragraph\n"_s);
}

// A damaged picture or header table costs that picture or those headers, never the document.
TEST(WordHostileInput, DamagedPicturesAndHeaderTablesLeaveTheRestReadable)
{
    // The picture stands between two runs, so the text on both sides shows whether reading went on
    // past it.
    Document source;
    Paragraph p = para(u"前"_s);
    // These bytes are no real image. A case that keeps the picture therefore also shows that
    // loading does not depend on decoding it.
    p.content.emplace_back(picture(u"png"_s, QByteArray("\x89PNG not decoded"), 1440, 720));
    p.content.emplace_back(TextRun{u"後"_s, msGothic()});
    source.body.blocks.emplace_back(p);
    source.headersFooters[HeaderEveryPage].blocks = {para(u"ヘッダー"_s)};
    const auto file = CompoundFile::read(WordFile::save(source), nullptr);
    ASSERT_TRUE(file.has_value());

    struct Case {
        const char *name;
        // Receives all streams by name, so a case can remove one, or look up in one stream the
        // place to damage in another.
        std::function<void(std::map<QString, QByteArray> &)> damage;
        bool pictureKept;
        bool headerKept;
    };
    // Each case harms either the picture or the header and expects the other to survive, so the
    // two flags are always opposite.
    const std::vector<Case> cases = {
        {"data stream cut short", [](auto &s) { s[u"Data"_s].truncate(10); }, false, true},
        {"no data stream", [](auto &s) { s.erase(u"Data"_s); }, false, true},
        {"picture longer than its stream", [](auto &s) { set32(s[u"Data"_s], 0, 0x7FFFFFF0); }, false, true},
        {"picture header of a wrong size", [](auto &s) { set16(s[u"Data"_s], 4, 0x10); }, false, true},
        {"header table past the header text", [](auto &s) {
             const QByteArray &word = s[u"WordDocument"_s];
             // The pair is at 154 + 88 = 242, with the length at 246. The range is overwritten
             // with the same number of bytes, so nothing after it in the table stream moves and
             // only the header positions become absurd.
             const std::uint32_t fc = qFromLittleEndian<quint32>(word.constData() + pairAt(11));
             const std::uint32_t lcb = qFromLittleEndian<quint32>(word.constData() + pairAt(11) + 4);
             s[u"1Table"_s].replace(fc, lcb, QByteArray(lcb, '\xFF'));
         }, true, false},
        {"header text past the pieces", [](auto &s) { set32(s[u"WordDocument"_s], 64 + 20, 0x00FFFFFF); }, true, false},
    };
    for (const Case &c : cases) {
        // Filled again for each case, so one case's damage does not reach the next.
        std::map<QString, QByteArray> streams;
        for (const QString &name : file->names())
            streams[name] = file->stream(name);
        c.damage(streams);
        Document document;
        QString reason;
        ASSERT_TRUE(WordFile::load(CompoundFile::write({streams.begin(), streams.end()}), document, &reason))
            << c.name << ": " << reason.toStdString();
        // The \x01 is the character that holds the picture's place. It stays in the text even when
        // the picture itself is dropped.
        EXPECT_EQ(document.body.plainText(), u"前\x01後\n"_s) << c.name;
        const auto &content = std::get<Paragraph>(document.body.blocks.front()).content;
        const bool hasPicture = std::any_of(content.begin(), content.end(), [](const Inline &i) { return std::holds_alternative<Picture>(i); });
        EXPECT_EQ(hasPicture, c.pictureKept) << c.name;
        // The source has only this one header, so the flags equal it exactly when it was kept, and
        // differ when it was lost.
        EXPECT_EQ(document.headerFooterFlags() == HeaderEveryPage, c.headerKept) << c.name;
    }
}

}  // namespace
