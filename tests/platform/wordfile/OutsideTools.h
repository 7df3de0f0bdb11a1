// The programs the codec's output is checked with: LibreOffice headless (each run with a profile
// of its own), the text extractors, pdfinfo and Python's olefile. A missing program makes its
// test skip with a clear message.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace wordtest {

QString findProgram(const QString &name);

// Runs a program with an argument list (never a shell); nullopt when it fails or times out.
std::optional<QByteArray> runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 120000);

// soffice --headless --convert-to filter for each file into outDir; false when it did not run.
bool sofficeConvert(const QStringList &files, const QString &filter, const QString &outDir);

// The files a test suite has LibreOffice convert, gathered by filter so that its set-up starts
// LibreOffice once per filter rather than once per case.
class OfficeBatch {
public:
    void add(const QString &filter, const QString &file) { m_files[filter] << file; }
    // Converts each filter's files into outDir; without LibreOffice nothing runs.
    void run(const QString &outDir);
    // Whether the filter's run converted its files.
    bool converted(const QString &filter) const { return m_converted.value(filter); }

private:
    QMap<QString, QStringList> m_files;
    QMap<QString, bool> m_converted;
};

// Lines trimmed, empty lines dropped, CR LF and CR as LF, a byte-order mark removed.
QString normalisedText(QString text);

// One paragraph of an ODT file's body: its text and, per span, the formatting in force, the
// paragraph's automatic style overlaid by the span's (attribute name to value; font-name values
// resolved to the font family).
struct OdtSpan {
    QString text;
    QMap<QString, QString> attributes;
};
struct OdtParagraph {
    QString text;
    QMap<QString, QString> attributes;
    std::vector<OdtSpan> spans;
};
std::vector<OdtParagraph> readOdt(const QString &path);
// The number of table cells in an ODT file's body.
int readOdtCellCount(const QString &path);
// How deep tables nest in the ODT's text: 1 for tables that hold none, 0 for no table.
int readOdtTableDepth(const QString &path);

// The links of an ODT file's body: each target as stored and the text it covers.
struct OdtLink {
    QString href;
    QString text;
};
std::vector<OdtLink> readOdtLinks(const QString &path);

// The frames (pictures, text boxes) of an ODT file's body: their size in twips.
struct OdtFrame {
    double width;
    double height;
};
std::vector<OdtFrame> readOdtFrames(const QString &path);

// An ODF length ("0.111in", "0.28cm", "12pt") in twips.
double odfTwips(const QString &length);

}  // namespace wordtest
