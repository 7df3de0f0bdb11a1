/*
 * Translates Create, Alter and Drop of tables and indexes into SQLite text in one pass over the
 * tokens. parseSchema reads the verb and picks the method for the object that follows. Each method
 * consumes its own clause and returns the finished SQL, so the calls must follow the order of the
 * text. Create Table and Alter Table share the column definition parser. Anything not understood
 * leaves through fail or unexpected, which are relied on not to return.
 */
#include "platform/db/JetParser.h"

#include "platform/db/ColumnTypes.h"

namespace platform::db {

QString JetParser::parseSchema()
{
    // Lower-cased because the comparisons with == below heed case. Any verb other than create and
    // alter is treated as Drop, so the caller must pass only those three.
    const QString verb = next().text.toLower();
    // Tested before the verb is looked at, so that Create, Alter and Drop of a procedure all give
    // the server dialect as the reason and not a syntax error.
    if (peek().isWord(u"proc") || peek().isWord(u"procedure"))
        fail(Reason::ServerDialect,
             QStringLiteral("%1 %2 is a server statement").arg(verb, peek().text));
    if (verb == u"create") {
        if (acceptWord(u"table"))
            return parseCreateTable();
        // Read after Table has been tried, so Create Unique Table finds no Index next and ends in
        // unexpected().
        const bool unique = acceptWord(u"unique");
        if (acceptWord(u"index"))
            return parseCreateIndex(unique);
    } else if (verb == u"alter") {
        if (acceptWord(u"table"))
            return parseAlterTable();
    } else if (acceptWord(u"table")) {
        return QStringLiteral("DROP TABLE ") + quoteName(parseName());
    } else if (acceptWord(u"index")) {
        const QString index = parseName();
        expectWord(u"on");
        // Must build the name as parseCreateIndex does: Drop Index byName On person drops the one
        // index called person.byName.
        return QStringLiteral("DROP INDEX ") + quoteName(parseName() + u'.' + index);
    }
    unexpected();
}

// Reads name, type, optional size and then constraints in any order. The SQL is put together only
// at the end, because the key clause depends on both the type and the constraints.
JetParser::ColumnDefinition JetParser::parseColumnDefinition()
{
    ColumnDefinition column;
    column.name = parseName();
    const JetToken &typeName = next();
    if (typeName.kind != Kind::Word)
        unexpected(QStringLiteral("a column type"));
    // Asked before fromJet, so that a server type is reported as the wrong dialect and not merely
    // as unsupported.
    if (columntypes::isServerTypeName(typeName.text))
        fail(Reason::ServerDialect,
             QStringLiteral("the type %1 is written in the server dialect").arg(typeName.text));
    // Stays empty without parentheses, which lets fromJet tell a missing size from a written one.
    // Only one number is taken: in (10,2) the comma meets expectSymbol.
    std::optional<int> size;
    if (acceptSymbol(u"(")) {
        if (peek().kind != Kind::Number)
            unexpected(QStringLiteral("a size"));
        size = next().text.toInt();
        expectSymbol(u")");
    }
    const std::optional<columntypes::ColumnType> type = columntypes::fromJet(typeName.text, size);
    if (!type)
        fail(Reason::Unsupported, QStringLiteral("the column type %1 is not supported").arg(typeName.text));
    column.counter = type->counter;
    // A counter is a key even if the text does not say so, since SQLite allows AUTOINCREMENT only
    // on a primary key column.
    column.primaryKey = type->counter;
    QString constraints;
    // Stops at the first word that starts no constraint and leaves it for the caller, normally a
    // comma or the closing parenthesis. A bare Null is consumed without output, because SQLite
    // columns accept Null by default.
    while (true) {
        if (acceptWord(u"not")) {
            expectWord(u"null");
            constraints += QStringLiteral(" NOT NULL");
        } else if (acceptWord(u"null")) {
        } else if (acceptWord(u"default")) {
            // SQLite takes a default that is an expression only in parentheses, so they are
            // written around plain values too.
            constraints += QStringLiteral(" DEFAULT (") + parseAdditive().sql + u')';
        } else if (acceptWord(u"constraint")) {
            parseName();  // constraint names are Jet's; SQLite needs none
        } else if (acceptWord(u"primary")) {
            expectWord(u"key");
            // Sets a flag instead of adding text, so that a counter also marked Primary Key still
            // gets a single PRIMARY KEY clause.
            column.primaryKey = true;
        } else if (acceptWord(u"unique")) {
            constraints += QStringLiteral(" UNIQUE");
        } else if (acceptWord(u"references")) {
            constraints += QStringLiteral(" REFERENCES ") + quoteName(parseName());
            if (acceptSymbol(u"("))
                constraints += u'(' + parseNameList() + u')';
        } else if (acceptWord(u"with")) {
            // Jet's text compression: nothing to store differently.
            if (!acceptWord(u"comp") && !acceptWord(u"compression"))
                unexpected(QStringLiteral("Compression"));
        } else {
            break;
        }
    }
    column.sql = quoteName(column.name) + u' ' + type->declaration;
    if (column.primaryKey)
        column.sql += column.counter ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                                     : QStringLiteral(" PRIMARY KEY");
    column.sql += constraints;
    // With the collation on the column, its comparisons and the indexes behind UNIQUE and PRIMARY
    // KEY order text the same way.
    if (type->text)
        column.sql += QStringLiteral(" COLLATE ") + QLatin1String(columntypes::kTextCollation);
    return column;
}

// Expects the opening parenthesis to be consumed already and takes the closing one itself; callers
// add both again in the output. Asc and Desc are read and dropped, as direction does not change
// what a key holds unique.
QString JetParser::parseNameList()
{
    QString names;
    do {
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + quoteName(parseName());
        if (!acceptWord(u"asc"))
            acceptWord(u"desc");
    } while (acceptSymbol(u","));
    expectSymbol(u")");
    return names;
}

QString JetParser::parseCreateTable()
{
    const QString table = quoteName(parseName());
    expectSymbol(u"(");
    QStringList parts;
    QString keyColumns;
    // Counts keys from columns and from table constraints alike; a counter column counts without
    // the words Primary Key.
    int keys = 0;
    do {
        if (acceptWord(u"constraint"))
            parseName();
        if (acceptWord(u"primary")) {
            expectWord(u"key");
            expectSymbol(u"(");
            keyColumns = parseNameList();
            ++keys;
            parts.append(QStringLiteral("PRIMARY KEY (") + keyColumns + u')');
        } else if (acceptWord(u"unique")) {
            expectSymbol(u"(");
            parts.append(QStringLiteral("UNIQUE (") + parseNameList() + u')');
        } else if (acceptWord(u"foreign")) {
            expectWord(u"key");
            expectSymbol(u"(");
            QString foreign = QStringLiteral("FOREIGN KEY (") + parseNameList() + u')';
            expectWord(u"references");
            foreign += QStringLiteral(" REFERENCES ") + quoteName(parseName());
            if (acceptSymbol(u"("))
                foreign += u'(' + parseNameList() + u')';
            parts.append(foreign);
        } else {
            const ColumnDefinition column = parseColumnDefinition();
            if (column.primaryKey) {
                ++keys;
                keyColumns = quoteName(column.name);
            }
            parts.append(column.sql);
            // Stored quoted, because the key check below compares it with keyColumns, which is
            // quoted as well.
            if (column.counter)
                m_counterColumn = quoteName(column.name);
        }
    } while (acceptSymbol(u","));
    expectSymbol(u")");
    // Example: "id Counter, Primary Key (id)" counts two keys, both on id. SQLite refuses two
    // PRIMARY KEY clauses and needs AUTOINCREMENT in the column's own, so the table constraint is
    // the one removed. Column parts begin with a quoted name and cannot match the prefix.
    if (keys > 1) {
        // A key written on the automatic number twice is one key; any other is a second.
        if (keys == 2 && !m_counterColumn.isEmpty() && keyColumns == m_counterColumn)
            parts.removeIf([](const QString &part) { return part.startsWith(u"PRIMARY KEY ("); });
        else
            fail(Reason::Syntax, QStringLiteral("a table has one primary key"));
    }
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + u')';
}

QString JetParser::parseCreateIndex(bool unique)
{
    const QString index = parseName();
    expectWord(u"on");
    const QString table = parseName();
    expectSymbol(u"(");
    QString columns;
    do {
        // May turn out to be a function name: only the parenthesis tested next decides, and then
        // the quoted item is replaced.
        const QString name = parseName();
        QString item = quoteName(name);
        // The one expression an index takes: the reading folded to hiragana, compared as the
        // program compares text, so that the reading search's ranges use it.
        if (acceptSymbol(u"(")) {
            if (name.compare(u"KanaFold", Qt::CaseInsensitive) != 0)
                fail(Reason::Unsupported, QStringLiteral("an index on ") + name + QStringLiteral("() is not supported"));
            // The collation has to stand before ASC or DESC in SQLite's grammar. SQLite also
            // accepts a function in an index only if it is registered as deterministic, which
            // kana_fold must therefore be on the connection.
            item = QStringLiteral("kana_fold(") + quoteName(parseName()) + QStringLiteral(") COLLATE ") +
                   QLatin1String(columntypes::kTextCollation);
            expectSymbol(u")");
        }
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + item;
        if (acceptWord(u"desc"))
            columns += QStringLiteral(" DESC");
        else if (acceptWord(u"asc"))
            columns += QStringLiteral(" ASC");
    } while (acceptSymbol(u","));
    expectSymbol(u")");
    if (peek().isWord(u"with"))
        fail(Reason::Unsupported, QStringLiteral("index options (With ...) are not supported"));
    // Jet names indexes per table, SQLite per file: the table name keeps them apart.
    return QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + quoteName(table + u'.' + index) + QStringLiteral(" ON ") +
           quoteName(table) + QStringLiteral(" (") + columns + u')';
}

QString JetParser::parseAlterTable()
{
    const QString table = quoteName(parseName());
    if (acceptWord(u"add")) {
        acceptWord(u"column");
        // Without this test the word Constraint or Primary would be read as the new column's name.
        // A bracketed [Primary] is not a Word token and still works as a name.
        if (peek().isWord(u"constraint") || peek().isWord(u"primary"))
            fail(Reason::Unsupported, QStringLiteral("adding a constraint is not supported"));
        return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") +
               parseColumnDefinition().sql;
    }
    if (acceptWord(u"drop")) {
        acceptWord(u"column");
        if (peek().isWord(u"constraint"))
            fail(Reason::Unsupported, QStringLiteral("dropping a constraint is not supported"));
        return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") +
               quoteName(parseName());
    }
    // Reached by every other action, such as Alter Column.
    fail(Reason::Unsupported, QStringLiteral("only Add and Drop of a column are supported"));
}

}  // namespace platform::db
