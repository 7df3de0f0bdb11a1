// The codecs whose reader has a size bound, each with the writer that keeps to it.
#pragma once

#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"

namespace wordtest {

struct BoundCodec {
    const char *name;  // the file extension
    QByteArray (*write)(const platform::wordfile::Document &, QString *reason);
    bool (*read)(const QByteArray &, platform::wordfile::Document &, QString *reason);
};

inline const BoundCodec kBoundCodecs[] = {
    {"doc", &platform::wordfile::WordWriter::write, &platform::wordfile::WordReader::read},
    {"docx", &platform::wordfile::DocxWriter::write, &platform::wordfile::DocxReader::read},
};

}  // namespace wordtest
