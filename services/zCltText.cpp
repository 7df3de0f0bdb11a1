// zClt: the text, list, date and SQL-text helpers with which the program takes apart and
// assembles its delimited texts.
#include "data/zClt.h"

#include "services/QueryText.h"

#include "data/AppHooks.h"
#include "data/ColumnValues.h"

#include "platform/win/InputMethod.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/StrConv.h"
#include "core/Sys.h"
#include "core/TextCompare.h"

using data::trimBlanks;

namespace {

// 1-based position of find in text, compared as text, searching backwards; 0 when absent.
qsizetype lastTextPosition(const QString &text, const QString &find)
{
    return core::foldForCompare(text).lastIndexOf(core::foldForCompare(find)) + 1;
}

// Every occurrence of find replaced, found as text.
QString replaceText(const QString &text, const QString &find, const QString &replacement)
{
    // An empty find would match at from without ever moving it on, so the loop below would not
    // end.
    if (find.isEmpty())
        return text;
    // Positions found in the folded text are used to cut the original, which relies on folding
    // keeping each character in its place.
    const QString folded = core::foldForCompare(text);
    const QString key = core::foldForCompare(find);
    QString result;
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(key); at >= 0; at = folded.indexOf(key, from)) {
        result += text.mid(from, at - from) + replacement;
        // The search resumes behind the find and reads only the folded original, so a replacement
        // that itself contains find is not replaced again.
        from = at + key.size();
    }
    return result + text.mid(from);
}

}  // namespace

// Returns the first word of sAL and, when vDL is 1, cuts the word and its delimiter off, so that
// repeated calls walk a list: "a,b,c" with "," gives "a" and leaves "b,c"; the last call gives "c"
// and leaves nothing. With another vDL the list is still changed, but only trimmed.
QString zClt::TsLwd(QString &sAL, const std::optional<QString> &vBu, int vDL)
{
    // The delimiter stays in the object: a call without vBu uses the one given last, whoever gave
    // it. Before the first one it is empty, and the whole text counts as one word.
    if (vBu)
        m_lastDelimiter = *vBu;
    const QString delimiter = m_lastDelimiter.value_or(QString());
    sAL = trimBlanks(sAL);
    const qsizetype at = delimiter.isEmpty() ? 0 : core::inStrText(sAL, delimiter);
    const QString word = at == 0 ? sAL : sAL.left(at - 1);
    if (vDL == 1)
        sAL = at == 0 ? QString() : sAL.mid(at - 1 + delimiter.size());
    return trimBlanks(word);
}

// Splits at the first separator, or at the last with bRev; bApn leaves the separator at the head
// of the right part. "a/b/c" split at "/" with bRev gives "a/b" and "c", with bApn as well "/c".
// Without a separator the whole text goes left. sLwd is written before the right part is cut from
// sAL, so the two must not be the same string.
void zClt::T_SpltWd(const QString &sAL, const QString &sSp, QString &sLwd, QString &sRwd, bool bApn, bool bRev)
{
    const qsizetype at = sSp.isEmpty() ? 0 : bRev ? lastTextPosition(sAL, sSp) : core::inStrText(sAL, sSp);
    if (at == 0) {
        sLwd = trimBlanks(sAL);
        sRwd.clear();
        return;
    }
    sLwd = trimBlanks(sAL.left(at - 1));
    sRwd = trimBlanks(sAL.mid(bApn ? at - 1 : at - 1 + sSp.size()));
}

