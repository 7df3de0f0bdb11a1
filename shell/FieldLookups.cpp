/*
 * Chooses a lookup for a field, prepares it in the shared dialogs and shows it. syLkUp() settles
 * the kind, builds the SQL for list kinds and returns a readiness code; syCnLkUp() then needs that
 * same kind to open either the calendar or the pick list. prepare(), show() and readyAnswer()
 * offer the same steps through the service interface. The dialog set is fetched afresh in each
 * call and may be absent.
 */
#include "shell/FieldLookups.h"

#include "shell/LookupDialogSet.h"

#include "data/zClt.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Sys.h"

namespace shell {

namespace {

using platform::db::SqlArgument;
using platform::db::SqlFragment;

// Marks text as a piece of SQL for the bare ? places: column names, table names and finished
// conditions. Plain values go in as core::Variant, to the places written '?'.
SqlArgument name(const QString &text)
{
    return SqlFragment{text};
}

}  // namespace

FieldLookups &fieldLookups()
{
    static FieldLookups lookups;
    return lookups;
}

// A statement given in sSQ takes precedence and makes the kind 9; otherwise Q_Typ() looks the kind
// up from table and field. iLk, sEn and sSQ are changed for the caller: on return sSQ holds only
// what follows the statement just used, so it must not be reused as the original text.
std::int16_t FieldLookups::syLkUp(const QString &sTb, const QString &sFd, QString &sEn, std::int16_t &iLk,
                                  QString &sSQ, bool &bMs, bool &bMlt)
{
    zClt &clt = zClt::instance();
    LookupDialogSet *dialogs = lookupDialogSet();
    if (!sEn.isEmpty() && Sys::b記号統一) {
        core::Variant entered(sEn);
        clt.T_TrmSpc(entered);
        sEn = core::CStr(entered);
    }
    std::int16_t code = 0;
    QString rest;
    if (!sSQ.isEmpty()) {
        iLk = 9;
        if (!dialogs) {
            m_reporter.report(QStringLiteral("syLkUp"), QStringLiteral("no lookup dialogs are installed"));
        } else if (sSQ.contains(u'⇒')) {
            code = dialogs->iRkSet(sSQ, sEn);
        } else {
            // Only the first part goes to the dialog; the rest is handed back through sSQ at the
            // end.
            QString first;
            clt.T_SpltWd(sSQ, QStringLiteral("\r"), first, rest);
            sSQ = first;
            code = dialogs->iSQSet(sSQ, sFd, sEn, bMs, bMlt);
        }
    } else {
        QString lookupTable;
        clt.Q_Typ(sTb, sFd, lookupTable, iLk);
        QString statement;
        // The entry reaches the statements only as a literal of the entry-condition builder.
        switch (iLk) {
        case 1:
            if (dialogs)
                code = dialogs->iDtSet(lookupTable, sFd, sEn, bMs, bMlt);
            break;
        case 2:
        case 3:
            if (dialogs)
                dialogs->dtSet(sFd, sEn);
            // Date kinds count as ready even without dialogs; syCnLkUp() is where their absence
            // gets reported.
            code = 1;
            break;
        case 4: {
            // Finds the table the field refers to, with its key column and its name column, by
            // joining the field's sFkey to the table list.
            QString meta = QStringLiteral("Select T.sKey, T.sName, F.sFkey From dbField F, dbTable T") +
                           QStringLiteral(" Where F.sFkey=T.sTbl And F.sTbl='?' And F.sField='?'");
            clt.T_CnvSq(meta, {core::Variant(sTb), core::Variant(sFd)});
            core::Variant key, nameColumn, foreign;
            clt.R_PAry(meta, key, nameColumn, foreign);
            const QString keyColumn = core::CStr(key);
            const QString names = core::CStr(nameColumn);
            const QString foreignTable = core::CStr(foreign);
            if (!names.isEmpty() && sFd != keyColumn) {
                // The key has another name in its own table, so it is selected under the field's
                // name. For field A referring to key B with name column C in table T, this gives
                // "Select B As A, C From T", then the condition and "Order By B". The condition is
                // built on B because a Where clause cannot use the alias.
                statement = QStringLiteral(" Select ? As ?, ? From ? ? Order By ?");
                const QString where = clt.QsEntWhr(keyColumn, sEn);
                clt.T_CnvSq(statement, {name(keyColumn), name(sFd), name(names), name(foreignTable), name(where),
                                        name(keyColumn)});
            } else if (!names.isEmpty()) {
                statement = QStringLiteral(" Select ?, ? From ? ? Order By ?");
                const QString where = clt.QsEntWhr(keyColumn, sEn);
                clt.T_CnvSq(statement, {name(keyColumn), name(names), name(foreignTable), name(where), name(keyColumn)});
            } else {
                // Without a name column there is no list to refer to, so the values already
                // present in the field's own table are offered.
                statement = QStringLiteral(" Select Distinct ? From ? ? Order By ?");
                const QString where = clt.QsEntWhr(sFd, sEn);
                clt.T_CnvSq(statement, {name(sFd), name(sTb), name(where), name(sFd)});
            }
            if (dialogs)
                code = dialogs->iSQSet(statement, sFd, sEn, bMs, bMlt);
            break;
        }
        case 5:
            // The group is the field name without its first two characters: a field "abcd" looks
            // up group "cd". Multiple choice is always off for this kind, whatever bMlt says.
            statement = QStringLiteral("CL:Select sb区分 As ?, sz区分 From kb区分") +
                        QStringLiteral(" Where sk群='?' Order By no区分");
            clt.T_CnvSq(statement, {name(sFd), core::Variant(sFd.mid(2))});
            if (dialogs)
                code = dialogs->iSQSet(statement, sFd, sEn, bMs, false);
            break;
        case 8: {
            // The And follows the entry condition directly, so this statement relies on QsEntWhr()
            // giving a Where clause for an empty entry too. Blank values are kept out of the list.
            statement = QStringLiteral(" Select Distinct ? From ? ? And ? <>'' Order By ? ");
            const QString where = clt.QsEntWhr(sFd, sEn);
            clt.T_CnvSq(statement, {name(sFd), name(sTb), name(where), name(sFd), name(sFd)});
            if (dialogs)
                code = dialogs->iSQSet(statement, sFd, sEn, bMs, bMlt);
            break;
        }
        default:
            code = iLk < 0 ? 2 : iLk == 0 ? 3 : 0;
            break;
        }
        // Reported once here for the kinds that needed a pick list; their code has stayed 0.
        if (!dialogs && (iLk == 1 || iLk == 4 || iLk == 5 || iLk == 8))
            m_reporter.report(QStringLiteral("syLkUp"), QStringLiteral("no lookup dialogs are installed"));
    }
    if (iLk >= 0)
        sSQ = rest;
    return code;
}

bool FieldLookups::syCnLkUp(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH, std::int16_t iLk,
                            data::Array2D &vAns)
{
    // A kind outside 1 to 9 has nothing to show; it counts as success and vAns stays as it was.
    if (iLk < 1 || iLk > 9)
        return true;
    LookupDialogSet *dialogs = lookupDialogSet();
    if (!dialogs) {
        m_reporter.report(QStringLiteral("syCnLkUp"), QStringLiteral("no lookup dialogs are installed"));
        return false;
    }
    if (iLk == 2 || iLk == 3) {
        bool ok = false;
        dialogs->dateAct(nY, nX, nH, vAns, ok);
        if (!ok)
            return false;
        // Answers are [column][row]: the field's name in row 0, the date in row 1.
        if (vAns.count1() > 0 && vAns.count2() > 1) {
            core::Variant &date = vAns(0, 1);
            // The date is rewritten in place as text: 5 March 2024 becomes "2024/03/05" for kind 2
            // and "24/03/05" for kind 3. A value that is no date is reported but left as it is,
            // and the choice still counts as made.
            if (const std::optional<double> day = core::toDate(date))
                date = core::Format(core::Variant::date(*day),
                                    iLk == 2 ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yy/MM/dd"));
            else
                m_reporter.report(QStringLiteral("syCnLkUp"), QStringLiteral("no date: ") + core::CStr(date));
        }
        return true;
    }
    std::int16_t okCode = 0;
    dialogs->pickAct(nY, nX, nH, vAns, okCode, QString(), false);
    return okCode != 0;
}

void FieldLookups::syUnldLk()
{
    if (LookupDialogSet *dialogs = lookupDialogSet())
        dialogs->unload();
}

std::int16_t FieldLookups::prepare(const QString &table, const QString &field, QString &entered, std::int16_t &kind,
                                   QString &statement, bool &forceList, bool &multiple)
{
    return syLkUp(table, field, entered, kind, statement, forceList, multiple);
}

data::Array2D FieldLookups::readyAnswer()
{
    LookupDialogSet *dialogs = lookupDialogSet();
    return dialogs ? dialogs->GetAns() : data::Array2D();
}

bool FieldLookups::show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t height,
                        data::Array2D &answer)
{
    // The position and height are this method's own copies, so changes made to them through
    // syCnLkUp()'s references do not reach the caller.
    return syCnLkUp(top, left, height, kind, answer);
}

}  // namespace shell
