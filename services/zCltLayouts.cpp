// zClt: what the generic windows keep per user in the local database (column widths, pane
// layouts, named filters and small named values per job) and the element list of an entry form.
#include "data/zClt.h"

#include "services/QueryText.h"

#include "services/FilterMenu.h"
#include "services/SavedFilterRows.h"

#include "data/AppHooks.h"
#include "data/ColumnValues.h"

#include "platform/db/JetTokenizer.h"
#include "platform/db/TableRecordset.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/TextCompare.h"
#include "core/XmlText.h"

#include <QWidget>

#include <algorithm>

namespace {

// Two tables share the column kWidthField but have different key columns: "sk表" in kLayouts and
// "skFds" in kListWidths. Rows of kLayouts serve MsWdCL and M_XML alike, so one key holds both a
// width text and an element text.
const QString kLayouts = QStringLiteral("ka表示巾");
const QString kListWidths = QStringLiteral("ka参照巾");
const QString kWidthField = QStringLiteral("sm巾設定");
const QString kElementField = QStringLiteral("smXML");
const QString kClosed = QStringLiteral("ﾛｰｶﾙﾃﾞｰﾀｰﾍﾞｰｽが開いていません");

// The stored text of a key, empty when there is no row; false with the reason when the table
// cannot be read.
bool readStored(platform::db::Database *database, const QString &table, const QString &key, QString &text,
                QString &error)
{
    // On false, error is set and text stays as the caller passed it; the callers here pass an
    // empty text, so a failed read gives them an empty result.
    if (!database) {
        error = kClosed;
        return false;
    }
    platform::db::TableRecordset rows(*database);
    if (!rows.open(table)) {
        error = rows.error().message;
        return false;
    }
    const bool found = rows.seek({core::Variant(key)});
    // A key without a row and a seek that failed both leave found false. The error is what tells
    // them apart: without this test, a failure would pass for "nothing stored".
    if (rows.error()) {
        error = rows.error().message;
        return false;
    }
    text = found ? core::CStr(rows.value(kWidthField)) : QString();
    return true;
}

// Updates the row of the key or adds one, then puts text in kWidthField. The key field is set only
// for a new row; an existing row keeps its own. On false, error has the reason.
bool writeStored(platform::db::Database *database, const QString &table, const QString &keyField, const QString &key,
                 const QString &text, QString &error)
{
    if (!database) {
        error = kClosed;
        return false;
    }
    platform::db::TableRecordset rows(*database);
    // Written carries the success of the whole chain: open, then seek with edit, or addNew with
    // the key. A seek that ended in an error goes to the last branch instead of addNew, so a
    // failed lookup does not add a row for a key that may already exist.
    bool written = rows.open(table);
    if (written && rows.seek({core::Variant(key)})) {
        written = rows.edit();
    } else if (written && !rows.error()) {
        rows.addNew();
        written = rows.setValue(keyField, key);
    } else {
        written = false;
    }
    // The chain stops at the first step that fails, so update is not reached with a field that
    // could not be set.
    written = written && rows.setValue(kWidthField, text) && rows.update();
    if (!written)
        error = rows.error().message;
    return written;
}

// The names a statement's FROM clause gives its tables: the table names and their aliases,
// not the columns of a join condition ("A.x = B.y").
QStringList tableNames(const std::vector<platform::db::JetToken> &tokens)
{
    using platform::db::JetToken;
    static const QStringList clauseEnds{QStringLiteral("Where"), QStringLiteral("Group"), QStringLiteral("Order"),
                                        QStringLiteral("Having"), QStringLiteral("Union")};
    static const QStringList joinWords{QStringLiteral("Inner"), QStringLiteral("Left"), QStringLiteral("Right"),
                                       QStringLiteral("Outer"), QStringLiteral("Join"), QStringLiteral("On"),
                                       QStringLiteral("As"),    QStringLiteral("And"),  QStringLiteral("Or"),
                                       QStringLiteral("Not"),   QStringLiteral("In")};
    // Compares through isWord, so the word lists above match by the tokenizer's own rule for
    // words.
    const auto isOneOf = [](const JetToken &token, const QStringList &words) {
        return std::any_of(words.begin(), words.end(), [&](const QString &w) { return token.isWord(w); });
    };
    QStringList names;
    bool inFrom = false;
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const JetToken &token = tokens[i];
        // Depth is counted before the scan looks at a token, and tokens inside parentheses are
        // skipped. A From or Where of a sub-select therefore neither starts nor ends the scan of
        // the outer FROM clause.
        if (token.isSymbol(u"("))
            ++depth;
        else if (token.isSymbol(u")"))
            --depth;
        if (depth != 0)
            continue;
        if (token.isWord(u"From")) {
            inFrom = true;
            continue;
        }
        if (!inFrom)
            continue;
        if (isOneOf(token, clauseEnds))
            break;
        const bool name = token.kind == JetToken::Kind::Word || token.kind == JetToken::Kind::Bracketed;
        // A name next to a dot is part of "A.x" and is no table name here. "From ms1 As A Inner
        // Join ms2 As B On A.k = B.k" gives ms1, A, ms2 and B: the join words are filtered out,
        // and A, k, B, k after On are all qualified.
        const bool qualified = (i > 0 && tokens[i - 1].isSymbol(u".")) || (i + 1 < tokens.size() && tokens[i + 1].isSymbol(u"."));
        if (name && !qualified && !isOneOf(token, joinWords))
            names << token.text;
    }
    return names;
}

