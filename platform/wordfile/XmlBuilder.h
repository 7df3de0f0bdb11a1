// Writes one XML part of a Word 2007 package as UTF-8 into a single buffer: elements by their
// qualified names, attributes and text escaped, and characters XML 1.0 cannot hold left out.
// Element names are kept by view until their end is written: pass names that outlive it.
#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace platform::wordfile {

class XmlBuilder {
public:
    using Attributes = std::initializer_list<std::pair<QByteArrayView, QByteArrayView>>;

    explicit XmlBuilder(qsizetype reserve = 4096);

    // The declaration every part starts with.
    void declaration();
    // Opens an element; attributes may follow until its content or end.
    void start(QByteArrayView name);
    void attribute(QByteArrayView name, QByteArrayView value);
    void textAttribute(QByteArrayView name, const QString &value);
    void attribute(QByteArrayView name, qint64 value);
    // An element with no content: with the attributes given, or with those that follow until
    // the next element, text or end.
    void empty(QByteArrayView name, Attributes attributes = {});
    void startEmpty(QByteArrayView name);
    void text(QStringView text);
    // Closes the innermost open element, as "/>" when it has no content.
    void end();

    QByteArray take();

private:
    void closeStart();
    void escaped(QStringView text, bool attribute);

    QByteArray m_out;
    std::vector<QByteArrayView> m_open;
    bool m_startOpen = false;
    bool m_emptyOpen = false;
};

}  // namespace platform::wordfile
