/*
 * Turns an address text into the postcode, address and name fields of a label record, and keeps
 * the honorifics that stop another from being added. GetCsvHd takes the label's width and number
 * of lines from the settings and GetNoSama loads the list; both belong before the first ReplaceAdd
 * if the settings are to count. ReplaceAdd cleans the text and has layOut break it into lines,
 * widening until they fit, then joins or pads them to the fixed number of fields. The state is
 * shared through one instance, so a width raised for one address also holds for the next.
 */
#include "output/zAte.h"

#include "output/AnsiText.h"
#include "output/CsvField.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/StrConv.h"
#include "core/Sys.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

std::unique_ptr<zAte> &ateSlot()
{
    static std::unique_ptr<zAte> instance;
    return instance;
}

// Split as the platform splits: an empty text has no items at all.
QStringList splitText(const QString &text, QChar separator)
{
    return text.isEmpty() ? QStringList() : text.split(separator);
}

// Such a part only forces a break and can never be taken for the name.
bool isMarkOnly(const QString &part)
{
    return part == u"~" || part == u"^";
}

// With one of these words in place of an honorific, the name is left as it is.
bool noHonorific(const QString &sSama)
{
    return sSama == u"なし" || sSama == u"無し" || sSama == u"不要";
}

// Rounded to the nearest whole number, halves to the even one.
std::int32_t widen(std::int32_t width)
{
    // 16 becomes 18, then 20, then 22. A width of 4 would stay at 4, so the minimum of 16 set in
    // GetCsvHd is also what lets the widening loop in ReplaceAdd advance.
    return static_cast<std::int32_t>(std::nearbyint(width * 1.1));
}

}  // namespace

zAte &zAte::instance()
{
    if (!ateSlot())
        ateSlot() = std::make_unique<zAte>();
    return *ateSlot();
}

void zAte::release()
{
    ateSlot().reset();
}

// Settings that are missing or too small are raised to 16 characters and 4 lines. With 4 lines the
// header has five columns: postcode, three address lines and the name, which is the number of
// fields ReplaceAdd writes.
void zAte::GetCsvHd(QString &sHead)
{
    zClt &clt = zClt::instance();
    nLblC = std::max<std::int32_t>(16, core::CLng(clt.PvGtCL(QStringLiteral("inLBL_C")), 0));
    nLblR = std::max<std::int32_t>(4, core::CLng(clt.PvGtCL(QStringLiteral("inLBL_R")), 0));
    sHead = QStringLiteral("郵便番号,");
    for (std::int32_t i = 1; i < nLblR; ++i)
        sHead += QStringLiteral("宛名") + core::fullWidthNumber(i) + u',';
    sHead += QStringLiteral("氏名\r\n");
}

// Reads list and option, and if either is empty, creates the columns, fills in the defaults and
// reads again. The updates touch only Null, so a list stored as empty stays empty. Both pointers
// may be null when only the list in memory is wanted.
void zAte::GetNoSama(QString *sTx, QString *sChk)
{
    zSvr &server = zSvr::instance();
    const QString select = QStringLiteral("? Select sz重複敬称, sa敬称SPC From ka管理");
    core::Variant list, option;
    server.R_PAry(select, list, option);
    QString text = core::CStr(list), check = core::CStr(option);
    if (text.isEmpty() || check.isEmpty()) {
        const bool serverMode = Sys::iDbKnd == 3;
        const QStringList statements{
            serverMode ? QStringLiteral("Alter Table ka管理 Add sz重複敬称 nvarchar(255)")
                       : QStringLiteral("Alter Table ka管理 Add sz重複敬称 Text(255) "),
            QStringLiteral("Update ka管理 Set sz重複敬称='様,殿,先生,御中' Where sz重複敬称 is Null"),
            serverMode ? QStringLiteral("Alter Table ka管理 Add sa敬称SPC nvarchar(1)")
                       : QStringLiteral("Alter Table ka管理 Add sa敬称SPC Text(1) "),
            QStringLiteral("Update ka管理 Set sa敬称SPC='1' Where sa敬称SPC is Null"),
        };
        for (const QString &statement : statements)
            server.D_ExeSq(statement, nullptr, nullptr, true);
        // The defaults just written count from this call on, so that a fresh database does not
        // double "先生" once.
        list = core::Variant();
        option = core::Variant();
        server.R_PAry(select, list, option);
        text = core::CStr(list);
        check = core::CStr(option);
    }
    buildList(text, check);
    if (sTx)
        *sTx = text;
    if (sChk)
        *sChk = check;
}

