// A button caption, measured and drawn by the bar's own text routine rather than the toolkit's:
// lines break at spaces and between any two characters above U+00FF (so Japanese text breaks
// anywhere), a justified line is spread by spacing between its characters, and a 3-D effect is
// drawn as shifted white and grey copies.
#pragma once

#include "keybar/FkRect.h"
#include "keybar/FunctionKey.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <vector>

class QPainter;
class QPaintDevice;

namespace keybar {

class FkCaptionText {
public:
    enum Wrapping { SingleLine, WordWrap };

    struct Line {
        int start;   // in the text
        int length;  // characters (UTF-16 units)
        int width;   // pixels
    };

    // The device gives the resolution the text is measured at.
    FkCaptionText(const QString &text, const QFont &font, const QPaintDevice *device, Wrapping wrapping,
                  bool justify, fkFont3DConst effect);

    const QString &text() const { return m_text; }
    Wrapping wrapping() const { return m_wrapping; }
    // The same caption with other line breaking.
    FkCaptionText wrapped(Wrapping wrapping) const;

    int lineHeight() const { return m_metrics.height(); }
    // The lines of the text broken for a width.
    std::vector<Line> lines(int width) const;

    // The rectangle the text needs, from the rectangle's top-left corner; its width is the width
    // lines are broken to.
    FkRect DrawCaptionText(const FkRect &rect) const;
    // Draws the lines that fit from the top of the rectangle, clipped to it, in the painter's pen.
    void DrawCaptionText(QPainter &painter, const FkRect &rect) const;

private:
    // Pixels the effect adds to a line: 3 for inset and raised, 1 for their light forms.
    int extraWidth() const;
    int charWidth(int position, int length) const;
    int charLength(int position) const;
    bool isBreak(int position) const;
    bool isLineEnd(int position) const;
    int skipLineEnd(int position) const;
    Line MeasureTextLine() const;
    Line BreakTextLine(int &position, int width) const;
    void DrawTextLine(QPainter &painter, const FkRect &rect, int top, const Line &line) const;
    void DrawText3D(QPainter &painter, int x, int baseline, const QString &text) const;

    QString m_text;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_dpi;
    Wrapping m_wrapping;
    bool m_justify;
    fkFont3DConst m_effect;
};

}  // namespace keybar
