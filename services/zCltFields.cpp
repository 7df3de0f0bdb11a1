// zClt: field metadata. Labels, formats, IME modes, key marks, entry attributes and
// foreign keys come from dbField and dbDomn, with defaults by the column's prefix; the
// installation texts of dbUsr say which tables are reference tables and which columns each
// local copy holds. The application's label hook may replace a label or a format.
#include "data/zClt.h"

#include "data/AppHooks.h"

#include "services/QueryText.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Sys.h"

namespace {

using namespace services;

// The columns that the placement list sm配置 gives a table ("ms担当=sk担当,sz担当,:"), each
// followed by ","; empty when the table is not listed. The table name matches a whole segment
// name, so "ms担当" is not found as the tail of "xms担当".
QString placedColumns(const QString &placements, const QString &table)
{
    if (table.isEmpty())
        return QString();
    const QString head = table + u'=';
    // A last segment without ":" runs to the end of the text.
    for (qsizetype start = 0; start < placements.size();) {
        qsizetype end = placements.indexOf(u':', start);
        if (end < 0)
            end = placements.size();
        const QString segment = placements.mid(start, end - start);
        if (querytext::startsWith(segment, head))
            return segment.mid(head.size());
        start = end + 1;
    }
    return QString();
}

// Commas are set around the name and before the list, so only a whole entry matches: ",sz担当," is
// found in ",sk担当,sz担当,". The list must end in ",", or its last column is missed.
bool listsColumn(const QString &columns, const QString &column, Qt::CaseSensitivity sensitivity)
{
    if (column.isEmpty())
        return false;
    const QString list = u',' + columns;
    const QString item = u',' + column + u',';
    return sensitivity == Qt::CaseSensitive ? list.contains(item) : querytext::contains(list, item);
}

// The alias of "expression As alias", with the expression cut off; empty without one.
QString takeAlias(QString &item)
{
    const qsizetype as = querytext::findKeyword(item, QStringLiteral(" As "));
    if (as < 0)
        return QString();
    const QString alias = querytext::leftTrimmed(item.mid(as + 4));
    item = querytext::trimmed(item.left(as));
    return alias;
}

}  // namespace

bool zClt::KbFrnKy(const QString &sTb)
{
    return TbExWd(m_refTables, sTb);
}

bool zClt::kbExFdLc(const QString &sTb, const QString &sFd)
{
    return listsColumn(placedColumns(m_placements, sTb), sFd, Qt::CaseInsensitive);
}

// Puts "sz", then "sa", before the table name less its first two characters and takes the first
// that is placed for the table: "ms担当" gives "sz担当", or "ms担当.sz担当" when qualified. Empty when
// neither is listed.
QString zClt::KsNmFd(const QString &sTb, bool bQualify)
{
    const QString columns = placedColumns(m_placements, sTb);
    if (columns.isEmpty())
        return QString();
    const QString stem = sTb.mid(2);
    QString name;
    for (const QString &candidate : {QStringLiteral("sz") + stem, QStringLiteral("sa") + stem}) {
        if (listsColumn(columns, candidate, Qt::CaseSensitive)) {
            name = candidate;
            break;
        }
    }
    if (name.isEmpty() || !bQualify)
        return name;
    return sTb + u'.' + name;
}

// The stored values are read first, then an alias replaces the label, then the hook may replace
// label or format; the prefix default fills only a text column's format that is still empty. sLb,
// sPk and sFm are input too: their values start the variants handed to R_PAry.
void zClt::K_FdALL(QString sTb, QString sFd, QString &sLb, QString &sPk, QString &sFm, std::int16_t *iIME,
                   QString *sLnh, QString *sFk)
{
    QString alias = takeAlias(sFd);
    const QString prefix = ksPfx(sFd);
    QString sql = QStringLiteral("Select F.sLabel, F.sPkey, D.iIME, D.sFrmt, F.sLnh, F.sFKey From dbDomn D, dbField F "
                                 "Where D.sDomn = F.sField And D.sDomn = '?' And F.sTbl = '?'");
    platform::db::fillPlaceholders(sql, {core::Variant(sFd), core::Variant(sTb)});
    core::Variant label(sLb), key(sPk), ime(iIME ? *iIME : std::int16_t(0)), format(sFm),
        attribute(sLnh ? *sLnh : QString()), foreign(sFk ? *sFk : QString());
    // The variants stand in the order of the select list, so a column added there needs its
    // variant at the same place here.
    R_PAry(sql, label, key, ime, format, attribute, foreign);
    sLb = core::CStr(label);
    sPk = core::CStr(key);
    sFm = core::CStr(format);
    if (iIME)
        *iIME = core::CInt(ime);
    if (sLnh)
        *sLnh = core::CStr(attribute);
    if (sFk)
        *sFk = core::CStr(foreign);

    if (!alias.isEmpty())
        sLb = alias;
    QString hookFormat;
    Usr::usFdLbl(sFd, alias, hookFormat, core::CStr(attribute));
    // The alias variable went to the hook and is read back here, so a label the hook leaves in it
    // wins over the stored one.
    if (!alias.isEmpty())
        sLb = alias;
    if (!hookFormat.isEmpty())
        sFm = hookFormat;
    if (prefix.startsWith(u's') && sFm.isEmpty())
        sFm = prefix == u"sz" ? QStringLiteral("Z * 255") : QStringLiteral("X * 255");
}

