// A value typed as a search condition finds its rows on a server whatever it holds, through each
// way a search writes its condition, or the search is refused with its reason.
#include "search/ConditionSql.h"

#include "tests/data/ServerMain.h"
#include "tests/services/QueryTestSupport.h"

#include "data/zClt.h"

using namespace query_test;

namespace {

class ConditionsOnServer : public QueryTest {};

TEST_F(ConditionsOnServer, ATypedValueFindsItsRowsOrTheSearchIsRefused)
{
    start(Naming::Prefixed, Main::New);
    ASSERT_NO_FATAL_FAILURE(data_test::openServerMain(folder));
    const QString select = QStringLiteral("Select K.no個人 From ms個人 K");
    const struct {
        const char *name;
        std::function<QString(const QString &value)> select;
    } searches[] = {
        {"a condition row (searches, saved filters)",
         [&](const QString &value) {
             QString op = QStringLiteral("=");
             const search::ConditionSql condition = search::conditionSql(QStringLiteral("K.sz勤務先"), op, value, false);
             return condition.refused ? QString() : select + QStringLiteral(" Where ") + condition.sql;
         }},
        {"a typed entry (lists, lookups)",
         [&](const QString &value) {
             QString sql = select;
             QString typed = value;
             zClt::instance().Q_EntWhr(sql, QStringLiteral("K.sz勤務先"), typed, nullptr, 5);
             return sql;
         }},
    };
    for (const auto &search : searches) {
        SCOPED_TRACE(search.name);
        for (const data_test::AwkwardText &value : data_test::awkwardTexts())
            data_test::expectPersonFoundOrRefused(value, [&] { return search.select(value.text); });
    }
}

}  // namespace
