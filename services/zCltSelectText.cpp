// zClt: SELECT-text operations: the dialect's date form and the row limit, the
// select items with the tables they come from, the GROUP BY over the non-aggregate items, the
// column compared with a placeholder, the main table and the exchange of two columns. Text
// operations only; none runs a statement.
#include "data/zClt.h"

#include "services/QueryText.h"

#include "core/Sys.h"

#include <algorithm>
#include <vector>

namespace {

using namespace services;

constexpr bool kFourDigitYears = false;  // bYyyy: off in this system

// The Jet form formats a date column with Format, the server form with Convert.
QString datePart(const QString &expression, bool jet)
{
    // With two-digit years, "A.dy受注" becomes " Format(A.dy受注,'yy/MM/dd') " here.
    if (jet)
        return QStringLiteral(" Format(") + expression + QStringLiteral(",'") +
               (kFourDigitYears ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yy/MM/dd")) + QStringLiteral("') ");
    // The char length is exactly that of the date text, 8 for yy/mm/dd and 10 with a four-digit
    // year, so the result carries no padding.
    return kFourDigitYears ? QStringLiteral(" Convert(char(10),") + expression + QStringLiteral(",111) ")
                           : QStringLiteral(" Convert(char(8),") + expression + QStringLiteral(",11) ");
}

// The prefix of a select item: the two characters after its first ".", or its first two.
QString itemPrefix(const QString &item)
{
    // Trimmed first, because without a dot the first two characters count and a leading blank
    // would be one of them: both " dy受注" and "A.dy受注" give "dy".
    const QString text = querytext::trimmed(item);
    const qsizetype dot = querytext::findKeyword(text, QStringLiteral("."));
    return (dot >= 0 ? text.mid(dot + 1, 2) : text.left(2)).toLower();
}

// Removes the parentheses that enclose a whole select item ("(A.sz名前)"), the marks that Q_Flds
// reads; the parentheses of a function call or of an expression inside an item stay.
QString withoutItemParentheses(const QString &list)
{
    // Parentheses are only marked in the first pass and left out in the second, so positions stay
    // valid while scanning. "(A.sz名前),Sum(B.in数)" becomes "A.sz名前,Sum(B.in数)".
    std::vector<bool> drop(size_t(list.size()), false);
    std::vector<qsizetype> open;  // positions of the parentheses not yet closed
    bool itemStart = true;        // only blanks since the item began
    qsizetype enclosing = -1;     // an opening one at the start of an item
    QChar quote;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        // Inside a literal nothing counts but its closing quote. A doubled quote closes the
        // literal and opens it again at once, so it needs no case of its own.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            // Only a parenthesis that is the first non-blank character of an item can enclose it;
            // the one in "Sum(" comes after letters.
            if (itemStart && open.empty())
                enclosing = i;
            open.push_back(i);
        } else if (c == u')' && !open.empty()) {
            const qsizetype opening = open.back();
            open.pop_back();
            qsizetype next = i + 1;
            while (next < list.size() && list[next] == u' ')
                ++next;
            // The pair must also end the item. In "(a)+(b)" the first pair is followed by "+", so
            // both pairs stay.
            if (opening == enclosing && (next == list.size() || list[next] == u',')) {
                drop[size_t(opening)] = true;
                drop[size_t(i)] = true;
            }
        } else if (c == u',' && open.empty()) {
            itemStart = true;
            enclosing = -1;
            // Skips the step below, where the comma itself would end the item start it has just
            // set.
            continue;
        }
        if (c != u' ')
            itemStart = false;
    }
    QString result;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!drop[size_t(i)])
            result += list[i];
    }
    return result;
}

}  // namespace

