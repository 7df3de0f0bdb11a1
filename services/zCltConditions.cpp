// zClt: typed-entry conditions, WHERE and ORDER BY merging and SQL literals.
//
// What a user types reaches the SQL text only in a safe form. A text becomes a literal between
// apostrophes with every apostrophe doubled (the search modes 1 to 3 go further and drop
// "'" and "["). A number column takes the number a text begins with, a date
// column a date or Null, and a key range ("12*") only when both of its bounds are numbers and the
// column holds no dates; anything else makes no condition. The Like wildcard belongs to the
// route: "*" for the local database (and every "CL:" text), "%" for the main one, whatever engine
// stands behind it.
#include "data/zClt.h"

#include "data/ColumnValues.h"
#include "data/CommonServices.h"

#include "services/QueryText.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Sys.h"

namespace {

using namespace services;

QString wildcard(bool local)
{
    return local ? QStringLiteral("*") : QStringLiteral("%");
}

// An order list: ", " and " ," written ",", trailing commas dropped.
QString withoutTrailingCommas(QString list)
{
    list.replace(QStringLiteral(", "), QStringLiteral(",")).replace(QStringLiteral(" ,"), QStringLiteral(","));
    while (list.endsWith(u','))
        list.chop(1);
    return list;
}

// A text cut at a keyword: what follows, keyword included, leaves the text.
QString cutAtLast(QString &sql, const QString &keyword)
{
    const qsizetype at = querytext::findLastKeyword(sql, keyword);
    if (at < 0)
        return QString();
    const QString clause = querytext::trimmed(sql.mid(at));
    sql = querytext::rightTrimmed(sql.left(at));
    return clause;
}

// Q_WhrOrd's work: the condition and the order merged into the statement's own clauses.
void mergeWhereOrder(QString &sSQ, const QString &sWh, const QString &sOd)
{
    QString order = sOd;
    const bool replaceOrder = order.startsWith(u'@');
    if (replaceOrder)
        order.remove(0, 1);

    QString condition = querytext::leftTrimmed(sWh);
    if (querytext::startsWith(condition, QStringLiteral("AND")))
        condition.remove(0, 3);
    if (querytext::startsWith(condition, QStringLiteral("WHERE")))
        condition.remove(0, 5);
    if (const qsizetype at = querytext::findKeyword(condition, QStringLiteral("Order By")); at >= 0) {
        const QString more = condition.mid(at + 9);
        order = order.isEmpty() ? more : order + u',' + more;
        condition.truncate(at);
    }

    QString where, group, orderBy;
    if (!querytext::containsKeyword(sSQ, QStringLiteral("From")) &&
        !querytext::containsKeyword(sSQ, QStringLiteral("Select"))) {
        where = querytext::trimmed(sSQ);
        if (querytext::equals(where, QStringLiteral("where")))
            where.clear();
        sSQ.clear();
    }
    order = withoutTrailingCommas(order).remove(QStringLiteral("Order By"));
    order = querytext::trimmed(order);
    condition = querytext::trimmed(condition);

    if (!sSQ.isEmpty()) {
        orderBy = cutAtLast(sSQ, QStringLiteral("Order By"));
        group = cutAtLast(sSQ, QStringLiteral("Group By"));
        where = cutAtLast(sSQ, QStringLiteral("Where"));
    }
    if (!condition.isEmpty()) {
        if (where.isEmpty())
            where = QStringLiteral(" Where ") + condition;
        else if (querytext::equals(where, QStringLiteral("where")))
            where += u' ' + condition;
        else
            where += QStringLiteral(" And (") + condition + u')';
    }
    if (!order.isEmpty()) {
        if (!orderBy.isEmpty()) {
            if (replaceOrder)
                orderBy = QStringLiteral(" Order By ") + order;
            else if (!querytext::containsKeyword(orderBy, order))
                orderBy += u',' + order;
        } else {
            orderBy = QStringLiteral("Order By ") + order;
            // The first select item breaks ties, unless it cannot stand in an ORDER BY.
            const QString first = querytext::firstSelectItem(sSQ);
            const bool unfit = first.isEmpty() || querytext::containsKeyword(orderBy, first) ||
                               querytext::containsKeyword(first, QStringLiteral("Count(")) ||
                               querytext::containsKeyword(first, QStringLiteral("Top")) ||
                               querytext::containsKeyword(first, QStringLiteral(" As ")) ||
                               querytext::startsWith(first, QStringLiteral("Distinct "));
            if (!unfit)
                orderBy += u',' + first;
        }
    }
    for (const QString &clause : {where, group, orderBy}) {
        const QString text = querytext::trimmed(clause);
        if (!text.isEmpty())
            sSQ += u' ' + text;
    }
}

}  // namespace

