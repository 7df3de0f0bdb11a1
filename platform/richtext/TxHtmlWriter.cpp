#include "platform/richtext/TxHtmlWriter.h"

#include "platform/richtext/TxLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace platform::richtext::TxHtmlWriter {

namespace wf = platform::wordfile;

using namespace Qt::StringLiterals;

namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

const QString kLineEnd = u"\r\n"_s;

// Points with no trailing zeros: 1708 twips are 85.4pt.
QString points(double twips)
{
    return QString::number(std::round(twips / 20.0 * 100.0) / 100.0);
}

QString colour(std::uint32_t rgb)
{
    return u"#%1"_s.arg(rgb & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper();
}

// A local path as the engine writes it in a page: file:// with the spaces as %20, and the
// characters that would end the attribute escaped.
QString fileAddress(const QString &path)
{
    QString address = u"file://"_s + QDir::fromNativeSeparators(path);
    address.replace(u' ', u"%20"_s);
    return address.toHtmlEscaped();
}

QString spanStyle(const wf::CharFormat &format)
{
    QString style = u"font-family:'"_s + (format.font.isEmpty() ? u"Arial"_s : format.font) + u"';"_s;
    style += u"font-size:"_s + QString::number(format.halfPoints / 2.0) + u"pt;"_s;
    if (format.color)
        style += u"color:"_s + colour(*format.color) + u';';
    if (format.background)
        style += u"background-color:"_s + colour(*format.background) + u';';
    if (format.bold)
        style += u"font-weight:bold;"_s;
    if (format.italic)
        style += u"font-style:italic;"_s;
    if (format.underline || format.strike)
        style += u"text-decoration:"_s + (format.underline ? u"underline"_s : u"line-through"_s) + u';';
    return style;
}

QString paragraphStyle(const wf::ParaFormat &format)
{
    QString style = u"text-indent:"_s + points(format.firstLineIndent) + u"pt;"_s;
    style += u"margin-left:"_s + points(format.leftIndent) + u"pt;"_s;
    style += u"margin-top:"_s + points(format.spaceBefore) + u"pt;"_s;
    style += u"margin-bottom:"_s + points(format.spaceAfter) + u"pt;"_s;
    style += u"margin-right:"_s + points(format.rightIndent) + u"pt;"_s;
    style += format.exactLineSpacing > 0 ? u"line-height:"_s + points(format.exactLineSpacing) + u"pt;"_s
                                         : u"line-height:100%;"_s;
    return style;
}

QString alignAttribute(wf::Alignment alignment)
{
    switch (alignment) {
    case wf::Alignment::Center: return u" align=\"center\""_s;
    case wf::Alignment::Right: return u" align=\"right\""_s;
    case wf::Alignment::Justify: return u" align=\"justify\""_s;
    case wf::Alignment::Left: break;
    }
    return {};
}

QString border(const char *side, const wf::Border &line)
{
    if (line.width <= 0)
        return {};
    // Eighths of a point to whole pixels, at least one.
    const int pixels = std::max(1, int(std::lround(line.width / 8.0 * 96.0 / 72.0)));
    return u"border-%1:%2px solid %3;"_s.arg(QLatin1StringView(side)).arg(pixels).arg(colour(line.color));
}

class Writer {
public:
    explicit Writer(const QString &pagePath)
        : m_folder(QFileInfo(pagePath).absolutePath()), m_images(stemPath(pagePath) + u"_images"_s)
    {
    }

    bool write(const wf::Document &model, QByteArray &page)
    {
        QDir(m_images).removeRecursively();
        const wf::PageSetup &pageSetup = model.page();
        m_textWidth = std::max(1440, pageSetup.width - pageSetup.left - pageSetup.right);
        QString html = u"<html>"_s + kLineEnd + u"<head>"_s + kLineEnd;
        html += u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"_s + kLineEnd;
        html += u"<base href=\""_s + fileAddress(m_folder + u'/') + u"\">"_s + kLineEnd;
        html += u"<title></title>"_s + kLineEnd + u"</head>"_s + kLineEnd;
        html += u"<body style=\"font-family:'Arial';font-size:10pt;\">"_s + kLineEnd;
        blocks(model.body.blocks, html);
        html += u"</body>"_s + kLineEnd + u"</html>"_s + kLineEnd;
        page = html.toUtf8();
        return m_ok;
    }

private:
    void blocks(const std::vector<wf::Block> &list, QString &html)
    {
        for (const wf::Block &block : list) {
            if (const auto *paragraph = std::get_if<wf::Paragraph>(&block))
                this->paragraph(*paragraph, html);
            else
                table(std::get<wf::Table>(block), html);
        }
    }

    void paragraph(const wf::Paragraph &paragraph, QString &html)
    {
        html += u"<p"_s + alignAttribute(paragraph.format.alignment) + u" style=\""_s
                + paragraphStyle(paragraph.format).toHtmlEscaped() + u"\">"_s;
        QString content;
        for (const wf::Inline &piece : paragraph.content) {
            std::visit(Overloaded{
                [&](const wf::Run &run) { this->run(run, content); },
                [&](const wf::Field &field) { this->field(field, content); },
                [&](const wf::Picture &picture) { this->picture(picture, content); },
            }, piece);
        }
        // An empty paragraph keeps its line on the page.
        html += (content.isEmpty() ? u"&nbsp;"_s : content) + u"</p>"_s + kLineEnd;
    }

    void run(const wf::Run &run, QString &html)
    {
        QString text;
        text.reserve(run.text.size());
        // Objects, anchors and page breaks have no place in the page; line breaks become <br />.
        for (const QChar c : run.text)
            if (c.unicode() >= 0x20 || c == u'\t' || c == QChar(11))
                text += c;
        if (text.isEmpty())
            return;
        text = text.toHtmlEscaped().replace(QChar(11), u"<br />"_s);
        html += u"<span style=\""_s + spanStyle(run.format).toHtmlEscaped() + u"\">"_s + text + u"</span>"_s;
    }

    void field(const wf::Field &field, QString &html)
    {
        QString target;
        if (field.type == 2)
            target = u'#' + field.data;
        else if (field.type == 1)
            target = field.data;
        if (!target.isEmpty())
            html += u"<a href=\""_s + target.toHtmlEscaped() + u"\">"_s;
        for (const wf::Run &piece : field.result)
            run(piece, html);
        if (!target.isEmpty())
            html += u"</a>"_s;
    }

    void picture(const wf::Picture &picture, QString &html)
    {
        QImage image;
        QByteArray bytes;
        QString extension;
        // Format 3 is always PNG; otherwise PNG and JPEG go as stored and the rest as PNG.
        if (picture.exportFormat != 3 && picture.kind == u"jpeg") {
            bytes = picture.data;
            extension = u"jpg"_s;
        } else if (picture.exportFormat != 3 && picture.kind == u"png") {
            bytes = picture.data;
            extension = u"png"_s;
        } else if (image.loadFromData(picture.data)) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            extension = u"png"_s;
        } else {
            txLog(u"saveFile"_s, u"a picture of kind %1 is left out of the page"_s.arg(picture.kind));
            return;
        }
        const QString path = m_images + u"/image%1."_s.arg(++m_pictures) + extension;
        // The folder was emptied for this page, so there is no earlier picture to keep safe: a
        // plain write spares a sync to disk for every picture.
        QFile file(path);
        if (!QDir().mkpath(m_images) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            txLog(u"saveFile"_s, u"%1: %2"_s.arg(path, file.errorString()));
            m_ok = false;
            return;
        }
        html += u"<img src=\""_s + fileAddress(path) + u"\" alt=\"\" style=\"width:"_s + points(picture.widthTwips)
                + u"pt;height:"_s + points(picture.heightTwips) + u"pt;\" />"_s;
    }

    void table(const wf::Table &table, QString &html)
    {
        std::size_t columns = 0;
        for (const wf::TableRow &row : table.rows)
            columns = std::max(columns, row.cells.size());
        // A cell the engine sizes itself shares the text width with its row.
        m_autoWidth = columns == 0 ? 0 : m_textWidth / int(columns);
        html += u"<table cellspacing=\"0\" cellpadding=\"0\" cols=\"%1\">"_s.arg(columns) + kLineEnd;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const wf::TableRow &row = table.rows[r];
            html += u"<tr>"_s + kLineEnd;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const wf::TableCell &cell = row.cells[c];
                if (cell.horizontalMerge == wf::Merge::Continued || cell.verticalMerge == wf::Merge::Continued)
                    continue;
                this->cell(table, r, c, html);
            }
            html += u"</tr>"_s + kLineEnd;
        }
        html += u"</table>"_s + kLineEnd;
    }

    void cell(const wf::Table &table, std::size_t r, std::size_t c, QString &html)
    {
        const wf::TableRow &row = table.rows[r];
        const wf::TableCell &cell = row.cells[c];
        const auto widthOf = [this](const wf::TableCell &c) { return c.width > 0 ? c.width : m_autoWidth; };
        int width = widthOf(cell);
        int span = 1;
        if (cell.horizontalMerge == wf::Merge::First)
            for (std::size_t next = c + 1; next < row.cells.size()
                 && row.cells[next].horizontalMerge == wf::Merge::Continued; ++next, ++span)
                width += widthOf(row.cells[next]);
        int rows = 1;
        if (cell.verticalMerge == wf::Merge::First)
            for (std::size_t next = r + 1; next < table.rows.size() && c < table.rows[next].cells.size()
                 && table.rows[next].cells[c].verticalMerge == wf::Merge::Continued; ++next)
                ++rows;
        QString style = u"width:"_s + points(width) + u"pt;"_s;
        if (row.height != 0)
            style += u"height:"_s + points(std::abs(row.height)) + u"pt;"_s;
        style += border("top", cell.top) + border("left", cell.left) + border("bottom", cell.bottom)
                 + border("right", cell.right);
        style += u"padding-left: 1px;padding-right: 1px;margin-bottom: 4pt;"_s;
        static const char *const alignments[] = {"top", "middle", "bottom"};
        html += u"<td style=\""_s + style.toHtmlEscaped() + u"\" valign=\""_s
                + QLatin1StringView(alignments[int(cell.verticalAlignment)]) + u'"';
        if (span > 1)
            html += u" colspan=\"%1\""_s.arg(span);
        if (rows > 1)
            html += u" rowspan=\"%1\""_s.arg(rows);
        if (cell.shading)
            html += u" bgcolor=\""_s + colour(*cell.shading) + u'"';
        html += u'>' + kLineEnd;
        blocks(wf::cellContent(cell), html);
        html += u"</td>"_s + kLineEnd;
    }

    QString m_folder;
    QString m_images;
    int m_pictures = 0;
    int m_textWidth = 0;  // twips between the page's side margins
    int m_autoWidth = 0;
    bool m_ok = true;
};

}  // namespace

QString stemPath(const QString &pagePath)
{
    const QFileInfo info(pagePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return info.absolutePath() + u'/' + (dot < 0 ? name : name.left(dot));
}

bool write(const wf::Document &model, const QString &pagePath, QByteArray &page)
{
    return Writer(pagePath).write(model, page);
}

}  // namespace platform::richtext::TxHtmlWriter
