// zClt: lookup, candidate-list and master SQL. The metadata says which key and
// local columns a table has, what kind of lookup a field offers and where its candidates come
// from; these members build the texts and hand them back, running only the metadata and master
// reads themselves. Names from the metadata are program text; what the user typed goes through
// the condition builder or, for the code and name lists of Q_ChkJkn, through the
// safe placeholder filler.
#include "data/zClt.h"

#include "data/zSvr.h"

#include "services/QueryText.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "core/TextCompare.h"

namespace {

using namespace services;

// A condition text that holds only the keyword becomes empty.
void dropLoneWhere(QString &where)
{
    if (querytext::equals(querytext::trimmed(where), QStringLiteral("Where")))
        where.clear();
}

QString withNameColumn(const QString &field, const QString &name)
{
    return name.isEmpty() ? field : field + u',' + name;
}

}  // namespace

void zClt::Q_LcKyFd(const QString &sTb, QString &sKy, QString &sFds)
{
    QString sql = QStringLiteral("Select sKey, sFlds From dbTable Where sTbl='?' ");
    platform::db::fillPlaceholders(sql, {core::Variant(sTb)});
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("Q_LcKyFd"), sql, 1, rows) || rows.isEmpty())
        return;
    sKy = core::CStr(rows.value(0, 0));
    // The sort-order column is no local field. The Part removes it where a "," follows; it is
    // removed here as a whole item wherever it stands, the last one included.
    QStringList fields = core::CStr(rows.value(0, 1)).remove(u' ').split(u',');
    fields.removeAll(Sys::sCol並順);
    sFds = fields.join(u',');
}

void zClt::Q_Typ(const QString &sTb, const QString &sFd, QString &sFn, std::int16_t &iTy)
{
    const QString prefix = ksPfx(sFd);
    if (prefix == u"sb") {
        iTy = 5;
        sFn = QStringLiteral("sb区分");
        return;
    }
    if (prefix == u"sc") {
        iTy = 8;
        return;
    }
    if (sFd.size() < 3) {
        iTy = 0;
        return;
    }
    QString format;
    if (sTb == u"ka管理") {
        // The shared settings have no dbField rows: the domain tells, and a key column names
        // its master.
        QString field = sFd, label;
        std::int16_t ime = 0;
        K_FdLFI(field, label, &format, &ime);
        if (KbFdKey(sFd)) {
            if (Sys::bPfx) {
                sFn = QStringLiteral("ms") + sFd.mid(2);
            } else {
                QString sql = QStringLiteral("Select sTbl From dbField Where sField='?' And sPkey='①'");
                platform::db::fillPlaceholders(sql, {core::Variant(sFd)});
                core::Variant table(sFn);
                R_PAry(sql, table);
                sFn = core::CStr(table);
            }
        }
    } else {
        QString label, key;
        K_FdALL(sTb, sFd, label, key, format, nullptr, nullptr, &sFn);
    }
    format = format.toLower();
    if (!sFn.isEmpty()) {
        iTy = KbFrnKy(sFn) ? 1 : 4;
        return;
    }
    const bool date = prefix == u"dy";
    if (format == u"yyyy/mm/dd" || (date && format == u"9999/99/99"))
        iTy = 2;
    else if (format == u"yy/mm/dd" || (date && format == u"99/99/99"))
        iTy = 3;
}

