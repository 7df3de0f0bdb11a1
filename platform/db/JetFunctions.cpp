/*
 * Supplies, as SQLite callbacks, the operators and functions that translated statements call, and
 * registers them on a connection. The scalar callbacks read their arguments and set one result or
 * an error on the context. The four statistical aggregates share one step function and one running
 * state per group, and differ only in how the final step reads that state. Registration has to
 * come before a statement that uses these names is prepared on the connection.
 */
#include "platform/db/JetFunctions.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/JetLikePattern.h"
#include "platform/db/SqliteValue.h"
#include "platform/db/TextFold.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/KanaFold.h"

#include <cmath>
#include <cstring>

namespace platform::db {

namespace {

void resultText(sqlite3_context *context, const QString &text)
{
    // The length is in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes SQLite take its own
    // copy, as the callers' strings end with the call.
    sqlite3_result_text16(context, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

bool isNumber(int type)
{
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Jet's "+": numbers add, texts join, a text holding a number adds to a number; Null on either
// side gives Null.
void jetAdd(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_value *a = argv[0];
    sqlite3_value *b = argv[1];
    const int typeA = sqlite3_value_type(a);
    const int typeB = sqlite3_value_type(b);
    if (typeA == SQLITE_NULL || typeB == SQLITE_NULL)
        return sqlite3_result_null(context);
    // Two texts join even when both hold numbers: '1' + '2' gives '12'.
    if (typeA == SQLITE_TEXT && typeB == SQLITE_TEXT) {
        // Joined straight into the storage the result keeps: reports join texts on every row.
        const unsigned char *textA = sqlite3_value_text(a);
        const size_t sizeA = size_t(sqlite3_value_bytes(a));
        const unsigned char *textB = sqlite3_value_text(b);
        const size_t sizeB = size_t(sqlite3_value_bytes(b));
        // The extra byte holds the terminator and also keeps the request above zero when both
        // texts are empty, for which SQLite would return null. The memory must come from SQLite's
        // allocator, because the result takes it over and releases it with sqlite3_free.
        char *joined = static_cast<char *>(sqlite3_malloc64(sizeA + sizeB + 1));
        if (!joined)
            return sqlite3_result_error_nomem(context);
        std::memcpy(joined, textA, sizeA);
        std::memcpy(joined + sizeA, textB, sizeB);
        joined[sizeA + sizeB] = '\0';
        return sqlite3_result_text64(context, joined, sizeA + sizeB, sqlite3_free, SQLITE_UTF8);
    }
    // A text that reads as a number counts as one, so '5' + 3 gives 8, while 'abc' stays text and
    // is refused below.
    const int numericA = typeA == SQLITE_TEXT ? sqlite3_value_numeric_type(a) : typeA;
    const int numericB = typeB == SQLITE_TEXT ? sqlite3_value_numeric_type(b) : typeB;
    if (!isNumber(numericA) || !isNumber(numericB))
        return sqlite3_result_error(context, "Type mismatch in \"+\"", -1);
    if (numericA == SQLITE_INTEGER && numericB == SQLITE_INTEGER) {
        sqlite3_int64 sum = 0;
        // A sum beyond 64 bits falls through to floating point: 9223372036854775807 + 1 gives
        // about 9.22E+18 instead of wrapping to a negative number.
        if (!__builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &sum))
            return sqlite3_result_int64(context, sum);
    }
    sqlite3_result_double(context, sqlite3_value_double(a) + sqlite3_value_double(b));
}

// jet_like(text, pattern, wildcards): wildcards 0 are the local route's, 1 the main route's.
void jetLike(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // SQLite keeps this data between rows while the pattern argument is constant, so the pattern
    // is compiled once and not for each row. The wildcards argument plays no part in that, so it
    // must not vary within one call site.
    auto *pattern = static_cast<JetLikePattern *>(sqlite3_get_auxdata(context, 1));
    std::unique_ptr<JetLikePattern> compiled;
    if (!pattern) {
        const auto wildcards = sqlite3_value_int(argv[2]) == 0 ? JetLikePattern::Wildcards::Jet
                                                               : JetLikePattern::Wildcards::Ansi;
        const QString text = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
        std::optional<JetLikePattern> parsed = JetLikePattern::compile(text, wildcards);
        if (!parsed)
            return sqlite3_result_error(context, "Invalid pattern string in Like", -1);
        compiled = std::make_unique<JetLikePattern>(std::move(*parsed));
        pattern = compiled.get();
    }
    // The buffer is reused from row to row, which spares an allocation for each text compared.
    thread_local std::u16string folded;
    textfold::foldUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                       sqlite3_value_bytes(argv[0]), folded);
    sqlite3_result_int(context, pattern->matches(folded) ? 1 : 0);
    // Kept for the next row; SQLite may free it at once, so it is not touched afterwards.
    if (compiled)
        sqlite3_set_auxdata(context, 1, compiled.release(),
                            [](void *p) { delete static_cast<JetLikePattern *>(p); });
}

void jetFormat(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const core::Variant value = sqlitevalue::argument(argv[0]);
    const QString pattern = argc > 1 ? core::CStr(sqlitevalue::argument(argv[1])) : QString();
    const QString text = core::Format(value, pattern);
    // Null stays Null unless the pattern produces some text for it.
    if (value.isNull() && text.isEmpty())
        return sqlite3_result_null(context);
    resultText(context, text);
}

void jetVal(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // The result is a floating value, even for a whole number.
    sqlite3_result_double(context, core::Val(sqlitevalue::argument(argv[0])));
}

void jetLeft(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const int length = sqlite3_value_int(argv[1]);
    // A Null length would read as 0 and quietly give an empty text, so its type is checked as
    // well. A Null text has already given Null, whatever the length.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || length < 0)
        return sqlite3_result_error(context, "Invalid length in Left", -1);
    resultText(context, core::CStr(sqlitevalue::argument(argv[0])).left(length));
}

// Running variance (Welford): stable for long columns of large amounts.
struct Spread {
    // SQLite hands out this state as zeroed memory and runs no constructor or destructor. Fields
    // must therefore be valid when all zero and own nothing.
    sqlite3_int64 count = 0;
    double mean = 0;
    double squares = 0;
};

void spreadStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    int type = sqlite3_value_type(argv[0]);
    // Null rows are skipped and not counted, so they do not pull the mean towards zero.
    if (type == SQLITE_NULL)
        return;
    if (type == SQLITE_TEXT)
        type = sqlite3_value_numeric_type(argv[0]);
    if (!isNumber(type))
        return sqlite3_result_error(context, "Type mismatch in a statistical aggregate", -1);
    auto *spread = static_cast<Spread *>(sqlite3_aggregate_context(context, sizeof(Spread)));
    if (!spread)
        return sqlite3_result_error_nomem(context);
    const double x = sqlite3_value_double(argv[0]);
    ++spread->count;
    const double delta = x - spread->mean;
    spread->mean += delta / double(spread->count);
    // Uses the distance from the mean before and after this value. For 2 and then 4, the second
    // step has delta 2 and new mean 3, so squares becomes 2 * (4 - 3) = 2; the sample variance is
    // 2 / 1 = 2 and the population variance 2 / 2 = 1.
    spread->squares += delta * (x - spread->mean);
}

// kind: bit 1 population (not sample), bit 2 standard deviation (not variance).
template <int kind>
void spreadFinal(sqlite3_context *context)
{
    // Asking for size 0 allocates nothing, so a group without a single value gives a null pointer
    // here.
    const auto *spread = static_cast<Spread *>(sqlite3_aggregate_context(context, 0));
    const bool population = kind & 1;
    // The sample form divides by count - 1, so one value would mean dividing by zero; it gives
    // Null instead.
    const sqlite3_int64 needed = population ? 1 : 2;
    if (!spread || spread->count < needed)
        return sqlite3_result_null(context);
    const double variance = spread->squares / double(population ? spread->count : spread->count - 1);
    sqlite3_result_double(context, kind & 2 ? std::sqrt(variance) : variance);
}

// kana_fold(text): the reading folded to hiragana (core::kanaFold), for the index of readings.
void kanaFoldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0]));
    resultText(context, core::kanaFold(text));
}

