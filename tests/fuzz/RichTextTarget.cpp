// Rich text as it may be found: the reader neither crashes nor hangs on any bytes, and what it
// reads the writer stores and the reader reads back, unchanged after one pass.
#include "tests/support/FuzzLoop.h"

#include "tests/platform/wordfile/NestedTables.h"
#include "tests/support/TestPaths.h"

#include "platform/wordfile/RtfReader.h"
#include "platform/wordfile/RtfWriter.h"

#include <QDir>
#include <QFile>

namespace {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;
using testing_support::fuzzRequire;

QList<QByteArray> fixtures(const QString &pattern)
{
    QList<QByteArray> files;
    const QDir dir(testing_support::sourcePath(QStringLiteral("tests/fixtures/wordfile")));
    for (const QString &name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files << file.readAll();
    }
    return files;
}

QList<QByteArray> seeds()
{
    QList<QByteArray> files = fixtures(u"*.rtf"_s);
    files << "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}"
             "{\\colortbl;\\red255\\green0\\blue0;}\\paperw11906\\paperh16838\\sectd{\\header \\pard x\\par}"
             "\\pard\\qc\\sb120{\\f0\\b\\cf1\\uc2\\u26085\\'93\\'fa}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par"
             "\\trowd\\trrh-400\\clcbpat1\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
             "{\\pict\\pngblip\\picwgoal100\\pichgoal100 89504e47}\\sect\\sectd\\lndscpsxn x\\par}";
    // Tables nested past the bound, and a paragraph that claims a depth without tables around it.
    files << RtfWriter::write(wordtest::nestedDocument(int(MaxTableDepth) + 2))
          << "{\\rtf1 \\intbl\\itap64 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}\\cell\\row}";
    return files;
}

void run(const QByteArray &input)
{
    Document document;
    QString reason;
    if (!RtfReader::read(input, document, &reason)) {
        fuzzRequire(!reason.isEmpty(), "a refused file gives its reason");
        return;
    }
    fuzzRequire(wordtest::tableDepth(document) <= MaxTableDepth, "tables nest no deeper than the bound");
    Document again;
    fuzzRequire(RtfReader::read(RtfWriter::write(document), again, &reason), "what was read is written readably");
    Document third;
    fuzzRequire(RtfReader::read(RtfWriter::write(again), third, &reason), "a second pass reads");
    fuzzRequire(third == again, "after one pass the document no longer changes");
}

const testing_support::FuzzRegistration registration({"rich-text", seeds, run});

}  // namespace
