#include "services/LookupSupport.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "core/Convert.h"

namespace services {

void askApplicationLookup(const QString &table, const QString &field, const QString &entry, QString &sql,
                          std::int16_t &answer, QString &next)
{
    Usr::HookArguments arguments{core::Variant(table), core::Variant(field),  core::Variant(entry),
                                 core::Variant(sql),   core::Variant(answer), core::Variant(next)};
    Usr::usHook(QStringLiteral("usLkUp"), arguments);
    sql = core::CStr(arguments[3]);
    answer = core::CInt(arguments[4], answer);
    next = core::CStr(arguments[5]);
}

QString fillFollowUp(const QString &sql, const QString &column, const core::Variant &value)
{
    const QString literal = zClt::instance().QsVL(column, value);
    const QString text = core::CStr(value).replace(u'\'', QStringLiteral("''"));
    QString filled;
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?')
            filled += quoted ? text : literal;
        else
            filled += c;
    }
    return filled;
}

}  // namespace services