// A stored select list (a saved filter) is used only when every item is a column or an
// expression of the statement's own tables: no sub-select, no "*", no clause or second
// statement, and it must split into items at all.
// The items of a stored select list that the statement selects itself (blanks trimmed); the
// others go to dropped. A statement selecting "*" or "X.*" offers its tables' columns, which
// fitsStatement checks instead.
QString offeredItems(zClt &clt, const QString &list, const QString &statement, QStringList &dropped)
{
    // Emptied on every call, so a caller may reuse one list; it stays empty when the stored list
    // is returned unchanged because of a "*".
    dropped.clear();
    QStringList own;
    clt.T_SlcFds(statement, own);
    for (QString &item : own)
        item = services::querytext::trimmed(item);
    if (std::any_of(own.begin(), own.end(), [](const QString &item) { return item == u"*" || item.endsWith(u".*"); }))
        return list;
    QStringList stored;
    // T_SlcFds splits the items of a statement, not of a bare list, so the list is wrapped in a
    // minimal one; the table x serves no other purpose.
    clt.T_SlcFds(QStringLiteral("Select ") + list + QStringLiteral(" From x"), stored);
    QStringList kept;
    for (const QString &item : stored) {
        const QString text = services::querytext::trimmed(item);
        // Items are compared as trimmed text, with letter case significant. With a statement that
        // selects a, b and c, the stored list "c,d,a" gives "c,a" and d goes to dropped: the
        // stored order is kept. When no item matches, the result is empty, and M_FltChk then
        // leaves the statement as it is.
        if (own.contains(text))
            kept << text;
        else
            dropped << text;
    }
    return kept.join(u',');
}

// Walks the list's tokens once and refuses at the first one that breaks a rule, with the reason in
// why. A dotted name must start with a table name or alias that tableNames finds in the statement,
// in any letter case; an undotted column name is not checked here.
bool fitsStatement(const QString &list, const QString &statement, QString &why)
{
    using platform::db::JetToken;
    static const QStringList clauses{QStringLiteral("Select"), QStringLiteral("From"),  QStringLiteral("Where"),
                                     QStringLiteral("Union"),  QStringLiteral("Into"),  QStringLiteral("Group"),
                                     QStringLiteral("Order"),  QStringLiteral("Having")};
    const auto refuse = [&why](const QString &reason) {
        why = reason;
        return false;
    };
    try {
        const std::vector<JetToken> tokens = platform::db::JetTokenizer::tokenize(list).tokens;
        const QStringList tables = tableNames(platform::db::JetTokenizer::tokenize(statement).tokens);
        int depth = 0;
        // True where a new top-level item is due: at the start and right after a comma outside
        // parentheses. An item is empty when a comma comes at such a place or another comma
        // follows it, as in ",a" or "a,,b"; a flag still true after the loop means that the list
        // ended in a comma.
        bool itemStart = true;
        // The last token is not examined itself; it is only read as next. That is why a list of
        // one token or none is refused below as no select list.
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            const JetToken &token = tokens[i];
            const JetToken &next = tokens[i + 1];
            if (token.isSymbol(u"(")) {
                ++depth;
            } else if (token.isSymbol(u")")) {
                // Refused as soon as a parenthesis closes that was not opened, so ")a(" fails here
                // although its counts balance at the end.
                if (--depth < 0)
                    return refuse(QStringLiteral("its parentheses do not match"));
            } else if (token.isSymbol(u";")) {
                return refuse(QStringLiteral("it holds a second statement"));
            } else if (token.kind == JetToken::Kind::Word
                       && std::any_of(clauses.begin(), clauses.end(), [&](const QString &c) { return token.isWord(c); })) {
                return refuse(QStringLiteral("it holds the clause ") + token.text);
            } else if (token.isSymbol(u"*") && (itemStart || (i > 0 && tokens[i - 1].isSymbol(u".")))) {
                return refuse(QStringLiteral("it selects every column"));
            } else if (token.isSymbol(u",") && depth == 0 && (itemStart || next.isSymbol(u","))) {
                return refuse(QStringLiteral("it has an empty item"));
            } else if ((token.kind == JetToken::Kind::Word || token.kind == JetToken::Kind::Bracketed)
                       && next.isSymbol(u".") && !tables.contains(token.text, Qt::CaseInsensitive)) {
                return refuse(QStringLiteral("it names the table ") + token.text + QStringLiteral(", which the statement does not"));
            }
            itemStart = token.isSymbol(u",") && depth == 0;
        }
        if (depth != 0 || tokens.size() <= 1 || itemStart)
            return refuse(QStringLiteral("it is not a select list"));
        return true;
    } catch (const platform::db::JetSqlError &error) {
        return refuse(QString::fromStdString(error.what()));
    }
}

