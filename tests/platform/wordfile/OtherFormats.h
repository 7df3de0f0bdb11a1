// The rich-text and Word 2007 codecs side by side, for tests that hold for both.
#pragma once

#include "platform/wordfile/Document.h"
#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfReader.h"
#include "platform/wordfile/RtfWriter.h"

#include <vector>

namespace wordtest {

struct Codec {
    const char *name;
    QByteArray (*write)(const platform::wordfile::Document &);
    bool (*read)(const QByteArray &, platform::wordfile::Document &, QString *);
};

inline std::vector<Codec> otherFormats()
{
    using namespace platform::wordfile;
    return {{"rtf", &RtfWriter::write, &RtfReader::read}, {"docx", &DocxWriter::write, &DocxReader::read}};
}

}  // namespace wordtest
