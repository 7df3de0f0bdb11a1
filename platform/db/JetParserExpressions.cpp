/*
 * Translates one Jet expression into SQLite text by recursive descent, from the loosest operators
 * to the tightest: Or, And, Not, comparisons and tests, sums, products, signs, single operands.
 * Each level asks the next tighter one for its operands, so tokens are read left to right through
 * the shared position while the SQL is assembled on the way back up. What travels upward is an
 * Expr: its type picks the form of "+" and decides on a collation, and its column or binding lets
 * values be matched to date columns. Constructs that are not taken end the parse through fail or
 * unexpected, which do not return.
 */
#include "platform/db/JetParser.h"

#include "platform/db/ColumnTypes.h"

#include <QStringList>

#include <array>
#include <string_view>

namespace platform::db {

namespace {

// Functions of the server dialect, refused by name.
constexpr std::array<std::u16string_view, 10> kServerFunctions{
    u"getdate",   u"getutcdate", u"sysdatetime", u"convert", u"cast",
    u"charindex", u"substring",  u"datalength",  u"newid",   u"coalesce"};

// The result takes the type of an argument, the first unless the rule names another (Max and
// Min of a date are dates; IIf gives what its second argument gives).
constexpr ValueType kSameAsArgument = ValueType::Null;

// typeArgument counts from 0 and is read only when the result is kSameAsArgument. It has to stay
// below minArguments, because parseFunction indexes the parsed arguments with it after checking
// just their number: IIf has 1 with a minimum of 3.
struct FunctionRule {
    const char16_t *jet;
    // An empty name means there is no function to call; parseFunction then writes kNow instead.
    const char16_t *sqlite;
    // Null doubles as the marker kSameAsArgument, so a rule cannot declare Null as its real
    // result.
    ValueType result;
    int minArguments;
    int maxArguments;
    int typeArgument = 0;
};

// The functions the program's SQL uses, with the SQLite function that gives Jet's answer.
constexpr std::array kFunctions{
    FunctionRule{u"count", u"count", ValueType::Number, 1, 1},
    FunctionRule{u"sum", u"sum", ValueType::Number, 1, 1},
    FunctionRule{u"avg", u"avg", ValueType::Number, 1, 1},
    FunctionRule{u"max", u"max", kSameAsArgument, 1, 1},
    FunctionRule{u"min", u"min", kSameAsArgument, 1, 1},
    FunctionRule{u"stdev", u"jet_stdev", ValueType::Number, 1, 1},
    FunctionRule{u"stdevp", u"jet_stdevp", ValueType::Number, 1, 1},
    FunctionRule{u"var", u"jet_var", ValueType::Number, 1, 1},
    FunctionRule{u"varp", u"jet_varp", ValueType::Number, 1, 1},
    FunctionRule{u"format", u"jet_format", ValueType::Text, 1, 2},
    FunctionRule{u"val", u"jet_val", ValueType::Number, 1, 1},
    FunctionRule{u"left", u"jet_left", ValueType::Text, 2, 2},
    FunctionRule{u"kanafold", u"kana_fold", ValueType::Text, 1, 1},
    FunctionRule{u"now", u"", ValueType::Date, 0, 0},
    FunctionRule{u"nz", u"ifnull", kSameAsArgument, 2, 2},
    FunctionRule{u"iif", u"iif", kSameAsArgument, 3, 3, 1},
};

// The local time in the stored date form, fixed for the length of one statement.
const QString kNow = QStringLiteral("datetime('now','localtime')");

constexpr std::array<const char16_t *, 6> kComparisons{u"=", u"<>", u"<=", u">=", u"<", u">"};

}  // namespace

// The brackets keep the grouping the parser found, whatever precedence SQLite gives the operator:
// a - b - c arrives as ((a - b) - c). Column, qualifier and binding stay unset in the result, so a
// computed value is not mistaken for a plain column or a lone bound value.
JetParser::Expr JetParser::binary(const Expr &left, QStringView op, const Expr &right, ValueType type)
{
    Expr e;
    e.sql = u'(' + left.sql + u' ' + op.toString() + u' ' + right.sql + u')';
    e.type = type;
    return e;
}

// Unknown counts as possible text: the result of jet_add or a bracketed subquery gets the
// collation too. Date, Number and Null results pass through unchanged.
JetParser::Expr JetParser::collated(Expr e)
{
    const bool text = e.type == ValueType::Text || e.type == ValueType::Unknown;
    if (e.column.isEmpty() && text)
        e.sql += QStringLiteral(" COLLATE ") + QLatin1String(columntypes::kTextCollation);
    return e;
}

// Or binds loosest: for a Or b And c, parseAnd first returns a, then (b AND c), and the result is
// (a OR (b AND c)).
JetParser::Expr JetParser::parseOr()
{
    Expr left = parseAnd();
    while (true) {
        // Left alone, these words would merely end the expression here and the caller would
        // stumble on them; naming them gives a message that says why.
        if (peek().isWord(u"xor") || peek().isWord(u"eqv") || peek().isWord(u"imp"))
            fail(Reason::Unsupported, peek().text + QStringLiteral(" is not supported"));
        if (!acceptWord(u"or"))
            return left;
        left = binary(left, u"OR", parseAnd(), ValueType::Number);
    }
}

JetParser::Expr JetParser::parseAnd()
{
    Expr left = parseNot();
    while (acceptWord(u"and"))
        left = binary(left, u"AND", parseNot(), ValueType::Number);
    return left;
}

// Not binds looser than a comparison, so Not a = b becomes (NOT (a = b)). The method calls itself
// to allow Not Not a, and each Not counts as a level because a long run of them would otherwise
// deepen the call stack without limit.
JetParser::Expr JetParser::parseNot()
{
    if (!acceptWord(u"not"))
        return parsePredicate();
    const core::NestingDepth level(m_depth);
    checkDepth(level);
    Expr e;
    e.sql = QStringLiteral("(NOT ") + parseNot().sql + u')';
    e.type = ValueType::Number;
    return e;
}

// Takes one comparison or test per call; in a = b = c the second "=" is left to the caller.
// Without an operator the operand is returned as it came, still carrying the column and binding
// that callers look at.
JetParser::Expr JetParser::parsePredicate()
{
    Expr left = parseAdditive();
    for (const char16_t *op : kComparisons) {
        if (acceptSymbol(op)) {
            const Expr right = parseAdditive();
            // The date column may stand on either side of the operator, so the match is tried both
            // ways.
            matchDateColumn(left, right);
            matchDateColumn(right, left);
            // A plain column on either side brings its own collation; otherwise the left
            // operand's explicit one decides.
            const bool column = !left.column.isEmpty() || !right.column.isEmpty();
            return binary(column ? left : collated(left), op, right, ValueType::Number);
        }
    }
    if (peek().isSymbol(u"!="))
        unexpected();
    // Looks two tokens ahead so that Not is consumed only when Like, Between or In follows. A Not
    // in front of the whole test never gets here; parseNot has taken it.
    const bool negated = peek().isWord(u"not") &&
                         (peek(1).isWord(u"like") || peek(1).isWord(u"between") ||
                          peek(1).isWord(u"in"));
    if (negated)
        next();
    const QString no = negated ? QStringLiteral("NOT ") : QString();
    Expr e;
    e.type = ValueType::Number;
    if (acceptWord(u"like")) {
        const Expr pattern = parseAdditive();
        // The third argument of jet_like depends on the route of the context, not on the pattern:
        // 0 for Local, 1 for any other.
        const QString wildcards = m_context.route == Route::Local ? QStringLiteral("0") : QStringLiteral("1");
        e.sql = u'(' + no + QStringLiteral("jet_like(") + left.sql + QStringLiteral(", ") + pattern.sql +
                QStringLiteral(", ") + wildcards + QStringLiteral("))");
        return e;
    }
    if (acceptWord(u"between")) {
        // The bounds are read below the level of And. In x Between 1 And 5 And y = 2, a bound read
        // by parseExpression would swallow "1 And 5"; this way the first And separates the bounds
        // and the second goes back to parseAnd.
        const Expr low = parseAdditive();
        expectWord(u"and");
        const Expr high = parseAdditive();
        matchDateColumn(left, low);
        matchDateColumn(left, high);
        e.sql = u'(' + collated(left).sql + u' ' + no + QStringLiteral("BETWEEN ") + low.sql +
                QStringLiteral(" AND ") + high.sql + u')';
        return e;
    }
    if (acceptWord(u"in")) {
        expectSymbol(u"(");
        QString list;
        // A subquery supplies its own rows, while list items are full expressions and each is
        // matched against the left side. An empty list is refused, since parseExpression finds no
        // operand at the closing bracket.
        if (peek().isWord(u"select")) {
            list = parseSelect(nullptr);
        } else {
            do {
                const Expr item = parseExpression();
                matchDateColumn(left, item);
                list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + item.sql;
            } while (acceptSymbol(u","));
        }
        expectSymbol(u")");
        e.sql = u'(' + collated(left).sql + u' ' + no + QStringLiteral("IN (") + list + QStringLiteral("))");
        return e;
    }
    if (negated)
        unexpected();
    if (acceptWord(u"is")) {
        // Null is the one thing accepted after Is or Is Not; expectWord refuses other operands.
        const bool isNot = acceptWord(u"not");
        expectWord(u"null");
        e.sql = u'(' + left.sql + (isNot ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        return e;
    }
    return left;
}

// The running result is the left operand of the next step, so its type matters. With texts a and b
// and a number n, a + b + n first becomes (a || b) and then jet_add((a || b), n), whose type is
// Unknown.
JetParser::Expr JetParser::parseAdditive()
{
    Expr left = parseMultiplicative();
    while (true) {
        if (peek().isSymbol(u"&"))
            fail(Reason::Unsupported, QStringLiteral("\"&\" is not supported; join texts with \"+\""));
        if (acceptSymbol(u"+")) {
            left = plus(left, parseMultiplicative());
        } else if (acceptSymbol(u"-")) {
            left = binary(left, u"-", parseMultiplicative(), ValueType::Number);
        } else {
            return left;
        }
    }
}

// Jet's "+" adds numbers and joins texts; Null on either side gives Null. Two texts known as
// such join with SQLite's own "||", which passes Null on the same way without a function call
// per row (reports join texts on every row); a side that may hold a number needs jet_add.
JetParser::Expr JetParser::plus(const Expr &left, const Expr &right)
{
    if (left.type == ValueType::Number && right.type == ValueType::Number)
        return binary(left, u"+", right, ValueType::Number);
    if (left.type == ValueType::Text && right.type == ValueType::Text)
        return binary(left, u"||", right, ValueType::Text);
    Expr e;
    // A text holding a number adds to a number, so the sum may be either.
    e.sql = QStringLiteral("jet_add(") + left.sql + QStringLiteral(", ") + right.sql + u')';
    e.type = ValueType::Unknown;
    return e;
}

JetParser::Expr JetParser::parseMultiplicative()
{
    Expr left = parseUnary();
    while (true) {
        if (peek().isSymbol(u"\\") || peek().isWord(u"mod") || peek().isSymbol(u"^"))
            fail(Reason::Unsupported,
                 QStringLiteral("the operator %1 is not supported").arg(peek().text));
        if (acceptSymbol(u"*")) {
            left = binary(left, u"*", parseUnary(), ValueType::Number);
        } else if (acceptSymbol(u"/")) {
            // Jet divides as floating point, also two whole numbers.
            Expr real;
            // Casting one side is enough to make SQLite divide as floating point: 7 / 2 gives 3.5,
            // where two integers would give 3.
            real.sql = QStringLiteral("CAST(") + left.sql + QStringLiteral(" AS REAL)");
            left = binary(real, u"/", parseUnary(), ValueType::Number);
        } else {
            return left;
        }
    }
}

// Operands of products pass through here, so a level is entered for each sign and each bracket
// that leads back to this method. A leading plus is dropped; a minus makes the result a Number
// without column or binding.
JetParser::Expr JetParser::parseUnary()
{
    const core::NestingDepth level(m_depth);
    checkDepth(level);
    if (acceptSymbol(u"+"))
        return parseUnary();
    if (acceptSymbol(u"-")) {
        Expr e;
        // The space after the minus matters: -True becomes (- -1), whereas two adjacent minus
        // signs would start a comment in SQLite.
        e.sql = QStringLiteral("(- ") + parseUnary().sql + u')';
        e.type = ValueType::Number;
        return e;
    }
    return parsePrimary();
}

JetParser::Expr JetParser::parsePrimary()
{
    const JetToken &token = peek();
    switch (token.kind) {
    case Kind::String:
    case Kind::Number:
    case Kind::Date:
        return literal(next());
    case Kind::Parameter:
        next();
        return parameter();
    case Kind::Bracketed:
        return parseColumnReference();
    case Kind::Word:
        return parseWord();
    case Kind::Symbol:
        if (acceptSymbol(u"(")) {
            if (peek().isWord(u"select")) {
                // The type stays Unknown, so a subquery on the left of a comparison is collated as
                // possible text.
                Expr e;
                e.sql = u'(' + parseSelect(nullptr) + u')';
                expectSymbol(u")");
                return e;
            }
            Expr inner = parseExpression();
            expectSymbol(u")");
            // Only the text changes. Type, column and binding survive the brackets, so a bracketed
            // column still counts as a plain one and a bracketed bound value can still be matched
            // to a date column.
            inner.sql = u'(' + inner.sql + u')';
            return inner;
        }
        break;
    default:
        break;
    }
    unexpected();
}

JetParser::Expr JetParser::parseWord()
{
    const JetToken &token = peek();
    Expr e;
    if (acceptWord(u"null")) {
        e.sql = QStringLiteral("NULL");
        e.type = ValueType::Null;
        return e;
    }
    if (token.isWord(u"true") || token.isWord(u"false")) {
        // Jet's True is -1, not 1, so comparisons with stored flags need this value.
        e.sql = token.isWord(u"true") ? QStringLiteral("-1") : QStringLiteral("0");
        e.type = ValueType::Number;
        next();
        return e;
    }
    if (acceptWord(u"exists")) {
        expectSymbol(u"(");
        e.sql = QStringLiteral("EXISTS (") + parseSelect(nullptr) + u')';
        expectSymbol(u")");
        e.type = ValueType::Number;
        return e;
    }
    // The quote must follow the N directly, which the positions tell; with a space between them, N
    // is treated as an ordinary word.
    if (token.text == u"N" && peek(1).kind == Kind::String &&
        peek(1).position == token.position + 1)
        fail(Reason::ServerDialect, QStringLiteral("N'...' texts are written in the server dialect"));
    // Tested before the reserved words, so that Left(a, 2) is looked up as a function whether or
    // not Left is reserved as a name.
    if (peek(1).isSymbol(u"("))
        return parseFunction();
    // Now works without brackets as well, but Now.x is read as a column x qualified by a table
    // called Now.
    if (token.isWord(u"now") && !peek(1).isSymbol(u".")) {
        next();
        e.sql = kNow;
        e.type = ValueType::Date;
        return e;
    }
    if (isReservedWord(token.text))
        unexpected();
    return parseColumnReference();
}

// The last part is the column and the rest its qualifier: a.b.c gives column c and qualifier a.b.
// A dot is consumed only when a name follows it. The type comes from the date column check first
// and from the name's prefix otherwise.
JetParser::Expr JetParser::parseColumnReference()
{
    QStringList parts{parseName()};
    while (peek().isSymbol(u".") && isNameToken(peek(1))) {
        next();
        parts.append(next().text);
    }
    Expr e;
    e.column = parts.takeLast();
    e.qualifier = parts.join(u'.');
    for (const QString &part : std::as_const(parts))
        e.sql += quoteName(part) + u'.';
    e.sql += quoteName(e.column);
    e.dateColumn = isDateColumn(e.column);
    e.type = e.dateColumn ? ValueType::Date : columntypes::fromPrefix(e.column);
    return e;
}

// Looks the name up without regard to case, reads the arguments, checks their number and only then
// picks the result type, because that may index the arguments.
JetParser::Expr JetParser::parseFunction()
{
    const JetToken &name = next();
    if (isOneOf(name.text, kServerFunctions))
        fail(Reason::ServerDialect, name.text + QStringLiteral("() is written in the server dialect"));
    const FunctionRule *rule = nullptr;
    for (const FunctionRule &candidate : kFunctions) {
        if (name.text.compare(QStringView(candidate.jet), Qt::CaseInsensitive) == 0)
            rule = &candidate;
    }
    if (!rule)
        fail(Reason::Unsupported, QStringLiteral("the function %1 is not supported").arg(name.text));
    expectSymbol(u"(");
    std::vector<Expr> arguments;
    QString list;
    if (QStringView(rule->jet) == u"count" && acceptSymbol(u"*")) {
        list = QStringLiteral("*");
        // An empty entry stands for the star, so Count(*) passes the check for exactly one
        // argument.
        arguments.emplace_back();
    } else if (!peek().isSymbol(u")")) {
        if (peek().isWord(u"distinct"))
            fail(Reason::Unsupported, QStringLiteral("Distinct inside %1() is not supported").arg(name.text));
        // Max and Min pick their result by comparing, so text arguments need the collation inside
        // the call; other functions get their arguments as written.
        const bool extreme = QStringView(rule->jet) == u"max" || QStringView(rule->jet) == u"min";
        do {
            arguments.push_back(extreme ? collated(parseExpression()) : parseExpression());
            list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + arguments.back().sql;
        } while (acceptSymbol(u","));
    }
    expectSymbol(u")");
    const int count = int(arguments.size());
    if (count < rule->minArguments || count > rule->maxArguments)
        fail(Reason::Syntax,
             QStringLiteral("%1() does not take %2 arguments").arg(name.text, QString::number(count)));
    Expr e;
    e.sql = rule->sqlite[0] ? QString::fromUtf16(rule->sqlite) + u'(' + list + u')' : kNow;
    e.type = rule->result == kSameAsArgument ? arguments[size_t(rule->typeArgument)].type : rule->result;
    return e;
}

}  // namespace platform::db
