// The HTML export over a page of the engine's dialect written into a temporary folder, with
// the editor's presets fixed so that every page can be compared byte for byte.
#pragma once

#include "core/Sys.h"
#include "documents/editor/Frmt.h"
#include "documents/html/yHtm.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace documents_test {

inline void setPreset(int number, const QString &font, float size, std::int32_t colour)
{
    documents::Frmt::preset(number) = documents::Frmt::defaultPreset(number);
    documents::Frmt::preset(number).fontName = font;
    documents::Frmt::preset(number).fontSize = size;
    documents::Frmt::preset(number).foreColor = colour;
}

class HtmlExportTest : public ::testing::Test {
protected:
    HtmlExportTest()
    {
        using documents::Frmt::Style;
        setPreset(Style::Heading1, QStringLiteral("ＭＳ ゴシック"), 16, 0x000080);
        setPreset(Style::Heading2, QStringLiteral("ＭＳ ゴシック"), 14, 0x008000);
        setPreset(Style::Heading3, QStringLiteral("ＭＳ ゴシック"), 12, 0x800000);
        setPreset(Style::Body, QStringLiteral("ＭＳ 明朝"), 10, 0);
        Sys::gLnSp = 1.2f;
    }

    // The engine's page around a body fragment, exported; the page file's path.
    QString exportPage(const QString &body, const QString &tips = QString(), const QString &title = QStringLiteral("T"),
                       const QString &name = QStringLiteral("page.htm"))
    {
        const QString path = dir.filePath(name);
        writePage(path, body);
        documents::yHtm exporter;
        EXPECT_TRUE(exporter.hsRewrite(path, tips, title));
        return path;
    }

    void writePage(const QString &path, const QString &body) const
    {
        // The base address the links are made absolute against.
        const QString base = QStringLiteral("file:///srv/site/doc/");
        const QString page = QStringLiteral("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                                            "content=\"text/html; charset=UTF-8\">\r\n<base href=\"")
                             + base
                             + QStringLiteral("\">\r\n<title></title>\r\n</head>\r\n"
                                              "<body style=\"font-family:'Arial';font-size:10pt;\">\r\n")
                             + body + QStringLiteral("</body>\r\n</html>\r\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page.toUtf8());
    }

    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The page after its head, as text.
    static QString bodyOf(const QString &path)
    {
        const QString page = QString::fromUtf8(bytes(path));
        return page.mid(page.indexOf(QStringLiteral("</head>")) + 7);
    }

    // An outside checker's complaints about the page; empty when it is happy. A missing
    // program skips the test.
    static QString complaints(const QString &program, const QStringList &arguments, const QString &path)
    {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return QStringLiteral("skip: ") + program + QStringLiteral(" is not installed");
        QProcess process;
        process.start(program, arguments + QStringList{path});
        process.waitForFinished(testing_support::waitCeilingMs());
        // tidy's accessibility advice on tables is no fault of the page.
        QStringList said = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput())
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        said.removeIf([](const QString &line) { return line.contains(QStringLiteral("lacks \"summary\" attribute")); });
        if (process.exitCode() > (program == QStringLiteral("tidy") ? 1 : 0) && said.isEmpty())
            said << QStringLiteral("exit code %1").arg(process.exitCode());
        return said.join(QLatin1Char('\n'));
    }
    static void expectValidPage(const QString &path)
    {
        for (const auto &[program, arguments] :
             {std::pair{QStringLiteral("tidy"), QStringList{QStringLiteral("-q"), QStringLiteral("-e")}},
              std::pair{QStringLiteral("xmllint"), QStringList{QStringLiteral("--html"), QStringLiteral("--noout")}}}) {
            const QString said = complaints(program, arguments, path);
            if (said.startsWith(QStringLiteral("skip: ")))
                GTEST_SKIP() << said.toStdString();
            EXPECT_EQ(said, QString()) << program.toStdString() << " on " << bytes(path).toStdString();
        }
    }

    QTemporaryDir dir;
    testing_support::FakeUiHost ui;
};

}  // namespace documents_test
