/*
 * Turns HTML bytes, HTML text or a clipboard offer into the document model by letting Qt parse the
 * markup into a temporary text document and then walking that. Bytes are decoded first, and HTML
 * has its table nesting bounded before Qt parses it; Markdown goes to Qt directly. Builder then
 * recurses through frames, tables and cells, turning blocks into paragraphs and fragments into
 * runs, link fields or pictures. A picture that cannot be read does not stop the import: its
 * notice is gathered on the way and handed over with the finished model.
 */
#include "platform/richtext/TxHtmlImport.h"

#include "platform/richtext/TxHtmlNesting.h"
#include "platform/richtext/TxLog.h"
#include "platform/richtext/TxPictureSource.h"
#include "platform/richtext/TxShading.h"
#include "platform/richtext/TxTextFile.h"
#include "platform/richtext/TxTypes.h"
#include "platform/wordfile/FieldInstruction.h"

#include "core/Codepage.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace platform::richtext::TxHtmlImport {

namespace wf = platform::wordfile;

namespace {

using namespace Qt::StringLiterals;

constexpr int TwipsPerPixel = 15;  // at 96 pixels an inch
// The width shared out where a table's columns have no fixed width: three such columns get 3000
// each.
constexpr int DefaultTableTwips = 9000;

int twipsOf(double pixels) { return int(std::lround(pixels * TwipsPerPixel)); }

QString declaredCharset(const QByteArray &bytes)
{
    // Finds both the charset attribute and the older form inside content="text/html; charset=...".
    // Only the first 4096 bytes are searched, and Latin-1 turns each byte into one character, so
    // the search works before the real encoding is known. The name comes back in lower case, which
    // the comparisons in decode() rely on.
    static const QRegularExpression meta(uR"(<meta[^>]*charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(bytes.left(4096)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

wf::CharFormat modelFormat(const QTextCharFormat &format)
{
    wf::CharFormat out;
    const QStringList families = format.fontFamilies().toStringList();
    out.font = families.value(0);
    // Text without a point size counts as 10 points. With a size adjustment of 2 that becomes 10 *
    // 1.44 = 14.4 points, stored as 29 half-points.
    double points = format.fontPointSize() > 0 ? format.fontPointSize() : 10;
    // Headings and <big>/<small> scale by steps of 1.2.
    if (format.hasProperty(QTextFormat::FontSizeAdjustment))
        points *= std::pow(1.2, format.intProperty(QTextFormat::FontSizeAdjustment));
    out.halfPoints = std::max(1, int(std::lround(points * 2)));
    out.bold = format.fontWeight() >= QFont::Bold;
    out.italic = format.fontItalic();
    out.underline = format.fontUnderline();
    out.strike = format.fontStrikeOut();
    // Colour and background are set only where the page gives them, so that unset stays distinct
    // from black or white. The mask drops the alpha byte.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        out.color = format.foreground().color().rgb() & 0xFFFFFF;
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        out.background = shadingOf(format.background());
    return out;
}

wf::ParaFormat modelFormat(const QTextBlockFormat &format)
{
    wf::ParaFormat out;
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        out.alignment = wf::Alignment::Center;
    else if (alignment & Qt::AlignRight)
        out.alignment = wf::Alignment::Right;
    else if (alignment & Qt::AlignJustify)
        out.alignment = wf::Alignment::Justify;
    // Each indent level counts as 40 pixels beside the margin: a 10 pixel margin at level 1 is 50
    // pixels, or 750 twips.
    out.leftIndent = twipsOf(format.leftMargin() + format.indent() * 40);
    out.rightIndent = twipsOf(format.rightMargin());
    out.firstLineIndent = twipsOf(format.textIndent());
    out.spaceBefore = twipsOf(format.topMargin());
    out.spaceAfter = twipsOf(format.bottomMargin());
    out.pageBreakBefore = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    return out;
}

// A link's target as the editor's field: type 2 for a tag or tooltip anchor, else type 1.
wf::Field fieldFor(const QString &href)
{
    wf::Field field;
    // The decoded target serves the prefix test and the type 2 data: "#TG_a%20b" is stored as
    // "TG_a b", without its "#". An ordinary link keeps its address exactly as the page wrote it.
    const QString target = QUrl::fromPercentEncoding(href.toUtf8());
    if (target.startsWith(u"#TG_"_s, Qt::CaseInsensitive) || target.startsWith(u"#TP_"_s, Qt::CaseInsensitive)) {
        field.type = 2;
        field.data = target.mid(1);
    } else {
        field.type = 1;
        field.data = href;
    }
    field.editAttribute = wf::FieldInstruction::EditorAttribute;
    // Encoded last, since the instruction is made from the field's type, data and attribute.
    field.instruction = wf::FieldInstruction::encode(field);
    return field;
}

// Walks one document once: build() moves the gathered notices out at its end. The document is held
// by reference and must outlive the builder.
class Builder {
public:
    Builder(const QTextDocument &document, const QString &folder) : m_document(document), m_folder(folder) {}

    wf::Document build()
    {
        wf::Document model;
        blocks(m_document.rootFrame()->begin(), model.body.blocks);
        // A page without content still gives one empty paragraph, so the body is never empty.
        if (model.body.blocks.empty())
            model.body.blocks.emplace_back(wf::Paragraph{});
        model.notCarried = std::move(m_notRead);
        return model;
    }

private:
    // The paragraphs and tables of a frame or cell from `it` on; other frames give their content.
    void blocks(QTextFrame::iterator it, std::vector<wf::Block> &out)
    {
        for (; !it.atEnd(); ++it) {
            // The iterator stands either on a child frame or on a block. A table is a frame too,
            // so it has to be told apart before the frame's content is taken in place.
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    out.emplace_back(this->table(*table));
                else
                    blocks(child->begin(), out);
            } else if (it.currentBlock().isValid()) {
                out.emplace_back(paragraph(it.currentBlock()));
            }
        }
    }

    wf::Table table(const QTextTable &table)
    {
        const QTextTableFormat format = table.format();
        const QList<QTextLength> widths = format.columnWidthConstraints();
        const int columns = table.columns();
        // Columns start with equal shares, which stay where Qt has no constraint or one of
        // variable length. A fixed length replaces the share, and a percentage is taken of the
        // default width: 25 percent gives 2250 twips.
        std::vector<int> columnTwips(std::size_t(std::max(0, columns)), columns > 0 ? DefaultTableTwips / columns : 0);
        for (int c = 0; c < columns && c < widths.size(); ++c) {
            const QTextLength &length = widths[c];
            if (length.type() == QTextLength::FixedLength)
                columnTwips[std::size_t(c)] = twipsOf(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                columnTwips[std::size_t(c)] = int(std::lround(DefaultTableTwips * length.rawValue() / 100));
        }
        wf::Table out;
        for (int r = 0; r < table.rows(); ++r) {
            wf::TableRow row;
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                wf::TableCell modelCell;
                modelCell.width = columnTwips[std::size_t(c)];
                // For a grid position covered by a span, cellAt() returns the spanning cell, whose
                // row or column then differs from r or c. The row is tested first: in a cell of
                // two by two, (0,1) continues horizontally, while (1,0) and (1,1) continue
                // vertically. Only the cell's own position takes its content, so no text is copied
                // twice.
                if (cell.row() != r) {
                    modelCell.verticalMerge = wf::Merge::Continued;
                } else if (cell.column() != c) {
                    modelCell.horizontalMerge = wf::Merge::Continued;
                } else {
                    if (cell.columnSpan() > 1)
                        modelCell.horizontalMerge = wf::Merge::First;
                    if (cell.rowSpan() > 1)
                        modelCell.verticalMerge = wf::Merge::First;
                    const QTextCharFormat cellFormat = cell.format();
                    if (cellFormat.hasProperty(QTextFormat::BackgroundBrush))
                        modelCell.shading = shadingOf(cellFormat.background());
                    cellContent(cell, modelCell);
                }
                // Every cell gets at least one paragraph, continued ones included.
                if (modelCell.paragraphs.empty())
                    modelCell.paragraphs.emplace_back();
                row.cells.push_back(std::move(modelCell));
            }
            out.rows.push_back(std::move(row));
        }
        return out;
    }

    // A cell's paragraphs and the tables inside it, each table before the paragraph after it.
    void cellContent(const QTextTableCell &cell, wf::TableCell &out)
    {
        std::vector<wf::Block> content;
        blocks(cell.begin(), content);
        for (wf::Block &block : content) {
            if (auto *p = std::get_if<wf::Paragraph>(&block))
                out.paragraphs.push_back(std::move(*p));
            else
                out.tables.push_back({out.paragraphs.size(), std::move(std::get<wf::Table>(block))});
        }
    }

    wf::Paragraph paragraph(const QTextBlock &block)
    {
        wf::Paragraph out;
        out.format = modelFormat(block.blockFormat());
        out.markFormat = modelFormat(block.charFormat());
        // List membership is not carried over; the marker becomes ordinary text at the start of
        // the paragraph, such as "3." and a space. An item without marker text gets a dot instead.
        if (QTextList *list = block.textList()) {
            const QString marker = list->itemText(block);
            text(out, (marker.isEmpty() ? u"・"_s : marker) + u' ', out.markFormat);
        }
        // The address of the link being gathered. While it is not empty, the last piece of content
        // is that link's field, which the std::get below depends on; text and pictures therefore
        // clear it.
        QString href;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                picture(out, format.toImageFormat());
                href.clear();
                continue;
            }
            const QString fragmentHref = format.isAnchor() ? format.anchorHref() : QString();
            if (fragmentHref.isEmpty()) {
                href.clear();
                text(out, fragment.text(), modelFormat(format));
                continue;
            }
            // Neighbouring fragments with the same address share one field: a link whose second
            // word is bold gives one field with two result runs. A picture inside a link ends the
            // field, and text after it starts another.
            if (fragmentHref != href) {
                out.content.emplace_back(fieldFor(fragmentHref));
                href = fragmentHref;
            }
            wf::Field &field = std::get<wf::Field>(out.content.back());
            const QString caption = engineText(fragment.text());
            field.result.push_back({caption, modelFormat(format)});
        }
        return out;
    }

