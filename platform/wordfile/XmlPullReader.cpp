/*
 * Parses an XML part held in memory into a stream of tokens, with names resolved to numbers for
 * the caller's namespaces. The constructor brings the bytes to UTF-8 and checks them once, so that
 * the scanning functions can work byte by byte; readNext then moves m_pos over one piece of markup
 * or text at a time. m_open and m_bindings hold the open elements and the namespaces in force, and
 * closeElement shrinks both together. Text and attributes mostly point into the reader's own bytes
 * and are to be used before the next readNext. The first failure is kept and ends the stream.
 */
#include "platform/wordfile/XmlPullReader.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

// Short names compare faster in place than through a call.
bool same(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool isNamespaceDeclaration(QByteArrayView name)
{
    // The first letter rules out most names before the longer comparisons. A name like xmlnsfoo
    // stays an ordinary attribute, since a declaration is xmlns alone or with a colon after it.
    return name.startsWith('x') && (is(name, "xmlns") || name.startsWith("xmlns:"));
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr bool isNameStart(unsigned char c)
{
    // The colon is included so that a prefixed name is read in one go; resolve splits it later.
    // Bytes from 0x80 up belong to multi-byte characters, whose form checkBytes has verified.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

// The bytes a name may go on with, as a table: names are most of what a part holds.
constexpr std::array<bool, 256> NameCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = isNameStart(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    return table;
}();

bool isNameChar(unsigned char c)
{
    return NameCharacters[c];
}

// What XML 1.0 lets a character reference name.
bool isXmlCharacter(char32_t c)
{
    // The gaps are NUL and most other control characters, the surrogates, U+FFFE and U+FFFF, so
    // decode refuses a reference to code 0.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(QByteArray &out, char32_t c)
{
    // The caller has already checked the code point, so nothing is refused here. U+20AC takes the
    // three-byte form and becomes E2 82 AC.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `p`, or 0: no overlong forms, surrogates,
// code points past U+10FFFF or the two non-characters XML leaves out.
int utf8Length(const unsigned char *p, qsizetype left)
{
    const unsigned char c = p[0];
    // The bound is tested before the byte, so a sequence cut off at the end of the data gives 0
    // and nothing past it is read.
    auto continuation = [&](int i) { return i < left && (p[i] & 0xC0) == 0x80; };
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte sequences start at C2.
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // The second byte decides: after E0 a value below A0 would fit in two bytes, and after ED
        // one from A0 up is a surrogate. ED 9F BF, which is U+D7FF, still passes.
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 0;
        if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)
            return 0;  // U+FFFE and U+FFFF, which XML leaves out
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // F0 followed by less than 90 would fit in three bytes. F4 8F BF BF is U+10FFFF, the last
        // code point, so 90 or more after F4 lies past the end.
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

}  // namespace

QString XmlPullReader::utf8Text(QByteArrayView bytes)
{
    // Without the flag the decoder would drop a U+FEFF at the start, but here it is part of the
    // content.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// ---- attributes ----

const XmlPullReader::Attribute *XmlPullReader::Attributes::find(int ns, QByteArrayView name) const
{
    // The result points into the list, which startElement clears for each new element.
    for (const Attribute &a : m_list)
        if (a.ns == ns && same(a.name, name))
            return &a;
    return nullptr;
}

QByteArrayView XmlPullReader::Attributes::value(int ns, QByteArrayView name) const
{
    const Attribute *a = find(ns, name);
    // A missing attribute and one with an empty value both come out as an empty view; has tells
    // them apart.
    return a ? QByteArrayView(a->value) : QByteArrayView();
}

bool XmlPullReader::Attributes::has(int ns, QByteArrayView name) const
{
    return find(ns, name) != nullptr;
}

QString XmlPullReader::Attributes::string(int ns, QByteArrayView name) const
{
    return utf8Text(value(ns, name));
}

int XmlPullReader::Attributes::number(int ns, QByteArrayView name, int fallback) const
{
    const Attribute *a = find(ns, name);
    if (!a)
        return fallback;
    bool ok = false;
    // A value that is no whole number or does not fit an int gives the fallback, just like a
    // missing attribute: " 12 " is 12, while "12pt" is the fallback.
    const int n = QByteArrayView(a->value).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

XmlPullReader::Attributes XmlPullReader::Attributes::detached() const
{
    Attributes copy;
    copy.m_list.reserve(m_list.size());
    // The attributes may only refer to the reader's bytes, so name and value are copied byte for
    // byte here. The result can be kept after the reader has moved on or is gone.
    for (const Attribute &a : m_list)
        copy.m_list.push_back({a.ns, QByteArray(a.name.constData(), a.name.size()), QByteArray(a.value.constData(), a.value.size())});
    return copy;
}

// ---- the reader ----

XmlPullReader::XmlPullReader(const QByteArray &bytes, const std::vector<QByteArray> &namespaces, int maxDepth)
    : m_bytes(bytes), m_namespaces(namespaces), m_maxDepth(maxDepth)
{
    // This has to come before m_data is taken, since removing a byte order mark or converting
    // replaces m_bytes. m_data and m_size are set even after a failure because lineNumber reads
    // them.
    prepareEncoding();
    m_data = m_bytes.constData();
    m_size = m_bytes.size();
    // After a failed conversion the bytes are still in the foreign encoding, and checkBytes would
    // overwrite m_errorAt although fail keeps the first message.
    if (m_failure == Failure::None)
        checkBytes();
    m_open.reserve(64);
    m_raw.reserve(16);
}

// Parts are UTF-8 as a rule; one in UTF-16 or in an encoding its declaration names is read as
// its UTF-8 form.
void XmlPullReader::prepareEncoding()
{
    QByteArrayView view(m_bytes);
    // This mark settles the encoding whatever the declaration says. It must be removed, or
    // readNext would take it for text outside the root element.
    if (view.startsWith("\xEF\xBB\xBF")) {
        m_bytes = m_bytes.mid(3);
        return;
    }
    QString encoding;
    if (view.startsWith("\xFE\xFF") || view.startsWith("\xFF\xFE")) {
        encoding = u"UTF-16"_s;
    } else if (view.startsWith("<?xml")) {
        const qsizetype end = view.indexOf("?>");
        // Only the declaration is searched, so the word encoding in the content does not count.
        // Without a closing mark the view is empty and the part is taken as UTF-8.
        const QByteArrayView declaration = view.first(end < 0 ? 0 : end);
        const qsizetype at = declaration.indexOf("encoding");
        if (at >= 0) {
            // The word encoding has eight letters, so in encoding='UTF-8' the equals sign is at +
            // 8 and the quote at + 9. The value must close with the same kind of quote.
            qsizetype open = at + 8;
            while (open < declaration.size() && (isSpace(declaration[open]) || declaration[open] == '='))
                ++open;
            if (open < declaration.size() && (declaration[open] == '"' || declaration[open] == '\'')) {
                const qsizetype close = declaration.indexOf(declaration[open], open + 1);
                if (close > open)
                    encoding = QString::fromLatin1(declaration.sliced(open + 1, close - open - 1));
            }
        }
    }
    if (encoding.isEmpty() || encoding.compare(u"UTF-8"_s, Qt::CaseInsensitive) == 0)
        return;
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid()) {
        fail(u"the encoding %1 cannot be read"_s.arg(encoding));
        return;
    }
    const QString text = decoder.decode(m_bytes);
    if (decoder.hasError()) {
        fail(u"bytes that are not %1"_s.arg(encoding));
        return;
    }
    // The converted text still carries a declaration with the old encoding; readNext passes over
    // it as a processing instruction.
    m_bytes = text.toUtf8();
}

// Every byte is well-formed UTF-8 and no control character XML leaves out.
bool XmlPullReader::checkBytes()
{
    const auto *p = reinterpret_cast<const unsigned char *>(m_data);
    qsizetype i = 0;
    while (i < m_size) {
        if (i + 8 <= m_size) {
            quint64 word;
            // The copy allows any alignment. In the test below 0x41 less 0x20 leaves 0x21 with its
            // high bit clear, while a line feed, 0x0A, wraps to 0xEA and sets it. A word that
            // fails the test is not yet an error: one character is checked by itself, then the
            // next word is tried from there.
            std::memcpy(&word, p + i, 8);
            constexpr quint64 High = 0x8080808080808080ULL;
            // No byte with its high bit set and none below 0x20: eight plain characters.
            if (!(word & High) && !((word - 0x2020202020202020ULL) & ~word & High)) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                // Parsing has not begun and m_pos has not moved, so the place of the bad byte is
                // recorded here for lineNumber.
                m_errorAt = i;
                fail(u"a control character the XML cannot hold"_s);
                return false;
            }
            ++i;
            continue;
        }
        const int length = utf8Length(p + i, m_size - i);
        if (length == 0) {
            m_errorAt = i;
            fail(u"bytes that are no UTF-8 or no character XML allows"_s);
            return false;
        }
        i += length;
    }
    return true;
}

XmlPullReader::Token XmlPullReader::fail(const QString &why, Failure failure)
{
    // Later failures do not replace the first one. An m_errorAt of 0 counts as not set, so a place
    // recorded by checkBytes is kept.
    if (m_failure == Failure::None) {
        m_failure = failure;
        m_error = why;
        if (m_errorAt == 0)
            m_errorAt = m_pos;
    }
    // Token functions can return this result directly. The bool functions return false instead,
    // and their callers then return m_token, which is Invalid by that time.
    m_token = Token::Invalid;
    return m_token;
}

qint64 XmlPullReader::lineNumber() const
{
    const qsizetype at = std::min(m_failure != Failure::None ? m_errorAt : m_pos, m_size);
    return 1 + std::count(m_data, m_data + at, '\n');
}

void XmlPullReader::skipSpace()
{
    while (m_pos < m_size && isSpace(m_data[m_pos]))
        ++m_pos;
}

bool XmlPullReader::name(QByteArrayView &out)
{
    const qsizetype start = m_pos;
    // When no name starts here, neither m_pos nor out changes.
    if (m_pos >= m_size || !isNameStart(static_cast<unsigned char>(m_data[m_pos])))
        return false;
    ++m_pos;
    while (m_pos < m_size && isNameChar(static_cast<unsigned char>(m_data[m_pos])))
        ++m_pos;
    out = QByteArrayView(m_data + start, m_pos - start);
    return true;
}

bool XmlPullReader::skipPast(QByteArrayView terminator)
{
    // Without a terminator m_pos stays put, so the failure is reported where the unclosed piece
    // begins and not at the end of the data.
    const qsizetype at = QByteArrayView(m_data, m_size).indexOf(terminator, m_pos);
    if (at < 0)
        return false;
    m_pos = at + terminator.size();
    return true;
}

XmlPullReader::Token XmlPullReader::readNext()
{
    // Invalid and EndDocument are final: further calls return the same token and read nothing.
    if (m_failure != Failure::None)
        return m_token = Token::Invalid;
    if (m_token == Token::EndDocument)
        return m_token;
    // A self-closing element was reported as a start; its end follows here without reading a byte,
    // so callers see the same pair as for separate tags.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        return closeElement();
    }
    // Comments and processing instructions yield no token but do split text: "ab", a comment and
    // "cd" arrive as two Characters tokens, which the caller has to join.
    while (true) {
        if (m_pos >= m_size) {
            if (!m_open.empty())
                return fail(u"the part ends before its element %1 does"_s.arg(QString::fromUtf8(m_open.back().qualifiedName)));
            if (!m_rootSeen)
                return fail(u"the part has no element"_s);
            return m_token = Token::EndDocument;
        }
        if (m_data[m_pos] != '<') {
            if (!m_open.empty())
                return characters();
            skipSpace();
            if (m_pos < m_size && m_data[m_pos] != '<')
                return fail(u"text outside the document's element"_s);
            continue;
        }
        const QByteArrayView rest(m_data + m_pos, m_size - m_pos);
        // A '<' as the very last byte gives NUL and goes to startElement, which fails for want of
        // a name.
        const char next = rest.size() > 1 ? rest[1] : '\0';
        if (next == '/')
            return endElement();
        if (next != '?' && next != '!')
            return startElement();
        if (next == '?') {
            if (!skipPast("?>"))
                return fail(u"a processing instruction without its end"_s);
            continue;
        }
        if (rest.startsWith("<!--")) {
            // The search starts behind the opening mark, so that its two dashes cannot serve as
            // part of the closing one.
            m_pos += 4;
            if (!skipPast("-->"))
                return fail(u"a comment without its end"_s);
            continue;
        }
        if (rest.startsWith("<![CDATA["))
            return cdata();
        // With DTDs refused no entity can be declared, which is why decode needs only the five
        // built-in ones.
        if (rest.startsWith("<!DOCTYPE"))
            return fail(u"a part declares a DTD"_s, Failure::Dtd);
        return fail(u"markup that is no element"_s);
    }
}

XmlPullReader::Token XmlPullReader::startElement()
{
    if (m_open.empty() && m_rootSeen)
        return fail(u"a second document element"_s);
    ++m_pos;
    QByteArrayView qualifiedName;
    if (!name(qualifiedName))
        return fail(u"an element without a name"_s);
    // Tested before the element is added, so m_maxDepth elements may be open at once and the next
    // one fails. This bounds m_open however the part is nested.
    if (int(m_open.size()) >= m_maxDepth)
        return fail(u"elements nest deeper than %1"_s.arg(m_maxDepth), Failure::TooDeep);
    // The depth this element will have once it is on m_open. Its bindings are stored with that
    // number so that closeElement can find them.
    const int depth = int(m_open.size()) + 1;
    // The attributes as written; the namespaces they declare apply to the element's own name.
    m_raw.clear();
    bool empty = false;
    while (true) {
        const qsizetype before = m_pos;
        skipSpace();
        if (m_pos >= m_size)
            return fail(u"an element's start without its end"_s);
        if (m_data[m_pos] == '>') {
            ++m_pos;
            break;
        }
        if (m_data[m_pos] == '/') {
            if (m_pos + 1 >= m_size || m_data[m_pos + 1] != '>')
                return fail(u"a '/' inside an element's start"_s);
            m_pos += 2;
            empty = true;
            break;
        }
        // An unmoved m_pos means there was no white space, so an attribute directly behind the
        // closing quote of another is refused.
        QByteArrayView attributeName;
        if (m_pos == before || !name(attributeName))
            return fail(u"an attribute without a name"_s);
        skipSpace();
        if (m_pos >= m_size || m_data[m_pos] != '=')
            return fail(u"an attribute without a value"_s);
        ++m_pos;
        skipSpace();
        if (m_pos >= m_size || (m_data[m_pos] != '"' && m_data[m_pos] != '\''))
            return fail(u"an attribute value without quotes"_s);
        const char quote = m_data[m_pos++];
        const qsizetype start = m_pos;
        // One pass finds the end and whether anything needs replacing.
        bool plain = true;
        while (m_pos < m_size && m_data[m_pos] != quote) {
            const char c = m_data[m_pos++];
            if (c == '<')
                return fail(u"a '<' inside an attribute value"_s);
            if (c == '&' || c == '\r' || c == '\n' || c == '\t')
                plain = false;
        }
        if (m_pos >= m_size)
            return fail(u"an attribute value without its end"_s);
        const QByteArrayView raw(m_data + start, m_pos - start);
        ++m_pos;
        m_raw.push_back({attributeName, raw, plain});
        if (isNamespaceDeclaration(attributeName)) {
            QByteArray uri;
            if (!decode(raw, true, uri))
                return m_token;
            // For xmlns:w the prefix is w, from index 6 on; for xmlns alone it is empty and stands
            // for the default namespace. Only the default may be given an empty value, which puts
            // unprefixed elements back in no namespace.
            const QByteArrayView prefix = attributeName.size() > 5 ? attributeName.sliced(6) : QByteArrayView();
            if (attributeName.size() > 5 && (prefix.isEmpty() || uri.isEmpty()))
                return fail(u"a namespace prefix without a namespace"_s);
            m_bindings.push_back({prefix, uri.isEmpty() ? NoNamespace : namespaceOf(uri), depth});
        }
    }
    int ns = NoNamespace;
    QByteArrayView local;
    if (!resolve(qualifiedName, true, ns, local))
        return m_token;
    m_attributes.m_list.clear();
    // A second pass is needed because a prefix may be declared after the attribute that uses it.
    for (const RawAttribute &raw : m_raw) {
        if (isNamespaceDeclaration(raw.qualifiedName))
            continue;
        Attribute attribute;
        QByteArrayView attributeLocal;
        if (!resolve(raw.qualifiedName, false, attribute.ns, attributeLocal))
            return m_token;
        // No copy is made: the name, and the value if it is plain, refer to the reader's bytes.
        // Whatever must last longer goes through detached.
        attribute.name = QByteArray::fromRawData(attributeLocal.data(), attributeLocal.size());
        if (raw.plain)
            attribute.value = QByteArray::fromRawData(raw.raw.data(), raw.raw.size());
        else if (!decode(raw.raw, true, attribute.value))
            return m_token;
        m_attributes.m_list.push_back(std::move(attribute));
    }
    const std::vector<Attribute> &list = m_attributes.m_list;
    if (list.size() > 1 && list.size() <= 8) {
        for (std::size_t i = 1; i < list.size(); ++i)
            for (std::size_t k = 0; k < i; ++k)
                if (list[i].ns == list[k].ns && same(list[i].name, list[k].name))
                    return fail(u"the attribute %1 twice"_s.arg(QString::fromUtf8(list[i].name)));
    } else if (list.size() > 8) {
        // Each attribute once; sorted first when there are many, so that a hostile list stays cheap.
        std::vector<const Attribute *> sorted;
        // Pointers are sorted, not the attributes, so the list keeps the order of the document.
        sorted.reserve(list.size());
        for (const Attribute &a : list)
            sorted.push_back(&a);
        std::sort(sorted.begin(), sorted.end(), [](const Attribute *a, const Attribute *b) {
            return a->ns != b->ns ? a->ns < b->ns : a->name < b->name;
        });
        for (std::size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i - 1]->ns == sorted[i]->ns && sorted[i - 1]->name == sorted[i]->name)
                return fail(u"the attribute %1 twice"_s.arg(QString::fromUtf8(sorted[i]->name)));
    }
    m_open.push_back({qualifiedName, ns, local});
    m_rootSeen = true;
    m_ns = ns;
    m_name = local;
    m_pendingEnd = empty;
    return m_token = Token::StartElement;
}

XmlPullReader::Token XmlPullReader::endElement()
{
    m_pos += 2;
    QByteArrayView qualifiedName;
    if (!name(qualifiedName))
        return fail(u"an element's end without a name"_s);
    skipSpace();
    if (m_pos >= m_size || m_data[m_pos] != '>')
        return fail(u"an element's end without '>'"_s);
    ++m_pos;
    // Names are compared as written, prefix included, so a different prefix for the same namespace
    // does not close the element.
    if (m_open.empty() || !same(m_open.back().qualifiedName, qualifiedName))
        return fail(u"the end of %1 where no such element is open"_s.arg(QString::fromUtf8(qualifiedName)));
    return closeElement();
}

// Ends the innermost open element, and the namespaces it declared with it.
XmlPullReader::Token XmlPullReader::closeElement()
{
    // The order matters: the bindings go while m_open.size() is still this element's depth, and
    // the fields are copied before pop_back ends the reference. Closing an element at depth 3
    // drops the bindings marked 3 and keeps those of 1 and 2.
    const Open &open = m_open.back();
    m_ns = open.ns;
    m_name = open.name;
    while (!m_bindings.empty() && m_bindings.back().depth == int(m_open.size()))
        m_bindings.pop_back();
    m_open.pop_back();
    return m_token = Token::EndElement;
}

XmlPullReader::Token XmlPullReader::characters()
{
    const qsizetype start = m_pos;
    bool plain = true;
    while (m_pos < m_size && m_data[m_pos] != '<') {
        // Only a reference or a CR calls for a decoded copy; line feeds and tabs stay as they are
        // in text.
        if (m_data[m_pos] == '&' || m_data[m_pos] == '\r')
            plain = false;
        ++m_pos;
    }
    const QByteArrayView raw(m_data + start, m_pos - start);
    if (plain) {
        m_text = raw;
        return m_token = Token::Characters;
    }
    if (!decode(raw, false, m_decoded))
        return m_token;
    // The view refers to m_decoded, which the next text that needs decoding overwrites.
    m_text = m_decoded;
    return m_token = Token::Characters;
}

XmlPullReader::Token XmlPullReader::cdata()
{
    if (m_open.empty())
        return fail(u"CDATA outside the document's element"_s);
    m_pos += 9;
    const qsizetype start = m_pos;
    if (!skipPast("]]>"))
        return fail(u"CDATA without its end"_s);
    // skipPast has left m_pos behind the closing mark, so its three characters are taken off. An
    // ampersand is plain content here, so decode must not be used.
    const QByteArrayView raw(m_data + start, m_pos - 3 - start);
    if (!raw.contains('\r')) {
        m_text = raw;
        return m_token = Token::Characters;
    }
    m_decoded.clear();
    // A CR before an LF is dropped and a lone CR becomes LF: a CR LF b CR c is read as a LF b LF
    // c.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r')
            m_decoded += raw[i];
        else if (i + 1 >= raw.size() || raw[i + 1] != '\n')
            m_decoded += '\n';
    }
    m_text = m_decoded;
    return m_token = Token::Characters;
}

// Entities and character references replaced, line ends made LF; in an attribute value every
// white-space character written as such becomes a space, as XML normalises them.
bool XmlPullReader::decode(QByteArrayView raw, bool attribute, QByteArray &out)
{
    const bool plain = !raw.contains('&') && !raw.contains('\r') && (!attribute || (!raw.contains('\n') && !raw.contains('\t')));
    if (plain) {
        // out only refers to the bytes of raw here and must not outlive them.
        out = QByteArray::fromRawData(raw.data(), raw.size());
        return true;
    }
    out.clear();
    // Enough for the whole result, since a reference is always longer than the UTF-8 it stands
    // for.
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                continue;  // the LF that follows stands for both
            out += attribute ? ' ' : '\n';
        } else if (attribute && (c == '\n' || c == '\t')) {
            out += ' ';
        } else if (c != '&') {
            out += c;
        } else {
            const qsizetype end = raw.indexOf(';', i + 1);
            // Up to eleven characters may stand between '&' and ';'. The highest code point,
            // written #x10FFFF, takes nine, which leaves room for two leading zeros.
            if (end < 0 || end - i > 12) {
                fail(u"an '&' that starts no reference"_s);
                return false;
            }
            const QByteArrayView reference = raw.sliced(i + 1, end - i - 1);
            // Reading goes on behind the semicolon, so replaced text is not decoded again: an
            // escaped ampersand followed by "lt;" stays those four characters.
            i = end;
            if (reference == "lt") {
                out += '<';
            } else if (reference == "gt") {
                out += '>';
            } else if (reference == "amp") {
                out += '&';
            } else if (reference == "apos") {
                out += '\'';
            } else if (reference == "quot") {
                out += '"';
            } else if (reference.startsWith('#')) {
                const bool hex = reference.size() > 1 && reference[1] == 'x';
                const QByteArrayView digits = reference.sliced(hex ? 2 : 1);
                // Each digit is checked first because toUInt by itself would also accept a sign or
                // white space around the number.
                bool ok = !digits.isEmpty();
                for (char d : digits)
                    ok = ok && (hex ? std::isxdigit(static_cast<unsigned char>(d)) : std::isdigit(static_cast<unsigned char>(d)));
                // For #x41 the digits 41 are read in base 16 and give 65, the letter A. A number
                // too large for uint clears ok and is refused below.
                const uint code = ok ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
                if (!ok || !isXmlCharacter(char32_t(code))) {
                    fail(u"a character reference to no character XML allows"_s);
                    return false;
                }
                // The character goes straight to out, past the white-space handling above, so a
                // tab or line end written as a reference by XmlBuilder survives in an attribute.
                appendUtf8(out, char32_t(code));
            } else {
                fail(u"the entity %1 is not declared"_s.arg(QString::fromUtf8(reference)));
                return false;
            }
        }
    }
    return true;
}