// One digit per field for the attribute strings of M_FmEls: 3 for "保護", 1 for "必須", and 2 for
// anything else, "任意" included.
QChar attributeDigit(const QString &attribute)
{
    return attribute == u"保護" ? u'3' : attribute == u"必須" ? u'1' : u'2';
}

}  // namespace

// A write of the local database that did not happen: reported, and handed to the caller with
// the database's file and the reason, so that a window says it rather than "stored".
bool zClt::refuseLocalWrite(const QString &sPrc, const QString &reason, core::WriteFailure *failure) const
{
    // Reports through ErrRpt in every case, so callers must not report again. The result is always
    // false, which lets them write "done || refuseLocalWrite(...)" and return the outcome in one
    // expression.
    ErrRpt(sPrc, reason);
    if (failure)
        *failure = {localPath(), reason};
    return false;
}

// Returns an empty text both for a key without a row and for a failed read; only the failure is
// reported.
QString zClt::MsWdCL(const QString &sKey)
{
    QString text, error;
    if (!readStored(oLcDb(), kLayouts, sKey, text, error))
        ErrRpt(QStringLiteral("MsWdCL"), error);
    return text;
}

bool zClt::MsWdCL(const QString &sKey, const QString &sWds, core::WriteFailure *failure)
{
    QString error;
    return writeStored(oLcDb(), kLayouts, QStringLiteral("sk表"), sKey, sWds, error)
           || refuseLocalWrite(QStringLiteral("MsWdCL"), error, failure);
}

QString zClt::MsWdCL_S(const QString &sKey)
{
    QString text, error;
    if (!readStored(oLcDb(), kListWidths, sKey, text, error))
        ErrRpt(QStringLiteral("MsWdCL_S"), error);
    return text;
}

bool zClt::MsWdCL_S(const QString &sKey, const QString &sWds, core::WriteFailure *failure)
{
    QString error;
    return writeStored(oLcDb(), kListWidths, QStringLiteral("skFds"), sKey, sWds, error)
           || refuseLocalWrite(QStringLiteral("MsWdCL_S"), error, failure);
}

// Nothing stored: the application may supply the widths.
QString zClt::MsGtWd(const QString &vPr)
{
    // The key is the current job's name followed by vPr, the same as in M_StWd, so the two must
    // change together. MsGtWdB and M_StWdB use the bare identifier instead, which does not depend
    // on the job.
    const QString widths = MsWdCL(Sys::sActJob + vPr);
    if (!widths.isEmpty())
        return widths;
    // The empty text goes in as argument 0, and whatever the hook leaves there is the result.
    Usr::HookArguments arguments{widths};
    Usr::usHook(QStringLiteral("MsGtWd"), arguments);
    return core::CStr(arguments[0]);
}

QString zClt::MsGtWdB(const QString &sID)
{
    return MsWdCL(sID);
}

bool zClt::M_StWd(const QString &sWd, const QString &vPr, core::WriteFailure *failure)
{
    return MsWdCL(Sys::sActJob + vPr, sWd, failure);
}

