// A control with a document built from a few calls, as the editor builds its documents.
#pragma once

#include "platform/richtext/TxControl.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace richtext_test {

using platform::richtext::TxControl;

class RichTextTest : public ::testing::Test {
public:
    TxControl control;
    QTemporaryDir dir;

    // Types text at the caret: "\n" ends a paragraph, 11 breaks a line.
    void type(const QString &text) { control.setSelText(text); }
    void caretTo(int position) { control.setSelStart(position); }
    void caretToEnd() { control.setSelStart(control.text().size()); }

    // A small PNG picture of the given size in pixels (96 dots per inch).
    QString picture(int width = 40, int height = 20, QColor color = Qt::red)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const QString path = dir.filePath(QStringLiteral("pic%1x%2.png").arg(width).arg(height));
        image.save(path);
        return path;
    }
};

// A document with something of everything the codecs keep: character and paragraph formats, a
// list, fields (one without text), a table, inline and positioned pictures, a frame, a header,
// the page and the kept values.
inline void buildRichDocument(RichTextTest &t)
{
    TxControl &c = t.control;
    c.setSelText(QStringLiteral("見出し\n"));
    c.setSelStart(0);
    c.setSelLength(3);
    c.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    c.setFontSize(16);
    c.setBold(1);
    c.setForeColor(0x804000);
    c.setBackColor(0x00FFFF);
    c.setFrameValue(17, 7936);
    c.setIndent(78, 180);
    c.setCharAttribute47(5);
    c.setSelStart(c.text().size());
    c.setSelText(QStringLiteral("一\n二\n"));
    c.setSelStart(c.text().size() - 4);
    c.setSelLength(3);
    c.setListKind(3);
    c.setSelStart(c.text().size());
    c.setSelText(QStringLiteral("本文 "));
    c.insertField(QStringLiteral("リンク"));
    c.setFieldType(1);
    c.setFieldData(QStringLiteral("http://example.com/"));
    c.setFieldEditAttribute(149);
    c.setSelStart(c.text().size());
    c.insertField(QString());
    c.setFieldType(1);
    c.setFieldData(QStringLiteral("@"));
    c.setSelStart(c.text().size());
    c.setSelText(QStringLiteral("\n"));
    c.insertTable(2, 2);
    const int table = c.tableAtCaret();
    c.setCellText(table, 1, 1, QStringLiteral("氏名"));
    c.setCellText(table, 2, 2, QStringLiteral("a\r\nb"));
    c.setCellAttribute(table, 1, 2, 2, 5);
    c.setSelStart(c.text().size());
    c.insertPictureInline(t.picture(), -1, 100, 100);
    c.insertPicturePositioned(t.picture(10, 10, Qt::blue), -1, 3, 100, 200, 100, 100, 3, 320);
    const int frame = c.insertFrame(-1, 1, 0, 0, 2000, 1000, 3, 100);
    c.enterFrame(frame);
    c.setSelText(QStringLiteral("枠の中"));
    c.enterFrame(0);
    c.setHeaderFooterFlags(1 | 8);
    c.editHeaderFooter(1);
    c.setSelText(QStringLiteral("ヘッダー"));
    c.editHeaderFooter(0);
    c.setOption(112, 9, 0);
    c.setOption(202, 0, 3);
    c.setPageWidth(11906);
    c.setPageHeight(16838);
    c.setPageMargin(22, 850.5);
    c.setViewMode(2);
    c.setPrintZoom(90);
}

}  // namespace richtext_test
