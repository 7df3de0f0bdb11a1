// What the engine's bounds promise of a story, as a test reads it: how deep its tables nest, how
// many cells its widest row has, and its words in reading order.
#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace richtext_test {

// 0 without a table, 1 for tables that hold none.
inline int deepestTable(const QTextFrame &frame)
{
    int deepest = 0;
    for (const QTextFrame *child : frame.childFrames())
        deepest = std::max(deepest, (qobject_cast<const QTextTable *>(child) ? 1 : 0) + deepestTable(*child));
    return deepest;
}

// The most columns of any table, nested ones included.
inline int widestTable(const QTextFrame &frame)
{
    int widest = 0;
    for (const QTextFrame *child : frame.childFrames()) {
        if (const auto *table = qobject_cast<const QTextTable *>(child))
            widest = std::max(widest, table->columns());
        widest = std::max(widest, widestTable(*child));
    }
    return widest;
}

// The text split at blanks (a non-breaking one too: an HTML page's empty paragraph holds one),
// line ends and the engine's marks.
inline QStringList words(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s\\x01-\\x1f\\x{a0}\\x{fffc}\\x{2028}\\x{2029}]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

}  // namespace richtext_test