QString zClt::QsVL(const QString &sFd, const core::Variant &vVL, bool bJkn, bool bSV)
{
    core::Variant value = vVL;
    return QsVL(sFd, value, bJkn, bSV);
}

QString zClt::QsVL(const QString &sFd, core::Variant &vVL, bool bJkn, bool bSV)
{
    switch (kiFdTyp(sFd)) {
    case 1:  // flag
        return data::flagLiteral(vVL);
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:  // number: the number the value's text begins with
        if (vVL.isNull())
            return QStringLiteral("0");
        return querytext::plainNumber(core::Val(core::CStr(vVL)));
    case 8: {  // date
        if (vVL.isNull() || vVL.isEmpty())
            return QStringLiteral("Null");
        if (vVL.type() != core::Variant::Type::Date) {
            const QString text = core::CStr(vVL);
            double date = 0;
            if (text.isEmpty() || text == u"Null" || !TbChkDy(text, &date))
                return QStringLiteral("Null");
            vVL = core::Variant::date(date);
        }
        if (bSV || Sys::iDbKnd == 3)
            return u'\'' + core::Format(vVL, QStringLiteral("yyyy/MM/dd")) + u'\'';
        return u'#' + core::Format(vVL, QStringLiteral("M/d/yyyy")) + u'#';
    }
    default:  // text, and the columns without a storage type (cs, ob)
        if (vVL.isNull())
            return QStringLiteral("Null");
        if (bJkn)
            return u'\'' + querytext::doubledQuotes(core::CStr(vVL)).replace(u',', QStringLiteral("','")) + u'\'';
        return querytext::quoted(core::CStr(vVL));
    }
}

void zClt::Q_EntWhr(QString &sSQ, const QString &sFL, QString &sEn, bool *bLc, std::int16_t iLk, bool bMs)
{
    if (sEn.isEmpty() || sSQ.contains(u'⇒'))
        return;
    bool local = bLc && *bLc;
    if (querytext::startsWith(sSQ, QStringLiteral("CL:"))) {
        local = true;
        if (bLc)
            *bLc = true;
    }
    QString term;
    if (kiFdTyp(sFL) == 10) {
        if (core::CBool(data::commonServices().PvGtCL(QStringLiteral("bo空白仕切"))))
            sEn.replace(u' ', u',').replace(u'　', u',');
        if (sEn.contains(u','))
            term = QsEntWrF(sFL, sEn, local);
        else if (iLk == 4)
            term = sFL + QStringLiteral(" Like '") + querytext::likeText(sEn) + wildcard(local) + u'\'';
        else if (iLk == 5)
            term = sFL + QStringLiteral(" = ") + querytext::quoted(sEn);
        else
            term = QsEntBtwn(sFL, sEn, iLk, local, bMs);
    } else if (sEn.endsWith(u'*')) {
        // A key range ("12*": 120 to 129). Bounds that are not numbers, and any range on a date
        // column, make no condition.
        QString lower, upper;
        T_MxMnKy(sEn, lower, upper);
        if (kiFdTyp(sFL) != 8 && querytext::isPlainNumber(lower) && querytext::isPlainNumber(upper))
            term = sFL + QStringLiteral(" Between ") + lower + QStringLiteral(" And ") + upper;
    } else {
        term = sFL + (iLk == 2 ? QStringLiteral(" >= ") : QStringLiteral(" = ")) + QsVL(sFL, core::Variant(sEn));
    }
    if (!term.isEmpty())
        Q_WhrOrd(sSQ, term);
}

