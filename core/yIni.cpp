#include "core/yIni.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/WholeFile.h"
#include "core/XmlText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>

namespace core {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRoot = QStringLiteral("運用");
const QString kRootEnd = QStringLiteral("</運用>");
const QString kGroupIndent = QStringLiteral("   ");

QString startTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString endTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

void log(const QString &procedure, const QString &message)
{
    DiagnosticLog::write(QStringLiteral("yIni"), procedure, message);
}

// The file re-saved as UTF-8 by a text editor (with or without its byte-order mark): Japanese
// CP932 text is practically never valid UTF-8, as its lead bytes and half-width kana are UTF-8
// continuation bytes, so valid UTF-8 beyond ASCII is taken as UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = marked ? bytes.mid(3) : bytes;
    if (!marked && std::all_of(body.begin(), body.end(), [](char c) { return uchar(c) < 0x80; }))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    // Written back as CP932, the file's declaration must say so.
    static const QRegularExpression declared(QStringLiteral(R"(^(<\?xml[^>]*encoding=)(['"])[^'"]*\2)"));
    text.replace(declared, QStringLiteral("\\1'Shift-JIS'"));
    return text;
}

// Groups and keys are found by searching the text for "<name>" and "</name>": a file that loads
// must be one where the first of each is the element's own, or a value written into it would
// not read back. So every tag is written plainly (no attributes or blanks inside it), no element
// lies inside one of its own name, and no comment, processing instruction, CDATA section or
// document type holds a "<" that a search could take for a tag; an empty element ("<a/>") is
// never found and may be written any way. Why the token breaks that, or ""; open holds the
// elements the token lies in, an empty one as "".
QString textSearchFault(const QXmlStreamReader &xml, const QString &text, QStringList &open)
{
    const auto writtenAs = [&](const QString &tag) {
        return QStringView(text).left(xml.characterOffset()).endsWith(tag);
    };
    const QString name = xml.qualifiedName().toString();
    switch (xml.tokenType()) {
    case QXmlStreamReader::StartElement:
        if (writtenAs(QStringLiteral("/>"))) {
            open << QString();
            break;
        }
        if (!writtenAs(startTag(name)))
            return QStringLiteral("its tag <%1> carries attributes or blanks").arg(name);
        if (open.contains(name))
            return QStringLiteral("an element <%1> lies inside another of its name").arg(name);
        open << name;
        break;
    case QXmlStreamReader::EndElement:
        if (!open.takeLast().isEmpty() && !writtenAs(endTag(name)))
            return QStringLiteral("its end tag of <%1> carries blanks").arg(name);
        break;
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::ProcessingInstruction:
        if (xml.text().contains(u'<') || xml.processingInstructionData().contains(u'<'))
            return QStringLiteral("a comment or processing instruction holds a \"<\"");
        break;
    case QXmlStreamReader::Characters:
        if (xml.isCDATA() && xml.text().contains(u'<'))
            return QStringLiteral("a CDATA section holds a \"<\"");
        break;
    case QXmlStreamReader::DTD:
        return QStringLiteral("it has a document type");
    default:
        break;
    }
    return QString();
}

// Why the bytes cannot be this file's text, or "" when they can; text receives the text.
QString readFileText(const QByteArray &bytes, QString &text)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("written in UTF-16, not CP932");
    if (std::optional<QString> utf8 = utf8Text(bytes)) {
        text = *utf8;
    } else {
        bool ok = false;
        text = cp932::decode(bytes, &ok);
        if (!ok)
            return QStringLiteral("not valid CP932 text");
    }

    QXmlStreamReader xml(text);
    bool rootSeen = false;
    QStringList open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && !rootSeen) {
            if (xml.name() != kRoot)
                return QStringLiteral("its root element is not <運用>");
            rootSeen = true;
        }
        if (const QString fault = textSearchFault(xml, text, open); !fault.isEmpty())
            return fault;
    }
    if (xml.hasError())
        return QStringLiteral("not well-formed (line %1: %2)")
            .arg(xml.lineNumber())
            .arg(xml.errorString());
    if (!rootSeen)
        return QStringLiteral("it has no <運用> element");
    return QString();
}

// A group is either key lines ("<key>value</key>"), whose values carry their own entities,
// or a free text that a caller stores whole, which is escaped and unescaped as a whole.
bool isKeyLines(const QString &groupText)
{
    static const QRegularExpression keyLine(
        QStringLiteral(R"(^\s*<([^<>/\s]+)>[^<>]*</\1>\s*$)"));
    bool anyLine = false;
    for (const QStringView line : QStringView(groupText).split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        if (!keyLine.match(line.toString()).hasMatch())
            return false;
        anyLine = true;
    }
    return anyLine;
}