void zClt::Q_JknSq(QString &sEn, QString &sBf, const QString &sTb, QString &sSQ, bool &bLc)
{
    const bool descending = sBf.endsWith(u'>');
    if (descending)
        sBf.chop(1);
    if (!sEn.isEmpty() && (sEn[0] == u'<' || sEn[0] == u'>' || sEn[0] == u'='))
        sEn = querytext::leftTrimmed(sEn.mid(1));
    const QString field = sBf.mid(sBf.indexOf(u'.') + 1);
    const QString prefix = ksPfx(field);
    while (sEn.endsWith(u'*'))
        sEn.chop(1);
    QString where = QStringLiteral(" Where ");

    if (prefix == u"sb") {
        // A category: the codes of its group in kb区分.
        bLc = true;
        sSQ = QStringLiteral(" Select sb区分,sz区分 From kb区分 Where sk群=") + querytext::quoted(field.mid(2)) +
              QStringLiteral(" Order By no区分 ");
    } else if (!KbFdKey(field)) {
        // Any other column: its own values.
        bLc = kbExFdLc(sTb, field);
        Q_EntWhr(where, field, sEn, &bLc, bLc ? 3 : 1, false);
        if (prefix.startsWith(u's')) {
            const QString nonEmpty = field + QStringLiteral("<>'' ");
            if (querytext::equals(querytext::trimmed(where), QStringLiteral("Where")))
                where = QStringLiteral(" Where ") + nonEmpty;
            else
                where += QStringLiteral(" And ") + nonEmpty;
        }
        dropLoneWhere(where);
        sSQ = QStringLiteral(" Select ") + field + QStringLiteral(" From ") + sTb + u' ' + where +
              QStringLiteral(" Group By ") + field + QStringLiteral(" Order By ") + field;
    } else if (Sys::bPfx ? sTb.mid(2) == field.mid(2)
                         : m_tableKeyMap.contains(u',' + core::foldForCompare(sTb + u':' + field) + u',')) {
        // The table's own key: its rows, with the name column of a reference table.
        where.clear();
        bLc = KbFrnKy(sTb);
        Q_EntWhr(where, field, sEn, &bLc, bLc ? 3 : 1, false);
        const QString name = bLc ? KsNmFd(sTb, false) : QString();
        sSQ = QStringLiteral(" Select ") + withNameColumn(field, name) + QStringLiteral(" From ") + sTb + where +
              QStringLiteral(" Order By ") + field;
    } else {
        // The key of another table: the referenced table named in sm外部, else the key column.
        QString qualified = sTb + u'.' + field;
        const QString reference = u'|' + sTb + u'-' + field + u'>';
        const qsizetype found = querytext::find(m_externalRefs, reference);
        if (found >= 0) {
            const qsizetype start = found + reference.size();
            qsizetype end = m_externalRefs.indexOf(u'|', start);
            if (end < 0)
                end = m_externalRefs.size();
            const QString referenced = m_externalRefs.mid(start, end - start);
            bLc = kbExFdLc(referenced, field);
            if (m_askLocal) {
                Q_EntWhr(where, field, sEn, &bLc, bLc ? 3 : 1, false);
                QString name = KsNmFd(referenced, false);
                if (name == field || !kbExFdLc(referenced, name))
                    name.clear();
                dropLoneWhere(where);
                sSQ = QStringLiteral(" Select ") + withNameColumn(field, name) + QStringLiteral(" From ") + referenced +
                      where + QStringLiteral(" Order By ") + field;
            } else if (Sys::bPfx) {
                bLc = false;
                QString sql = QStringLiteral("Select sName From dbTable Where sTbl='?'");
                platform::db::fillPlaceholders(sql, {core::Variant(referenced)});
                core::Variant nameColumn = QString();
                R_PAry(sql, nameColumn);
                const QString name = core::CStr(nameColumn);
                where = QStringLiteral(" Where ") + qualified + u'=' + referenced + u'.' + prefix + referenced.mid(2);
                if (!sEn.isEmpty())
                    Q_EntWhr(where, qualified, sEn, &bLc, 1, false);
                if (!name.isEmpty())
                    qualified += u',' + name;
                sSQ = QStringLiteral(" Select ") + qualified + QStringLiteral(" From ") + sTb +
                      (referenced == sTb ? QString() : u',' + referenced) + where + QStringLiteral(" Group By ") +
                      qualified + QStringLiteral(" Order By ") + qualified;
            }
            // Without boAskLC and with plain names the caller's text stays.
        } else {
            dropLoneWhere(where);
            if (Sys::bPfx && sTb.startsWith(QStringLiteral("wk"))) {
                const QString master = QStringLiteral("ms") + field.mid(2);
                const QString name = KsNmFd(master, false);
                bLc = true;
                Q_EntWhr(where, field, sEn, &bLc, 3, false);
                sSQ = QStringLiteral(" Select ") + withNameColumn(field, name) + QStringLiteral(" From ") + master +
                      where + QStringLiteral(" Order By ") + field;
            } else {
                bLc = false;
                Q_EntWhr(where, field, sEn, &bLc, 1, false);
                sSQ = QStringLiteral(" Select ") + field + QStringLiteral(" From ") + sTb + where +
                      QStringLiteral(" Group By ") + field + QStringLiteral(" Order By ") + field;
            }
        }
    }
    // An empty text stays empty: it tells the caller that there are no candidates.
    if (!sSQ.isEmpty() && (sSQ.contains(u'^') || descending))
        sSQ += QStringLiteral(" Desc");
}