    static QString engineText(QString text)
    {
        // Each replacement is one character for one, while object characters are dropped, so the
        // result can be empty even when the input was not.
        text.replace(QChar(kQtLine), QChar(kLineBreak));
        text.remove(QChar(kQtObject));
        return text;
    }

    static void text(wf::Paragraph &paragraph, const QString &text, const wf::CharFormat &format)
    {
        const QString engine = engineText(text);
        if (engine.isEmpty())
            return;
        // Text in the same format as the run before it is joined to that run, so a list marker and
        // a first word that looks alike become one run.
        if (!paragraph.content.empty())
            if (auto *run = std::get_if<wf::Run>(&paragraph.content.back()); run && run->format == format) {
                run->text += engine;
                return;
            }
        paragraph.content.emplace_back(wf::Run{engine, format});
    }

    void picture(wf::Paragraph &paragraph, const QTextImageFormat &format)
    {
        QString reason;
        const std::optional<QByteArray> bytes = TxPictureSource::read(format.name(), m_folder, reason);
        QImage image;
        // read() gives its own reason when it fails; this one covers bytes that arrived but do not
        // decode as an image. Both cases end in the null image tested next.
        if (bytes && !image.loadFromData(*bytes))
            reason = u"not a picture this program reads"_s;
        if (image.isNull()) {
            txLog(u"loadBytes"_s, u"picture %1 of the page not read: %2"_s.arg(format.name().left(200), reason));
            m_notRead << TxPictureSource::notReadNotice(format.name(), reason);
            return;
        }
        wf::Picture picture;
        // The leading bytes decide the kind, not the name or its extension. PNG and JPEG data is
        // kept as it was read, without encoding it again.
        if (bytes->startsWith("\x89PNG")) {
            picture.kind = u"png"_s;
            picture.data = *bytes;
        } else if (bytes->startsWith("\xFF\xD8")) {
            picture.kind = u"jpeg"_s;
            picture.data = *bytes;
        } else {
            // GIF, BMP and the like reach the document as PNG.
            QBuffer buffer(&picture.data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            picture.kind = u"png"_s;
        }
        // A size missing from the page falls back to the image's own pixels: an image of 100 by 50
        // without sizes becomes 1500 by 750 twips.
        const double width = format.width() > 0 ? format.width() : image.width();
        const double height = format.height() > 0 ? format.height() : image.height();
        picture.widthTwips = twipsOf(width);
        picture.heightTwips = twipsOf(height);
        paragraph.content.emplace_back(std::move(picture));
    }

    const QTextDocument &m_document;
    QString m_folder;
    QStringList m_notRead;
};

}  // namespace

