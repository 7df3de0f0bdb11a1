#include "platform/richtext/TxHtmlWriter.h"

#include "platform/richtext/TxLog.h"
#include "platform/wordfile/SizeBounds.h"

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

// What sizes and frames a cell; cells that agree on it share one style.
struct CellLook {
    int width = 0;
    int rowHeight = 0;
    wf::Border top;
    wf::Border left;
    wf::Border bottom;
    wf::Border right;

    bool operator==(const CellLook &) const = default;
};

QString cellStyle(const CellLook &look)
{
    QString style = u"width:"_s + points(look.width) + u"pt;"_s;
    if (look.rowHeight != 0)
        style += u"height:"_s + points(std::abs(look.rowHeight)) + u"pt;"_s;
    style += border("top", look.top) + border("left", look.left) + border("bottom", look.bottom)
             + border("right", look.right);
    return style + u"padding-left: 1px;padding-right: 1px;margin-bottom: 4pt;"_s;
}

// The escaped style texts of the formats met so far. A document uses a handful of formats over
// and over, so a short list searched from the front beats building each style again.
template <class Format>
class StyleCache {
public:
    explicit StyleCache(QString (*make)(const Format &)) : m_make(make) {}

    const QString &style(const Format &format)
    {
        for (const auto &[known, style] : m_entries)
            if (known == format)
                return style;
        if (m_entries.size() == kSize)
            m_entries.pop_back();
        m_entries.insert(m_entries.begin(), {format, m_make(format).toHtmlEscaped()});
        return m_entries.front().second;
    }

private:
    static constexpr std::size_t kSize = 16;
    QString (*m_make)(const Format &);
    std::vector<std::pair<Format, QString>> m_entries;
};

// The names an export's marker lists: plain names in the folder itself only, so that a marker
// cannot send a removal or a write anywhere else.
QStringList listedNames(const QByteArray &marker)
{
    QStringList names = QString::fromUtf8(marker).split(u'\n', Qt::SkipEmptyParts);
    names.removeIf([](const QString &name) {
        return name.contains(u'/') || name == u"."_s || name == u".."_s || name == kFolderMarker;
    });
    return names;
}

// A file or link of a name an earlier export listed goes; anything else of that name stays.
bool isListedFile(const QString &path)
{
    const QFileInfo entry(path);
    return entry.isFile() || entry.isSymLink();
}

QByteArray markerBytes(const QStringList &files)
{
    return files.join(u'\n').toUtf8() + '\n';
}

// What an export's folder holds of the export's: the files its marker lists, and the marker.
QStringList exportFiles(const QString &folder)
{
    QFile marker(folder + u'/' + kFolderMarker);
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QString &name : listedNames(marker.readAll()))
        if (isListedFile(folder + u'/' + name))
            files << folder + u'/' + name;
    return files << marker.fileName();
}

// Text as a page shows it: `& < > "` as entities, as QString::toHtmlEscaped writes them.
// With `inRun`, a line break (11) becomes <br /> and the other control characters but the tab
// go: objects, anchors and page breaks have no place in the page.
void appendEscaped(QString &html, QStringView text, bool inRun = false)
{
    qsizetype plain = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        QLatin1StringView entity;
        switch (c) {
        case u'&': entity = "&amp;"_L1; break;
        case u'<': entity = "&lt;"_L1; break;
        case u'>': entity = "&gt;"_L1; break;
        case u'"': entity = "&quot;"_L1; break;
        default:
            if (!inRun || c >= 0x20 || c == u'\t')
                continue;
            if (c == 11)
                entity = "<br />"_L1;
        }
        html += text.sliced(plain, at - plain);
        html += entity;
        plain = at + 1;
    }
    html += text.sliced(plain);
}

// The page's text, with its pictures written into the set of files the page goes with.
class Writer {
public:
    Writer(const QString &pagePath, const QString &picturesFolder, TxFileSet &files)
        : m_folder(QFileInfo(pagePath).absolutePath()), m_engineImages(stemPath(pagePath) + u"_images"_s),
          m_images(picturesFolder.isEmpty() ? m_engineImages : picturesFolder), m_files(files)
    {
    }

