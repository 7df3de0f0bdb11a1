// Reads mutated Word files for a bounded time. A deterministic mutation loop: the same seed gives
// the same inputs on every run; ZELTA_FUZZ_SECONDS sets the time (default 15). Half of the
// mutations change the whole file, half change one stream inside an intact container, so that
// they reach the document reader and not only the container checks. The seeds are the fixture
// files, the findings of long libFuzzer runs among them, and a rich file the writer makes.
#include "platform/wordfile/CompoundFile.h"
#include "tests/platform/wordfile/NestedTables.h"
#include "tests/support/TestPaths.h"

#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <random>

#include <time.h>

namespace {

// The reading thread's own time: a loaded machine stretches the wall clock, not this.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds join in one double, so the difference of two calls gives the
    // processor time spent between them, fractions of a second included.
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

using namespace platform::wordfile;
using namespace Qt::StringLiterals;

// Builds one paragraph with text, fields and pictures and reuses it in the body, in merged and
// nested cells, in a text frame and in headers and footers. A mutation of the written file can
// thus land in many different structures. The content only has to be storable, not sensible.
Document richDocument()
{
    Document document;
    CharFormat format;
    format.font = u"ＭＳ Ｐゴシック"_s;
    format.eastAsianFont = u"ＭＳ 明朝"_s;
    format.bold = true;
    format.color = 0x855A50;
    format.background = 0xFFFF00;
    ParaFormat paragraph;
    paragraph.alignment = Alignment::Center;
    paragraph.leftIndent = 160;
    paragraph.exactLineSpacing = 336;
    Field link;
    link.type = 1;
    link.data = u"http://x/\"q\"_1"_s;
    link.result = {Run{u"link"_s, format}};
    Field tag;
    tag.type = 2;
    tag.data = u"TG_12"_s;
    tag.result = {Run{u"タグ"_s, format}};
    Field page;
    page.instruction = u"PAGE"_s;
    page.result = {Run{u"1"_s, format}};
    Picture png;
    png.kind = u"png"_s;
    // Starts with the PNG signature and goes on as plain text. QByteArray measures the literal up
    // to its first zero byte, so none may be put into it.
    png.data = QByteArray("\x89PNG\r\n\x1a\n not decoded by the codec");
    png.widthTwips = 1440;
    png.heightTwips = 720;
    Picture kept = png;
    kept.kind = u"blip"_s;
    Paragraph p{paragraph, {Run{u"見出し\x0bline"_s, format}, link, tag, page, png, kept}, format};
    document.body.blocks.emplace_back(p);
    TableCell shaded;
    shaded.paragraphs = {p};
    shaded.width = 1000;
    shaded.shading = 0xFFFF00;
    shaded.verticalAlignment = VerticalAlignment::Center;
    shaded.top = shaded.bottom = Border{8, 0x000000};
    shaded.horizontalMerge = Merge::First;
    TableCell merged = shaded;
    // A First cell followed by a Continued one makes a merged pair; the row below puts them side
    // by side in that order.
    merged.horizontalMerge = Merge::Continued;
    TableRow row{{shaded, merged}, -400};
    Table table{{row, row}};
    TableCell outer = shaded;
    outer.horizontalMerge = Merge::None;
    // The right side is complete before it is assigned, so the outer copied into the second table
    // still has no tables of its own. That ends the nesting there instead of repeating it.
    outer.tables = {{0, table}, {1, Table{{TableRow{{outer}, 0}}}}};  // two deep
    document.body.blocks.emplace_back(Table{{TableRow{{outer, shaded}, 0}}});
    document.body.blocks.emplace_back(table);
    Paragraph framed = p;
    framed.format.frame = TextFrame{1440, 720, TextFrame::From::Page, TextFrame::From::Paragraph, 3000, -900, 180, 0, true};
    Table framedTable = table;
    for (TableRow &r : framedTable.rows)
        for (TableCell &c : r.cells)
            c.paragraphs = {framed};
    Picture wmf = png;
    wmf.kind = u"wmf"_s;
    // fromHex skips the blanks, which gives 8 bytes; 8 filler bytes follow, 16 in all.
    wmf.data = QByteArray::fromHex("6021 1bf0 0800 0000") + QByteArray(8, '\x11');
    // Appended after the cells of framedTable took their copies, so this picture stands only in
    // the framed paragraph of the body.
    framed.content.emplace_back(wmf);
    document.body.blocks.emplace_back(framed);
    document.body.blocks.emplace_back(framedTable);
    document.page().landscape = true;
    for (int flag : {HeaderEveryPage, HeaderFirstPage, FooterEveryPage, FooterFirstPage})
        document.headersFooters[flag].blocks = {p, table};
    return document;
}

// Gathers the unmutated inputs: the two generated files first, then the fixtures of both folders.
// The test picks from them by round number, so their order is part of what makes a run repeatable.
std::vector<QByteArray> seeds()
{
    // A rich file, and one with tables nested past the bound.
    std::vector<QByteArray> files{WordWriter::write(richDocument()),
                                  WordWriter::write(wordtest::nestedDocument(int(MaxTableDepth) + 2))};
    for (const QString &folder : {u"wordfile"_s, u"wordfile/fuzz"_s}) {
        const QDir dir(testing_support::sourcePath(u"tests/fixtures/"_s + folder));
        // Sorting by name keeps the order independent of the file system. A missing folder gives
        // an empty list, and the generated files still remain.
        for (const QString &name : dir.entryList({u"*.doc"_s, u"*.bin"_s}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                files.push_back(file.readAll());
        }
    }
    return files;
}

// Holds the one random generator that all choices come from. An added, removed or moved pick
// shifts the inputs of all later rounds, so a round number noted earlier then stands for another
// input.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    // Both ends are included. The distribution requires low <= high, so a smaller high is raised
    // to low: pick(0, -1) gives 0.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(m_random); }

    // Works on its own copy, so the seed stays intact for later rounds, and applies one to eight
    // random edits on top of each other.
    QByteArray mutateBytes(QByteArray bytes)
    {
        // Truncating at 0 or removing bytes can empty the array; without the check the next step
        // would index a byte that is not there.
        for (int steps = pick(1, 8); steps > 0 && !bytes.isEmpty(); --steps) {
            const int at = pick(0, static_cast<int>(bytes.size()) - 1);
            switch (pick(0, 5)) {
            case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(0, 7))); break;
            case 1: {
                // Counts, offsets and lengths are 16 and 32 bits wide: give them edge values.
                static constexpr std::array<std::uint32_t, 12> edges = {0, 1, 2, 7, 0x0D, 0x7F, 0x80, 0x1FF, 0x200, 0x7FFF, 0xFFFF, 0xFFFFFFFF};
                QByteArray word(pick(0, 1) ? 4 : 2, '\0');
                // In the two-byte case the value is cut to its low 16 bits: 0xFFFFFFFF is written
                // as 0xFFFF.
                const std::uint32_t value = edges[static_cast<std::size_t>(pick(0, 11))];
                if (word.size() == 4)
                    qToLittleEndian<quint32>(value, word.data());
                else
                    qToLittleEndian<quint16>(static_cast<quint16>(value), word.data());
                // Near the end fewer bytes are replaced than inserted, and the array grows: 10
                // bytes with a 4-byte word at 9 become 13.
                bytes.replace(at, word.size(), word);
                break;
            }
            case 2: bytes.truncate(at); break;
            // Copies up to 64 bytes from one place to another; mid stops at the end of the array,
            // so the piece may be shorter than picked.
            case 3: bytes.insert(at, bytes.mid(pick(0, static_cast<int>(bytes.size()) - 1), pick(1, 64))); break;
            case 4: bytes.remove(at, pick(1, 32)); break;
            default: bytes[at] = static_cast<char>(pick(0, 255));
            }
        }
        return bytes;
    }

    // Mutates one stream and writes the container again.
    QByteArray mutateStream(const QByteArray &file)
    {
        const auto container = CompoundFile::read(file, nullptr);
        // A file that is no readable container, or one without streams, has no stream to change;
        // its bytes are mutated instead, so the round still tests something.
        if (!container || container->names().isEmpty())
            return mutateBytes(file);
        const QStringList names = container->names();
        const QString target = names[pick(0, static_cast<int>(names.size()) - 1)];
        std::vector<std::pair<QString, QByteArray>> streams;
        for (const QString &name : names)
            streams.emplace_back(name, name == target ? mutateBytes(container->stream(name)) : container->stream(name));
        // Writing the container anew makes its structure fit the changed stream, even when the
        // stream grew or shrank.
        return CompoundFile::write(streams);
    }