bool zClt::M_StWdB(const QString &sID, const QString &sWd, core::WriteFailure *failure)
{
    return MsWdCL(sID, sWd, failure);
}

QString zClt::MsGtWdFt(const QString &sFlt)
{
    // The placeholders stand in quotes because T_CnvSq puts the values into the statement text
    // itself. M_StWdFt passes its values as parameters of execute, so its placeholders are bare.
    QString sql = QStringLiteral(" Select sm巾設定 From kaFilter Where saJob='?' And saFilter='?'");
    T_CnvSq(sql, {core::Variant(Sys::sActJob), core::Variant(sFlt)});
    core::Variant widths;
    R_PAry(sql, widths);
    return core::CStr(widths);
}

// A filter without a row (deleted meanwhile) keeps nothing: that is a refusal too.
bool zClt::M_StWdFt(const QString &sWd, const QString &sFlt, core::WriteFailure *failure)
{
    platform::db::Database *database = oLcDb();
    if (!database)
        return refuseLocalWrite(QStringLiteral("M_StWdFt"), kClosed, failure);
    qint64 changed = 0;
    if (!database->execute(QStringLiteral(" Update KaFilter Set sm巾設定=? Where saJob=? And saFilter=?"),
                           {core::Variant(sWd), core::Variant(Sys::sActJob), core::Variant(sFlt)}, &changed))
        return refuseLocalWrite(QStringLiteral("M_StWdFt"), database->lastError().message, failure);
    // An Update that matches no row succeeds with a count of 0, so the count is needed to notice
    // that the filter is gone.
    return changed > 0
           || refuseLocalWrite(QStringLiteral("M_StWdFt"), QStringLiteral("ﾌｨﾙﾀ-(") + sFlt + QStringLiteral(")がありません"),
                               failure);
}

// Applies the job's default filter (boDef=1) to a list. It fills the filter menu, shows the filter
// as chosen, then narrows the condition rows in sJk and the select list in sSQ to what the list
// offers. sFlt returns the filter's name, empty when there is no default, and in that case sSQ and
// sJk stay as they came.
void zClt::M_FltChk(QString &sSQ, QString &sFlt, QString &sJk)
{
    QString sql = QStringLiteral(" Select saFilter,smJkn,smFds From kaFilter Where saJob='?' And boDef=1 ");
    T_CnvSq(sql, {core::Variant(Sys::sActJob)});
    core::Variant name, condition, fields;
    R_PAry(sql, name, condition, fields);
    sFlt = core::CStr(name);
    // In the stored select list "Ξ" stands for an apostrophe; it has to be turned back before the
    // list is split or tokenized.
    QString selectList = core::CStr(fields).replace(u'Ξ', u'\'');
    T_DelRwd(selectList);

    QString names = QStringLiteral(" Select saFilter From kaFilter Where saJob='?' Order By saFilter ");
    T_CnvSq(names, {core::Variant(Sys::sActJob)});
    data::FieldRowArray filters;
    std::int32_t count = 0;
    R_Ary(names, filters, count);
    if (services::FilterMenu *menu = services::filterMenuOf(Sys::oActFrm)) {
        // The menu is shown only when the job has at least one filter. In the array the first
        // index is the field and the second the row.
        menu->setFilterMenuVisible(count > 0);
        for (int i = 0; i < count; ++i)
            menu->setFilterItem(i, core::CStr(filters(0, i)));
    } else {
        ErrRpt(QStringLiteral("M_FltChk"), QStringLiteral("the current window has no filter menu"));
    }
    // Must follow the filling of the menu, since M_FltSlc finds the item to check by its caption.
    // With true it only updates the display and writes nothing to the database.
    M_FltSlc(sFlt, true);

    if (sFlt.isEmpty())
        return;
    // Stored text becomes statement text: only what the list itself offers is kept.
    QStringList dropped;
    sJk = services::savedfilter::keptConditionRows(core::CStr(condition), sJk, dropped);
    if (!dropped.isEmpty())
        ErrRpt(QStringLiteral("M_FltChk"), QStringLiteral("filter %1: condition rows the list does not offer are dropped: %2")
                                               .arg(sFlt, dropped.join(u'/')));
    // sJk is already replaced at this point, and the returns below leave sSQ untouched. A filter
    // whose select list is empty or refused therefore still applies its conditions.
    const qsizetype from = services::querytext::findKeyword(sSQ, QStringLiteral("From"));
    if (from < 0 || selectList.isEmpty())
        return;
    selectList = offeredItems(*this, selectList, sSQ, dropped);
    if (!dropped.isEmpty())
        ErrRpt(QStringLiteral("M_FltChk"), QStringLiteral("filter %1: select items the list does not offer are dropped: %2")
                                               .arg(sFlt, dropped.join(u',')));
    if (selectList.isEmpty())
        return;
    // A second test after offeredItems, because that function passes the stored list through
    // unchecked when the statement selects "*" or "X.*".
    if (QString why; !fitsStatement(selectList, sSQ, why)) {
        ErrRpt(QStringLiteral("M_FltChk"),
               QStringLiteral("the select list of filter %1 is not used: %2").arg(sFlt, why));
        return;
    }
    // Everything before From is replaced and the rest is kept: "Select a,b,c From t Where k=1"
    // with the list "c,a" becomes "Select c,a From t Where k=1".
    sSQ = QStringLiteral("Select ") + selectList + u' ' + sSQ.mid(from);
}

