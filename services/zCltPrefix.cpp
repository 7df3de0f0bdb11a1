// zClt: column-name type prefixes. The prefix of a name decides whether its values
// are numbers, how they are quoted and stored, what stands for Null, how a cell is aligned and
// coloured and whether the column is a key. Rules by first letter give prefixes outside the list
// (and the empty one) an answer too.
#include "data/zClt.h"

#include "services/QueryText.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/TextCompare.h"

#include <algorithm>
#include <array>

namespace {

using namespace services;

// The recognised prefixes, in the order a derivation tries them.
const QString kPrefixList = QStringLiteral("bo.yk.ik.in.nk.no.ns.cs.gs.ws.sk.sa.sz.sc.sf.sb.sd.sh.st.sm.dy.ob");

struct PrefixWord {
    const char16_t *prefixes;  // two-letter prefixes separated by "."
    const char16_t *word;
};

bool listed(const char16_t *prefixes, const QString &prefix)
{
    return prefix.size() == 2 && QStringView(prefixes).split(u'.').contains(QStringView(prefix));
}

const char16_t *wordOf(const std::initializer_list<PrefixWord> &table, const QString &prefix,
                       const char16_t *otherwise)
{
    for (const PrefixWord &row : table) {
        if (listed(row.prefixes, prefix))
            return row.word;
    }
    return otherwise;
}

QChar firstLetter(const QString &prefix)
{
    return prefix.isEmpty() ? QChar() : prefix[0];
}

}  // namespace

QString zClt::ksPfx(const QString &sFd)
{
    if (Sys::bPfx) {
        if (sFd.size() <= 2)
            return sFd.toLower();
        // Every value a save writes asks this: the dot is found as a text find finds it (a
        // full-width one too) without folding the whole name first.
        const auto dot = std::find_if(sFd.cbegin(), sFd.cend(), [](QChar c) { return core::foldForCompare(c.unicode()) == u'.'; });
        const QStringView name = dot != sFd.cend() ? QStringView(sFd).sliced(dot - sFd.cbegin() + 1) : QStringView(sFd);
        const QStringView head = name.left(2);
        // Prefixes are ASCII letters: lowered in the one copy, without Unicode's case tables.
        if (std::any_of(head.begin(), head.end(), [](QChar c) { return c.unicode() >= 0x80; }))
            return head.toString().toLower();
        QString prefix(head.size(), Qt::Uninitialized);
        std::transform(head.begin(), head.end(), prefix.begin(),
                       [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; });
        return prefix;
    }
    // Plain names: the domain's prefix, found as a whole entry of the domain map (a name that is
    // the tail of a longer domain's name does not take that domain's prefix).
    const QString name = sFd.mid(sFd.indexOf(u'.') + 1);
    QString prefix;
    const QString entry = u',' + core::foldForCompare(name) + u':';
    if (const qsizetype at = m_domainMap.indexOf(entry); at >= 0) {
        const qsizetype start = at + entry.size();
        prefix = m_domainMap.mid(start, m_domainMap.indexOf(u',', start) - start);
    }
    if (prefix.isEmpty())
        prefix = KsGsPfx(name);
    if (prefix.isEmpty())
        prefix = QStringLiteral("sz");
    return prefix.toLower();
}

QString zClt::KsGsPfx(const QString &sDomn)
{
    QString name = sDomn;
    if (const qsizetype as = querytext::find(name, QStringLiteral(" As ")); as >= 0)
        name = querytext::trimmed(name.mid(as + 4));
    const QString head = name.left(2);
    if (head.size() == 2 && kPrefixList.contains(head))
        return head;
    switch (firstLetter(name).unicode()) {
    case u'b':
        return QStringLiteral("bo");
    case u'y':
        return QStringLiteral("yk");
    case u'i':
        return QStringLiteral("in");
    case u'n':
    case u'g':
    case u'w':
    case u'c':
        return name.left(1) + u's';
    case u's':
        return QStringLiteral("sa");
    case u'd':
        return QStringLiteral("dy");
    case u'o':
        return QStringLiteral("ob");
    default:
        return QString();
    }
}

// The Part searches the letter in ",y,b,i,n,g,w,c,": the empty prefix (an empty name) is found.
bool zClt::KbFdNum(const QString &sFd, QString *vDL)
{
    const QString prefix = ksPfx(sFd);
    const bool numeric = QStringLiteral(",y,b,i,n,g,w,c,").contains(prefix.left(1));
    if (vDL)
        *vDL = numeric ? QString() : QStringLiteral("'");
    return numeric;
}