    int pictures() const { return m_pictures; }
    // The page's pictures went elsewhere, and an earlier save's in "_images" go with the set.
    bool clearsEngineImages() const { return m_clearsEngineImages; }

    bool write(const wf::Document &model, QString &page)
    {
        const wf::PageSetup &pageSetup = model.page();
        m_textWidth = std::max(1440, pageSetup.width - pageSetup.left - pageSetup.right);
        m_html.clear();
        m_html.reserve(64 * 1024);
        m_html += u"<html>"_s + kLineEnd + u"<head>"_s + kLineEnd;
        m_html += u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"_s + kLineEnd;
        m_html += u"<base href=\""_s + fileAddress(m_folder + u'/') + u"\">"_s + kLineEnd;
        m_html += u"<title></title>"_s + kLineEnd + u"</head>"_s + kLineEnd;
        m_html += u"<body style=\"font-family:'Arial';font-size:10pt;\">"_s + kLineEnd;
        blocks(model.body.blocks);
        m_html += u"</body>"_s + kLineEnd + u"</html>"_s + kLineEnd;
        page = std::move(m_html);
        if (m_taken)
            finishPicturesFolder();
        // An earlier save's "_images" does not outlive one whose pictures went elsewhere.
        if (m_pictures > 0 && m_images != m_engineImages) {
            const QStringList earlier = exportFiles(m_engineImages);
            for (const QString &file : earlier)
                m_files.remove(file);
            m_clearsEngineImages = !earlier.isEmpty();
        }
        return m_ok;
    }

private:
    void blocks(const std::vector<wf::Block> &list)
    {
        for (const wf::Block &block : list)
            this->block(block);
    }

    void block(const wf::Block &block)
    {
        if (const auto *paragraph = std::get_if<wf::Paragraph>(&block))
            this->paragraph(*paragraph);
        else
            table(std::get<wf::Table>(block));
    }

    void paragraph(const wf::Paragraph &paragraph)
    {
        m_html += u"<p"_s;
        m_html += alignAttribute(paragraph.format.alignment);
        m_html += u" style=\""_s;
        m_html += m_paragraphStyles.style(paragraph.format);
        m_html += u"\">"_s;
        const qsizetype contentStart = m_html.size();
        for (const wf::Inline &piece : paragraph.content) {
            std::visit(Overloaded{
                [&](const wf::Run &run) { this->run(run); },
                [&](const wf::Field &field) { this->field(field); },
                [&](const wf::Picture &picture) { this->picture(picture); },
            }, piece);
        }
        // An empty paragraph keeps its line on the page.
        if (m_html.size() == contentStart)
            m_html += u"&nbsp;"_s;
        m_html += u"</p>"_s;
        m_html += kLineEnd;
    }

    void run(const wf::Run &run)
    {
        const bool shown = std::any_of(run.text.begin(), run.text.end(), [](QChar c) {
            return c.unicode() >= 0x20 || c == u'\t' || c == QChar(11);
        });
        if (!shown)
            return;
        m_html += u"<span style=\""_s;
        m_html += m_spanStyles.style(run.format);
        m_html += u"\">"_s;
        appendEscaped(m_html, run.text, true);
        m_html += u"</span>"_s;
    }

    void field(const wf::Field &field)
    {
        QString target;
        if (field.type == 2)
            target = u'#' + field.data;
        else if (field.type == 1)
            target = field.data;
        if (!target.isEmpty()) {
            m_html += u"<a href=\""_s;
            appendEscaped(m_html, target);
            m_html += u"\">"_s;
        }
        for (const wf::Run &piece : field.result)
            run(piece);
        if (!target.isEmpty())
            m_html += u"</a>"_s;
    }

