#include "documents/html/yHtm.h"

#include "documents/editor/Frmt.h"
#include "documents/html/HtmlText.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxHtmlWriter.h"
#include "platform/richtext/TxWordFormat.h"

#include "data/zClt.h"

#include "core/Messages.h"
#include "core/Sys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace documents {

using namespace Qt::StringLiterals;
using namespace htmltext;

namespace {

const QString kCrLf = u"\r\n"_s;

// A preset colour (red in the low byte) as RRGGBB.
QString hsColor(std::int32_t colour)
{
    const auto hex = [](int byte) { return u"%1"_s.arg(byte & 0xFF, 2, 16, QChar(u'0')).toUpper(); };
    return hex(colour) + hex(colour >> 8) + hex(colour >> 16);
}

QString fontSize(float points)
{
    return QString::number(double(points));
}

// The text without its CR LF pairs, as QString::remove(u"\r\n") leaves it, in one pass.
QString withoutLineEnds(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'\r'); at >= 0 && at < text.size(); at = text.indexOf(u'\r', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == u'\n') {
            out += QStringView(text).sliced(copied, at - copied);
            copied = at + 2;
            ++at;
        }
    }
    out += QStringView(text).sliced(copied);
    return out;
}

// Looked for a block at a time, so that the compiler's vector instructions scan each block.
bool holdsSurrogate(QStringView text)
{
    const char16_t *const units = text.utf16();
    for (qsizetype at = 0; at < text.size(); at += 512) {
        const qsizetype end = std::min(text.size(), at + 512);
        unsigned found = 0;
        for (qsizetype i = at; i < end; ++i)
            found |= (units[i] & 0xF800) == 0xD800;
        if (found)
            return true;
    }
    return false;
}

// The schemes a link may keep: a page must not run script or carry a document of its own.
bool isInertTarget(const QString &target)
{
    const QString plain = plainTarget(target);
    return !(plain.startsWith(u"javascript:"_s) || plain.startsWith(u"vbscript:"_s) || plain.startsWith(u"data:"_s));
}

// A target that names its own scheme (http:, https:, mailto:) is complete as it stands; a
// single letter before the colon is a drive, not a scheme.
bool hasScheme(const QString &target)
{
    const qsizetype colon = target.indexOf(u':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i)
        if (!target[i].isLetterOrNumber() && target[i] != u'+' && target[i] != u'-' && target[i] != u'.')
            return false;
    return target[0].isLetter() && !target.startsWith(u"file:"_s, Qt::CaseInsensitive);
}

}  // namespace

bool yHtm::cSaveHtm(platform::richtext::TxControl &xTx, bool bPng, const QString &sFL, const QString &sTp,
                    const QString &sTL)
{
    platform::richtext::TxHtmlWriter::Export out(sFL);
    QString page;
    const bool saved = hsTxOut(xTx, bPng, sFL, out, page) && hsRewritePage(page, sFL, sTp, sTL, out);
    m_failure = out.failure();
    return saved;
}

// Step 1: the pictures' export settings, then the engine's own page. The page stays in memory
// for the rewrite: only the rewritten page goes to sFL.
bool yHtm::hsTxOut(platform::richtext::TxControl &xTx, bool bPng, const QString &sFL,
                   platform::richtext::TxHtmlWriter::Export &out, QString &page)
{
    const int format = bPng ? 3 : 4;
    bool hasPictures = false;
    for (int id = xTx.nextObject(0, 4); id != 0; id = xTx.nextObject(id, 4)) {
        hasPictures = true;
        xTx.setCurrentObject(id);
        xTx.setObjectExportFormat(format);
        if (xTx.objectStorage() != 0)
            xTx.setObjectStorage(0);
    }
    for (int frame = xTx.nextObject(0, 32); frame != 0; frame = xTx.nextObject(frame, 32)) {
        xTx.enterFrame(frame);
        for (int id = xTx.nextObject(0, 4); id != 0; id = xTx.nextObject(id, 4)) {
            xTx.setCurrentObject(id);
            xTx.setObjectExportFormat(format);
        }
        xTx.enterFrame(0);
    }
    // The pictures go straight into "<stem>_files"; a folder of that name the user keeps for
    // something else is asked about, and refused, the pictures go into "<stem>_images" (asked
    // about the same way). A page without pictures touches neither.
    const QString stem = platform::richtext::TxHtmlWriter::stemPath(sFL);
    m_picturesFolder = stem + u"_files"_s;
    if (hasPictures && !hsMayUseFolder(m_picturesFolder)) {
        m_picturesFolder = stem + u"_images"_s;
        if (!hsMayUseFolder(m_picturesFolder))
            return false;
    }
    const bool written = out.write(platform::richtext::TxWordFormat::toModel(xTx.document()), page, m_picturesFolder);
    m_pictureCount = out.pictures();
    if (!written)
        return false;
    // The text as the page's file gives it back: UTF-8 holds no lone surrogate.
    if (holdsSurrogate(page))
        page = QStringDecoder(QStringDecoder::Utf8).decode(page.toUtf8());
    return true;
}

