/*
 * Runs outside programs for the tests and reads ODT files back into simple structures. Each
 * process goes through runProgram, which turns a failure into nullopt; sofficeConvert builds on
 * it, and OfficeBatch::run calls that once per filter. The ODT readers get content.xml from
 * odtContent and make one forward pass over it. When that extraction fails they receive empty
 * bytes and return an empty list or zero, the same answer as for a document without such content.
 */
#include "OutsideTools.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace wordtest {

using namespace Qt::StringLiterals;

QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// timeoutMs counts from the moment the program has started; the start has its own limit. A program
// that succeeds without printing gives an empty array, not nullopt. Error output is kept apart and
// dropped.
std::optional<QByteArray> runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(testing_support::waitCeilingMs()))
        return std::nullopt;
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed child end before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished(testing_support::waitCeilingMs());
        return std::nullopt;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

bool sofficeConvert(const QStringList &files, const QString &filter, const QString &outDir)
{
    const QString soffice = findProgram(u"soffice"_s);
    // The directory must outlive the run, as LibreOffice keeps its profile there; it is removed on
    // return. A separate profile also keeps the run clear of a LibreOffice already open.
    QTemporaryDir profile;
    if (soffice.isEmpty() || !profile.isValid())
        return false;
    QStringList arguments{u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(), u"--headless"_s,
                          u"--norestore"_s, u"--convert-to"_s, filter, u"--outdir"_s, outDir};
    arguments += files;
    // The five minutes cover all files of the call together, and the result rests on the exit code
    // alone.
    return runProgram(soffice, arguments, 300000).has_value();
}

void OfficeBatch::run(const QString &outDir)
{
    // Leaves m_converted as it is; converted() answers false for a filter without an entry.
    if (findProgram(u"soffice"_s).isEmpty())
        return;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        m_converted[it.key()] = sofficeConvert(it.value(), it.key(), outDir);
}

QString normalisedText(QString text)
{
    // Done before the trimming, which does not count U+FEFF as white space.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        // Trimming comes before the test for emptiness, so a line of blanks goes too: "a \r\n \r
        // b" becomes "a\nb".
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(u'\n');
}

// An inch is 1440 twips and a point 20, so "2.54cm" gives 1440 and "12pt" gives 240. Another unit,
// or no text, gives 0.
double odfTwips(const QString &length)
{
    static const QRegularExpression pattern(u"^(-?[0-9.]+)(in|cm|mm|pt)$"_s);
    const QRegularExpressionMatch m = pattern.match(length);
    if (!m.hasMatch())
        return 0;
    const double value = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    if (unit == u"in")
        return value * 1440;
    if (unit == u"cm")
        return value * 1440 / 2.54;
    if (unit == u"mm")
        return value * 144 / 2.54;
    return value * 20;
}

namespace {

QByteArray odtContent(const QString &path)
{
    const QString python = QFileInfo::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : findProgram(u"python3"_s);
    // The path travels as an argument of its own, so it needs no quoting, and the bytes go out
    // undecoded. An unreadable archive raises in Python, which exits with an error and so yields
    // empty bytes here.
    return runProgram(python, {u"-c"_s, u"import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('content.xml'))"_s, path})
        .value_or(QByteArray());
}

}  // namespace

