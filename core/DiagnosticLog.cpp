#include "core/DiagnosticLog.h"

#include "core/Sys.h"
#include "core/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core::DiagnosticLog {
namespace {

constexpr qsizetype kRecentLines = 200;
constexpr qint64 kRotateBytes = 1024 * 1024;  // the old file is kept once as diagnostic.log.1

QStringList &recentLines()
{
    static QStringList lines;
    return lines;
}

// One line of plain text: a message may carry anything a user typed or a file held, and a
// terminal that shows the log must not take any of it as a command (ESC, BEL) or a line end.
QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == u'\\')
            line += QLatin1String("\\\\");
        else if (c == u'\r')
            line += QLatin1String("\\r");
        else if (c == u'\n')
            line += QLatin1String("\\n");
        else if (c == u'\t')
            line += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            line += QStringLiteral("\\x{%1}").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

// A line that cannot be written has nowhere else to go: the earlier lines stay as they were.
void appendLine(const QString &file, const QByteArray &line)
{
    QFileInfo info(file);
    if (info.exists() && info.size() > kRotateBytes) {
        QFile::remove(file + QLatin1String(".1"));
        QFile::rename(file, file + QLatin1String(".1"));
    }
    WriteFailure unsaid;
    appendToFile(file, line, unsaid, FileAccess::OwnerOnly);
}

}  // namespace

void write(const QString &object, const QString &procedure, const QString &message)
{
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                         + QLatin1Char('\t') + oneLine(object) + QLatin1Char('\t')
                         + oneLine(procedure) + QLatin1Char('\t') + oneLine(message);
    QStringList &lines = recentLines();
    lines.append(line);
    if (lines.size() > kRecentLines)
        lines.removeFirst();

    const QString file = path();
    if (!file.isEmpty() && QDir(Sys::sUsrFld).exists())
        appendLine(file, line.toUtf8() + '\n');
}

QString path()
{
    return Sys::sUsrFld.isEmpty() ? QString() : Sys::sUsrFld + QLatin1String("diagnostic.log");
}

QStringList recent()
{
    return recentLines();
}

}  // namespace core::DiagnosticLog