bool yHtm::hsRewrite(const QString &sFL, const QString &sTp, const QString &sTL)
{
    bool read = false;
    const QString page = zClt::instance().FsGtUtf(sFL, &read);
    m_picturesFolder.clear();  // a page the engine saved has them in "<stem>_images"
    platform::richtext::TxHtmlWriter::Export out(sFL);
    const bool saved = read && hsRewritePage(page, sFL, sTp, sTL, out);
    m_failure = out.failure();
    return saved;
}

bool yHtm::hsRewritePage(const QString &page, const QString &sFL, const QString &sTp, const QString &sTL,
                         platform::richtext::TxHtmlWriter::Export &out)
{
    const qsizetype head = find(page, u"</head>"_s);
    const qsizetype body = find(page, u"<body"_s, head < 0 ? 5 : head + 6);
    // A page without a body is not the engine's: it is left as it is.
    if (body < 0)
        return false;
    m_base = between(page, u"base href=\""_s, u"\""_s);
    m_body = page.mid(body);
    m_tips = sTp;
    hsLnkCss();
    hsImgFld(sFL);
    hsLnCut();
    hsPasses();
    hsClsLst();
    hsLevel();
    m_body = hsBuild();
    const QString result = hsPage(hsCssSht(), sTL) + m_body;
    m_lines.clear();
    m_classes.clear();
    m_body.clear();
    // UTF-8 with a byte-order mark, put in place with the pictures.
    return out.commit(QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom).encode(result));
}

// Step 2.
void yHtm::hsLnkCss()
{
    const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
    const QString common = u"font-family:'"_s + body.fontName + u"';font-size:"_s + fontSize(body.fontSize) + u"pt;"_s;
    m_linkStyle = common + u"color:#"_s + hsColor(128 + 128 * 256 + 255 * 65536) + u';';
    m_tipStyle = common + u"color:#"_s + hsColor(128 + 64 * 256 + 64 * 65536) + u';';
}

// A folder the pictures may go into: missing, an earlier export's, or one of the user's own
// that the user agrees to replace.
bool yHtm::hsMayUseFolder(const QString &folder) const
{
    using platform::richtext::TxHtmlWriter::isExportFolder;
    if (isExportFolder(folder))
        return true;
    bool refused = false;
    Sys::syMsgBox(u"問合:"_s + QDir::toNativeSeparators(folder) + u"\nこのフォルダを置き換えますか"_s, &refused,
                  u"HTML出力"_s);
    return !refused && QDir(folder).removeRecursively();
}

// Step 3: the pictures end in "<stem>_files" (the engine's "<stem>_images" moved there, unless
// they were written into their folder straight away) and the page refers to them by a relative
// name. A folder the user keeps for something else is never replaced without asking.
void yHtm::hsImgFld(const QString &sFL)
{
    const QString stem = platform::richtext::TxHtmlWriter::stemPath(sFL);
    const QString name = QFileInfo(stem).fileName();
    QString writtenName;  // the folder the page names as the engine wrote it
    QString folderName;   // the folder the pictures are in now
    if (!m_picturesFolder.isEmpty()) {
        if (m_pictureCount == 0)
            return;
        writtenName = folderName = QFileInfo(m_picturesFolder).fileName();
    } else {
        const QString images = stem + u"_images"_s;
        const QString files = stem + u"_files"_s;
        if (!QFileInfo(images).isDir())
            return;
        writtenName = folderName = name + u"_images"_s;
        if (hsMayUseFolder(files) && hsMovePictures(images, files))
            folderName = name + u"_files"_s;
    }
    const QString reference = QString(writtenName).replace(u' ', u"%20"_s).toHtmlEscaped();
    const qsizetype at = find(m_body, reference);
    if (at < 0)
        return;
    const qsizetype source = m_body.lastIndexOf(u"img src=\""_s, at, Qt::CaseInsensitive);
    if (source < 0 || at - source < 9)
        return;
    const QString prefix = m_body.mid(source, at + reference.size() - source);
    // The folder's name as an address: spaces and other characters a URI cannot hold are escaped.
    const QString address = QString::fromLatin1(QUrl::toPercentEncoding(folderName, "!$'()*+,;=@~"));
    replaceAll(m_body, prefix, u"img src=\""_s + address);
}

