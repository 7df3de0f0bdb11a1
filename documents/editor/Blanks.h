// Trimming as the editor's texts are trimmed: blanks (U+0020) only, so that an ideographic space
// or a line break at either end stays part of the text.
#pragma once

#include <QString>

namespace documents {

inline QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

}  // namespace documents
