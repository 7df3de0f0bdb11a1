#include "keybar/FkCaptionText.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace keybar {

namespace {

// The effect's copies are white and grey whatever colours the button has.
const QColor effectLight(255, 255, 255);
const QColor effectShade(128, 128, 128);

// The font's break character. Qt fonts report none of their own, and no overhang either, so the
// overhang corrections of italic fonts are always 0.
constexpr char16_t breakCharacter = u' ';

// What a caption's lines depend on. A single line is not broken, so its width is left out.
struct LinesKey {
    QString text;
    QFont font;
    int dpi;
    int width;
    bool wordWrap;

    bool operator==(const LinesKey &) const = default;
};

size_t qHash(const LinesKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.dpi, key.width, key.wordWrap);
}

// The bar paints every button again whenever a key changes, and measuring a caption takes the
// width of each character in turn: the lines of the captions shown are kept. A bar shows a few
// dozen captions, so the store is simply emptied when it grows past that many times over.
QHash<LinesKey, std::vector<FkCaptionText::Line>> &measuredLines()
{
    static QHash<LinesKey, std::vector<FkCaptionText::Line>> lines;
    return lines;
}

constexpr qsizetype measuredLinesKept = 512;

}  // namespace

FkCaptionText::FkCaptionText(const QString &text, const QFont &font, const QPaintDevice *device, Wrapping wrapping,
                             bool justify, fkFont3DConst effect)
    : m_text(text),
      m_font(font),
      m_metrics(font, device),
      m_dpi(device ? device->logicalDpiY() : 0),
      m_wrapping(wrapping),
      m_justify(justify),
      m_effect(effect)
{
}

FkCaptionText FkCaptionText::wrapped(Wrapping wrapping) const
{
    FkCaptionText copy = *this;
    copy.m_wrapping = wrapping;
    return copy;
}

int FkCaptionText::extraWidth() const
{
    switch (m_effect) {
    case fkFont3DInset:
    case fkFont3DRaised:
        return 3;
    case fkFont3DInsetLite:
    case fkFont3DRaisedLite:
        return 1;
    default:
        return 0;
    }
}

// A surrogate pair is one character.
int FkCaptionText::charLength(int position) const
{
    return position + 1 < m_text.size() && m_text.at(position).isHighSurrogate() && m_text.at(position + 1).isLowSurrogate()
        ? 2
        : 1;
}

int FkCaptionText::charWidth(int position, int length) const
{
    return m_metrics.horizontalAdvance(m_text.mid(position, length));
}

bool FkCaptionText::isBreak(int position) const
{
    return m_text.at(position) == QChar(breakCharacter);
}

bool FkCaptionText::isLineEnd(int position) const
{
    return m_text.at(position) == u'\r' || m_text.at(position) == u'\n';
}

// CR, LF or CR LF.
int FkCaptionText::skipLineEnd(int position) const
{
    if (m_text.at(position) == u'\r' && position + 1 < m_text.size() && m_text.at(position + 1) == u'\n')
        return position + 2;
    return position + 1;
}

FkCaptionText::Line FkCaptionText::MeasureTextLine() const
{
    Line line{0, 0, 0};
    while (line.length < m_text.size() && !isLineEnd(line.length)) {
        const int length = charLength(line.length);
        line.width += charWidth(line.length, length);
        line.length += length;
    }
    return line;
}

// Takes whole words while they fit. A word ends before a break character or right after any
// character above U+00FF. Break characters at the start of the text stay on the first line;
// those at a point where a line is wrapped are dropped.
FkCaptionText::Line FkCaptionText::BreakTextLine(int &position, int width) const
{
    const int end = static_cast<int>(m_text.size());
    Line line{position, 0, 0};
    int next = position;
    if (position == 0) {
        for (; next < end && isBreak(next); ++next)
            line.width += charWidth(next, 1);
    }
    int taken = next;
    bool hasWord = false;
    while (next < end && !isLineEnd(next)) {
        int wordStart = next;
        int gapWidth = 0;
        for (; wordStart < end && isBreak(wordStart); ++wordStart)
            gapWidth += charWidth(wordStart, 1);
        int wordEnd = wordStart;
        int wordWidth = 0;
        while (wordEnd < end && !isLineEnd(wordEnd) && !isBreak(wordEnd)) {
            const bool wide = m_text.at(wordEnd).unicode() > 255;
            const int length = charLength(wordEnd);
            wordWidth += charWidth(wordEnd, length);
            wordEnd += length;
            if (wide)
                break;
        }
        if (line.width + gapWidth + wordWidth <= width) {
            line.width += gapWidth + wordWidth;
            taken = next = wordEnd;
            hasWord = true;
            continue;
        }
        if (hasWord) {
            next = wordStart;
            break;
        }
        // Not even the first word fits: it is cut after the last character that fits, and a line
        // always takes at least one character.
        while (next < wordEnd) {
            const int length = charLength(next);
            const int w = charWidth(next, length);
            if (line.width + w > width && next > line.start)
                break;
            line.width += w;
            next += length;
        }
        taken = next;
        break;
    }
    line.length = taken - line.start;
    if (next < end && isLineEnd(next))
        next = skipLineEnd(next);
    position = next;
    return line;
}