void zClt::Q_ChkJkn(QString &sEn, QString sBf, QString &sEnb, bool bLc)
{
    QString field = sBf.mid(sBf.indexOf(u'.') + 1);
    if (field.startsWith(u'-'))
        field.remove(0, 1);
    sEnb.clear();
    QString separator;
    if (sEn.contains(QStringLiteral(" - ")))
        separator = QStringLiteral("-");
    else if (sEn.contains(u','))
        separator = QStringLiteral(",");
    else
        return;

    QString sql = QStringLiteral("Select sTbl, sName From dbTable Where sKey = '?'");
    platform::db::fillPlaceholders(sql, {core::Variant(field)});
    platform::db::ResultSet tables;
    read(QStringLiteral("R_Ary"), sql, -1, tables);
    if (tables.isEmpty()) {
        // No table is keyed by the field: the entry stays a range or list as typed.
        sEn.remove(u'=');
        if (separator == u"-")
            sEn = QStringLiteral(" = ") + sEn.remove(u' ').replace(u'-', QStringLiteral(" - "));
        return;
    }
    const QString table = core::CStr(tables.value(0, 0));
    const QString nameColumn = core::CStr(tables.value(0, 1));
    if (nameColumn.isEmpty())
        return;
    sEn.remove(u'=').remove(u' ');

    if (KbFdNum(field)) {
        // Each part is looked up as a code or, when the first part is no number, as the start
        // of a name; what is found becomes the keys and names, the rest is dropped. The pattern
        // "?%" is for the main database, so a list that is not local is looked up there (the
        // Part reads it locally, where "%" is no wildcard and no name would be found).
        const QStringList parts = sEn.split(separator);
        sEn = QStringLiteral(" = ");
        const bool names = core::Val(parts.value(0)) == 0;
        QString query = QStringLiteral(" Select ") + field + u',' + nameColumn + QStringLiteral(" From ") + table +
                        QStringLiteral(" Where ");
        if (names)
            query += nameColumn + (bLc ? QStringLiteral(" Like '?*'") : QStringLiteral(" Like '?%'"));
        else
            query += field + QStringLiteral(" = ? ");
        bool anyFound = false;
        for (const QString &part : parts) {
            QString partQuery = query;
            // A code that is not a number finds nothing (the filler refuses it).
            if (!platform::db::fillPlaceholders(partQuery, {core::Variant(part)}))
                continue;
            core::Variant key = std::int32_t(0), name = QString();
            if (bLc)
                R_PAry(partQuery, key, name);
            else
                zSvr::instance().R_PAry(partQuery, key, name);
            if (core::Val(core::CStr(key)) > 0) {
                sEn += core::CStr(key) + separator;
                sEnb += core::CStr(name) + separator;
                anyFound = true;
            }
        }
        if (!anyFound) {
            sEn.clear();
            sEnb.clear();
            return;
        }
    }

    const auto spaced = [&separator](QString &text) {
        if (separator == u",")
            text.replace(QStringLiteral(", "), QStringLiteral(",")).replace(QStringLiteral(" ,"), QStringLiteral(","));
        while (text.endsWith(separator))
            text.chop(separator.size());
        text.replace(separator, u' ' + separator + u' ');
    };
    spaced(sEn);
    spaced(sEnb);
    if (sEnb.isEmpty())
        sEnb = sEn;
    if (sEnb.startsWith(QStringLiteral(" = ")))
        sEnb.remove(0, 3);
}