QString toStoredForm(const QString &groupText)
{
    return isKeyLines(groupText) ? groupText : xmltext::escape(groupText);
}

QString fromStoredForm(const QString &storedText)
{
    return storedText.contains(u'<') ? storedText : xmltext::unescape(storedText);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A group's text is its content less the layout around it: the line break after the start tag
// (CR LF, LF or CR) and the indent before the end tag. The file may have been saved with other
// line ends or indented anew; the text itself is never cut.
QString groupBody(QStringView content)
{
    qsizetype from = 0;
    while (from < content.size() && isBlank(content[from]))
        ++from;
    if (content.sliced(from).startsWith(u"\r\n"))
        from += 2;
    else if (from < content.size() && (content[from] == u'\n' || content[from] == u'\r'))
        from += 1;
    else
        from = 0;
    qsizetype to = content.size();
    while (to > from && isBlank(content[to - 1]))
        --to;
    return content.sliced(from, to - from).toString();
}

Variant typedValue(const QString &stored, const Variant &vDef)
{
    const QString kind = vDef.typeName();
    if (stored.isEmpty())
        return vDef;
    if (kind == u"string")
        return stored;
    if (kind == u"boolean") {
        const std::optional<bool> flag = toBoolean(stored);
        return flag ? Variant(*flag) : vDef;
    }
    if (kind == u"date") {
        const std::optional<double> date = toDate(stored);
        return date ? Variant::date(*date) : vDef;
    }
    return Val(stored);
}

std::unique_ptr<yIni> &programInstance()
{
    static std::unique_ptr<yIni> ini;
    return ini;
}

}  // namespace

yIni &yIni::instance()
{
    std::unique_ptr<yIni> &ini = programInstance();
    if (!ini)
        ini = std::make_unique<yIni>();
    return *ini;
}

void yIni::release()
{
    programInstance().reset();
}

void yIni::GetTxt(const QString &sFL, bool *bOk)
{
    if (bOk)
        *bOk = false;
    m_text.clear();
    m_damagedCopyPending = false;
    m_damaged = false;
    m_damagedCopy.clear();
    m_unreadable = false;
    m_file = sFL;
    static const QRegularExpression devName(QStringLiteral("_DV\\.xml"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch dev = devName.match(m_file);
    if (dev.hasMatch())
        m_file.replace(dev.capturedStart(), dev.capturedLength(), QStringLiteral(".xml"));

    QFile file(m_file);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            log(QStringLiteral("GetTxt"), m_file + QStringLiteral(": ") + file.errorString());
            m_unreadable = true;
            return;
        }
        const QByteArray bytes = file.readAll();
        QString text;
        const QString fault = bytes.isEmpty() ? QString() : readFileText(bytes, text);
        if (bytes.isEmpty()) {
            log(QStringLiteral("GetTxt"), m_file + QStringLiteral(" is empty; defaults apply"));
        } else if (!fault.isEmpty()) {
            log(QStringLiteral("GetTxt"),
                m_file + QStringLiteral(" cannot be read (") + fault + QStringLiteral("); defaults apply"));
            m_damaged = true;
            m_damagedCopyPending = !keepDamagedFile();
        } else {
            m_text = text;
        }
    } else {
        log(QStringLiteral("GetTxt"), m_file + QStringLiteral(" not found; defaults apply"));
        if (WriteFailure failure; !writeWholeFile(m_file, QByteArray(), failure)) {
            log(QStringLiteral("GetTxt"), m_file + QStringLiteral(": ") + failure.reason);
            return;
        }
    }

    if (m_text.isEmpty())
        m_text = sMkElm(Skeleton, kRoot, kCrLf);
    if (bOk)
        *bOk = true;
}

void yIni::SetTxt(bool *bOk, QString *reason)
{
    if (m_file.isEmpty())
        return;
    if (bOk)
        *bOk = false;
    const auto refuse = [&](const QString &logged, const QString &said) {
        log(QStringLiteral("SetTxt"), m_file + logged);
        if (reason)
            *reason = said;
    };
    if (m_unreadable) {
        refuse(QStringLiteral(" kept: it could not be read, so it is not replaced"),
               QStringLiteral("読み込めなかったﾌｧｲﾙは置き換えません"));
        return;
    }
    // A damaged file is never overwritten before a copy of it is safe.
    if (m_damagedCopyPending)
        m_damagedCopyPending = !keepDamagedFile();
    if (m_damagedCopyPending) {
        refuse(QStringLiteral(" kept: no copy of the damaged file could be made"),
               QStringLiteral("壊れたﾌｧｲﾙの控えが作れないため置き換えません"));
        return;
    }
    if (WriteFailure failure; !writeWholeFile(m_file, cp932::encode(m_text), failure)) {
        refuse(QStringLiteral(": ") + failure.reason, failure.reason);
        return;
    }
    if (bOk)
        *bOk = true;
}

