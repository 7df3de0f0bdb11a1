#include "slip/ReadingMerge.h"

#include "services/QueryText.h"

#include <QStringList>

namespace slip {

namespace querytext = services::querytext;

namespace {

const QString kSpace = QStringLiteral(" ");
const QString kWideSpace = QStringLiteral("　");
const QString kHalfDot = QStringLiteral("･");
const QString kWideDot = QStringLiteral("・");

QString normalised(QString text)
{
    return querytext::trimmed(text.replace(kWideSpace, kSpace));
}

QString collapsed(QString text)
{
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), kSpace);
    return text;
}

// A word the list does not have counts as empty.
QString wordAt(const QStringList &words, qsizetype i)
{
    return i < words.size() ? words[i] : QString();
}

bool sharesAPosition(const QString &a, const QString &b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            return true;
    }
    return false;
}

// 1-based position of the first space from position `from` (1-based); 0 when none.
qsizetype spaceFrom(const QString &text, qsizetype from)
{
    const qsizetype at = text.indexOf(u' ', from - 1);
    return at < 0 ? 0 : at + 1;
}

// The box text has as many words as at the last merge: the words that changed take the new
// composition's reading, the others keep theirs.
void mergeSameWordCount(const QString &t, ReadingState &s)
{
    const QString &p = s.previous;
    QString &r = s.collected;
    QString &c = s.composition;
    if (p.size() < t.size() && t.startsWith(p)) {
        r = querytext::trimmed(r) + c;
        c.clear();
        return;
    }
    if (p.size() >= t.size() && p.startsWith(t))
        return;
    if (c.isEmpty())
        return;
    if (r.isEmpty()) {
        r = c;
    } else {
        const QStringList tw = t.split(u' '), pw = p.split(u' '), rw = r.split(u' ');
        QString rebuilt;
        for (qsizetype i = 0; i < tw.size(); ++i) {
            const QString &was = wordAt(pw, i);
            const QString &now = tw[i];
            const QString old = wordAt(rw, i);
            if (was == now)
                rebuilt += old;
            else if (was.size() < now.size() && now.startsWith(was))
                rebuilt += old + c;
            else if (was.size() == now.size() && sharesAPosition(was, now))
                rebuilt += old;
            else
                rebuilt += c;
            rebuilt += kSpace;
        }
        r = rebuilt;
    }
    s.previous = t;
}

// A word was added or removed: the composition's reading joins the collected one and the
// result keeps as many words as the box text has.
void mergeNewWordCount(const QString &t, ReadingState &s)
{
    QString &r = s.collected;
    const QString &c = s.composition;
    r = querytext::trimmed(r);
    QString joined = r;
    if (c != kHalfDot && !r.endsWith(kHalfDot))
        joined += kSpace;
    joined = querytext::leftTrimmed(joined + c + kSpace);
    QString n = collapsed(QString(joined).replace(kHalfDot, kSpace));
    if (c == kHalfDot)
        n += kSpace;
    QString t2 = querytext::trimmed(t) + kSpace;
    t2 = collapsed(t2.replace(kWideDot, kSpace).replace(kWideSpace, kSpace));

    qsizetype a = 0, b = 0, inT = 0, inN = 0;
    for (;;) {
        inT = spaceFrom(t2, a + 1);
        inN = spaceFrom(n, b + 1);
        if (inT == 0 || inT == t2.size() || inN == 0 || inN == n.size())
            break;
        a = inT + 1;
        b = inN + 1;
    }
    r = inN > 0 ? joined.left(inN - 1) : joined;
    r = querytext::trimmed(r);
    s.previous = t2;
}

}  // namespace

void mergeReading(const QString &boxText, ReadingState &state)
{
    if (boxText.isEmpty()) {
        state.collected = state.composition;
        state.composition.clear();
        return;
    }
    const QString t = normalised(boxText);
    state.previous = normalised(state.previous);
    if (t.split(u' ').size() == state.previous.split(u' ').size())
        mergeSameWordCount(t, state);
    else
        mergeNewWordCount(t, state);
}

}  // namespace slip
