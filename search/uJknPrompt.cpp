// uJkn's value prompting: where a row's candidates come from, the value dialog for them, and
// the answer written back into the row.
#include "search/uJkn.h"

#include "search/ConditionSql.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "services/QueryText.h"

#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <exception>

namespace search {

namespace querytext = services::querytext;

namespace {

// The list kinds of the value dialog, and those used only to choose the source here.
enum Kind { CodeList = 0, PlainList = 1, AskNothing = 3, FixedChoices = 4, YearMonths = 5 };

// A direct resolution answers the keys and names of a typed list: an In condition over the
// keys ("1, 3"), described by the names.
ConditionAnswer resolvedList(QString keys, const QString &names)
{
    // Keys typed as "=1,3" come out as the value "1, 3"; an empty piece between two commas stays
    // as an empty item.
    keys.remove(u'=');
    QStringList items;
    for (const QString &item : keys.split(u','))
        items << querytext::trimmed(item);
    return {items.join(QStringLiteral(", ")), querytext::trimmed(names), QStringLiteral(",")};
}

}  // namespace

// Gives askSource the SQL of the condition this row depends on, to add to its candidate query.
// Only a row whose caption starts with "⇒" depends on one; for other rows the text is empty.
QString uJkn::narrowingAbove(int row, bool local) const
{
    if (!cell(Caption, row).startsWith(u'⇒'))
        return QString();
    // The nearest filled row wins, at most three rows up. Row 6 can reach rows 5, 4 and 3, but it
    // gets past an empty row only when that row is marked "⇒" itself.
    for (int above = row - 1; above >= 1 && above >= row - 3; --above) {
        const QString value = cell(Value, above);
        if (!value.isEmpty()) {
            QString op = cell(Operator, above);
            const ConditionSql sql = conditionSql(cell(Field, above), op, value, true, local);
            if (sql.refused)
                Sys::syMsgBox(QStringLiteral("条件の指定が正しくありません"), nullptr, Sys::sAppTtl);
            return sql.sql;
        }
        if (!cell(Caption, above).startsWith(u'⇒'))
            break;
    }
    return QString();
}

// Prompts for the active row. An answer from askSource is written into the row; without one the
// typed value goes through spCng as an ordinary entry. Exceptions end here as a report.
void uJkn::sjAsk(bool explicitRequest)
{
    try {
        const int row = m_grid->activeRow();
        ConditionAnswer answer;
        bool answered = false;
        const QString field = cell(Field, row);
        // A value holding " - " and a field without an alias part leave the row untouched: neither
        // the dialog nor spCng runs.
        if (cell(Value, row).contains(QStringLiteral(" - ")) || !field.contains(u'.'))
            return;
        const QString prefix = zClt::instance().ksPfx(querytext::trimmed(field.mid(field.indexOf(u'.') + 1)));
        if (prefix == u"sm" || prefix == u"st")
            return;
        answered = askSource(row, explicitRequest, answer);
        if (answered)
            writeAnswer(row, answer);
        else
            spCng(Value, row);
    } catch (const std::exception &failure) {
        core::ErrorReporter(QStringLiteral("uJkn")).report(QStringLiteral("sjAsk"), QString::fromUtf8(failure.what()));
    }
}

bool uJkn::askSource(int row, bool explicitRequest, ConditionAnswer &answer)
{
    zClt &clt = zClt::instance();
    const QString field = cell(Field, row);
    QString column = querytext::trimmed(field.mid(field.indexOf(u'.') + 1));
    QString value = cell(Value, row);
    const QString prefix = clt.ksPfx(column);

    QString narrowing = narrowingAbove(row, false);
    // Kept to tell later whether the hook replaced the narrowing. Only an unchanged text is
    // rebuilt for the local route; a replacement stays as the hook wrote it.
    const QString narrowingMain = narrowing;
    QString sql, extra, table;
    bool local = false;
    int kind = CodeList;
    Usr::ConditionAsk ask{column, value, sql, local, kind, narrowing, extra, explicitRequest};
    Usr::usJknAsk(ask);
    const bool calendar = core::CDbl(clt.PvGtNT(QStringLiteral("boAskLC"))) == 1;
    if (kind == AskNothing)
        return false;

    // A statement from the hook skips this whole block and goes straight to the dialog with the
    // hook's kind. Otherwise the form of the column name decides the source.
    if (sql.isEmpty()) {
        if ((prefix == u"dy" && calendar) ||
            (!Sys::sCol更新.isEmpty() && column.startsWith(Sys::sCol更新))) {
            ConditionValueDialog *dialog = askedDialog();
            if (!dialog)
                return false;
            dialog->fnSetDt(value);
            return showDialog(answer);
        }
        if (column.indexOf(u'-') >= 3) {
            QString nameColumn, keyColumn;
            clt.T_SpltWd(column, QStringLiteral("-"), nameColumn, keyColumn);
            local = true;
            if (!value.isEmpty()) {
                QString names;
                clt.Q_ChkJkn(value, keyColumn, names, local);
                if (!names.isEmpty()) {
                    answer = resolvedList(value, names);
                    return true;
                }
            }
            // The table name comes from the key column with its first two characters replaced by
            // "ms": "cdItem" is read from "msItem".
            sql = QStringLiteral("Select ") + keyColumn + QStringLiteral(", ") + nameColumn + QStringLiteral(" From ms") +
                  keyColumn.mid(2) + QStringLiteral(" Order By ") + keyColumn;
            // An empty value or one starting with a digit searches the key column, anything else
            // the name column. So "12" filters by key and "ab" by name.
            const bool asKey = value.isEmpty() || (value[0] >= u'0' && value[0] <= u'9');
            clt.Q_EntWhr(sql, asKey ? keyColumn : nameColumn, value, &local, asKey ? 0 : 2);
            kind = asKey ? CodeList : PlainList;
        } else if (column.contains(u'⇒')) {
            kind = FixedChoices;
        } else {
            kind = CodeList;
            const QString alias = querytext::trimmed(field.left(field.indexOf(u'.')));
            // The first matching "alias:table" item gives the table, so "A:orders" yields
            // "orders". Without a match the table stays empty.
            for (const QString &item : m_aliases) {
                if (item.left(alias.size()).toUpper() == alias) {
                    table = item.mid(item.indexOf(u':') + 1);
                    break;
                }
            }
            if ((Sys::bPfx && column == u"sa年月") || (!Sys::bPfx && column == u"年月")) {
                kind = YearMonths;
            } else {
                if (!value.isEmpty()) {
                    QString names;
                    clt.Q_ChkJkn(value, field, names, local);
                    // Three outcomes for a typed value: names that differ from it answer the row
                    // at once, names equal to it return false so that it stands as typed, and no
                    // names lead on to the candidate query.
                    if (!names.isEmpty() && names != value) {
                        answer = resolvedList(value, names);
                        return true;
                    }
                    if (!names.isEmpty())
                        return false;
                }
                QString lookupField = field;
                clt.Q_JknSq(value, lookupField, table, sql, local);
                if (sql.isEmpty())
                    return false;
            }
        }
    }

    ConditionValueDialog *dialog = askedDialog();
    if (!dialog)
        return false;
    bool ok = false;
    if (kind == FixedChoices) {
        // Fixed choices are no statement: the row above has nothing to narrow.
        dialog->fnSetRK(sql.isEmpty() ? column : sql, ok);
    } else if (kind == YearMonths) {
        dialog->fnSetYmn(value, table, column, ok);
    } else {
        // The row above narrows in the wildcard of the route the candidates are read on.
        if (local && !narrowingMain.isEmpty() && narrowing == narrowingMain)
            narrowing = narrowingAbove(row, true);
        if (!narrowing.isEmpty())
            clt.Q_WhrOrd(sql, narrowing);
        if (!extra.isEmpty())
            clt.Q_WhrOrd(sql, extra);
        bool found = false;
        dialog->fnSetDB(sql, value, found, local, kind, explicitRequest, ok);
        // With found set, the answer is fetched without showing the dialog. Otherwise the dialog
        // opens, provided that the preparation reported ok.
        if (ok && found) {
            answer = dialog->GetAns();
            return true;
        }
    }
    return ok && showDialog(answer);
}

ConditionValueDialog *uJkn::askedDialog() const
{
    return valueDialog ? valueDialog : installedConditionValueDialog();
}

// Opens the dialog at the cell: the helper's cell position plus the view's screen corner, which is
// in twips. It uses askedDialog without a null check, so callers must have made sure that there is
// a dialog.
bool uJkn::showDialog(ConditionAnswer &answer)
{
    int y = 0, x = 0, height = 0;
    m_spr->GtCllPs(y, x, height);
    const QPoint corner = GtCtlPs();
    bool ok = false;
    askedDialog()->Act(y + corner.y(), x + corner.x(), height, answer, ok);
    return ok;
}

void uJkn::writeAnswer(int row, const ConditionAnswer &answer)
{
    {
        // The guard covers just the three writes, so they raise no grid events of their own. Its
        // scope closes before eJknChng, so listeners run with the previous event state restored
        // and hear of one change instead of three.
        grids::zSpr::NoEvents quiet(*m_spr);
        m_grid->setText(Operator, row, answer.op);
        m_grid->setText(Value, row, answer.value);
        m_grid->setText(Description, row, answer.name);
    }
    emit eJknChng(row);
}

}  // namespace search