// The main window's caption carries the current filter as " 【name】". Unless bChk, the filter
// becomes the job's default: false, with the reason, when that could not be stored.
bool zClt::M_FltSlc(const QString &sFlt, bool bChk, core::WriteFailure *failure)
{
    if (nHwnd) {
        QString caption = nHwnd->windowTitle();
        // The old mark is cut off first, so that names do not pile up: "Main 【A】" with the filter
        // B becomes "Main 【B】", and with an empty name just "Main".
        if (const qsizetype mark = caption.indexOf(u'【'); mark >= 0)
            caption = data::trimBlanks(caption.left(mark));
        if (!sFlt.isEmpty())
            caption += QStringLiteral(" 【") + sFlt + u'】';
        nHwnd->setWindowTitle(caption);
    } else {
        ErrRpt(QStringLiteral("M_FltSlc"), QStringLiteral("there is no main window"));
    }
    if (services::FilterMenu *menu = services::filterMenuOf(Sys::oActFrm)) {
        for (int i = 0; i < menu->filterItemCount(); ++i)
            menu->setFilterItemChecked(i, !sFlt.isEmpty() && menu->filterItemCaption(i) == sFlt);
    } else {
        ErrRpt(QStringLiteral("M_FltSlc"), QStringLiteral("the current window has no filter menu"));
    }
    if (bChk)
        return true;
    platform::db::Database *database = oLcDb();
    if (!database)
        return refuseLocalWrite(QStringLiteral("M_FltSlc"), kClosed, failure);
    const core::Variant job(Sys::sActJob), name(sFlt);
    // First the default is taken from the job's other filters, then it is given to the named one.
    // With an empty name the first statement clears the filters that have a name and the second is
    // skipped, which leaves the job without a default.
    if (!database->execute(QStringLiteral(" Update kaFilter Set boDef=0 Where saJob=? And saFilter<>? "), {job, name})
        || (!sFlt.isEmpty()
            && !database->execute(QStringLiteral(" Update kaFilter Set boDef=1 Where saJob=? And saFilter=? "), {job, name})))
        return refuseLocalWrite(QStringLiteral("M_FltSlc"), database->lastError().message, failure);
    return true;
}

