// The roster's own pick lists, offered when a view's host gives no statement for a cell: the
// category, honorific and contact-kind masters (each moving on to a fixed next cell) and the
// staff master narrowed by what was typed.
#include "roster/Usr.h"

#include "data/zClt.h"

#include <utility>
#include <vector>

namespace roster {

namespace {

struct MasterList {
    QString field;
    QString master;
    QString next;
};

const std::vector<MasterList> &masterLists()
{
    static const std::vector<MasterList> lists{
        {QStringLiteral("sk区分1"), QStringLiteral("ms区分1"), QStringLiteral("sk区分2")},
        {QStringLiteral("sk区分2"), QStringLiteral("ms区分2"), QStringLiteral("bo中元")},
        {QStringLiteral("sk敬称"), QStringLiteral("ms敬称"), QStringLiteral("sa電話")},
        {QStringLiteral("sk連絡"), QStringLiteral("ms連絡"), QStringLiteral("sz勤務先")}};
    return lists;
}

}  // namespace

void Usr::usLkUp(const QString &table, const QString &field, const QString &entry, QString &sql, std::int16_t &state,
                 QString &next)
{
    for (const MasterList &list : masterLists()) {
        if (field != list.field || table == list.master)
            continue;
        sql = QStringLiteral("CL: Select ") + list.field + QStringLiteral(" From ") + list.master +
              QStringLiteral(" Order By gs並順");
        state = 0;
        next = list.next;
        return;
    }
    if ((field == u"sk担当" || field == u"sz担当") && table != u"ms担当") {
        // What was typed narrows the list as a quoted value, never as SQL.
        QString narrowed = QStringLiteral("CL:Select sk担当, sz担当 From ms担当");
        QString typed = entry;
        bool local = false;
        zClt::instance().Q_EntWhr(narrowed, field, typed, &local, 3, false);
        sql = narrowed;
        state = 1;
    }
}

}  // namespace roster