// The engine's pictures into the export's folder: the folder takes the engine's when it is
// missing; otherwise the earlier export's pictures there make way for them, file by file.
bool yHtm::hsMovePictures(const QString &images, const QString &files)
{
    using namespace platform::richtext::TxHtmlWriter;
    if (!QFileInfo::exists(files)) {
        if (!QDir().rename(images, files))
            return false;
        QFile::remove(files + u'/' + kFolderMarker);
        markExportFolder(files, QDir(files).entryList(QDir::Files));
        return true;
    }
    clearExportFolder(files);
    if (!QDir().mkpath(files))
        return false;
    QStringList moved;
    for (const QString &picture : QDir(images).entryList(QDir::Files)) {
        if (!QFile::rename(images + u'/' + picture, files + u'/' + picture))
            return false;
        moved << picture;
    }
    markExportFolder(files, moved);
    QFile::remove(images + u'/' + kFolderMarker);
    QDir().rmdir(images);  // only when nothing else is left in it
    return true;
}

// Step 4.
void yHtm::hsLnCut()
{
    QString body = withoutLineEnds(QString(m_body).replace(u"<br />"_s, u"<br>"_s));
    body.replace(u"'Arial'"_s, u'\'' + Frmt::preset(Frmt::Body).fontName + u'\'');
    hsBgPara(body);

    m_lines.clear();
    m_openingTags.clear();
    m_closingTags.clear();
    m_droppedLinks = 0;
    // The whole-number part of the factor in percent: 1.15 held in single precision gives 114.
    m_spacingDeclaration = u"line-height:%1%;"_s.arg(long(double(Sys::gLnSp) * 100.0));
    // One record per tag and per run between tags: a piece ends before "<", after ">" and at a
    // CR; blanks around it go and a piece left empty is no record.
    const QStringView all(body);
    const auto keep = [this](QStringView piece) {
        while (!piece.isEmpty() && piece.front() == u' ')
            piece = piece.sliced(1);
        while (!piece.isEmpty() && piece.back() == u' ')
            piece.chop(1);
        if (!piece.isEmpty())
            m_lines.emplace_back().sLnRaw = piece.toString();
    };
    m_lines.reserve(std::size_t(all.size() / 32));
    const char16_t *const units = all.utf16();
    qsizetype start = 0;
    for (qsizetype at = 0; at < all.size(); ++at) {
        const char16_t c = units[at];
        if (c > u'>')  // "<", ">" and CR all come before it
            continue;
        if (c == u'<' || c == u'\r') {
            keep(all.sliced(start, at - start));
            start = c == u'<' ? at : at + 1;
        } else if (c == u'>') {
            keep(all.sliced(start, at + 1 - start));
            start = at + 1;
        }
    }
    keep(all.sliced(start));
    int depth = 0;
    for (hsLine &line : m_lines)
        hsClassify(line, depth);
}

// Step 4.2: a paragraph with a background colour keeps its layout on the paragraph and gives
// its colour and font to a span around its content. The parts are cut like every other tag,
// so the content's own tags stay records and the page stays well-formed.
void yHtm::hsBgPara(QString &body) const
{
    static const QStringList paragraphProperties{u"text-align"_s, u"margin-"_s, u"line-height"_s};
    qsizetype from = 0;
    for (qsizetype found = find(body, u"background-color"_s, from); found >= 0;
         found = find(body, u"background-color"_s, from)) {
        const qsizetype start = body.lastIndexOf(u'<', found);
        from = found + 16;
        const qsizetype end = start < 0 ? -1 : find(body, u"</p>"_s, start);
        if (start < 0 || body.mid(start, 2) != u"<p" || end < 0)
            continue;
        const QString paragraph = body.mid(start, end + 4 - start);
        const qsizetype contentStart = paragraph.indexOf(u"\">"_s);
        if (contentStart < 0)
            continue;
        const QString content = between(paragraph.mid(contentStart + 2), QString(), u"</p>"_s);
        QString paragraphStyle;
        QString spanStyle;
        for (const QString &raw : between(paragraph, u"style=\""_s, u"\""_s).split(u';')) {
            const QString piece = raw.toLower();
            if (piece.isEmpty())
                continue;
            const bool ofParagraph = std::any_of(paragraphProperties.begin(), paragraphProperties.end(),
                                                 [&](const QString &p) { return piece.contains(p); });
            (ofParagraph ? paragraphStyle : spanStyle) += piece + u';';
        }
        const QString replacement = u"\r<p style=\""_s + paragraphStyle + u"\">\r<span style=\""_s + spanStyle
                                    + u"\">\r"_s + content + u"\r</span>\r</p>"_s;
        body.replace(start, paragraph.size(), replacement);
        from = start + replacement.size();
    }
}