int textCollation(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // The lengths are in bytes and the texts need not end in a zero, so they have to be passed
    // along.
    return textfold::compareUtf8(static_cast<const char *>(a), lengthA,
                                 static_cast<const char *>(b), lengthB);
}

struct ScalarFunction {
    const char *name;
    int arguments;
    void (*function)(sqlite3_context *, int, sqlite3_value **);
};

struct AggregateFunction {
    const char *name;
    void (*final)(sqlite3_context *);
};

// SQLite picks a function by name and number of arguments, so jet_format is listed once for each
// way it can be called.
constexpr ScalarFunction kScalars[] = {
    {"jet_add", 2, jetAdd},       {"jet_like", 3, jetLike}, {"jet_format", 1, jetFormat},
    {"jet_format", 2, jetFormat}, {"jet_val", 1, jetVal},   {"jet_left", 2, jetLeft},
    {"kana_fold", 1, kanaFoldFunction},
};

constexpr AggregateFunction kAggregates[] = {
    {"jet_var", spreadFinal<0>},
    {"jet_varp", spreadFinal<1>},
    {"jet_stdev", spreadFinal<2>},
    {"jet_stdevp", spreadFinal<3>},
};

}  // namespace

int registerJetFunctions(sqlite3 *connection)
{
    // SQLite accepts only deterministic functions in an index, which kana_fold needs; a function
    // whose answer could change between calls must not share these flags.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const ScalarFunction &f : kScalars) {
        const int rc = sqlite3_create_function_v2(connection, f.name, f.arguments, flags, nullptr,
                                                  f.function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    for (const AggregateFunction &f : kAggregates) {
        // An aggregate passes a step and a final function and leaves the scalar slot null; SQLite
        // refuses a mix of the two.
        const int rc = sqlite3_create_function_v2(connection, f.name, 1, flags, nullptr, nullptr,
                                                  spreadStep, f.final, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    // An index on a column with this collation is stored in its order, so a change to the
    // comparison calls for rebuilding such indexes.
    return sqlite3_create_collation_v2(connection, columntypes::kTextCollation, SQLITE_UTF8,
                                       nullptr, textCollation, nullptr);
}

}  // namespace platform::db