QString yIni::GetTitle(const QString &sDef) const
{
    const QString open = startTag(QStringLiteral("APP.NAME"));
    const qsizetype start = m_text.indexOf(open);
    const qsizetype end = m_text.indexOf(endTag(QStringLiteral("APP.NAME")));
    if (start < 0 || end < start + open.size())
        return sDef;
    return xmltext::unescape(m_text.mid(start + open.size(), end - start - open.size()));
}

void yIni::GetGtx(const QString &sGp, QString *vGTx)
{
    m_group = sGp;
    m_groupText = sGtElm(Group, sGp);
    if (vGTx)
        *vGTx = fromStoredForm(m_groupText);
}

Variant yIni::vGtVal(const QString &sKy, const Variant &vDef)
{
    return typedValue(xmltext::unescape(sGtElm(Key, sKy)), vDef);
}

void yIni::SetVal(const QString &sKy, const Variant &vVL)
{
    const QString value = xmltext::escape(CStr(vVL));
    const QString open = startTag(sKy);
    const qsizetype start = m_groupText.indexOf(open);
    const qsizetype end = start < 0 ? -1 : m_groupText.indexOf(endTag(sKy), start + open.size());
    if (end >= 0) {
        m_groupText.replace(start + open.size(), end - start - open.size(), value);
        return;
    }
    m_groupText += sMkElm(KeyElement, sKy, value);
}

void yIni::SetGtx(const QString &sGkyR, const QString &sGtxR)
{
    if (!sGkyR.isEmpty())
        m_group = sGkyR;
    if (!sGtxR.isEmpty())
        m_groupText = toStoredForm(sGtxR);
    if (m_text.isEmpty())
        m_text = sMkElm(Skeleton, kRoot, kCrLf);

    // The group's content is replaced whole, in the file's own layout, however it was laid out.
    const QString open = startTag(m_group);
    const qsizetype start = m_text.indexOf(open);
    const qsizetype end = start < 0 ? -1 : m_text.indexOf(endTag(m_group), start + open.size());
    if (end >= 0) {
        const qsizetype from = start + open.size();
        m_text.replace(from, end - from, kCrLf + m_groupText + kGroupIndent);
        return;
    }
    const QString element = sMkElm(GroupElement, m_group, m_groupText);
    const qsizetype rootEnd = m_text.indexOf(kRootEnd);
    if (rootEnd >= 0)
        m_text.insert(rootEnd, element);
    else
        m_text += element + kRootEnd;  // a text that lost its root end gets it back
}

QString yIni::sGtElm(ElementKind kind, const QString &name)
{
    const QString &text = kind == Group ? m_text : m_groupText;
    const QString open = startTag(name);
    const qsizetype start = text.indexOf(open);
    const qsizetype end = text.indexOf(endTag(name));
    if (text.isEmpty() || (start < 0 && end < 0))
        return QString();
    if (start < 0 || end < start) {
        reportDamagedElement(name);
        return QString();
    }
    const QStringView content = QStringView(text).sliced(start + open.size(), end - start - open.size());
    return kind == Key ? content.toString() : groupBody(content);
}

QString yIni::sMkElm(TemplateKind kind, const QString &name, const QString &body)
{
    switch (kind) {
    case Skeleton:
        return QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>") + kCrLf + startTag(name)
               + body + endTag(name);
    case GroupElement:
        return kGroupIndent + startTag(name) + kCrLf + body + kGroupIndent + endTag(name) + kCrLf;
    case KeyElement:
        return QStringLiteral("      ") + startTag(name) + body + endTag(name) + kCrLf;
    }
    return QString();
}

bool yIni::keepDamagedFile()
{
    const QString base = m_file + QStringLiteral(".bad");
    for (int n = 1; n <= 99; ++n) {
        const QString copy = n == 1 ? base : base + QLatin1Char('.') + QString::number(n);
        if (QFileInfo::exists(copy))
            continue;
        // The settings are the user's own: so is their copy.
        if (WriteFailure failure; copyWholeFile(m_file, copy, failure, FileAccess::OwnerOnly)) {
            m_damagedCopy = copy;
            log(QStringLiteral("GetTxt"), QStringLiteral("damaged settings kept as ") + copy);
            return true;
        }
        break;
    }
    return false;
}

void yIni::reportDamagedElement(const QString &name) const
{
    Sys::syMsgBox(startTag(name) + QStringLiteral(" の設定が読み込めません\r") + QStringLiteral("ﾕｰｻﾞｰ環境ﾌｧｲﾙ(")
                      + m_file + QStringLiteral(") が破損しています"),
                  nullptr, QString());
}

}  // namespace core
