// Word 2007 packages as they may be found. Bytes that are no zip are taken as the document part
// of an otherwise sound package, so that most mutations reach the XML reader and not only the
// zip checks. The reader neither crashes nor hangs, and what it reads the writer stores and the
// reader reads back, unchanged after one pass.
#include "tests/support/FuzzLoop.h"

#include "tests/platform/wordfile/NestedTables.h"
#include "tests/support/TestPaths.h"

#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/ZipPackage.h"

#include <QDir>
#include <QFile>

namespace {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;
using testing_support::fuzzRequire;

const QByteArray rootRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

QList<QByteArray> seeds()
{
    QList<QByteArray> files;
    const QDir dir(testing_support::sourcePath(QStringLiteral("tests/fixtures/wordfile")));
    // Three fixtures' document parts and one whole package: few seeds, so that the bounded run
    // reaches mutations even on a busy machine.
    for (const QString &name : {u"styles.docx"_s, u"table.docx"_s, u"features.docx"_s}) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray package = file.readAll();
        if (name == u"table.docx"_s)
            files << package;
        ZipPackage zip;
        if (zip.open(package, nullptr))
            if (const auto part = zip.part(u"word/document.xml"_s))
                files << *part;
    }
    ZipPackage nested;
    if (nested.open(DocxWriter::write(wordtest::nestedDocument(int(MaxTableDepth) + 2)), nullptr))
        if (const auto part = nested.part(u"word/document.xml"_s))
            files << *part;  // tables nested past the bound
    return files;
}

void run(const QByteArray &input)
{
    QByteArray package = input;
    if (!input.startsWith("PK")) {
        ZipPackage zip;
        zip.add(u"_rels/.rels"_s, rootRelationships);
        zip.add(u"word/document.xml"_s, input);
        package = zip.write();
    }
    Document document;
    QString reason;
    if (!DocxReader::read(package, document, &reason)) {
        fuzzRequire(!reason.isEmpty(), "a refused package gives its reason");
        return;
    }
    fuzzRequire(wordtest::tableDepth(document) <= MaxTableDepth, "tables nest no deeper than the bound");
    Document again;
    fuzzRequire(DocxReader::read(DocxWriter::write(document), again, &reason), "what was read is written readably");
    Document third;
    fuzzRequire(DocxReader::read(DocxWriter::write(again), third, &reason), "a second pass reads");
    fuzzRequire(third == again, "after one pass the document no longer changes");
}

const testing_support::FuzzRegistration registration({"word-2007", seeds, run});

}  // namespace
