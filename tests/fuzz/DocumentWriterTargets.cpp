// The writers as the readers are fuzzed: the bytes choose a document's shape (DocumentFromBytes:
// tables of up to 300 columns, nested to any depth, long text, links, pictures, rows wider than
// any page), each writer writes it and its reader reads it back. A writer neither crashes nor
// hangs, what it writes reads back within the engine's bounds with every word in reading order,
// and a second pass through the codec changes nothing.
#include "tests/support/FuzzLoop.h"

#include "tests/platform/wordfile/DocumentFromBytes.h"
#include "tests/platform/wordfile/NestedTables.h"

#include "platform/richtext/TxHtmlImport.h"
#include "platform/richtext/TxHtmlWriter.h"
#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfReader.h"
#include "platform/wordfile/RtfWriter.h"
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"

#include <QTemporaryDir>

#include <random>

namespace {

using namespace platform::wordfile;
using testing_support::fuzzRequire;

// Bytes of one value each give the shapes that value keeps choosing (23 and 64 columns, the
// deepest nesting); random bytes give the rest.
QList<QByteArray> seeds()
{
    QList<QByteArray> files;
    for (const char value : {0, 6, 9, 5, 42})
        files << QByteArray(96, value);
    std::mt19937 random(20261215);
    for (const int size : {200, 2000}) {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += char(random() & 0xFF);
        files << bytes;
    }
    return files;
}

using Write = QByteArray (*)(const Document &);
using Read = bool (*)(const QByteArray &, Document &, QString *);

void roundTrip(const QByteArray &input, Write write, Read read)
{
    wordtest::DocumentFromBytes shape(input);
    const Document written = shape.build();
    fuzzRequire(wordtest::readingWords(written) == shape.words(), "the document holds the words it was made of");
    Document first;
    QString reason;
    fuzzRequire(read(write(written), first, &reason), "what the writer made is read");
    fuzzRequire(wordtest::tableDepth(first) <= MaxTableDepth, "tables nest no deeper than the bound");
    fuzzRequire(wordtest::widestRow(first.body.blocks) <= MaxRowCells, "rows hold no more cells than the bound");
    fuzzRequire(wordtest::readingWords(first) == shape.words(), "every word comes back in reading order");
    Document second;
    fuzzRequire(read(write(first), second, &reason), "what was read back is written readably");
    fuzzRequire(second == first, "a second pass changes nothing");
}

// The engine's HTML page, read back by the engine's HTML reader (which leaves wide rows to the
// engine: only the nesting is bounded on the way in).
void htmlRoundTrip(const QByteArray &input)
{
    static const QTemporaryDir folder;
    wordtest::DocumentFromBytes shape(input);
    const Document written = shape.build();
    platform::richtext::TxHtmlWriter::Export page(folder.filePath(QStringLiteral("page.htm")));
    QString text;
    fuzzRequire(page.write(written, text), "the page is written");
    const Document read = platform::richtext::TxHtmlImport::readText(text, folder.path());
    fuzzRequire(wordtest::tableDepth(read) <= MaxTableDepth, "tables nest no deeper than the bound");
    fuzzRequire(wordtest::readingWords(read) == shape.words(), "every word comes back in reading order");
}

const testing_support::FuzzRegistration word97({"word-97-writer", seeds, [](const QByteArray &input) {
    roundTrip(input, static_cast<Write>(&WordWriter::write), &WordReader::read);
}});
const testing_support::FuzzRegistration richText({"rich-text-writer", seeds, [](const QByteArray &input) {
    roundTrip(input, &RtfWriter::write, &RtfReader::read);
}});
const testing_support::FuzzRegistration word2007({"word-2007-writer", seeds, [](const QByteArray &input) {
    roundTrip(input, &DocxWriter::write, &DocxReader::read);
}});
const testing_support::FuzzRegistration html({"html-writer", seeds, &htmlRoundTrip});

}  // namespace