core::Variant zClt::KvNULL(const QString &sFd)
{
    switch (firstLetter(ksPfx(sFd)).unicode()) {
    case u's':
        return QString();
    case u'd':
    case u'o':
        return core::Variant();
    default:
        return std::int32_t(0);
    }
}

QString zClt::KsFdAln(const QString &sFd)
{
    const QString prefix = ksPfx(sFd);
    if (prefix == u"sr")
        return QStringLiteral("R");
    const char16_t *word = wordOf({{u"bo", u"B"}, {u"dy.sd.sh", u"C"}}, prefix, nullptr);
    if (word)
        return QString::fromUtf16(word);
    return firstLetter(prefix) == u's' ? QStringLiteral("L") : QStringLiteral("R");
}

QString zClt::KsFdGrp(const QString &sFd)
{
    static const std::initializer_list<PrefixWord> groups = {
        {u"ns.cs.gs.ws.ny.gy.wy", u"実数"}, {u"dy", u"日付"},    {u"sd", u"年月日"},
        {u"sh", u"時刻"},                   {u"sm.st", u"備考"}, {u"sb", u"区分"},
        {u"sf", u"書式"},                   {u"sa.sz.sk.sc.sr", u"文字"}, {u"bo", u"論理"},
    };
    return QString::fromUtf16(wordOf(groups, ksPfx(sFd), u"整数"));
}

// The DAO field type of the prefix's first letter: what a literal of the column is.
std::int16_t zClt::kiFdTyp(const QString &sFd)
{
    switch (firstLetter(ksPfx(sFd)).unicode()) {
    case u'b':
        return 1;
    case u'y':
        return 2;
    case u'i':
        return 3;
    case u'n':
        return 4;
    case u'g':
        return 6;
    case u'w':
        return 7;
    case u'd':
        return 8;
    case u's':
        return 10;
    default:
        return 0;
    }
}

QString zClt::KsFdClr(const QString &sFd)
{
    static const std::initializer_list<PrefixWord> colours = {
        {u"dy.sd.sh", u"D"}, {u"in.ns.gs.ws.iy.ny.gy.wy", u"N"}, {u"yk.ik.nk.no.sk", u"K"}};
    return QString::fromUtf16(wordOf(colours, ksPfx(sFd), u"S"));
}

QString zClt::KsFdFmt(const QString &sFd, std::int16_t *iIME)
{
    const QString prefix = ksPfx(sFd);
    if (iIME)
        *iIME = prefix == u"sz" ? 1 : 0;
    switch (firstLetter(prefix).unicode()) {
    case u'b':
        return QStringLiteral("1");
    case u'n':
        return QStringLiteral("999,999,999");
    case u'w':
        return QStringLiteral("999,999.99");
    case u'g':
        return QStringLiteral("99,999.99");
    default:
        return prefix == u"sz" ? QStringLiteral("Z * 127") : QStringLiteral("X * 255");
    }
}

// A substring test on purpose: the empty prefix, and one letter of a key prefix, count.
bool zClt::KbFdKey(const QString &sFd)
{
    return QStringLiteral("yk,ik,sk,sb,no,nk").contains(ksPfx(sFd));
}

void zClt::K_LdPfxMap()
{
    clearPrefixMaps();
    platform::db::ResultSet tables;
    if (read(QStringLiteral("R_Ary"), QStringLiteral("Select sTbl, sKey From dbTable Order By gSort"), -1, tables)) {
        for (qsizetype row = 0; row < tables.rowCount(); ++row)
            m_tableKeyMap += core::foldForCompare(core::CStr(tables.value(row, 0)) + u':' +
                                                  core::CStr(tables.value(row, 1))) +
                             u',';
    }
    platform::db::ResultSet domains;
    if (!read(QStringLiteral("R_Ary"), QStringLiteral("Select sPfx, sDomn From dbDomn Order By gSort"), -1, domains))
        return;
    QString undefined;
    for (qsizetype row = 0; row < domains.rowCount(); ++row) {
        const QString domain = core::CStr(domains.value(row, 1));
        QString prefix = core::CStr(domains.value(row, 0));
        if (prefix.isEmpty())
            prefix = KsGsPfx(domain);
        m_domainMap += core::foldForCompare(domain + u':' + prefix) + u',';
        if (prefix.isEmpty())
            undefined += domain + u' ';
    }
    if (!undefined.isEmpty())
        Sys::syMsgBox(undefined + QStringLiteral(" のﾌﾞﾚﾌｨｯｸｽが定義されていません"));
}

// Each map starts with "," so that every entry, the first included, follows a separator.
void zClt::clearPrefixMaps()
{
    m_domainMap = QStringLiteral(",");
    m_tableKeyMap = QStringLiteral(",");
}
