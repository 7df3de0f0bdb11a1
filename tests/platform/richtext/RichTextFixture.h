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

}  // namespace richtext_test