// Cuts out the text between the first sSt and the next sEd behind it; an empty marker stands for
// that end of the text. In reverse the start marker nearest to the end marker counts: "a(b(c)d"
// between "(" and ")" gives "b(c" forwards and "c" in reverse. The caller's bRev is set back to
// false when a marker is missing for it.
QString zClt::TsBtwn(const QString &sWd, const QString &sSt, const QString &sEd, bool bWtrim, bool *bRev)
{
    bool reverse = bRev && *bRev;
    if (reverse && (sSt.isEmpty() || sEd.isEmpty())) {
        Sys::syMsgBox(QStringLiteral("TsBtwnで bRevの指定が不正です"));
        reverse = false;
        *bRev = false;
    }
    QString text = sWd;
    // Reverse treats a missing start marker as the beginning of the text, but does not supply an
    // end marker: without one the result is empty.
    if (reverse && text.left(1) != sSt)
        text.prepend(sSt);
    else if (!reverse && text.right(1) != sEd)
        text += sEd;  // a missing end marker means up to the end

    qsizetype start = 1;
    if (!sSt.isEmpty()) {
        const qsizetype at = core::inStrText(text, sSt);
        if (at == 0)
            return QString();
        // Positions are 1-based here, hence the -1 in each mid() below.
        start = at + sSt.size();
    }
    QString result;
    if (sEd.isEmpty()) {
        result = text.mid(start - 1);
    } else {
        const qsizetype end = core::inStrText(text, sEd, start);
        if (end == 0)
            return QString();
        result = text.mid(start - 1, end - start);
    }
    if (reverse) {
        // The result still begins behind the first start marker, so any later one inside it is
        // nearer to the end and cuts it again.
        const qsizetype nearest = result.lastIndexOf(sSt);
        if (nearest >= 0)
            result = result.mid(nearest + sSt.size());
    }
    return bWtrim ? trimBlanks(result) : result;
}

// The caption without its bracketed part: "Price(yen)" gives "Price", a caption without "(" comes
// back whole, trimmed.
QString zClt::TsGtCpt(const QString &sCp)
{
    QString left, right;
    T_SpltWd(sCp, QStringLiteral("("), left, right);
    return left;
}

// Looks for vFd as a whole item of the comma list sWd. iPs receives its 1-based position in the
// list after blanks beside commas are closed up, which may differ from that in sWd; for an empty
// word it is not written at all.
bool zClt::TbExWd(const QString &sWd, const core::Variant &vFd, int *iPs)
{
    QString list = trimBlanks(sWd);
    list.replace(QStringLiteral(" ,"), QStringLiteral(","));
    list.replace(QStringLiteral(", "), QStringLiteral(","));
    const QString word = core::CStr(vFd);
    if (word.isEmpty())
        return false;
    // Commas around both sides keep "b" from being found inside "abc". The added leading comma
    // also makes the position right: ",bc," stands at 3 in ",a,bc,", just where "bc" starts in
    // "a,bc".
    const qsizetype at = core::inStrText(u',' + list + u',', u',' + word + u',');
    if (iPs)
        *iPs = int(at);
    return at > 0;
}

// Appends the ending only when it is not there yet, so repeated calls change nothing more; an
// empty text becomes the ending alone.
void zClt::T_AddRwd(QString &sW1, const QString &sW2)
{
    const QString ending = sW2.isEmpty() ? QStringLiteral("/") : sW2;
    if (!sW1.endsWith(ending))
        sW1 += ending;
}

void zClt::T_DelRwd(QString &sW1, const QString &sW2)
{
    // The default makes sure ending is never empty; the loop below would not stop on an empty one.
    const QString ending = sW2.isEmpty() ? QStringLiteral(",") : sW2;
    // For a comma the whole text is closed up, not just its end: "a , b,," becomes "a,b".
    if (ending == u",") {
        sW1.replace(QStringLiteral(", "), QStringLiteral(","));
        sW1.replace(QStringLiteral(" ,"), QStringLiteral(","));
    }
    while (sW1.endsWith(ending))
        sW1.chop(ending.size());
}

void zClt::T_Wtrim(const std::vector<QString *> &texts)
{
    for (QString *text : texts)
        *text = trimBlanks(*text);
}