private:
    std::mt19937 m_random;
};

TEST(WordReaderFuzz, MutatedFilesNeverBreakTheReaderAndWhatItReadsSavesStably)
{
    // A value that is set but is no number counts as 0 seconds: no round runs, and the last
    // expectation fails.
    const int seconds = qEnvironmentVariableIsSet("ZELTA_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("ZELTA_FUZZ_SECONDS") : 15;
    const std::vector<QByteArray> inputs = seeds();
    Mutator mutator(20261212);
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    int read = 0;
    // The time is checked between rounds only, so a round that has begun is finished.
    for (; clock.elapsed() < seconds * 1000; ++rounds) {
        const QByteArray &seed = inputs[static_cast<std::size_t>(rounds) % inputs.size()];
        const QByteArray input = rounds % 2 ? mutator.mutateStream(seed) : mutator.mutateBytes(seed);
        Document document;
        QString reason;
        const double started = threadSeconds();
        const bool ok = WordReader::read(input, document, &reason);
        ASSERT_LT(threadSeconds() - started, 1.0) << "round " << rounds;
        // Refusing a mutated file is a valid outcome, but it must come with a reason; the checks
        // below are for files that were read.
        if (!ok) {
            ASSERT_FALSE(reason.isEmpty()) << "round " << rounds;
            continue;
        }
        ++read;
        ASSERT_LE(wordtest::tableDepth(document), MaxTableDepth) << "round " << rounds;
        // Whatever was read, the writer stores and the reader reads back; after one pass the
        // model no longer changes.
        Document again;
        ASSERT_TRUE(WordReader::read(WordWriter::write(document), again, &reason)) << "round " << rounds << ": " << reason.toStdString();
        Document third;
        ASSERT_TRUE(WordReader::read(WordWriter::write(again), third, &reason)) << "round " << rounds;
        // The first reading is not compared, since one pass may still change the model; from the
        // second on it must stay equal. The input is printed as Base64 so that the failing file
        // can be rebuilt from the log.
        ASSERT_TRUE(third == again) << "round " << rounds << " input " << input.toBase64().toStdString();
    }
    std::printf("%d mutated files, %d of them read\n", rounds, read);
    EXPECT_GT(rounds, 0);
}

}  // namespace
