// The small text rules the HTML export shares between its steps and passes: finding without
// regard to case, the text between two marks, leading numbers, and the edits of style
// declarations and attributes.
#pragma once

#include <QHash>
#include <QString>

namespace documents::htmltext {

// A pure edit of a page's texts, worked out once for each distinct input: a page repeats a
// handful of styles and attribute texts over thousands of records.
template <class Key, class Value>
class Memo {
public:
    template <class Make>
    Value operator()(const Key &key, Make &&make)
    {
        auto found = m_values.constFind(key);
        if (found == m_values.cend())
            found = m_values.insert(key, make());
        return *found;
    }

private:
    QHash<Key, Value> m_values;
};

// 0-based position of `part` from `from`, ignoring case as QString does; -1 when absent.
qsizetype find(QStringView text, QStringView part, qsizetype from = 0);
inline bool holds(QStringView text, QStringView part)
{
    return find(text, part) >= 0;
}
// Every `before` (not empty) replaced by `after`, ignoring case, as QString::replace does.
void replaceAll(QString &text, const QString &before, const QString &after);

// The text after the first `start` up to the next `end` (both ignoring case); a missing end
// means up to the end of the text, a missing start gives "".
QString between(const QString &text, const QString &start, const QString &end);

// Blanks (U+0020) off both ends. An ideographic space is text and stays.
QString trimBlanks(const QString &text);
QString trimLeadingBlanks(const QString &text);
QString trimTrailingBlanks(const QString &text);
// Every double blank becomes one, until none is left.
QString collapseBlanks(QString text);

// The text's leading number (0 when it starts with none), rounded to the nearest whole number,
// halves to the even one.
long roundedNumber(const QString &text);
// A measure with its fractional part when it has one: 156.75, 186.
QString measure(double value);

// A style's declaration or a tag's attribute taken out: a text holding a double quote (or
// empty) is an attribute text, anything else a style.
QString withoutProperty(const QString &text, const QString &name);

// Target's declarations whose names the source lacks go in front of the source's; with
// `dropSpacing`, the source loses its empty pieces and its padding and margin declarations.
QString mergedStyle(const QString &target, const QString &source, bool dropSpacing);
// The style without the declarations the parent style already gives.
QString withoutDuplicates(const QString &style, const QString &parent);
// An attribute turned into a style declaration (align="center" gives text-align:center;).
void attributeToProperty(QString &attributes, QString &style, const QString &attribute, const QString &property);
// The widths of two tables' attribute texts match (within 5 %); B then takes A's width.
bool sameWidth(const QString &a, QString &b);

// A text run holding nothing a reader could see: empty, or only U+FFFD and U+FFFC.
bool isPlaceholderRun(const QString &text);
// Page text read as text: character references and the entities the page writer uses.
QString unescaped(const QString &pageText);
// Page text made safe inside a double-quoted attribute: entities read, then escaped again.
QString attributeValue(const QString &pageText);
// A link's address (page text) as an attribute value: every character a URI cannot hold
// (blanks, quotes, characters beyond ASCII) percent-encoded, what it may hold kept.
QString addressValue(const QString &pageText);
// The target of a link as a browser reads its scheme: entities read, blanks and control
// characters removed, lower case.
QString plainTarget(const QString &target);

}  // namespace documents::htmltext
