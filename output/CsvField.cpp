#include "output/CsvField.h"

namespace output {
namespace {

constexpr char16_t kQuote = u'"';

bool needsQuotes(QStringView text)
{
    for (const QChar c : text) {
        if (c == u',' || c == kQuote || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

}  // namespace

// Straight onto the end of the file's text: a string of its own for each quoted cell cost more
// than all the rest of an export.
void appendCsvField(QString &out, QStringView text, bool quoted)
{
    if (!quoted && !needsQuotes(text)) {
        out += text;
        return;
    }
    out += kQuote;
    qsizetype from = 0;
    for (qsizetype quote = text.indexOf(kQuote); quote >= 0; quote = text.indexOf(kQuote, from)) {
        out += text.sliced(from, quote + 1 - from);
        out += kQuote;
        from = quote + 1;
    }
    out += text.sliced(from);
    out += kQuote;
}

QString csvField(const QString &text)
{
    QString field;
    appendCsvField(field, text);
    return field;
}

}  // namespace output