// Step 4.4: a record's tag, kind, attributes and style, and the rules of its tag.
void yHtm::hsClassify(hsLine &line, int &depth)
{
    const QString &raw = line.sLnRaw;
    if (raw.startsWith(u"</"_s)) {
        auto known = m_closingTags.constFind(raw);
        if (known == m_closingTags.cend()) {
            const qsizetype space = raw.indexOf(u' ', 2);
            known = m_closingTags.insert(raw, u'/' + raw.mid(2, space < 0 ? -1 : space - 2).remove(u'>'));
        }
        line.sLnTag = *known;
        line.iLnKnd = -1;
    } else if (raw.startsWith(u'<')) {
        // A page repeats a few opening tags many times: each is read once.
        auto known = m_openingTags.constFind(raw);
        if (known == m_openingTags.cend())
            known = m_openingTags.insert(raw, hsOpeningTag(raw));
        line.sLnTag = known->sLnTag;
        line.iLnKnd = known->iLnKnd;
        line.sLnAtr = known->sLnAtr;
        line.sLnSty = known->sLnSty;
    } else {
        line.sLnTag = u"val"_s;
        line.iLnKnd = 0;
    }

    depth += line.iLnKnd;
    if (depth == 2 && line.iLnKnd == 1)
        hsInherit(line);

    const QString &tag = line.sLnTag;
    if (tag == u"a"_s) {
        line.sLnSty = withoutProperty(line.sLnSty, u"color"_s);
        bool dropLink = false;
        line.sLnAtr = hsLink(line.sLnAtr, dropLink);
        line.bLnDel = dropLink;
    } else if (tag == u"body"_s) {
        hsBodyDeclarations(withoutProperty(line.sLnSty, u"background-color"_s));
        line.sLnSty.clear();
    } else if (tag == u"img"_s) {
        line.sLnAtr = withoutProperty(line.sLnAtr, u"title"_s);
    } else if (tag == u"table"_s) {
        QString attributes = line.sLnAtr;
        attributes.remove(u"cellspacing=\"0\""_s, Qt::CaseInsensitive);
        attributes.remove(u"cellpadding=\"0\""_s, Qt::CaseInsensitive);
        line.sLnAtr = withoutProperty(trimBlanks(attributes), u"cols"_s);
    } else if (tag == u"p"_s) {
        line.sLnTag = u"div"_s;
    } else if (tag == u"/p"_s) {
        line.sLnTag = u"/div"_s;
        line.sLnRaw = u"</div>"_s;
    } else if (tag == u"/a"_s && m_droppedLinks > 0) {
        // The end of a link whose target was not safe to keep; its text stays.
        --m_droppedLinks;
        line.bLnDel = true;
    }
    if (tag == u"a"_s && line.bLnDel)
        ++m_droppedLinks;
}