// sFd changes for the caller: blanks are trimmed, and an item with an alias comes back as the
// alias alone.
void zClt::K_FdLFI(QString &sFd, QString &sLb, QString *sFm, std::int16_t *iIME)
{
    sFd = querytext::trimmed(sFd);
    const QString prefix = ksPfx(sFd);
    QString format;

    // The columns of kb区分 have fixed captions and formats.
    const bool category = Sys::bPfx ? sFd.mid(2) == u"区分" : sFd == u"区分";
    if (category) {
        if (prefix == u"no") {
            sLb.clear();
            format = QStringLiteral("99");
        } else if (prefix == u"sb") {
            sLb = QStringLiteral("区分");
            format = QStringLiteral("Z * 6");
        } else if (prefix == u"sz") {
            sLb = QStringLiteral("補足");
            format = QStringLiteral("Z * 10");
        }
        // A fixed format ends the call before the query and the hook, with iIME left as passed in;
        // a category column with another prefix goes on to the normal look-up.
        if (!format.isEmpty()) {
            if (sFm)
                *sFm = format;
            return;
        }
    }

    QString alias = takeAlias(sFd);
    // The alias is the name looked up in dbDomn here, while K_FdALL looks up the column before "
    // As ".
    if (!alias.isEmpty())
        sFd = alias;
    QString sql = QStringLiteral(" Select sLabel, sFrmt, iIME From dbDomn Where sDomn = '?'");
    platform::db::fillPlaceholders(sql, {core::Variant(sFd)});
    core::Variant label(sLb), domainFormat(format), ime(iIME ? *iIME : std::int16_t(0));
    R_PAry(sql, label, domainFormat, ime);
    sLb = core::CStr(label);
    format = core::CStr(domainFormat);
    if (iIME)
        *iIME = core::CInt(ime);

    if (!alias.isEmpty())
        sLb = alias;
    QString hookFormat;
    Usr::usFdLbl(sFd, alias, hookFormat, QString());
    // With no stored label, alias or hook label, the column's own name serves, less its first two
    // characters when Sys::bPfx is set.
    if (!alias.isEmpty())
        sLb = alias;
    else if (sLb.isEmpty())
        sLb = Sys::bPfx ? sFd.mid(2) : sFd;
    if (!hookFormat.isEmpty())
        format = hookFormat;
    // The first letter of the prefix decides, and "sz" alone differs from the other "s" prefixes.
    // A name ending in "日" keeps its empty format; an empty prefix takes the whole-number default.
    if (format.isEmpty() && !sFd.endsWith(u'日')) {
        switch (prefix.isEmpty() ? 0 : prefix[0].unicode()) {
        case u's':
            format = prefix == u"sz" ? QStringLiteral("Z * 255") : QStringLiteral("X * 255");
            break;
        case u'd':
            format = QStringLiteral("yy/MM/dd");
            break;
        case u'b':
            format = QStringLiteral("1");
            break;
        case u'g':
        case u'w':
            format = QStringLiteral("99,999.99");
            break;
        default:
            format = QStringLiteral("9,999,999");
            break;
        }
    }
    // Lower-case month spellings are brought to the "MM" form of the default above; in Qt's date
    // patterns "mm" means minutes. The match is exact, so only these two spellings change.
    if (format == u"yy/mm/dd")
        format = QStringLiteral("yy/MM/dd");
    else if (format == u"yyyy/mm/dd")
        format = QStringLiteral("yyyy/MM/dd");
    if (sFm)
        *sFm = format;
}

void zClt::K_FdLbs(const QString &sQ, QString &sFds)
{
    sFds.clear();
    QStringList items;
    T_SlcFds(sQ, items);
    for (const QString &item : items) {
        QString label;
        if (const qsizetype as = querytext::findKeyword(item, QStringLiteral(" As ")); as >= 0) {
            // The label is the alias less its first two characters, "sz担当" becoming "担当", and
            // needs no query.
            label = querytext::leftTrimmed(item.mid(as + 4)).mid(2);
        } else {
            // K_FdLFI rewrites its field argument, so it gets a copy and the item reaches the
            // output unchanged.
            QString field = item.mid(2);
            K_FdLFI(field, label);
        }
        sFds += label + u'\t' + item + u'\r';
    }
}