// Brings a value to narrow upper-case text with single blanks. Null stays null and reports false;
// any other value comes back as text, and vRet tells whether that text differs from the given one.
void zClt::T_TrmSpc(core::Variant &vWd, bool *vRet)
{
    if (vWd.isNull()) {
        if (vRet)
            *vRet = false;
        return;
    }
    const QString given = core::CStr(vWd);
    QString result = core::StrConv(given, core::vbNarrow).toUpper();
    // One pass only halves a run of blanks, four become two, so it is repeated until no pair is
    // left.
    while (result.contains(QStringLiteral("  ")))
        result.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (vRet)
        *vRet = result != given;
    vWd = result;
}

// Changes sTx as well as returning the text. The caller's copy lacks the last trim: "a \r\n"
// returns "a" but leaves "a " in sTx.
QString zClt::TsDelMmcr(QString &sTx)
{
    sTx.remove(u'\'');
    sTx = trimBlanks(sTx);
    while (sTx.endsWith(QStringLiteral("\r\n")))
        sTx.chop(2);
    return trimBlanks(sTx);
}

// Overlapping occurrences count: each search starts one character after the previous find.
int zClt::TiCntWd(const QString &sQ, const QString &sWd)
{
    if (sWd.isEmpty())
        return 0;
    int count = 0;
    // The comparison is exact, case included, unlike the searches through core::inStrText. "aa" is
    // counted twice in "aaa".
    for (qsizetype at = sQ.indexOf(sWd); at >= 0; at = sQ.indexOf(sWd, at + 1))
        ++count;
    return count;
}

// Turns a key with trailing asterisks into the bounds of a range: "12**" gives "1200" and "1299".
// An asterisk before another character is kept as it is, and a key without trailing ones is both
// bounds.
void zClt::T_MxMnKy(const QString &sEn, QString &sMn, QString &sMX)
{
    qsizetype stars = 0;
    while (stars < sEn.size() && sEn[sEn.size() - 1 - stars] == u'*')
        ++stars;
    if (stars == 0) {
        sMn = sMX = sEn;
        return;
    }
    const QString stem = sEn.left(sEn.size() - stars);
    sMn = stem + QString(stars, u'0');
    sMX = stem + QString(stars, u'9');
}

// Finds the common heading over two columns from three sources in turn: the application's hook,
// the list in Sys::sFdRel, then the naming of the columns. The first that answers wins; an empty
// text means no common heading.
QString zClt::TsColSpn(QString sFd, QString sSz)
{
    if (!Sys::bPfx)
        return QString();
    for (QString *name : {&sFd, &sSz}) {
        // The table qualifier goes first, as the hook, the list and the prefixes all work on bare
        // column names.
        const qsizetype dot = name->indexOf(u'.');
        if (dot >= 0)
            *name = name->mid(dot + 1);
    }
    const QString pair = sFd + u'>' + sSz;
    // The hook reads the pair from the first argument and answers by filling the second.
    Usr::HookArguments arguments{pair, QString()};
    Usr::usHook(QStringLiteral("GtHdSpn"), arguments);
    if (const QString answer = core::CStr(arguments[1]); !answer.isEmpty())
        return answer;

    const QString entry = pair + u':';
    if (const qsizetype at = Sys::sFdRel.indexOf(entry); at >= 0) {
        const QString rest = Sys::sFdRel.mid(at + entry.size());
        // An entry reads "field>field:heading/". For a last entry without the slash indexOf gives
        // -1, and left(-1) returns the whole rest.
        return rest.left(rest.indexOf(u'/'));
    }
    static const QStringList keyPrefixes{QStringLiteral("yk"), QStringLiteral("ik"), QStringLiteral("nk"),
                                         QStringLiteral("no"), QStringLiteral("sk")};
    static const QStringList namePrefixes{QStringLiteral("sa"), QStringLiteral("sz")};
    // Both names must agree behind their two-letter prefixes: "ykabc" and "saabc" give "abc".
    if (keyPrefixes.contains(sFd.left(2)) && namePrefixes.contains(sSz.left(2)) && sFd.mid(2) == sSz.mid(2))
        return sFd.mid(2);
    return QString();
}