// Blanks go before the commas are collapsed, so that a line of blanks vanishes too: lines with 様,
// a blank and 殿 become "様,殿". Only CR LF counts as a line break.
QString zAte::storedList(const QString &typed)
{
    QString text = output::ansi::trimBlanks(typed);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(","));
    text.remove(u'\u3000');
    text.remove(u' ');
    while (text.contains(QStringLiteral(",,")))
        text.replace(QStringLiteral(",,"), QStringLiteral(","));
    while (text.startsWith(u','))
        text.remove(0, 1);
    while (text.endsWith(u','))
        text.chop(1);
    return text;
}

// Both arguments come back in their stored form, with any option but "1" turned into "0". A failed
// write is reported, and the list in memory takes the new values all the same.
void zAte::SetNoSama(QString &sTx, QString &sChk)
{
    sTx = storedList(sTx);
    if (sChk != u"1")
        sChk = QStringLiteral("0");
    // Bound, so that an apostrophe in the list is stored like any other character.
    const QString statement = QStringLiteral("Update ka管理 Set sz重複敬称=?, sa敬称SPC=?");
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    if (!connection || !connection->execute(statement, {sTx, sChk})) {
        core::ErrorReporter(QStringLiteral("zAte"))
            .report(QStringLiteral("SetNoSama"),
                    connection ? connection->lastError() : QStringLiteral("no main database is open"), statement);
    }
    buildList(sTx, sChk);
}

// With the option on, each entry gets a blank in front, so "山田 先生" counts as already titled while
// "山田先生" does not.
void zAte::buildList(const QString &sTx, const QString &sChk)
{
    vNoSama.clear();
    for (const QString &item : splitText(sTx, u',')) {
        const QString honorific = output::ansi::trimBlanks(item);
        // An empty item would match every name.
        if (!honorific.isEmpty())
            vNoSama << (sChk == u"1" ? u' ' + honorific : honorific);
    }
}

QString zAte::fnSama1(const QString &name, QString &sSama) const
{
    // Narrowing turns a full-width blank or letter into its half-width form, so the ending is
    // compared without regard to width or case. The name itself is returned as written.
    const QString compare = core::StrConv(name, core::vbUpperCase | core::vbNarrow);
    for (const QString &honorific : vNoSama) {
        if (compare.right(honorific.size()).toUpper() == honorific)
            return name;
    }
    QString result = name;
    // A name of more than five characters is set off by a blank: "山田太郎" becomes "山田太郎様", "株式会社山田"
    // becomes "株式会社山田 様". An empty sSama is filled in for the caller too.
    if (name.size() > 5)
        result += u' ';
    if (sSama.isEmpty())
        sSama = QStringLiteral("様");
    return result + sSama;
}

// Names joined by a middle dot are each given the honorific: "山田・鈴木" becomes "山田様・鈴木様".
QString zAte::fnSamaN(const QString &part, QString &sSama) const
{
    if (!part.contains(u'・'))
        return fnSama1(part, sSama);
    QStringList names = part.split(u'・');
    for (QString &name : names)
        name = fnSama1(name, sSama);
    return names.join(u'・');
}

// Steps 3 to 5 at one width: the lines, "^" marks kept.
zAte::Layout zAte::layOut(const QString &input, QString &sSama, std::int32_t width) const
{
    // The width counts full-width characters, which take two bytes in code page 932, so 16 allows
    // 32 bytes.
    const qsizetype limit = qsizetype(width) * 2;
    QStringList parts = splitText(input, u'|');
    for (QString &part : parts)
        part = output::ansi::trimBlanks(part);
    // The name is the last part that holds more than a break mark.
    qsizetype namePart = -1;
    for (qsizetype i = parts.size() - 1; i >= 0 && namePart < 0; --i) {
        if (!parts[i].isEmpty() && !isMarkOnly(parts[i]))
            namePart = i;
    }
    QString sAdd;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty())
            continue;
        const bool marked = part[0] == u'^' || part[0] == u'~';
        const QString mark = marked ? part.left(1) : QString();
        const QString text = marked ? part.mid(1) : part;
        if (i == namePart) {
            // A part that is too long is cut once, at its first blank, and its mark stays with the
            // first half.
            sAdd += (noHonorific(sSama) ? part : fnSamaN(part, sSama)) + u'|';
        } else if (core::cp932::byteLength(text) > limit && text.contains(u' ')) {
            const qsizetype blank = text.indexOf(u' ');
            sAdd += mark + text.left(blank) + u'|' + text.mid(blank + 1) + u'|';
        } else {
            sAdd += part + u'|';
        }
    }
    while (sAdd.endsWith(u'|'))
        sAdd.chop(1);
    while (sAdd.endsWith(QStringLiteral("|^")))
        sAdd.chop(2);
    while (sAdd.contains(QStringLiteral("^^")) || sAdd.contains(QStringLiteral("~~"))) {
        sAdd.replace(QStringLiteral("^^"), QStringLiteral("^"));
        sAdd.replace(QStringLiteral("~~"), QStringLiteral("~"));
    }

    // sLns collects finished lines, separated by commas, and sOpn is the line still open. Both
    // marks force a new line; "~" is dropped, while "^" stays for ReplaceAdd to see.
    QString sLns, sOpn;
    for (QString piece : splitText(sAdd, u'|')) {
        bool close = false;
        if (piece.startsWith(u'~')) {
            piece.remove(0, 1);
            close = true;
        } else if (piece.startsWith(u'^')) {
            close = true;
        } else {
            // The blank is counted for the first piece as well. At 32 bytes, pieces of 20 and 10
            // share a line (1 + 20 + 1 + 10), while 20 and 11 do not.
            const QString candidate = sOpn + u' ' + piece;
            if (core::cp932::byteLength(candidate) <= limit)
                sOpn = candidate;
            else
                close = true;
        }
        if (close) {
            sLns += sOpn;
            if (!sLns.isEmpty())
                sLns += u',';
            sOpn = piece;
        }
        sLns = output::ansi::trimBlanks(sLns);
    }
    if (!sOpn.isEmpty()) {
        if (!sLns.isEmpty() && !sLns.endsWith(u','))
            sLns += u',';
        sLns += sOpn;
    }
    return {splitText(sLns, u',')};
}

