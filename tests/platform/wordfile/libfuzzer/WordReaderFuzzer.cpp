// libFuzzer entry for long runs of the Word reader (see the README); not part of the test build.
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"
#include "tests/platform/wordfile/NestedTables.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace platform::wordfile;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Document document;
    QString reason;
    if (!WordReader::read(input, document, &reason))
        return 0;
    if (wordtest::tableDepth(document) > MaxTableDepth)
        std::abort();  // tables nested past the bound
    Document again;
    if (!WordReader::read(WordWriter::write(document), again, &reason))
        std::abort();  // the writer made what the reader refuses
    return 0;
}