// Cuts the text into a head up to the select list, the list, and the tail from "From", changes
// head and list, and joins them again. bDay works both ways: it comes back false when the text
// already holds the dialect's date function, so dates are not wrapped twice. If neither a limit
// nor dates are then wanted, sQ stays untouched.
void zClt::Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc)
{
    if (sQ.isEmpty())
        return;
    const bool jet = bLc || Sys::iDbKnd != 3;
    if (querytext::containsKeyword(sQ, jet ? QStringLiteral("Format") : QStringLiteral("Convert")))
        bDay = false;
    if (!bTop && !bDay)
        return;

    // Without a "From" the whole text is head and the tail is empty.
    qsizetype from = querytext::findKeyword(sQ, QStringLiteral("From"));
    if (from < 0)
        from = sQ.size();
    QString head = sQ.left(from);
    const QString tail = sQ.mid(from);
    QString list;
    // A limit already in the text is kept with its number: the head ends at the blank after it. In
    // this branch and the Distinct one, bTop adds nothing; nKmx is used only for a plain Select.
    if (const qsizetype top = querytext::findKeyword(head, QStringLiteral("Top")); top >= 0) {
        qsizetype blank = head.indexOf(u' ', top + 4);
        if (blank < 0)
            blank = head.size();
        list = head.mid(blank + 1);
        head = head.left(blank);
    } else if (const qsizetype distinct = querytext::findKeyword(head, QStringLiteral("Distinct")); distinct >= 0) {
        list = head.mid(distinct + 8);
        head = head.left(distinct + 8);
    } else {
        // The list follows "Select"; what stands before it ("CL:") stays.
        const qsizetype select = querytext::findKeyword(head, QStringLiteral("Select"));
        const qsizetype start = select < 0 ? 0 : select + 6;
        list = head.mid(start);
        head = head.left(start) + u' ';
        if (bTop)
            head += QStringLiteral("Top ") + QString::number(nKmx);
    }

    if (bDay) {
        QStringList items = querytext::splitOutsideLiterals(list, u',');
        for (QString &item : items) {
            // The case-sensitive test is not just a quick filter. itemPrefix lowers case, so "DY"
            // would pass it, but the alias below is cut at a lower-case "dy" that must exist.
            if (!item.contains(QStringLiteral("dy")) || itemPrefix(item) != u"dy")
                continue;
            QString expression = querytext::trimmed(item);
            QString alias;
            if (const qsizetype as = querytext::findKeyword(expression, QStringLiteral(" As ")); as >= 0) {
                alias = querytext::trimmed(expression.mid(as + 4));
                expression = querytext::trimmed(expression.left(as));
            } else {
                // The formatted column needs a name of its own: "A.dy受注" without an alias gets
                // "日受注".
                alias = u'日' + expression.mid(expression.indexOf(QStringLiteral("dy")) + 2);
            }
            item = datePart(expression, jet) + QStringLiteral(" As ") + alias;
        }
        list = items.join(u',');
    }
    sQ = querytext::trimmed(head) + u' ' + querytext::trimmed(list) + u' ' + tail;
}