// Element text: "<name>value</name>" after one another, without a root; values are stored with
// "&", "<" and ">" as entities, so that no value ends its element. Names match without regard
// to letter case only: a full-width "＜／ＰｒＶｗ＞" in a value is text, not a tag. Reading a key
// that has no row creates its row. False, with the reason, when the element could not be read
// or written.
bool zClt::M_XML(const QString &sDL, QString &sVL, const QString &sJb, int iJb, core::WriteFailure *failure)
{
    // A blank key is no error: the result is true and sVL is left as it was.
    const QString key = data::trimBlanks(sJb);
    if (key.isEmpty())
        return true;
    platform::db::Database *database = oLcDb();
    if (!database)
        return refuseLocalWrite(QStringLiteral("M_XML"), kClosed, failure);
    // The element column is added to the table on first use. A failure to add it is reported but
    // does not end the call; the steps below then decide the outcome.
    if (!database->hasField(kLayouts, kElementField)
        && !database->addField(kLayouts, kElementField, QStringLiteral("Memo")))
        ErrRpt(QStringLiteral("M_XML"), database->lastError().message);

    platform::db::TableRecordset rows(*database);
    if (!rows.open(kLayouts))
        return refuseLocalWrite(QStringLiteral("M_XML"), rows.error().message, failure);
    QString elements;
    const bool found = rows.seek({core::Variant(key)});
    if (rows.error())
        return refuseLocalWrite(QStringLiteral("M_XML"), rows.error().message, failure);
    if (found) {
        elements = core::CStr(rows.value(kElementField));
        rows.edit();
    } else {
        rows.addNew();
        rows.setValue(QStringLiteral("sk表"), key);
        // The new row gets an empty width text, which MsGtWd treats as nothing stored, so a row
        // created here does not keep the application from supplying its widths.
        rows.setValue(kWidthField, QString());
        rows.setValue(kElementField, QString());
    }

    const QString open = u'<' + sDL + u'>';
    const QString close = QStringLiteral("</") + sDL + u'>';
    // With sDL "W" and the text "<w>5</w><H>7</H>", openAt is 0, start is 3 and end is 4, so the
    // value is the one character "5". The close tag is searched from start on, so one that stands
    // earlier is not taken. An end of -1 means that there is no such element.
    const qsizetype openAt = elements.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype start = openAt >= 0 ? openAt + open.size() : -1;
    const qsizetype end = start >= 0 ? elements.indexOf(close, start, Qt::CaseInsensitive) : -1;
    // 0 reads the element into sVL, empty when it is absent; any other value writes sVL, replacing
    // the element's content in place or appending a new element. Escaping and unescaping must stay
    // a pair.
    if (iJb == 0) {
        sVL = end >= 0 ? core::xmltext::unescape(elements.mid(start, end - start)) : QString();
        // A read of an existing row ends here without an update; a read goes on to update only to
        // keep the row it has just added.
        if (found)
            return true;
    } else {
        const QString stored = core::xmltext::escape(sVL);
        if (end >= 0)
            elements.replace(start, end - start, stored);
        else
            elements += open + stored + close;
        rows.setValue(kElementField, elements);
    }
    if (rows.update())
        return true;
    // A read has its value, whether or not the new key's row could be kept.
    return refuseLocalWrite(QStringLiteral("M_XML"), rows.error().message, failure) || iJb == 0;
}