// An opening tag's name, kind, attributes and style, without the declarations that say nothing
// the page's defaults do not.
hsLine yHtm::hsOpeningTag(const QString &raw) const
{
    hsLine line;
    const qsizetype space = raw.indexOf(u' ');
    line.sLnTag = raw.mid(1, space < 0 ? -1 : space - 1).remove(u'>');
    line.iLnKnd = line.sLnTag == u"br" || line.sLnTag == u"img" ? 0 : 1;
    if (space >= 0) {
        QString attributes = raw.mid(space + 1);
        if (!attributes.endsWith(u'"'))
            attributes.chop(1);
        const qsizetype style = find(attributes, u"style="_s);
        if (style >= 0) {
            const qsizetype close = attributes.indexOf(u'"', style + 7);
            line.sLnSty = trimBlanks(attributes.mid(style + 7, close < 0 ? -1 : close - style - 7));
            attributes = trimBlanks(attributes.left(style)
                                    + trimLeadingBlanks(close < 0 ? QString() : attributes.mid(close + 1)));
            if (line.sLnTag == u"img" && attributes.endsWith(u'/'))
                attributes.chop(1);
        }
        line.sLnAtr = attributes;
    }
    if (line.sLnSty.isEmpty())
        return line;
    static const QStringList zeroes{u"text-indent:0pt;"_s, u"margin-left:0pt;"_s, u"margin-top:0pt;"_s,
                                    u"margin-bottom:0pt;"_s, u"margin-right:0pt;"_s};
    // Most records hold none of them: one look spares the searches.
    if (line.sLnSty.contains(u"0pt;"_s))
        for (const QString &declaration : zeroes)
            line.sLnSty.remove(declaration);
    if (line.sLnSty.contains(u"line-height:"_s)) {
        line.sLnSty.remove(u"line-height:100%;"_s);
        line.sLnSty.remove(m_spacingDeclaration);
    }
    line.sLnSty = trimBlanks(collapseBlanks(line.sLnSty));
    return line;
}

// The body's declarations a direct child of the body takes: all but its line spacing.
void yHtm::hsBodyDeclarations(const QString &bodyStyle)
{
    m_bodyDeclarations.clear();
    m_inherited = {};
    for (const QString &piece : bodyStyle.split(u';')) {
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = piece.left(colon).toLower();
        if (name != u"line-height")
            m_bodyDeclarations.emplace_back(name, piece);
    }
}

// The body's declarations that a direct child of the body does not set itself.
void yHtm::hsInherit(hsLine &line)
{
    line.sLnSty = m_inherited(line.sLnSty, [&] {
        QString style = line.sLnSty;
        if (!style.endsWith(u';'))
            style += u';';
        for (const auto &[name, piece] : m_bodyDeclarations) {
            if (!holds(style, name)) {
                style += piece;
                style += u';';
            }
        }
        return style;
    });
}

QString yHtm::hsLink(const QString &sAtr, bool &dropLink) const
{
    const QString target = between(sAtr, u"href=\""_s, u"\""_s);
    dropLink = !isInertTarget(target);
    if (dropLink || sAtr.contains(u"#TP_"_s))
        return sAtr;
    // An http link keeps its other attributes; its address is written as a URI holds it.
    if (holds(sAtr, u"http://"_s))
        return QString(sAtr).replace(u"href=\""_s + target + u'"', u"href=\""_s + addressValue(target) + u'"');
    if (hasScheme(plainTarget(target)))
        return u"href=\""_s + addressValue(target) + u'"';
    QString final;
    if (target.startsWith(u"#TG_"_s)) {
        QString key = target.mid(4);
        if (key.contains(u'_'))
            key = key.mid(key.indexOf(u'_') + 1);
        final = HsFName(key);
    } else {
        final = hsRelPath(target);
    }
    return u"href=\""_s + addressValue(final) + u'"';
}

// A relative target made absolute against the base address. "file://" goes and the path keeps
// its leading "/".
QString yHtm::hsRelPath(QString sLk) const
{
    const qsizetype scheme = find(sLk, u"file://"_s);
    if (scheme >= 0)
        sLk.remove(scheme, 7);
    if (m_base.isEmpty() || scheme >= 0)
        return sLk;
    QString base = m_base;
    if (const qsizetype at = find(base, u"file://"_s); at >= 0)
        base.remove(at, 7);
    if (base.endsWith(u'/'))
        base.chop(1);
    while (sLk.startsWith(u"../"_s)) {
        sLk.remove(0, 3);
        if (base.contains(u'/'))
            base.truncate(base.lastIndexOf(u'/'));
    }
    return base + u'/' + sLk;
}