    void picture(const wf::Picture &picture)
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
        // After a picture that could not be written the page fails: the first failure is told.
        if (m_refused || !m_ok || (m_pictures == 0 && !takePicturesFolder()))
            return;
        const QString name = u"image%1."_s.arg(++m_pictures) + extension;
        const QString path = m_images + u'/' + name;
        // A page's pictures are read back through the picture bound: none is written past it.
        if (bytes.size() > wf::sizeBounds().picture) {
            m_files.refuse(path, u"the picture takes %1; a page's picture is read up to %2"_s.arg(
                                     wf::sizeText(bytes.size()), wf::sizeText(wf::sizeBounds().picture)));
            m_ok = false;
            return;
        }
        if (!m_files.writeOwn(path, bytes)) {
            m_ok = false;
            return;
        }
        m_written << name;
        m_html += u"<img src=\""_s + fileAddress(path) + u"\" alt=\"\" style=\"width:"_s + points(picture.widthTwips)
                  + u"pt;height:"_s + points(picture.heightTwips) + u"pt;\" />"_s;
    }

    // The first picture's folder: missing, or an export's own, whose earlier pictures make way
    // for this page's (see finishPicturesFolder). A folder of the user's own is left alone and
    // the page cannot be written.
    bool takePicturesFolder()
    {
        if (!isExportFolder(m_images)) {
            txLog(u"saveFile"_s, u"%1 is not a pictures folder of an earlier page: left as it is"_s.arg(m_images));
            m_ok = false;
            m_refused = true;
            return false;
        }
        QFile marker(m_images + u'/' + kFolderMarker);
        if (marker.open(QIODevice::ReadOnly))
            m_marker = marker.readAll();
        m_earlier = listedNames(m_marker);
        m_taken = true;
        return true;
    }

    // The earlier pictures this page did not write again go, and the marker lists this page's.
    void finishPicturesFolder()
    {
        for (const QString &name : std::as_const(m_earlier))
            if (!m_written.contains(name) && isListedFile(m_images + u'/' + name))
                m_files.remove(m_images + u'/' + name);
        const QByteArray marker = markerBytes(m_written);
        if (m_ok && marker != m_marker)
            m_ok = m_files.writeOwn(m_images + u'/' + kFolderMarker, marker);
    }

    void table(const wf::Table &table)
    {
        std::size_t columns = 0;
        for (const wf::TableRow &row : table.rows)
            columns = std::max(columns, row.cells.size());
        // A cell the engine sizes itself shares the text width with its row.
        m_autoWidth = columns == 0 ? 0 : m_textWidth / int(columns);
        m_html += u"<table cellspacing=\"0\" cellpadding=\"0\" cols=\"%1\">"_s.arg(columns) + kLineEnd;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const wf::TableRow &row = table.rows[r];
            m_html += u"<tr>"_s + kLineEnd;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const wf::TableCell &cell = row.cells[c];
                if (cell.horizontalMerge == wf::Merge::Continued || cell.verticalMerge == wf::Merge::Continued)
                    continue;
                this->cell(table, r, c);
            }
            m_html += u"</tr>"_s + kLineEnd;
        }
        m_html += u"</table>"_s + kLineEnd;
    }

    void cell(const wf::Table &table, std::size_t r, std::size_t c)
    {
        const wf::TableRow &row = table.rows[r];
        const wf::TableCell &cell = row.cells[c];
        const auto widthOf = [this](const wf::TableCell &other) { return other.width > 0 ? other.width : m_autoWidth; };
        CellLook look{widthOf(cell), row.height, cell.top, cell.left, cell.bottom, cell.right};
        int span = 1;
        if (cell.horizontalMerge == wf::Merge::First)
            for (std::size_t next = c + 1; next < row.cells.size()
                 && row.cells[next].horizontalMerge == wf::Merge::Continued; ++next, ++span)
                look.width += widthOf(row.cells[next]);
        int rows = 1;
        if (cell.verticalMerge == wf::Merge::First)
            for (std::size_t next = r + 1; next < table.rows.size() && c < table.rows[next].cells.size()
                 && table.rows[next].cells[c].verticalMerge == wf::Merge::Continued; ++next)
                ++rows;
        static const char *const alignments[] = {"top", "middle", "bottom"};
        m_html += u"<td style=\""_s;
        m_html += m_cellStyles.style(look);
        m_html += u"\" valign=\""_s;
        m_html += QLatin1StringView(alignments[int(cell.verticalAlignment)]);
        m_html += u'"';
        if (span > 1)
            m_html += u" colspan=\"%1\""_s.arg(span);
        if (rows > 1)
            m_html += u" rowspan=\"%1\""_s.arg(rows);
        if (cell.shading)
            m_html += u" bgcolor=\""_s + colour(*cell.shading) + u'"';
        m_html += u'>';
        m_html += kLineEnd;
        cellBlocks(cell);
        m_html += u"</td>"_s;
        m_html += kLineEnd;
    }

    // A cell's paragraphs with its tables among them, in the order wf::cellContent gives,
    // without copying them.
    void cellBlocks(const wf::TableCell &cell)
    {
        const std::size_t count = cell.paragraphs.size();
        for (std::size_t i = 0; i <= count; ++i) {
            for (const wf::NestedTable &nested : cell.tables)
                if (std::min(nested.before, count) == i)
                    table(nested.table);
            if (i < count)
                paragraph(cell.paragraphs[i]);
        }
    }

    QString m_folder;
    QString m_engineImages;  // "<stem>_images", where the engine puts a page's pictures
    QString m_images;        // where this page's pictures go
    TxFileSet &m_files;
    QString m_html;
    StyleCache<wf::ParaFormat> m_paragraphStyles{paragraphStyle};
    StyleCache<wf::CharFormat> m_spanStyles{spanStyle};
    StyleCache<CellLook> m_cellStyles{cellStyle};
    int m_pictures = 0;
    QStringList m_written;  // the names of the pictures written into m_images
    bool m_taken = false;   // m_images was taken for this page's pictures
    QByteArray m_marker;    // the earlier export's marker in m_images
    QStringList m_earlier;  // the pictures it lists
    bool m_refused = false;
    bool m_clearsEngineImages = false;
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