bool XmlPullReader::resolve(QByteArrayView qualifiedName, bool element, int &ns, QByteArrayView &local)
{
    qsizetype colon = 0;
    while (colon < qualifiedName.size() && qualifiedName[colon] != ':')
        ++colon;
    if (colon == qualifiedName.size())
        colon = -1;
    if (colon < 0) {
        local = qualifiedName;
        ns = NoNamespace;
        if (element)  // the default namespace applies to elements only
            for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
                if (it->prefix.isEmpty()) {
                    // The search runs from the innermost declaration outwards and stops at the
                    // first default, even one that is NoNamespace, so an empty xmlns hides an
                    // outer default.
                    ns = it->ns;
                    break;
                }
        return true;
    }
    const QByteArrayView prefix = qualifiedName.first(colon);
    local = qualifiedName.sliced(colon + 1);
    // This refuses ":a", "a:" and "a:b:c".
    if (prefix.isEmpty() || local.isEmpty() || local.contains(':')) {
        fail(u"the name %1 is no qualified name"_s.arg(QString::fromUtf8(qualifiedName)));
        return false;
    }
    // The prefix xml is bound without a declaration, so xml:space comes out as "space" in
    // OtherNamespace.
    if (is(prefix, "xml")) {
        ns = OtherNamespace;
        return true;
    }
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
        if (same(it->prefix, prefix)) {
            ns = it->ns;
            return true;
        }
    fail(u"the namespace prefix %1 is not declared"_s.arg(QString::fromUtf8(prefix)));
    return false;
}

int XmlPullReader::namespaceOf(QByteArrayView uri) const
{
    // The number is the position in the list given to the constructor, so callers must use that
    // same order when they compare or look up by namespace.
    for (std::size_t i = 0; i < m_namespaces.size(); ++i)
        if (QByteArrayView(m_namespaces[i]) == uri)
            return int(i);
    return OtherNamespace;
}

void XmlPullReader::skipCurrentElement()
{
    // Call this on a StartElement, when the element itself is already counted in depth. It stops
    // on that element's own EndElement, as the ends of nested elements leave m_open at depth or
    // deeper; a self-closing element takes one turn.
    const std::size_t depth = m_open.size();
    while (!atEnd()) {
        const Token token = readNext();
        if (token == Token::EndElement && m_open.size() < depth)
            return;
    }
}

}  // namespace platform::wordfile
