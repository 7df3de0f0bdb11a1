/*
 * Builds XML strictly forwards by appending to m_out, and holds back the end of the latest start
 * tag until it is known whether content follows. start and startEmpty leave their tag unfinished
 * and set m_startOpen or m_emptyOpen, and attribute calls must come while it is so. The next
 * element, text or take finishes the tag through closeStart, while end picks the short or long
 * form itself. An element from startEmpty is not on m_open and so takes no end of its own.
 */
#include "platform/wordfile/XmlBuilder.h"

#include <algorithm>

namespace platform::wordfile {

XmlBuilder::XmlBuilder(qsizetype reserve)
{
    m_out.reserve(reserve);
    m_open.reserve(32);
}

void XmlBuilder::declaration()
{
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void XmlBuilder::closeStart()
{
    // At most one of the two flags is set, because start and startEmpty both come through here
    // before setting theirs.
    if (m_emptyOpen) {
        m_out += "/>";
        m_emptyOpen = false;
    } else if (m_startOpen) {
        m_out += '>';
        m_startOpen = false;
    }
}

void XmlBuilder::start(QByteArrayView name)
{
    closeStart();
    m_out += '<';
    m_out += name;
    m_open.push_back(name);
    m_startOpen = true;
}

void XmlBuilder::attribute(QByteArrayView name, QByteArrayView value)
{
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    // Bytes other than these four pass unchanged, so the value must already be UTF-8 that XML can
    // hold; textAttribute does the full filtering.
    const bool plain = std::none_of(value.begin(), value.end(), [](char c) { return c == '&' || c == '<' || c == '>' || c == '"'; });
    if (plain) {
        m_out += value;
    } else {
        for (char c : value) {
            switch (c) {
            case '&': m_out += "&amp;"; break;
            case '<': m_out += "&lt;"; break;
            case '>': m_out += "&gt;"; break;
            case '"': m_out += "&quot;"; break;
            default: m_out += c; break;
            }
        }
    }
    m_out += '"';
}

void XmlBuilder::textAttribute(QByteArrayView name, const QString &value)
{
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    escaped(value, true);
    m_out += '"';
}

void XmlBuilder::attribute(QByteArrayView name, qint64 value)
{
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    m_out += QByteArray::number(value);
    m_out += '"';
}

void XmlBuilder::empty(QByteArrayView name, Attributes attributes)
{
    closeStart();
    m_out += '<';
    m_out += name;
    for (const auto &[attribute, value] : attributes)
        this->attribute(attribute, value);
    m_out += "/>";
}

void XmlBuilder::startEmpty(QByteArrayView name)
{
    closeStart();
    m_out += '<';
    m_out += name;
    m_emptyOpen = true;
}

void XmlBuilder::text(QStringView text)
{
    closeStart();
    escaped(text, false);
}

void XmlBuilder::end()
{
    // An unfinished startEmpty is completed first, then the call goes on to its parent: start a,
    // startEmpty b, end finishes b and also closes a.
    if (m_emptyOpen) {
        m_out += "/>";
        m_emptyOpen = false;
    }
    if (m_open.empty())
        return;
    if (m_startOpen) {
        m_out += "/>";
        m_startOpen = false;
    } else {
        m_out += "</";
        m_out += m_open.back();
        m_out += '>';
    }
    m_open.pop_back();
}

QByteArray XmlBuilder::take()
{
    // An element still without content gets a full end tag here, not the short form, since
    // closeStart has already finished its start. The builder is left empty and can take another
    // part.
    closeStart();
    while (!m_open.empty())
        end();
    return std::exchange(m_out, {});
}

// UTF-8 with the markup characters escaped; line ends and, in an attribute, tabs as references
// so that a reader's normalising keeps them; other control characters and unpaired surrogates,
// which XML 1.0 cannot hold, are left out.
void XmlBuilder::escaped(QStringView text, bool attribute)
{
    // Written through a pointer into room for the longest form, six bytes a code unit, and cut
    // to what was written: appending a byte at a time costs more than the escaping.
    const char16_t *p = text.utf16();
    const qsizetype size = text.size();
    const qsizetype start = m_out.size();
    m_out.resize(start + size * 6);
    char *out = m_out.data() + start;
    auto put = [&out](const char *literal) {
        while (*literal)
            *out++ = *literal++;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            switch (c) {
            case '&': put("&amp;"); break;
            case '<': put("&lt;"); break;
            case '>': put("&gt;"); break;
            case '"': put(attribute ? "&quot;" : "\""); break;
            case '\r': put("&#13;"); break;
            case '\n': put(attribute ? "&#10;" : "\n"); break;
            case '\t': put(attribute ? "&#9;" : "\t"); break;
            default:
                if (c >= 0x20)
                    *out++ = char(c);
                break;
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A high surrogate counts only with a low one right behind it; a lone half writes
            // nothing. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, written as F0 9F
            // 98 80.
            if (c <= 0xDBFF && i + 1 < size && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
                const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[i + 1]) - 0xDC00);
                ++i;
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            }
        } else if (c != 0xFFFE && c != 0xFFFF) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    m_out.truncate(out - m_out.constData());
}

}  // namespace platform::wordfile