// Appends one width, or a ready list of them, to sW1. A text with a comma goes in unchanged and is
// closed by "|" whatever vW2 holds.
void zClt::T_xsf(QString &sW1, const core::Variant &vSU, const QString &vW2)
{
    const QString text = core::CStr(vSU);
    if (text.contains(u',')) {
        sW1 += text + u'|';
        return;
    }
    QString width = core::Format(vSU, QStringLiteral("#.#"));
    // The pattern leaves its point behind on whole numbers: 12 comes as "12." and is entered as
    // "12".
    if (width.endsWith(u'.'))
        width.chop(1);
    sW1 += width + (vW2.isEmpty() ? QStringLiteral("|") : vW2);
}

// A list that is exactly "|" stays: every further call gives 0.
float zClt::TgLfw(QString &sW, const QString &sSp)
{
    sW = trimBlanks(sW);
    if (sW == u"|")
        return 0;
    QString separator = sSp;
    qsizetype at = 0;
    bool comma = false;
    if (!separator.isEmpty()) {
        at = core::inStrText(sW, separator);
        if (at == 0)
            return 0;
    } else {
        const qsizetype bar = sW.indexOf(u'|') + 1;
        const qsizetype commaAt = sW.indexOf(u',') + 1;
        // Whichever of comma and bar comes first separates this item, so one list may mix both.
        comma = commaAt > 0 && (bar == 0 || commaAt < bar);
        at = comma ? commaAt : bar;
        separator = comma ? QStringLiteral(",") : QStringLiteral("|");
    }
    QString item;
    if (at == 0) {
        item = sW;
        sW.clear();
    } else {
        item = sW.left(at - 1);
        sW = sW.mid(at - 1 + separator.size());
    }
    const double width = core::Val(trimBlanks(item));
    // Only widths ended by a comma are limited to 80: "95,20" gives 80, "95|20" gives 95.
    return float(comma && width > 80 ? 80 : width);
}

// The length a format stands for: "X*12" gives 12, while a format without an asterisk counts its
// characters.
std::int32_t zClt::TnFmtLn(const QString &sFm)
{
    const qsizetype star = sFm.indexOf(u'*');
    if (star >= 0)
        return core::CLng(core::Val(sFm.mid(star + 1)));
    return std::int32_t(sFm.size());
}

// Formats a value for a list column. sFm is rewritten to its full form, so "x*3" comes back as
// "XXX", and its first character then chooses the layout: "#" right-aligned, "y" formatted without
// padding, others left-aligned text. Values wider than the column are not cut.
QString zClt::TsLstBxFm(const core::Variant &vVL, QString &sFm)
{
    const core::Variant value = vVL.isNull() ? core::Variant(QString()) : vVL;
    if (const qsizetype star = sFm.indexOf(u'*'); star >= 0)
        sFm = QString(qMax<qsizetype>(0, core::CLng(core::Val(sFm.mid(star + 1)))), sFm.left(1).toUpper().at(0));
    else
        sFm = trimBlanks(sFm);
    // A "Z" format counts two places for each character: "Z*10" makes a column of 20.
    const qsizetype width = sFm.size() * (sFm.startsWith(u'Z') ? 2 : 1);
    if (sFm.startsWith(u'#'))
        return core::Format(value, sFm).rightJustified(width, u' ');
    if (sFm.startsWith(u'y'))
        return core::Format(value, sFm);
    // Full-width characters take two places: the column is measured in CP932 bytes.
    const QString text = trimBlanks(core::CStr(value));
    return text + QString(qMax<qsizetype>(0, width - core::cp932::byteLength(text)), u' ');
}

QString zClt::TsGtFuri(int iJb)
{
    return trimBlanks(iJb == 1 ? platform::win::compositionText() : platform::win::compositionReading());
}