void zClt::Q_GtMsSq(QString &sSQL)
{
    const qsizetype blank = sSQL.indexOf(u' ');
    const QString table = blank < 0 ? sSQL : sSQL.left(blank);
    const QString alias = blank < 0 ? QString() : sSQL.mid(blank + 1);
    QString sql = QStringLiteral("Select sField, sFKey From dbField Where sTbl = '?' Order By gSort ");
    platform::db::fillPlaceholders(sql, {core::Variant(table)});
    platform::db::ResultSet fields;
    read(QStringLiteral("R_Ary"), sql, -1, fields);

    QString select = QStringLiteral(" Select ");
    QString from = QStringLiteral(" From ") + table + u' ' + alias;
    QStringList joins;
    char16_t letter = u'A';
    for (qsizetype row = 0; row < fields.rowCount(); ++row) {
        const QString field = core::CStr(fields.value(row, 0));
        const QString master = querytext::trimmed(core::CStr(fields.value(row, 1)));
        select += alias + u'.' + field + u',';
        const QString name = master.isEmpty() ? QString() : KsNmFd(master, false);
        if (name.isEmpty())
            continue;
        const QString join(QChar(letter++));
        select += join + u'.' + name + u',';
        from += QStringLiteral(", ") + master + u' ' + join;
        QString key, localFields;
        Q_LcKyFd(master, key, localFields);
        joins << alias + u'.' + field + u'=' + join + u'.' + key;
    }
    while (select.endsWith(u','))
        select.chop(1);
    sSQL = select + from + (joins.isEmpty() ? QString() : QStringLiteral(" Where ") + joins.join(QStringLiteral(" And ")));
}

void zClt::Q_CnvRcnt(QString &sQ, const std::optional<QString> &sSrt)
{
    const QString first = querytext::firstSelectItem(sQ);
    // An unqualified first item gives the update column no qualifier.
    const qsizetype dot = querytext::findKeyword(first, QStringLiteral("."));
    const QString qualifier = dot < 0 ? QString() : first.left(dot + 1);
    if (const qsizetype select = querytext::findKeyword(sQ, QStringLiteral("Select")); select >= 0)
        sQ.replace(select, 6, QStringLiteral("Select Top 100"));
    if (const qsizetype order = querytext::findKeyword(sQ, QStringLiteral("Order By")); order >= 0)
        sQ.truncate(order);
    sQ = querytext::trimmed(sQ);
    if (sSrt)
        sQ += QStringLiteral(" Order By ") + *sSrt + QStringLiteral(" Desc");
    else
        sQ += QStringLiteral(" Order By ") + qualifier + Sys::sCol更新 + QStringLiteral(" Desc, ") + first +
              QStringLiteral(" Desc");
}

void zClt::Q_ChkSrt(QString &sQ, bool bRcnt)
{
    if (querytext::containsKeyword(sQ, QStringLiteral("Order By")))
        return;
    QString first = querytext::firstSelectItem(sQ);
    if (const qsizetype as = querytext::findKeyword(first, QStringLiteral(" As ")); as >= 0)
        first = querytext::trimmed(first.left(as));
    if (const qsizetype blank = first.indexOf(u' '); blank >= 0)
        first = first.mid(blank + 1);
    if (!bRcnt) {
        sQ += QStringLiteral(" Order By ") + first;
        return;
    }
    const qsizetype dot = querytext::findKeyword(first, QStringLiteral("."));
    sQ += QStringLiteral(" Order By ") + (dot < 0 ? QString() : first.left(dot + 1)) + Sys::sCol更新 +
          QStringLiteral(" Desc");
}
