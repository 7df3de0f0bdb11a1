#include "core/DiagnosticLog.h"

#include "core/Sys.h"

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

void appendToFile(const QString &file, const QByteArray &line)
{
    QFileInfo info(file);
    if (info.exists() && info.size() > kRotateBytes) {
        QFile::remove(file + QLatin1String(".1"));
        QFile::rename(file, file + QLatin1String(".1"));
    }
    const QFile::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile out(file);
    if (!out.open(QIODevice::Append | QIODevice::WriteOnly, ownerOnly))
        return;
    const QFile::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                      | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (out.permissions() & others)  // a file made by hand: take the others' rights away
        out.setPermissions(ownerOnly);
    out.write(line);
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
        appendToFile(file, line.toUtf8() + '\n');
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