// Accepts a text only if it is a date and gives back the day without its time. vDt stays untouched
// on failure, which TdCnvDy relies on to keep its default.
bool zClt::TbChkDy(const QString &sDt, double *vDt)
{
    const std::optional<double> serial = core::parseDateText(sDt);
    if (!serial)
        return false;
    const std::optional<core::DateAndTime> parts = core::dateAndTime(*serial);
    if (!parts)
        return false;
    if (vDt)
        *vDt = core::toSerial(parts->date);
    return true;
}

// Never fails: an unusable text gives today.
double zClt::TdCnvDy(const QString &sDy)
{
    double date = core::Today();
    if (sDy.isEmpty() || TbChkDy(sDy, &date))
        return date;
    // Missing month and day count as the first: "2010/5" is 1 May 2010, "2010" 1 January.
    QStringList parts = sDy.split(u'/');
    while (parts.size() < 3)
        parts << QString();
    for (int i : {1, 2}) {
        if (parts[i].isEmpty())
            parts[i] = QStringLiteral("01");
    }
    // Parts beyond the third are dropped. If this check fails too, date still holds today.
    TbChkDy(parts.mid(0, 3).join(u'/'), &date);
    return date;
}

void zClt::T_CnvSq(QString &sQ, const std::vector<platform::db::SqlArgument> &vAry)
{
    QString error;
    if (!platform::db::fillPlaceholders(sQ, vAry, &error))
        ErrRpt(QStringLiteral("T_CnvSq"), error);
}

QString zClt::TsCnvSq(const QString &sQ, const std::vector<platform::db::SqlArgument> &vAry)
{
    // Works on a copy, so that the caller can fill the same text again with other values.
    QString filled = sQ;
    QString error;
    if (!platform::db::fillPlaceholders(filled, vAry, &error))
        ErrRpt(QStringLiteral("TsCnvSq"), error);
    return filled;
}

// Each pair reads "find⇒replacement" and is split at its first arrow; one without an arrow is
// skipped. Pairs run in order on the changed text, so "A⇒B" followed by "B⇒C" turns A into C.
void zClt::T_RpcSq(QString &sQ, const QStringList &pairs)
{
    for (const QString &pair : pairs) {
        const qsizetype arrow = pair.indexOf(u'⇒');
        if (arrow >= 0)
            sQ = replaceText(sQ, pair.left(arrow), pair.mid(arrow + 1));
    }
}

// Only "_" outside literals joins: 'A_B' in a condition stays the text it is.
void zClt::T_Renketu(const std::vector<QString *> &texts)
{
    for (QString *text : texts)
        *text = services::querytext::replaceOutsideLiterals(*text, u'_', QStringLiteral(" + ' ' + "));
}

// Only commas outside parentheses and literals cut the list: a function call or a qualified
// column with an alias stays one item, and "From" inside a literal ends nothing.
void zClt::T_SlcFds(const QString &sQ, QStringList &sFd)
{
    using namespace services;
    QString list;
    if (const qsizetype select = querytext::findKeyword(sQ, QStringLiteral("Select")); select >= 0) {
        // 6 is the length of "Select". All that follows belongs to the list, so "Select Distinct
        // a, b From t" has "Distinct a" as its first item.
        const qsizetype start = select + 6;
        const qsizetype from = querytext::findKeyword(sQ, QStringLiteral("From"), start);
        list = from >= 0 ? sQ.mid(start, from - start) : sQ.mid(start);
    } else {
        // Without "Select" the text is taken as a bare list that ends at "From" or at its own end.
        const qsizetype from = querytext::findKeyword(sQ, QStringLiteral("From"));
        list = from >= 0 ? sQ.left(from) : sQ;
    }
    sFd.clear();
    for (const QString &item : querytext::splitOutsideLiterals(list, u','))
        sFd << querytext::trimmed(item);
}