// Describes an entry form as one text in sAns: a header of nine values separated by tabs and ended
// by a carriage return, then one such line per field with label, name, format, ime and attribute.
// Q_Flds fills cCn with the fields, each a mark character followed by the name. The mark decides
// where label and format come from.
void zClt::M_FmEls(QString sSQ, int iEd, QStringList &cCn, QString &sAns, const QString &sLk, const QString &sUnLk)
{
    const bool local = sSQ.startsWith(QStringLiteral("CL:"));
    if (local)
        sSQ.remove(0, 3);
    sAns.clear();
    const bool adding = iEd == 2;
    const QString table = QsGtTB(sSQ);
    QString qualifiers;
    Q_Flds(sSQ, qualifiers, cCn);

    // A condition with placeholders for T_CnvSq: a numeric field takes a bare one, any other field
    // a quoted one.
    const auto keyTerm = [this](const QString &field) {
        return field + (KbFdNum(field) ? QStringLiteral(" = ?") : QStringLiteral(" = '?'"));
    };
    // When bPfx is set, names carry a prefix of two characters that the label leaves out: "smFds"
    // shows as "Fds".
    const auto plainLabel = [](const QString &field) { return Sys::bPfx ? field.mid(2) : field; };

    QString keyCondition, keyList, lines, attributes, addingAttributes;
    int autoNumber = 1;
    int firstEntry = 0;
    // Counted from 1 because keyList holds positions from 1, as in "1,3,". Each entry needs at
    // least its mark, since front() is taken without a test.
    for (int n = 1; n <= cCn.size(); ++n) {
        const QChar mark = cCn[n - 1].front();
        const QString field = cCn[n - 1].mid(1);
        QString attribute = QStringLiteral("任意");
        QString label, format;
        std::int16_t ime = 0;
        if (mark == u'-' || mark == u'#') {
            QString name = field;
            K_FdLFI(name, label, &format, &ime);
        } else if (mark == u'/') {
            label = plainLabel(field);
            format = KsFdFmt(field);
            attribute = QStringLiteral("保護");
        } else {
            // A local work table "wk..." shows the master "ms..." of the same name.
            const bool workTable = local && table.startsWith(QStringLiteral("wk"));
            const QString metaTable = workTable ? QStringLiteral("ms") + table.mid(2) : table;
            QString keyMark, entryRule, foreignKey;
            K_FdALL(metaTable, field, label, keyMark, format, &ime, &entryRule, &foreignKey);
            if (entryRule == u"必須" || entryRule == u"保護")
                attribute = entryRule;
            // Labels are looked for in three steps: the table's own definition, then K_FdLFI by
            // field name alone, then the name itself. The last step also sets the format anew
            // through KsFdFmt.
            if (label.isEmpty()) {
                QString name = field;
                K_FdLFI(name, label, &format, &ime);
            }
            if (label.isEmpty()) {
                label = plainLabel(field);
                format = KsFdFmt(field);
            }
            const bool key = !keyMark.isEmpty();
            if (key) {
                const bool firstKey = keyList.isEmpty();
                keyCondition += (keyCondition.isEmpty() ? QString() : QStringLiteral(" And ")) + keyTerm(field);
                // A key keeps the automatic number possible only if it is the first key found, its
                // rule is "保護", its prefix is "no" and it has no foreign key. A second key always
                // clears the flag. firstKey must be taken before this key is added to keyList.
                if (!(firstKey && attribute == u"保護" && ksPfx(field) == u"no" && foreignKey.isEmpty()))
                    autoNumber = 0;
                keyList += QString::number(n) + u',';
            }
            if (sUnLk.contains(field))
                attribute = QStringLiteral("任意");
            else if (key)
                attribute = QStringLiteral("保護");
        }

        if (format == u"X * 0")
            format = QStringLiteral("X * 500");
        // The position plus 3 of the first field that is not protected at this point, so field 2
        // gives 5; 0 means that none was found.
        if (firstEntry == 0 && attribute != u"保護")
            firstEntry = n + 3;
        // Tested in this order, sUnLk wins over sLk for a field named in both. For either, the
        // attribute found above is overridden.
        if (TbExWd(sUnLk, field))
            attribute = QStringLiteral("任意");
        else if (TbExWd(sLk, field))
            attribute = QStringLiteral("保護");
        // Cleared only after the lookup, so that these fields keep the label and ime it found.
        if (mark == u'*' || mark == u'#')
            format.clear();

        lines += QStringList{label, field, format, QString::number(ime), attribute}.join(u'\t') + u'\r';
        attributes += attributeDigit(attribute);
        if (adding)
            addingAttributes += attributeDigit(attribute);
    }

    // When adding, the keys must be entered unless they are numbered.
    if (adding && autoNumber == 0) {
        // Positions count from 1 and string indexes from 0: "1,3," sets the digits at 0 and 2 to
        // "1", whatever attribute the fields had.
        for (const QString &position : keyList.split(u',', Qt::SkipEmptyParts))
            addingAttributes[position.toInt() - 1] = u'1';
    }
    if (addingAttributes == attributes) {
        addingAttributes.clear();
    } else {
        // Only the part up to the last differing digit is kept. With attributes "332" and
        // addingAttributes "132" the digits agree at 2 and 1 and differ at 0, so "1" remains. A
        // reader has to take the digits beyond the end from attributes. When not adding, the
        // string is empty and stays so.
        qsizetype lastDifference = addingAttributes.size() - 1;
        while (lastDifference >= 0 && lastDifference < attributes.size()
               && addingAttributes[lastDifference] == attributes[lastDifference])
            --lastDifference;
        addingAttributes.truncate(lastDifference + 1);
    }

    // For iEd from 1 to 9 a key is needed. A statement marked "CL:" takes its first field as the
    // key; any other gets a message, and sAns is still built, with an empty key condition and key
    // list.
    if (keyList.isEmpty() && iEd >= 1 && iEd <= 9) {
        if (local && !cCn.isEmpty()) {
            keyCondition = keyTerm(cCn.front().mid(1));
            keyList = QStringLiteral("1,");
        } else {
            Sys::syMsgBox(QStringLiteral("Error En01 初期設定 主ｷｰが無い!! "));
        }
    }
    // An automatic number is possible only when the first field is the one and only key.
    if (keyList != u"1,")
        autoNumber = 0;

    const QStringList header{table,      qualifiers,         keyCondition,
                             attributes, addingAttributes,   keyList,
                             QString::number(autoNumber), QString::number(firstEntry), QString::number(iEd)};
    sAns = header.join(u'\t') + u'\r' + lines;
}
