/*
 * Pipes text through a short Python script and turns the JSON it prints into rows of strings; the
 * two public readers differ only in the dialect they name. JSON keeps cells apart even when they
 * hold tabs, quotes or line ends: "a\tb\r\n" in the tab dialect comes back as one row of "a" and
 * "b".
 */
#include "tests/support/PythonCsv.h"
#include "tests/support/Waits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

std::optional<QList<QStringList>> readWithPython(const QString &text, const QString &dialect)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return std::nullopt;
    QProcess reader;
    // newline='' splits lines at CR, LF and CR LF alike but leaves the characters as they are, so
    // line ends inside quoted cells survive.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv, io, json, sys\n"
                                         "text = sys.stdin.buffer.read().decode('utf-8')\n"
                                         "print(json.dumps(list(csv.reader(io.StringIO(text, newline=''), "
                                         "dialect=sys.argv[1]))))\n"),
                          dialect});
    reader.write(text.toUtf8());
    // The script reads to the end of its input, so without this it would wait until the ceiling.
    reader.closeWriteChannel();
    QList<QStringList> rows;
    // Gives an empty list, not nullopt, which is kept for a missing python3.
    if (!reader.waitForFinished(testing_support::waitCeilingMs()) || reader.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << reader.readAllStandardError().toStdString();
        return rows;
    }
    for (const QJsonValue &row : QJsonDocument::fromJson(reader.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

}  // namespace

std::optional<QList<QStringList>> readTabTextWithPython(const QString &text)
{
    return readWithPython(text, QStringLiteral("excel-tab"));
}

std::optional<QList<QStringList>> readCommaTextWithPython(const QString &text)
{
    return readWithPython(text, QStringLiteral("excel"));
}

}  // namespace testing_support