// Describes each select item twice: sBn gets its table qualifier ("*" if it has none), ccFlds its
// name behind a marker. "/" is an aliased item, "+" one of the main table or without qualifier,
// "-" one of another table; in parentheses these two become "*" and "#" for qualified items.
// A.sz名, (A.in数), B.sz店, (B.in額) give "AABB" and "+sz名", "*in数", "-sz店", "#in額". An empty SQL
// leaves all arguments as they were.
void zClt::Q_Flds(QString &SQL, QString &sBn, QStringList &ccFlds)
{
    if (SQL.isEmpty())
        return;
    QStringList items;
    T_SlcFds(SQL, items);
    sBn.clear();
    QStringList fields;
    QString mainQualifier;
    for (QString item : items) {
        bool parenthesised = false;
        if (item.startsWith(u'(')) {
            parenthesised = true;
            item.remove(0, 1);
            if (item.endsWith(u')'))
                item.chop(1);
        }
        QString marker, name;
        const qsizetype as = querytext::findKeyword(item, QStringLiteral(" As "));
        if (const qsizetype dot = querytext::findKeyword(item, QStringLiteral(".")); dot >= 0) {
            // Upper case makes "a." and "A." the same table. What a function call puts before the
            // qualifier is cut off next: "SUM(A" leaves "A".
            QString qualifier = querytext::trimmed(item.left(dot)).toUpper();
            if (qualifier.contains(u','))
                qualifier = qualifier.mid(qualifier.lastIndexOf(u',') + 1);
            else if (qualifier.contains(u'('))
                qualifier = qualifier.mid(qualifier.lastIndexOf(u'(') + 1);
            // The first qualified item decides which table is the main one, so the order of the
            // select list matters.
            if (mainQualifier.isNull())
                mainQualifier = qualifier;
            sBn += qualifier;
            if (as >= 0) {
                marker = QStringLiteral("/");
                name = item.mid(as + 4);
            } else {
                name = item.mid(dot + 1);
                // Drops the end of a function call: "Sum(A.in数)" gives the name "in数".
                if (const qsizetype close = name.indexOf(u')'); close >= 0)
                    name.truncate(close);
                const bool main = qualifier == mainQualifier;
                marker = QString(main ? (parenthesised ? u'*' : u'+') : (parenthesised ? u'#' : u'-'));
            }
        } else {
            sBn += u'*';
            if (querytext::containsKeyword(item, QStringLiteral("As"))) {
                marker = QStringLiteral("/");
                name = as >= 0 ? item.mid(as + 4) : QString();
            } else {
                marker = QStringLiteral("+");
                name = item;
            }
        }
        fields << marker + querytext::trimmed(name);
    }
    ccFlds = fields;

    // The fields are already delivered here; without a "From" only the rewriting of SQL is left
    // out.
    const qsizetype from = querytext::findKeyword(SQL, QStringLiteral("From"));
    if (from < 0)
        return;
    QString head = SQL.left(from);
    const bool aggregates = querytext::containsKeyword(head, QStringLiteral("Sum(")) ||
                            querytext::containsKeyword(head, QStringLiteral("Max(")) ||
                            querytext::containsKeyword(head, QStringLiteral("Min(")) ||
                            querytext::containsKeyword(head, QStringLiteral("Convert("));
    // The marks have been read by now and can go. Once they are gone, a second call on the
    // resulting text reports "+" and "-" where this one gave "*" and "#". A head with one of the
    // functions above keeps its parentheses.
    if (!aggregates) {
        const qsizetype select = querytext::findKeyword(head, QStringLiteral("Select"));
        const qsizetype list = select < 0 ? 0 : select + 6;
        head = head.left(list) + withoutItemParentheses(head.mid(list));
    }
    SQL = head + QStringLiteral(" From ") + querytext::leftTrimmed(SQL.mid(from + 4));
}

// Adds a GROUP BY over the non-aggregate items and sorts by the same list. A text that has a GROUP
// BY already, or that names both sb区分 and sk群, gets none.
QString zClt::QsGpOd(const QString &sSQ, bool bOnlyG)
{
    QString result = sSQ;
    const bool category = sSQ.contains(QStringLiteral("sb区分")) && sSQ.contains(QStringLiteral("sk群"));
    if (!category && !querytext::containsKeyword(sSQ, QStringLiteral("Group By"))) {
        QStringList items;
        T_SlcFds(sSQ, items);
        static const QStringList aggregates = {QStringLiteral("Sum("), QStringLiteral("Count("), QStringLiteral("Max("),
                                               QStringLiteral("Min("), QStringLiteral("Avg("), QStringLiteral("tDev("),
                                               QStringLiteral("Var(")};
        QStringList grouped;
        for (const QString &item : items) {
            // Items that are or hold a placeholder are no columns to group by.
            if (item == u"[@]" || item.contains(u'?'))
                continue;
            if (std::any_of(aggregates.begin(), aggregates.end(),
                            [&item](const QString &aggregate) { return querytext::containsKeyword(item, aggregate); }))
                continue;
            const qsizetype as = querytext::findKeyword(item, QStringLiteral(" As "));
            // GROUP BY takes the expression, not the alias: "A.sz店 As 店" is grouped by "A.sz店".
            grouped << (as >= 0 ? querytext::trimmed(item.left(as)) : item);
        }
        // With nothing to group by the text stays as it is: " Group By " alone is no SQL.
        const QString list = grouped.join(u',');
        if (!list.isEmpty()) {
            // The grouped columns go before an existing order: "Order By Sum(A.in数)" with A.sz店
            // grouped becomes "Group By A.sz店 Order By A.sz店,Sum(A.in数)".
            if (const qsizetype order = querytext::findKeyword(sSQ, QStringLiteral("Order By")); order >= 0)
                result = querytext::trimmed(sSQ.left(order)) + QStringLiteral(" Group By ") + list +
                         QStringLiteral(" Order By ") + list + u',' + querytext::leftTrimmed(sSQ.mid(order + 8));
            else
                result = sSQ + QStringLiteral(" Group By ") + list + QStringLiteral(" Order By ") + list;
        }
    }
    // Cuts off the ORDER BY whether it was added above or stood in sSQ from the start.
    if (bOnlyG) {
        if (const qsizetype order = querytext::findKeyword(result, QStringLiteral("Order By")); order >= 0)
            result = querytext::trimmed(result.left(order));
    }
    return result;
}