// Step 6: every style becomes a numbered class of its tag; equal styles share one.
void yHtm::hsClsLst()
{
    QHash<QString, int> classNumbers;
    QHash<QString, int> highest;
    // The class each tag and style as written got: most records repeat one met before.
    QHash<std::pair<QString, QString>, QString> given;
    for (hsLine &line : m_lines) {
        if (line.bLnDel || (line.sLnTag != u"img" && line.iLnKnd != 1))
            continue;
        std::pair<QString, QString> written{line.sLnTag, line.sLnSty};
        if (const auto known = given.constFind(written); known != given.cend()) {
            line.sLnCls = *known;
            continue;
        }
        QString style = trimBlanks(line.sLnSty);
        if (style.isEmpty())
            continue;
        style = collapseBlanks(style);
        const QString prefix = line.sLnTag.left(2);
        const QString key = line.sLnTag + u'.' + prefix;
        // Keys and styles compare without regard to case; each key numbers its own classes.
        const QString entry = key.toLower() + u'\t' + style.toLower();
        int number = classNumbers.value(entry);
        if (number == 0) {
            number = ++highest[key.toLower()];
            classNumbers.insert(entry, number);
            m_classes.push_back({number, key, style});
        }
        line.sLnCls = prefix + u"%1"_s.arg(number, 2, 10, QChar(u'0'));
        given.insert(std::move(written), line.sLnCls);
    }
}

// Step 7.
void yHtm::hsLevel()
{
    static const QHash<QString, int> levels{
        {u"body"_s, 0},  {u"html"_s, 0},   {u"/body"_s, 0}, {u"/html"_s, 0}, {u"table"_s, 1}, {u"div"_s, 1},
        {u"/table"_s, 1}, {u"/div"_s, 1},  {u"tr"_s, 2},    {u"ol"_s, 2},    {u"ul"_s, 2},    {u"/ol"_s, 2},
        {u"/ul"_s, 2},   {u"h1"_s, 2},     {u"h3"_s, 2},    {u"h5"_s, 2},    {u"td"_s, 3},    {u"li"_s, 3},
        {u"a"_s, 4},     {u"img"_s, 4},    {u"span"_s, 4}};
    for (hsLine &line : m_lines)
        line.iLnLvl = levels.value(line.sLnTag, -1);
}

// Step 8: the body from the kept records; block elements start an indented line, and
// elements the engine left open are closed when an enclosing one closes.
QString yHtm::hsBuild() const
{
    static const QString blockNames = u".h1.h3.h5.p.ol.ul.table.tr.td.div.body.html"_s;
    static const QString indents(8, u' ');
    QString out;
    out.reserve(m_body.size());
    QStringList open{u"html"_s};
    QString written;  // an opening tag as the page gets it
    for (const hsLine &line : m_lines) {
        if (line.bLnDel)
            continue;
        QStringView text = line.sLnRaw;
        if (line.sLnTag == u"img"_s || line.iLnKnd == 1) {
            const QString tag = line.sLnTag.contains(u'/') ? QString(line.sLnTag).remove(u'/') : line.sLnTag;
            // "<tag attributes", then its class, each after the blanks before it are cut, then
            // ">"; every run of blanks is one blank.
            written.resize(0);
            written += u'<';
            written += tag;
            written += u' ';
            written += line.sLnAtr;
            const auto chopBlanks = [&written] {
                while (written.endsWith(u' '))
                    written.chop(1);
            };
            if (!line.sLnCls.isEmpty()) {
                chopBlanks();
                written += u" class=\""_s;
                written += line.sLnCls;
                written += u'"';
            }
            chopBlanks();
            written += u'>';
            written = collapseBlanks(std::move(written));
            text = written;
            if (line.sLnTag != u"img")
                open.append(tag);
        } else if (line.iLnKnd == -1) {
            QStringView tag = line.sLnTag;
            QString withoutSlashes;
            if (tag.startsWith(u'/') && tag.indexOf(u'/', 1) < 0) {
                tag = tag.sliced(1);
            } else if (tag.contains(u'/')) {
                withoutSlashes = QString(line.sLnTag).remove(u'/');
                tag = withoutSlashes;
            }
            while (!open.isEmpty()) {
                if (QStringView(open.last()).right(tag.size()).compare(tag, Qt::CaseInsensitive) == 0) {
                    open.removeLast();
                    break;
                }
                const QString name = open.takeLast();
                out += u"</"_s;
                out += name;
                out += u'>';
                if (holds(blockNames, name))
                    out += kCrLf;
            }
        }
        if (line.iLnLvl == -1) {
            out += text;
            continue;
        }
        qsizetype end = out.size();
        while (end > 0 && out[end - 1] == u' ')
            --end;
        if (end < 2 || out[end - 2] != u'\r' || out[end - 1] != u'\n')
            out += kCrLf;
        out += QStringView(indents).left(2 * line.iLnLvl);
        out += text;
    }
    return out;
}