QString zClt::QsEntWhr(const QString &sFd, QString &sEn, std::int16_t iLk, bool bLc)
{
    sEn = querytext::trimmed(sEn);
    QString term;
    switch (kiFdTyp(sFd)) {
    case 8:
        term = sFd + QStringLiteral(" >= ") + QsVL(sFd, core::Variant(sEn));
        break;
    case 10:
        term = QsEntBtwn(sFd, sEn, iLk, bLc, false);
        break;
    default:
        // The entry "?" stays a placeholder for the caller to fill; any other entry goes in as
        // the column's literal, never as typed.
        term = sFd + QStringLiteral(" >= ") +
               (sEn.isEmpty()  ? QStringLiteral("0")
                : sEn == u"?" ? sEn
                               : QsVL(sFd, core::Variant(sEn)));
        break;
    }
    return QStringLiteral(" Where ") + term;
}

// Every word must occur, each as typed text.
QString zClt::QsEntWrF(const QString &sFd, QString &sEn, bool bLc)
{
    if (kiFdTyp(sFd) != 10)
        return QString();
    const QString any = wildcard(bLc);
    sEn.remove(u' ');
    QStringList terms;
    for (const QString &word : sEn.split(u',')) {
        if (!word.isEmpty())
            terms << QStringLiteral("( ") + sFd + QStringLiteral(" Like '") + any + querytext::likeText(word) + any +
                         QStringLiteral("')");
    }
    return terms.isEmpty() ? QString() : terms.join(QStringLiteral(" And ")) + u' ';
}

QString zClt::QsEntBtwn(const QString &sFd, QString sEn, std::int16_t &iLk, bool bLc, bool bMs)
{
    if (iLk == 3)
        iLk = ksPfx(sFd) == u"sk" ? 1 : 2;
    sEn.remove(u'\'').remove(u'[');
    const QString any = wildcard(bLc);
    if (iLk == 2 || (iLk != 0 && sEn.startsWith(u'*'))) {
        if (sEn.startsWith(u'*'))
            sEn = querytext::trimmed(sEn.mid(1));
        QString pattern = u'\'' + any + sEn + any + u'\'';
        pattern.replace(any + any, any);
        return sFd + QStringLiteral(" Like ") + pattern;
    }
    if (bMs)
        return sFd + QStringLiteral(">='") + sEn + u'\'';
    if (bLc)
        return sFd + QStringLiteral(" Like '") + sEn + QStringLiteral("*' ");
    return sFd + QStringLiteral(" Like '") + sEn + QStringLiteral("%'");
}

void zClt::Q_WhrOrd(QString &sSQ, const QString &sWh, const QString &sOd)
{
    // The text depends on its three inputs only, and a grid asks with the same ones on every read.
    if (m_lastWhrOrd && m_lastWhrOrd->sql == sSQ && m_lastWhrOrd->where == sWh && m_lastWhrOrd->order == sOd) {
        sSQ = m_lastWhrOrd->result;
        return;
    }
    WhereOrder merged{sSQ, sWh, sOd, QString()};
    mergeWhereOrder(sSQ, sWh, sOd);
    merged.result = sSQ;
    m_lastWhrOrd = std::move(merged);
}

void zClt::Q_AddOrd(QString &sSQ)
{
    if (querytext::containsKeyword(sSQ, QStringLiteral("Order By ")))
        return;
    const QString first = querytext::firstSelectItem(sSQ);
    if (querytext::containsKeyword(first, QStringLiteral("Count(")) || querytext::containsKeyword(first, QStringLiteral(" As ")))
        return;
    sSQ += QStringLiteral(" Order By ") + first;
}