// A "?" inside a literal is text, not the placeholder.
void zClt::Q_FndWhr(const QString &sQ, QString &sFnd)
{
    // Takes the last "?" and returns the text after the nearest dot before it, the "?" included:
    // "A.sk顧=?" gives "sk顧=?". Without a dot the piece starts at the beginning of sQ.
    const qsizetype mark = querytext::findLastKeyword(sQ, QStringLiteral("?"));
    if (mark < 0) {
        sFnd.clear();
        return;
    }
    const qsizetype dot = querytext::findLastKeyword(sQ.left(mark), QStringLiteral("."));
    sFnd = querytext::trimmed(sQ.mid(dot + 1, mark - dot));
}

void zClt::Q_KnrnFd(const QString &sQ, QString &sFd)
{
    // Unlike Q_FndWhr this takes the first "?" and returns the bare column: "A.sk顧=?" gives "sk顧".
    const qsizetype mark = querytext::findKeyword(sQ, QStringLiteral("?"));
    if (mark < 0) {
        sFd.clear();
        return;
    }
    // The length is held at zero or more because mid() reads -1 as "up to the end"; a "?" right
    // after the dot would otherwise return the rest of the text.
    const qsizetype dot = querytext::findLastKeyword(sQ.left(mark), QStringLiteral("."));
    // The "?" and the character before it are left out.
    QString field = sQ.mid(dot + 1, qMax<qsizetype>(0, mark - 1 - (dot + 1)));
    // Needed when a blank stands before the "?": in "A.sk顧= ?" the character left out is the
    // blank, and the "=" is still there.
    if (const qsizetype equals = field.indexOf(u'='); equals >= 0)
        field.remove(equals, 1);
    sFd = querytext::trimmed(field);
}

QString zClt::QsGtTB(const QString &sQ)
{
    // The name ends at the first blank only, so "From T1 A" gives "T1" and "From T1,T2" gives
    // "T1,T2".
    const qsizetype from = querytext::findKeyword(sQ, QStringLiteral("From"));
    if (from < 0)
        return QString();
    const QString rest = querytext::leftTrimmed(sQ.mid(from + 4));
    const qsizetype blank = rest.indexOf(u' ');
    return blank < 0 ? rest : rest.left(blank);
}

void zClt::Q_sWpSlc(QString &sQ, const QString &sFd1, const QString &sFd2)
{
    // Only the text between "Select" and " From" changes, and literals in it stay. The exchange
    // goes through "$$$", since two direct replacements would leave the same name in both places:
    // "a,b" becomes "$$$,b", then "$$$,a", then "b,a".
    const qsizetype select = querytext::findKeyword(sQ, QStringLiteral("Select"));
    if (select < 0)
        return;
    const qsizetype start = select + 6;
    qsizetype end = querytext::findKeyword(sQ, QStringLiteral(" From"), start);
    if (end < 0)
        end = sQ.size();
    const QString list = querytext::mapOutsideLiterals(sQ.mid(start, end - start), [&](const QString &part) {
        return QString(part).replace(sFd1, QStringLiteral("$$$")).replace(sFd2, sFd1).replace(QStringLiteral("$$$"), sFd2);
    });
    sQ = sQ.left(start) + list + sQ.mid(end);
}