// Expects an optional postcode ended by a tab, then address parts separated by "|", the name last.
// sAdd is replaced by one CSV record without a line end, and sSama may come back filled with the
// default.
void zAte::ReplaceAdd(QString &sAdd, QString &sSama)
{
    // A comma would end a field of the label file, a line break its record.
    sAdd.replace(u'\u3000', u' ');
    sAdd.replace(u',', u'，');
    sAdd.remove(u'\r');
    sAdd.remove(u'\n');
    QString postcode;
    if (const qsizetype tab = sAdd.indexOf(u'\t'); tab >= 0) {
        postcode = output::ansi::trimBlanks(sAdd.left(tab));
        if (!postcode.isEmpty())
            postcode = QStringLiteral("〒 ") + postcode;
        sAdd = sAdd.mid(tab + 1);
    }
    const QString sAdd0 = sAdd;

    // Widening helps only until every line holds all it can between forced line breaks.
    QString unused = sSama;
    // At this width only forced breaks are left, which gives the smallest possible number of
    // lines. The copy keeps the trial from changing the caller's sSama.
    const qsizetype fewest = layOut(sAdd0, unused, std::numeric_limits<std::int32_t>::max() / 4).lines.size();
    Layout layout = layOut(sAdd0, sSama, nLblC);
    while (layout.lines.size() > nLblR && layout.lines.size() > fewest) {
        nLblC = widen(nLblC);
        layout = layOut(sAdd0, sSama, nLblC);
    }
    QStringList lines = layout.lines;
    if (lines.size() > nLblR) {
        // The surplus lines before the name join the line before them.
        const qsizetype joined = nLblR - 2;
        // With 4 rows and 6 lines, the first two stay, lines three to five become the third, and
        // the name keeps the last. Marks inside the joined line are dropped, as no break is left
        // there.
        QStringList middle = lines.mid(joined, lines.size() - 1 - joined);
        for (qsizetype i = 1; i < middle.size(); ++i) {
            if (middle[i].startsWith(u'^'))
                middle[i].remove(0, 1);
        }
        lines = lines.mid(0, joined) << middle.join(u' ') << lines.last();
    }

    qsizetype spare = nLblR - lines.size();
    QString sLns2;
    for (QString line : lines) {
        if (line.startsWith(u'^')) {
            line.remove(0, 1);
            // A line marked "^" gets an empty row above it as long as rows are spare, but not at
            // the very top.
            if (spare > 0 && !sLns2.isEmpty()) {
                sLns2 += u',';
                --spare;
            }
        }
        sLns2 += line + u',';
    }
    sLns2.replace(QStringLiteral(", "), QStringLiteral(","));
    while (sLns2.endsWith(u','))
        sLns2.chop(1);

    if (sLns2.isEmpty()) {
        // One comma fewer than there are rows gives a record of empty fields.
        sLns2 = QString(nLblR - 1, u',');
    } else if (const qsizetype count = sLns2.count(u',') + 1; count < nLblR) {
        // Missing rows go in before the last field, so the name stays in its column: "a,b,name"
        // with 4 rows becomes "a,b,,name".
        const qsizetype last = sLns2.lastIndexOf(u',') + 1;
        sLns2.insert(last, QString(nLblR - count, u','));
    }
    // Every comma left is a field's end: the fields themselves are quoted as CSV needs.
    sAdd = output::csvField(postcode);
    for (const QString &line : sLns2.split(u',')) {
        sAdd += u',';
        output::appendCsvField(sAdd, line);
    }
}
