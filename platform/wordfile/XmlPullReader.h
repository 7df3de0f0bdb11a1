// A small, strict, non-validating pull reader for the XML parts of a Word 2007 package, over
// their UTF-8 bytes: elements with their namespaces, attributes and text, the five predefined
// entities and character references, CDATA; comments and processing instructions are passed
// over. A DTD is refused (its entities could expand without bound), and so is nesting deeper
// than the bound given, bytes that are no UTF-8 and anything not well-formed.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <vector>

namespace platform::wordfile {

// Whether the bytes are those of the literal: a length compared first and a comparison the
// compiler writes out in place, for the many names a reader tells apart.
template <std::size_t N> inline bool is(QByteArrayView bytes, const char (&literal)[N])
{
    return bytes.size() == qsizetype(N - 1) && std::memcmp(bytes.data(), literal, N - 1) == 0;
}

class XmlPullReader {
public:
    enum class Token { NoToken, StartElement, EndElement, Characters, EndDocument, Invalid };
    enum class Failure { None, NotWellFormed, Dtd, TooDeep };

    // An element or attribute outside any namespace, and one in a namespace not among those
    // the reader was given.
    static constexpr int NoNamespace = -1;
    static constexpr int OtherNamespace = -2;

    struct Attribute {
        int ns = NoNamespace;
        QByteArray name;   // the local name
        QByteArray value;  // entities replaced, UTF-8
    };

    class Attributes {
    public:
        QByteArrayView value(int ns, QByteArrayView name) const;
        bool has(int ns, QByteArrayView name) const;
        // The value as text; an empty text when the attribute is absent.
        QString string(int ns, QByteArrayView name) const;
        // The value as a number, or the fallback when it is absent or no number.
        int number(int ns, QByteArrayView name, int fallback = 0) const;
        // A copy that no longer points into the part's bytes, to keep past the next token.
        Attributes detached() const;

    private:
        friend class XmlPullReader;
        const Attribute *find(int ns, QByteArrayView name) const;
        std::vector<Attribute> m_list;
    };

    // `namespaces` are the namespace names told apart: an element's or attribute's namespace
    // is its index there.
    XmlPullReader(const QByteArray &bytes, const std::vector<QByteArray> &namespaces, int maxDepth);

    Token readNext();
    bool atEnd() const { return m_token == Token::EndDocument || m_token == Token::Invalid; }
    bool hasError() const { return m_failure != Failure::None; }
    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }
    // The line of the bytes read so far, from 1.
    qint64 lineNumber() const;

    // The element a StartElement or EndElement token is about.
    int namespaceId() const { return m_ns; }
    QByteArrayView name() const { return m_name; }
    const Attributes &attributes() const { return m_attributes; }
    // The text of a Characters token.
    QString text() const { return utf8Text(m_text); }
    // UTF-8 as text, a byte-order mark at its start kept: in a text or a value it is a character
    // of its own, which QString::fromUtf8 would drop.
    static QString utf8Text(QByteArrayView bytes);

    // Reads on to the end of the element just started.
    void skipCurrentElement();

private:
    struct Open {
        QByteArrayView qualifiedName;
        int ns;
        QByteArrayView name;
    };
    struct Binding {
        QByteArrayView prefix;
        int ns;
        int depth;
    };

    Token fail(const QString &why, Failure failure = Failure::NotWellFormed);
    Token startElement();
    Token endElement();
    Token closeElement();
    Token characters();
    Token cdata();
    bool skipPast(QByteArrayView terminator);
    bool name(QByteArrayView &out);
    void skipSpace();
    bool decode(QByteArrayView raw, bool attribute, QByteArray &out);
    bool resolve(QByteArrayView qualifiedName, bool element, int &ns, QByteArrayView &local);
    int namespaceOf(QByteArrayView uri) const;
    bool checkBytes();
    void prepareEncoding();

    QByteArray m_bytes;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    std::vector<QByteArray> m_namespaces;
    int m_maxDepth;

    Token m_token = Token::NoToken;
    bool m_rootSeen = false;
    bool m_pendingEnd = false;  // an empty element's end, reported after its start
    Failure m_failure = Failure::None;
    QString m_error;
    qsizetype m_errorAt = 0;

    std::vector<Open> m_open;
    std::vector<Binding> m_bindings;
    int m_ns = NoNamespace;
    QByteArrayView m_name;
    Attributes m_attributes;
    QByteArrayView m_text;
    QByteArray m_decoded;  // text or values with entities replaced
    struct RawAttribute {
        QByteArrayView qualifiedName;
        QByteArrayView raw;
        bool plain;  // nothing to replace
    };
    std::vector<RawAttribute> m_raw;
};

}  // namespace platform::wordfile
