/*
 * Decides whether a master's code may be deleted by counting the persons that hold it. The table
 * name selects one row of kMasterUses, whose statement runs with the code bound to it. The count
 * then either lets the deletion pass or becomes a question to the user.
 */
#include "roster/MasterUse.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

namespace roster {
namespace {

// Pairs a master table with its count statement; a further master needs only a row in kMasterUses.
struct MasterUse {
    const char16_t *table;
    const char16_t *count;  // one "?": the code
};

// A contact kind is used by the persons that have a contact of that kind.
const MasterUse kMasterUses[] = {
    {u"ms担当", u"Select Count(*) From ms個人 Where sk担当 = ?"},
    {u"ms区分1", u"Select Count(*) From ms個人 Where sk区分1 = ?"},
    {u"ms区分2", u"Select Count(*) From ms個人 Where sk区分2 = ?"},
    {u"ms敬称", u"Select Count(*) From ms個人 Where sk敬称 = ?"},
    {u"ms連絡", u"Select Count(*) From ms個人 Where no個人 In (Select no個人 From tb連絡先 Where sk連絡 = ?)"},
};

}  // namespace

std::optional<std::int32_t> personsUsingCode(const QString &masterTable, const QString &code)
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    for (const MasterUse &use : kMasterUses) {
        if (masterTable.compare(QString::fromUtf16(use.table), Qt::CaseInsensitive) != 0)
            continue;
        if (!connection)
            return std::nullopt;
        // For ms連絡 the In subquery counts persons, not contacts: someone with two contacts of the
        // kind counts once.
        const std::unique_ptr<data::Cursor> read = connection->open(QString::fromUtf16(use.count), {core::Variant(code)});
        platform::db::ResultSet rows;
        if (!read || !read->fetch(rows) || rows.rowCount() < 1)
            return std::nullopt;
        return core::CLng(rows.value(0, 0));
    }
    return std::nullopt;
}

bool mayDeleteCode(const QString &masterTable, const QString &code)
{
    // A blank code is let go before the database is asked.
    if (code.trimmed().isEmpty())
        return true;
    // A table without a row in kMasterUses gives nullopt and passes without a question.
    const std::optional<std::int32_t> persons = personsUsingCode(masterTable, code);
    if (!persons || *persons == 0)
        return true;
    bool refused = false;
    Sys::syMsgBox(code + QStringLiteral(" は ") + QString::number(*persons) + QStringLiteral(" 人の個人が使用しています\r")
                      + QStringLiteral("削除して良いですか"),
                  &refused, Sys::sAppTtl);
    return !refused;
}

}  // namespace roster