QString decode(const QByteArray &bytes)
{
    // A byte-order mark outranks whatever the page declares, so it is tested before the meta
    // element.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return TxTextFile::decode(bytes);
    const QString charset = declaredCharset(bytes);
    static const QStringList cp932Names = {u"shift_jis"_s, u"shift-jis"_s, u"sjis"_s, u"x-sjis"_s,
                                           u"windows-31j"_s, u"cp932"_s, u"ms932"_s, u"ms_kanji"_s};
    if (cp932Names.contains(charset))
        return core::cp932::decode(bytes);
    // UTF-8 names and pages that declare nothing go straight to the last line. A name Qt has no
    // decoder for is logged and ends there too.
    if (!charset.isEmpty() && charset != u"utf-8"_s && charset != u"utf8"_s) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
        txLog(u"loadBytes"_s, u"the page's character set %1 is unknown: read as UTF-8"_s.arg(charset));
    }
    return QString::fromUtf8(bytes);
}

wf::Document read(const QByteArray &bytes, const QString &folder)
{
    return readText(decode(bytes), folder);
}

wf::Document readText(const QString &html, const QString &folder)
{
    // Bounding the tables also bounds the builder's recursion, which goes one round deeper for
    // each table inside a cell. The document stays alive in this function until the model is
    // built.
    TxPictureSource::Document document(folder);
    document.setHtml(TxHtmlNesting::boundTables(html, int(wf::MaxTableDepth)));
    return Builder(document, folder).build();
}