bool isExportFolder(const QString &folder)
{
    return !QFileInfo::exists(folder) || QFileInfo::exists(folder + u'/' + kFolderMarker);
}

void clearExportFolder(const QString &folder)
{
    for (const QString &file : exportFiles(folder))
        QFile::remove(file);
    QDir().rmdir(folder);  // only when nothing else is left in it
}

// A folder left unmarked is only asked about at the next export, so a failure is only logged.
void markExportFolder(const QString &folder, const QStringList &files)
{
    TxFileSet marker;
    if (!marker.writeOwn(folder + u'/' + kFolderMarker, markerBytes(files)) || !marker.commit())
        txLog(u"saveFile"_s, u"%1: %2"_s.arg(marker.failure().file, marker.failure().reason));
}

Export::Export(const QString &pagePath)
    : m_pagePath(pagePath), m_engineImages(stemPath(pagePath) + u"_images"_s)
{
}

bool Export::write(const wf::Document &model, QString &page, const QString &picturesFolder)
{
    Writer writer(m_pagePath, picturesFolder, m_files);
    const bool written = writer.write(model, page);
    m_pictures = writer.pictures();
    m_clearsEngineImages = writer.clearsEngineImages();
    if (!written)
        report();
    return written;
}

bool Export::commit(const QByteArray &pageBytes)
{
    if (!m_files.write(m_pagePath, pageBytes) || !m_files.commit()) {
        report();
        return false;
    }
    if (m_clearsEngineImages)
        QDir().rmdir(m_engineImages);  // only when nothing else is left in it
    return true;
}

void Export::report() const
{
    if (!m_files.failure().file.isEmpty())
        txLog(u"saveFile"_s, u"%1: %2"_s.arg(m_files.failure().file, m_files.failure().reason));
}

}  // namespace platform::richtext::TxHtmlWriter
