// Texts, lists of texts and sizes as a reader wants to see them in a failure message, for every test
// program (GoogleTest finds these beside QString by argument-dependent lookup).
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '[' << texts.join(u" | ").toStdString() << ']';
}

inline void PrintTo(const QSize &size, std::ostream *out)
{
    *out << size.width() << 'x' << size.height();
}