namespace {

enum class Offered { Nothing, Markdown, QtRichText, Html };

const QString kMarkdown = u"text/markdown"_s;
const QString kQtRichText = u"application/x-qrichtext"_s;

// The rich form taken from a clipboard's offer, in Qt's editor's order.
Offered richForm(const QMimeData &data)
{
    // Markdown wins only as the first format listed: an offer of HTML first and Markdown second is
    // read as HTML.
    if (data.formats().value(0) == kMarkdown)
        return Offered::Markdown;
    if (data.hasFormat(kQtRichText))
        return Offered::QtRichText;
    return data.hasHtml() ? Offered::Html : Offered::Nothing;
}

}  // namespace

bool offersRichText(const QMimeData &data)
{
    // The choice is shared with readPasted(), so true here means that readPasted() returns a
    // document.
    return richForm(data) != Offered::Nothing;
}

std::optional<wf::Document> readPasted(const QMimeData &data)
{
    switch (richForm(data)) {
    case Offered::Markdown: {
        // Markdown nests no tables; its rows meet the engine's bound on the way in.
        TxPictureSource::Document document;
        document.setMarkdown(QString::fromUtf8(data.data(kMarkdown)));
        return Builder(document, QString()).build();
    }
    // The meta element put in front marks the text for Qt's reader as Qt's own rich text.
    case Offered::QtRichText:
        // UTF-8 HTML without its header.
        return readText(u"<meta name=\"qrichtext\" content=\"1\" />"_s + QString::fromUtf8(data.data(kQtRichText)), QString());
    case Offered::Html: return readText(data.html(), QString());
    case Offered::Nothing: break;
    }
    return std::nullopt;
}

}  // namespace platform::richtext::TxHtmlImport
