/*
 * Translates Select, Insert, Update and Delete, handing conditions and values to the expression
 * methods and returning each statement as SQL text. A select can nest inside expressions, table
 * lists and inserts; a non-null hints pointer marks the outermost one, and only that one writes
 * row details, the limit and the Into target to the shared m_out. The table list has to be read
 * before the row select is built, because it sets m_rowSource. Clauses are read in Jet's order,
 * but a Top count is held back and written as LIMIT at the end.
 */
#include "platform/db/JetParser.h"

namespace platform::db {

// hints: the outermost select fills in how Jet names its result columns.
QString JetParser::parseSelect(std::vector<ResultColumnHint> *hints)
{
    // Subqueries reach this method again through expressions and table lists, so each select
    // counts as a level of nesting.
    const core::NestingDepth level(m_depth);
    checkDepth(level);
    expectWord(u"select");
    bool distinct = false;
    QString limit;
    // All, Distinct and Top are accepted in any order and may repeat; the first other word ends
    // the loop.
    while (true) {
        if (acceptWord(u"all"))
            continue;
        if (acceptWord(u"distinct")) {
            distinct = true;
            continue;
        }
        if (peek().isWord(u"distinctrow"))
            fail(Reason::Unsupported, QStringLiteral("DistinctRow is not supported"));
        if (acceptWord(u"top")) {
            if (peek().isSymbol(u"("))
                fail(Reason::ServerDialect, QStringLiteral("Top (n) is written in the server dialect"));
            const JetToken &count = peek();
            // A decimal point or an exponent also marks a number token, so 2.5 and 1e3 are refused
            // here, before the count becomes a limit.
            if (count.kind != Kind::Number || count.text.contains(u'.') ||
                count.text.contains(u'e', Qt::CaseInsensitive))
                unexpected(QStringLiteral("a whole number after Top"));
            next();
            if (peek().isWord(u"percent"))
                fail(Reason::Unsupported, QStringLiteral("Top n Percent is not supported"));
            limit = QStringLiteral(" LIMIT ") + literal(count).sql;
            if (hints)
                m_out.limitLiteral = count.literal;
            continue;
        }
        break;
    }
    const QString items = parseSelectList(hints);
    if (peek().isWord(u"into")) {
        // Into is valid in the outermost select only; a subquery has no target table to fill.
        if (!hints)
            unexpected();
        parseInto();
    }
    QString tail;
    QString oneTable;
    if (acceptWord(u"from"))
        tail += QStringLiteral(" FROM ") + parseFromList(hints ? &oneTable : nullptr);
    if (acceptWord(u"where"))
        tail += QStringLiteral(" WHERE ") + parseExpression().sql;
    // Noted before acceptWord consumes the word, since the row select below depends on it.
    const bool grouped = peek().isWord(u"group");
    if (acceptWord(u"group")) {
        expectWord(u"by");
        tail += QStringLiteral(" GROUP BY ") + parseOrderList(false);
    }
    if (acceptWord(u"having"))
        tail += QStringLiteral(" HAVING ") + parseExpression().sql;
    if (acceptWord(u"order")) {
        expectWord(u"by");
        tail += QStringLiteral(" ORDER BY ") + parseOrderList(true);
    }
    if (peek().isWord(u"union"))
        fail(Reason::Unsupported, QStringLiteral("Union is not supported"));
    tail += limit;
    // The row select shares the tail, and so has the same filter, order and limit: Select Top 5 a
    // From t Where b > 1 also yields a select of t.rowid AS jet_row with that condition and LIMIT
    // 5. With Distinct or Group By a result row can stand for several table rows, so none is
    // built.
    if (hints && !oneTable.isEmpty() && !distinct && !grouped)
        m_out.rowSelect = QStringLiteral("SELECT ") + m_rowSource + QStringLiteral(".rowid AS jet_row") + tail;
    if (hints)
        m_out.singleTable = oneTable;
    return (distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) + items + tail;
}

QString JetParser::parseSelectList(std::vector<ResultColumnHint> *hints)
{
    QString list;
    do {
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        ResultColumnHint hint;
        if (acceptSymbol(u"*")) {
            list += u'*';
            hint.kind = ResultColumnHint::Kind::Star;
        } else if (isNameToken(peek()) && peek(1).isSymbol(u".") && peek(2).isSymbol(u"*")) {
            // Needs three tokens of lookahead: parseColumnReference would read the table name as a
            // column and stop at the dot before the star.
            hint.kind = ResultColumnHint::Kind::Star;
            hint.qualifier = next().text;
            next();
            next();
            list += quoteName(hint.qualifier) + QStringLiteral(".*");
        } else {
            // A result column carries the collation too: Distinct, a sort by its name or number
            // and a query reading this one as a table compare it as text.
            const Expr e = parseExpression();
            list += collated(e).sql;
            hint.type = e.type;
            if (acceptWord(u"as")) {
                hint.kind = ResultColumnHint::Kind::Named;
                hint.name = parseName();
                list += QStringLiteral(" AS ") + quoteName(hint.name);
            } else if (!e.column.isEmpty()) {
                // A column without As keeps its own name in the hint. Other unnamed expressions
                // leave the hint's kind at its default and record just the type.
                hint.kind = ResultColumnHint::Kind::Column;
                hint.name = e.column;
                hint.qualifier = e.qualifier;
            }
        }
        if (hints)
            hints->push_back(hint);
    } while (acceptSymbol(u","));
    return list;
}

// Nothing of this clause appears in the SQL text, as SQLite has no Select Into. The target table
// and the optional file path go to m_out, and parseSelect returns a plain select.
void JetParser::parseInto()
{
    expectWord(u"into");
    m_out.kind = Translation::Kind::SelectInto;
    m_out.intoTable = parseName();
    if (acceptWord(u"in")) {
        if (peek().kind != Kind::String)
            unexpected(QStringLiteral("the file's path in quotes"));
        m_out.intoPathLiteral = next().literal;
        if (peek().kind == Kind::String)
            fail(Reason::Unsupported, QStringLiteral("a file of another kind is not supported"));
    }
}

// oneTable receives the table's name when the list is one plain table.
QString JetParser::parseFromList(QString *oneTable)
{
    const size_t start = m_pos;
    QString list = parseFromItem();
    // One plain table takes at most three tokens: t, t x, or t As x. A join needs more, and a
    // bracketed item does not start with a name. The comma test below rules out lists such as t,
    // u.
    const bool plain = m_pos - start <= 3 && isNameToken(m_tokens[start]);
    if (oneTable && plain && !peek().isSymbol(u",")) {
        *oneTable = m_tokens[start].text;
        // Once a table has an alias, SQLite knows it by that alone, so t As x must give x.rowid.
        // oneTable still receives the real name t.
        const JetToken &last = m_tokens[m_pos - 1];
        m_rowSource = quoteName(m_pos - start == 1 ? *oneTable : last.text);
    }
    while (acceptSymbol(u","))
        list += QStringLiteral(", ") + parseFromItem();
    return list;
}

// Joins group from the left: each new join takes everything read so far as its left side. On is
// required, and Outer may be omitted after Left and Right.
QString JetParser::parseFromItem()
{
    QString item = parseTablePrimary();
    while (true) {
        QString join;
        if (acceptWord(u"inner")) {
            join = QStringLiteral(" INNER JOIN ");
        } else if (acceptWord(u"left")) {
            acceptWord(u"outer");
            join = QStringLiteral(" LEFT JOIN ");
        } else if (acceptWord(u"right")) {
            acceptWord(u"outer");
            join = QStringLiteral(" RIGHT JOIN ");
        } else {
            return item;
        }
        expectWord(u"join");
        const QString right = parseTablePrimary();
        expectWord(u"on");
        item += join + right + QStringLiteral(" ON ") + parseExpression().sql;
    }
}

// A bracket holds either a subquery, which may have an alias, or a nested join, whose brackets are
// kept to preserve its grouping. The nested join leads back here through parseFromItem, hence the
// depth check.
QString JetParser::parseTablePrimary()
{
    const core::NestingDepth level(m_depth);
    checkDepth(level);
    if (acceptSymbol(u"(")) {
        if (peek().isWord(u"select")) {
            const QString select = parseSelect(nullptr);
            expectSymbol(u")");
            return u'(' + select + u')' + parseTableAlias();
        }
        const QString inner = parseFromItem();
        expectSymbol(u")");
        return u'(' + inner + u')';
    }
    const QString table = quoteName(parseName());
    if (peek().isWord(u"in"))
        fail(Reason::Unsupported, QStringLiteral("a table of another file (In) is not supported here"));
    return table + parseTableAlias();
}

// Without As, isNameToken alone decides whether an alias follows. It has to turn down words such
// as Where, Inner and Set, or the next clause would be read as an alias.
QString JetParser::parseTableAlias()
{
    if (acceptWord(u"as") || isNameToken(peek()))
        return QStringLiteral(" AS ") + quoteName(parseName());
    return QString();
}

// ORDER BY and GROUP BY keep their numbers in the text: a number there names a column.
QString JetParser::parseOrderList(bool directions)
{
    // The old setting is saved, not assumed to be false: a subquery inside an outer order list may
    // have a list of its own, and the outer one must stay inline after it.
    const bool wasInline = m_inline;
    m_inline = true;
    QString list;
    do {
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        list += collated(parseExpression()).sql;
        if (directions) {
            if (acceptWord(u"desc"))
                list += QStringLiteral(" DESC");
            else if (acceptWord(u"asc"))
                list += QStringLiteral(" ASC");
        }
    } while (acceptSymbol(u","));
    m_inline = wasInline;
    return list;
}

QString JetParser::parseInsert()
{
    expectWord(u"insert");
    expectWord(u"into");
    const QString table = parseName();
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(table);
    if (peek().isWord(u"in"))
        fail(Reason::Unsupported, QStringLiteral("a table of another file (In) is not supported here"));
    std::vector<Expr> columns;
    // Column names are looked up only to match date values by position; they are not added to the
    // statement.
    if (!peek().isSymbol(u"(") && m_context.columnsOf) {
        // Values without column names go to the table's columns in order.
        for (const QString &name : m_context.columnsOf(table)) {
            Expr column;
            column.column = name;
            column.dateColumn = isDateColumn(name);
            columns.push_back(column);
        }
    }
    if (acceptSymbol(u"(")) {
        QString names;
        do {
            Expr column = parseColumnReference();
            // A qualified name such as t.a is reduced to a, because SQLite's column list takes no
            // table name.
            column.sql = quoteName(column.column);
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + column.sql;
            columns.push_back(column);
        } while (acceptSymbol(u","));
        expectSymbol(u")");
        sql += QStringLiteral(" (") + names + u')';
    }
    if (acceptWord(u"values")) {
        expectSymbol(u"(");
        QString values;
        size_t i = 0;
        do {
            const Expr value = parseExpression();
            // Values pair with columns by position. One beyond the known columns, or with no
            // columns known at all, is translated without a date match.
            if (i < columns.size())
                matchDateColumn(columns[i], value);
            ++i;
            values += (values.isEmpty() ? QString() : QStringLiteral(", ")) + value.sql;
        } while (acceptSymbol(u","));
        expectSymbol(u")");
        return sql + QStringLiteral(" VALUES (") + values + u')';
    }
    // Passing no hints keeps this inner select from writing a row select or limit to m_out.
    if (peek().isWord(u"select"))
        return sql + u' ' + parseSelect(nullptr);
    unexpected(QStringLiteral("Values or Select"));
}

QString JetParser::parseUpdate()
{
    expectWord(u"update");
    QString sql = QStringLiteral("UPDATE ") + quoteName(parseName());
    sql += parseTableAlias();
    // Checked after the alias has been read, so both t, u and t x Inner Join u are caught here
    // instead of failing at Set.
    if (peek().isSymbol(u",") || peek().isWord(u"inner") || peek().isWord(u"left") ||
        peek().isWord(u"right"))
        fail(Reason::Unsupported, QStringLiteral("an update of joined tables is not supported"));
    expectWord(u"set");
    QString assignments;
    do {
        // SQLite takes the plain column name only.
        const Expr target = parseColumnReference();
        // The target is read as a bare column because parseExpression would take a = 1 as a
        // comparison. Only the first "=" assigns: Set a = b = c stores the result of (b = c) in a.
        expectSymbol(u"=");
        const Expr value = parseExpression();
        matchDateColumn(target, value);
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) +
                       quoteName(target.column) + QStringLiteral(" = ") + value.sql;
    } while (acceptSymbol(u","));
    sql += QStringLiteral(" SET ") + assignments;
    if (acceptWord(u"where"))
        sql += QStringLiteral(" WHERE ") + parseExpression().sql;
    return sql;
}

// The star or t.* after Delete is read and dropped, as SQLite's DELETE has no column list. Without
// Where the statement covers every row of the table.
QString JetParser::parseDelete()
{
    expectWord(u"delete");
    // Jet writes "Delete From t", "Delete * From t" and "Delete t.* From t".
    if (!acceptSymbol(u"*") && isNameToken(peek()) && peek(1).isSymbol(u".") &&
        peek(2).isSymbol(u"*")) {
        next();
        next();
        next();
    }
    expectWord(u"from");
    QString sql = QStringLiteral("DELETE FROM ") + quoteName(parseName());
    sql += parseTableAlias();
    if (acceptWord(u"where"))
        sql += QStringLiteral(" WHERE ") + parseExpression().sql;
    return sql;
}

}  // namespace platform::db