// Step 9.
QString yHtm::hsCssSht() const
{
    const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
    const float size = body.fontSize;
    const QString keyword = size >= 14 ? u"large"_s : size >= 12 ? u"medium"_s : u"small"_s;
    const QString bodyRule = u"padding-left: 10px;line-height:%1%;"_s.arg(long(std::lround(double(Sys::gLnSp) * 100.0)))
                             + u"font-family:'"_s + body.fontName + u"';font-size:"_s + keyword + u";color:#"_s
                             + hsColor(body.foreColor) + u";margin: 0px; "_s;
    const auto heading = [](int preset, const char *margin) {
        const Frmt::FmtRec &rec = Frmt::preset(preset);
        return u"font-family:'"_s + rec.fontName + u"';font-size:"_s + fontSize(rec.fontSize) + u"pt;color:#"_s
               + hsColor(rec.foreColor) + u";margin: "_s + QLatin1StringView(margin) + u';';
    };
    QStringList lines{
        u"<style type=\"text/css\">"_s,
        u"    body {"_s + bodyRule + u"background-color: #FFFFFF;}"_s,
        u"    a {"_s + m_linkStyle + u'}',
        u"    a:link {text-decoration:underline;}"_s,
        u"    a:visited {color:#5689bf;text-decoration:underline;}"_s,
        u"    a:active {color:#009E7B;text-decoration:none;}"_s,
        u"    a:hover {color:white;background-color:#666633;text-decoration:underline;}"_s,
        u"    h1 {"_s + heading(Frmt::Heading1, "7px 0px 6px 8px") + u'}',
        u"    h3 {"_s + heading(Frmt::Heading2, "5px 0px 4px 8px") + u'}',
        u"    h5 {"_s + heading(Frmt::Heading3, "3px 0px 2px 8px") + u'}',
        u"    div {margin: 4px 0px 2px 0px;}"_s,
        u"    table {border-collapse:collapse;}"_s,
        u"    tr {text-align:left;vertical-align:top;}"_s,
        u"    td {padding:3px;}"_s,
        u"    li {margin:4px 0px 2px 0px;}"_s,
        u"    img {border:0px;}"_s,
    };
    // By key, then by the number as written (01 before 02, 99 before 100).
    std::vector<ClassEntry> classes = m_classes;
    const auto written = [](int number) { return u"%1"_s.arg(number, 2, 10, QChar(u'0')); };
    std::stable_sort(classes.begin(), classes.end(), [&](const ClassEntry &a, const ClassEntry &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return written(a.number) < written(b.number);
    });
    for (const ClassEntry &entry : classes)
        lines.append(u"    "_s + entry.key + written(entry.number) + u" {"_s + trimBlanks(entry.style) + u'}');
    lines.append(u"</style>"_s);
    return lines.join(kCrLf) + kCrLf;
}

// Step 10. The title is text: it is escaped, and nothing in it is read as a line end.
QString yHtm::hsPage(const QString &sheet, const QString &title) const
{
    return u"<!DOCTYPE html PUBLIC '-//W3C//DTD HTML 4.01 Transitional//EN' "
           u"'http://www.w3.org/TR/html4/loose.dtd'>"_s
           + kCrLf + u"<html>"_s + kCrLf + u"<head>"_s + kCrLf
           + u"<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>"_s + kCrLf + sheet
           + u"<title>"_s + title.toHtmlEscaped() + u"</title>"_s + kCrLf + u"</head>"_s;
}

QString yHtm::HsFName(QString &sNoC)
{
    sNoC = trimBlanks(sNoC);
    const QString name = sNoC.size() < 3 ? sNoC.rightJustified(3, u'0') : sNoC;
    if (name.endsWith(u".htm"_s, Qt::CaseInsensitive) || name.endsWith(u".html"_s, Qt::CaseInsensitive))
        return name;
    return name + u".htm"_s;
}

long yHtm::hsNext(long from, const QString &tag) const
{
    const long count = long(m_lines.size());
    if (from < -1 || from >= count)
        return -1;
    for (long at = from + 1; at < count; ++at) {
        const hsLine &line = m_lines[std::size_t(at)];
        if (!line.bLnDel && (tag.isEmpty() || line.sLnTag == tag))
            return at;
    }
    return -1;
}

bool yHtm::isTag(long at, const QString &tag) const
{
    return at >= 0 && at < long(m_lines.size()) && m_lines[std::size_t(at)].sLnTag == tag;
}

}  // namespace documents
