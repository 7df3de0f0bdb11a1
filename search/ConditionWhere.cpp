/*
 * Joins the rows of a condition set into one SQL condition, or into a readable summary.
 * conditionWhere stops at the first mandatory row left empty or the first refused condition, shows
 * one message after the loop and returns nothing. Callers have to look at bEr, since an empty
 * result without it simply means that no row restricts the query.
 */
#include "search/ConditionWhere.h"

#include "search/ConditionSql.h"

#include "data/AppHooks.h"

#include "services/QueryText.h"

#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <exception>

namespace search {

namespace querytext = services::querytext;

namespace {

const core::ErrorReporter kReporter{QStringLiteral("uJkn")};

// The SQL of one row with a value; refused when it cannot be built.
ConditionSql rowSql(ConditionRow &row)
{
    if (row.checkBox) {
        // "2" is the grey state and restricts nothing; of the other values only "1" searches for
        // set flags.
        if (row.value == u"2")
            return {};
        return {row.field + u'=' + (row.value == u"1" ? u'1' : u'0'), false};
    }
    // Filled in before the hook call, so the hook sees the operator that will apply, and it stays
    // in the row.
    if (row.op.isEmpty())
        row.op = QStringLiteral("=");
    Usr::HookArguments arguments{row.field, row.op, row.value, QString()};
    Usr::usHook(QStringLiteral("GtJknWhr"), arguments);
    // A non-empty fourth argument replaces the standard SQL and is used as it stands, without
    // conditionSql's checks.
    if (const QString answer = core::CStr(arguments[3]); !answer.isEmpty())
        return {answer, false};
    return conditionSql(row.field, row.op, row.value, false);
}

}  // namespace

QString conditionWhere(std::vector<ConditionRow> &rows, bool &bEr)
{
    QStringList conditions;
    QString message;
    QString caption;
    try {
        for (ConditionRow &row : rows) {
            const QString rowCaption = querytext::trimmed(row.caption);
            if (row.value.isEmpty()) {
                if (rowCaption.startsWith(u'*')) {
                    message = rowCaption.mid(1) + QStringLiteral("は必ず指定して下さい");
                    break;
                }
                // Removes a description left over from an earlier value.
                row.description.clear();
                continue;
            }
            if (row.field.isEmpty())
                continue;
            const ConditionSql sql = rowSql(row);
            if (sql.refused) {
                message = QStringLiteral("条件の指定が正しくありません");
                caption = Sys::sAppTtl;
                break;
            }
            if (sql.sql.isEmpty())
                continue;
            // A hook may answer "a=1 Or b=2"; without brackets the And join would tear it apart.
            conditions << (sql.sql.startsWith(u'(') ? sql.sql : u'(' + sql.sql + u')');
        }
    } catch (const std::exception &failure) {
        // A condition left out would widen the query: the host gives it up instead.
        kReporter.report(QStringLiteral("AdWhr"), QString::fromUtf8(failure.what()));
        bEr = true;
        return QString();
    }
    bEr = !message.isEmpty();
    if (bEr) {
        if (caption.isEmpty())
            Sys::syMsgBox(message);
        else
            Sys::syMsgBox(message, nullptr, caption);
        return QString();
    }
    return conditions.join(QStringLiteral(" And "));
}

QString conditionSummary(const std::vector<ConditionRow> &rows, bool oneLine)
{
    QStringList lines;
    for (const ConditionRow &row : rows) {
        // Empty rows and grey flags are left out, as they add nothing to the query either.
        if (row.value.isEmpty() || (row.checkBox && row.value == u"2"))
            continue;
        lines << (row.caption.isEmpty() ? row.label : row.caption) + u' ' + row.description;
    }
    QString text = lines.join(u'\r');
    while (text.endsWith(u'\r'))
        text.chop(1);
    if (oneLine)
        text = QStringLiteral("抽出条件 : ") + text.replace(u'\r', QStringLiteral(" / "));
    return text;
}

}  // namespace search