std::vector<FkCaptionText::Line> FkCaptionText::lines(int width) const
{
    const bool wordWrap = m_wrapping == WordWrap;
    LinesKey key{m_text, m_font, m_dpi, wordWrap ? width : 0, wordWrap};
    auto &known = measuredLines();
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    std::vector<Line> result;
    if (!wordWrap) {
        result.push_back(MeasureTextLine());
    } else {
        int position = 0;
        do
            result.push_back(BreakTextLine(position, width));
        while (position < m_text.size());
    }
    if (known.size() >= measuredLinesKept)
        known.clear();
    known.insert(std::move(key), result);
    return result;
}

FkRect FkCaptionText::DrawCaptionText(const FkRect &rect) const
{
    const int extra = extraWidth();
    const std::vector<Line> broken = lines(rect.width() > extra ? rect.width() - extra : rect.width());
    int widest = 0;
    for (const Line &line : broken)
        widest = std::max(widest, line.width);
    FkRect needed{rect.left, rect.top, rect.left, rect.top + static_cast<int>(broken.size()) * lineHeight()};
    // A single line of no width needs no width; word wrap always has a line and adds the effect.
    if (m_wrapping == WordWrap || widest > 0)
        needed.right = rect.left + widest + extra;
    return needed;
}

void FkCaptionText::DrawCaptionText(QPainter &painter, const FkRect &rect) const
{
    const int extra = extraWidth();
    const std::vector<Line> broken = lines(rect.width() > extra ? rect.width() - extra : rect.width());
    const int height = std::max(1, lineHeight());
    const std::size_t shown = std::min<std::size_t>(broken.size(), std::max(1, rect.height() / height));
    painter.save();
    painter.setClipRect(rect.toQRect(), Qt::IntersectClip);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (std::size_t i = 0; i < shown; ++i)
        DrawTextLine(painter, rect, rect.top + static_cast<int>(i) * lineHeight(), broken[i]);
    painter.restore();
}

void FkCaptionText::DrawTextLine(QPainter &painter, const FkRect &rect, int top, const Line &line) const
{
    // The effect takes 2 pixels of the width for inset and raised, 1 for their light forms.
    const int available = rect.width() - std::min(extraWidth(), 2);
    const QString text = m_text.mid(line.start, line.length);
    QFont font = m_font;
    if (m_justify && line.width < available) {
        const int characters = static_cast<int>(text.toUcs4().size());
        font.setLetterSpacing(QFont::AbsoluteSpacing, (available - line.width) / std::max(1, characters - 1));
    }
    painter.setFont(font);
    DrawText3D(painter, rect.left, top + m_metrics.ascent(), text);
}

void FkCaptionText::DrawText3D(QPainter &painter, int x, int baseline, const QString &text) const
{
    if (m_effect > fkFont3DNone) {
        if (m_effect != fkFont3DInsetLite)
            ++x;
        const QPen pen = painter.pen();
        const bool lightBelow = m_effect == fkFont3DInset || m_effect == fkFont3DInsetLite;
        const bool shadeBelow = m_effect == fkFont3DRaised;
        const bool lightAbove = m_effect == fkFont3DRaised || m_effect == fkFont3DRaisedLite;
        const bool shadeAbove = m_effect == fkFont3DInset;
        if (lightBelow || shadeBelow) {
            painter.setPen(lightBelow ? effectLight : effectShade);
            painter.drawText(x + 1, baseline + 1, text);
        }
        if (lightAbove || shadeAbove) {
            painter.setPen(lightAbove ? effectLight : effectShade);
            painter.drawText(x - 1, baseline - 1, text);
        }
        painter.setPen(pen);
    }
    painter.drawText(x, baseline, text);
}

}  // namespace keybar