// Relies on the order of content.xml: font faces, then styles, then text, since each is looked up
// when its user is met. Malformed XML ends the loop, and the paragraphs gathered so far are
// returned.
std::vector<OdtParagraph> readOdt(const QString &path)
{
    QXmlStreamReader xml(odtContent(path));
    QMap<QString, QString> fontFamilies;
    QMap<QString, QMap<QString, QString>> styles;
    QString currentStyle;
    std::vector<OdtParagraph> paragraphs;
    int paragraphDepth = 0;
    std::vector<QMap<QString, QString>> spanStack;
    // Drops text outside paragraphs, such as white space between elements.
    auto addText = [&](const QString &text) {
        if (paragraphs.empty() || paragraphDepth == 0)
            return;
        OdtParagraph &p = paragraphs.back();
        p.text += text;
        QMap<QString, QString> attributes = p.attributes;
        // Goes from the outermost span inwards, so an inner span's value replaces an outer one's,
        // and both replace the paragraph's.
        for (const auto &span : spanStack)
            for (auto it = span.begin(); it != span.end(); ++it)
                attributes[it.key()] = it.value();
        // Neighbouring text with equal formatting stays one span, so "a", a text:s and "b" give a
        // single "a b".
        if (!p.spans.empty() && p.spans.back().attributes == attributes)
            p.spans.back().text += text;
        else
            p.spans.push_back({text, attributes});
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Names are compared with their prefix as plain text, not by namespace.
            const QString name = xml.qualifiedName().toString();
            const QXmlStreamAttributes attrs = xml.attributes();
            if (name == u"style:font-face") {
                fontFamilies[attrs.value(u"style:name"_s).toString()] = attrs.value(u"svg:font-family"_s).toString().remove(u'\'');
            } else if (name == u"style:style") {
                currentStyle = attrs.value(u"style:name"_s).toString();
            } else if (name.endsWith(u"-properties"_s) && !currentStyle.isEmpty()) {
                for (const QXmlStreamAttribute &a : attrs) {
                    QString value = a.value().toString();
                    const QString key = a.qualifiedName().toString();
                    // The prefix also matches the Asian and complex variants of the attribute. A
                    // face that was not declared keeps its name as the value.
                    if (key.startsWith(u"style:font-name"_s))
                        value = fontFamilies.value(value, value);
                    styles[currentStyle][key] = value;
                }
            } else if (name == u"text:p" || name == u"text:h") {
                ++paragraphDepth;
                // A style not defined in content.xml gives no attributes, and parent styles are
                // not followed.
                paragraphs.push_back({{}, styles.value(attrs.value(u"text:style-name"_s).toString()), {}});
            } else if (name == u"text:span") {
                spanStack.push_back(styles.value(attrs.value(u"text:style-name"_s).toString()));
            } else if (name == u"text:s") {
                // A missing count reads as 0 and stands for one space; text:c="3" gives three.
                addText(QString(attrs.value(u"text:c"_s).toInt() > 0 ? attrs.value(u"text:c"_s).toInt() : 1, u' '));
            } else if (name == u"text:tab") {
                addText(u"\t"_s);
            } else if (name == u"text:line-break") {
                addText(u"\n"_s);
            }
        } else if (xml.isEndElement()) {
            const QString name = xml.qualifiedName().toString();
            if (name == u"style:style")
                currentStyle.clear();
            else if (name == u"text:p" || name == u"text:h")
                --paragraphDepth;
            else if (name == u"text:span" && !spanStack.empty())
                spanStack.pop_back();
        } else if (xml.isCharacters()) {
            addText(xml.text().toString());
        }
    }
    return paragraphs;
}

int readOdtCellCount(const QString &path)
{
    QXmlStreamReader xml(odtContent(path));
    int cells = 0;
    // Cells of nested tables count as well; a position covered by a merged cell has another
    // element name and does not.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.qualifiedName() == u"table:table-cell")
            ++cells;
    return cells;
}

int readOdtTableDepth(const QString &path)
{
    QXmlStreamReader xml(odtContent(path));
    int depth = 0;
    int deepest = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.qualifiedName() != u"table:table")
            continue;
        // Depth rises before the comparison: a table within a table's cell gives 2, two tables
        // side by side give 1.
        if (token == QXmlStreamReader::StartElement)
            deepest = std::max(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return deepest;
}

std::vector<OdtLink> readOdtLinks(const QString &path)
{
    QXmlStreamReader xml(odtContent(path));
    std::vector<OdtLink> links;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == u"text:a") {
            links.push_back({xml.attributes().value(u"xlink:href"_s).toString(), {}});
            ++depth;
        } else if (xml.isEndElement() && xml.qualifiedName() == u"text:a") {
            --depth;
        } else if (xml.isCharacters() && depth > 0) {
            // A positive depth means a link was pushed, so back() is valid. Text split over spans
            // inside the link is joined.
            links.back().text += xml.text();
        }
    }
    return links;
}

// Frames come in document order; a missing width or height gives 0 through odfTwips.
std::vector<OdtFrame> readOdtFrames(const QString &path)
{
    QXmlStreamReader xml(odtContent(path));
    std::vector<OdtFrame> frames;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.qualifiedName() == u"draw:frame")
            frames.push_back({odfTwips(xml.attributes().value(u"svg:width"_s).toString()),
                              odfTwips(xml.attributes().value(u"svg:height"_s).toString())});
    return frames;
}

}  // namespace wordtest
