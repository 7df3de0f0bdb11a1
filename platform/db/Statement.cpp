/*
 * Runs one compiled SQLite statement for its owner: bind() passes in the caller's values and the
 * literals of the text, step() moves through the rows, and execute() and fetch() are loops over
 * step(). The compiled statement is shared state that outlives this object, with its record of
 * what is bound, so bind() can skip what the engine still holds. release() hands it back rewound
 * and without bindings. Failures are put in m_error and reported as false, nullopt or
 * Step::Failed. A step() without an earlier successful bind() binds an empty list of values first.
 */
#include "platform/db/Statement.h"

#include "platform/db/Snapshot.h"
#include "platform/db/SqliteValue.h"
#include "platform/db/StoredDate.h"

#include "core/Convert.h"

#include <algorithm>

namespace platform::db {

namespace {

// A text meant for a date column in the stored date form, when it reads as a date.
QString asDateText(QStringView text)
{
    // Text already in the stored form is passed on unchanged; only other spellings go through the
    // general date reading. Text that is no date at all is also returned as it came, so it never
    // causes a failure here.
    if (storeddate::toSerial(text))
        return text.toString();
    if (const std::optional<double> serial = core::parseDateText(text.toString())) {
        if (const std::optional<QString> stored = storeddate::fromSerial(*serial))
            return *stored;
    }
    return text.toString();
}

// The value of a number literal written with digits only (most are), without going through
// the general number reading; nullopt for any other number.
std::optional<qint64> wholeNumber(QStringView text)
{
    // Eighteen digits are at most 999999999999999999, which fits a qint64, so the loop needs no
    // overflow check. Longer numbers take the general reading.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

Statement::Statement(std::shared_ptr<PreparedStatement> prepared, LiteralValues literals,
                     QString text)
    : m_prepared(std::move(prepared)), m_literals(std::move(literals)), m_text(std::move(text))
{
    // The mark stays set until release(), also when the statement is moved to another object. The
    // pointer must not be null here.
    m_prepared->inUse = true;
}

// Moving the pointer leaves the other object without a statement, so its destructor finds nothing
// to release and the compiled statement stays in use by this one.
Statement::Statement(Statement &&other) noexcept
    : m_prepared(std::move(other.m_prepared)),
      m_literals(std::move(other.m_literals)),
      m_text(std::move(other.m_text)),
      m_error(std::move(other.m_error)),
      m_bound(other.m_bound),
      m_inRun(other.m_inRun)
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The statement held so far has to be given back before its pointer is overwritten, or it
        // would stay marked as in use. The check for self-assignment keeps this from releasing the
        // very statement being assigned.
        release();
        m_prepared = std::move(other.m_prepared);
        m_literals = std::move(other.m_literals);
        m_text = std::move(other.m_text);
        m_error = std::move(other.m_error);
        m_bound = other.m_bound;
        m_inRun = other.m_inRun;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    // Empty, moved-from and already released objects end here, so calling this twice does no harm.
    if (!m_prepared)
        return;
    m_prepared->rewind();
    sqlite3_clear_bindings(m_prepared->handle());
    // The record of bound values must go together with the bindings themselves. Otherwise the next
    // bind() would take a value as still bound and skip it, although the engine has dropped it.
    m_prepared->forgetBindings();
    m_prepared->inUse = false;
    m_prepared.reset();
}

bool Statement::fail(DbError::Code code, const QString &message, int engineCode)
{
    // Returns false in every case, so that a caller can record the error and leave with a single
    // return.
    m_error.code = code;
    m_error.message = message;
    m_error.statement = m_text;
    m_error.engineCode = engineCode;
    return false;
}

bool Statement::failFromEngine(int rc)
{
    // The message belongs to the connection and a later call on it may replace it, so it is copied
    // at once.
    return fail(DbError::ofEngine(rc), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_prepared->handle()))),
                rc);
}

bool Statement::bind(const std::vector<core::Variant> &values)
{
    m_error = {};
    if (!m_prepared)
        return fail(DbError::Code::Engine, QStringLiteral("the statement was not prepared"));
    const Translation &translation = m_prepared->translation();
    // Only the caller's placeholders are counted here. translation.bindings also lists the
    // literals taken from the text, so it can be longer than the list of values.
    if (int(values.size()) != translation.parameterCount)
        return fail(DbError::Code::Parameters,
                    QStringLiteral("the statement has %1 placeholders but %2 values were given")
                        .arg(translation.parameterCount)
                        .arg(values.size()));
    sqlite3_stmt *handle = m_prepared->handle();
    // SQLite keeps every binding from run to run: the literals of the text are bound on the first
    // run only, and a value only when it differs from the one bound last. A run already rewound
    // (as execute leaves it) is not rewound again.
    if (m_prepared->stepped)
        m_prepared->rewind();
    std::vector<sqlitevalue::KeptBinding> &kept = m_prepared->keptBindings;
    kept.resize(translation.bindings.size());
    const bool literals = !m_prepared->literalsBound;
    sqlitevalue::BoundTexts &texts = m_prepared->boundTexts;
    if (literals)
        texts.clear();
    // Cleared until the loop below has passed every binding, so that step() cannot run with only
    // part of them in place.
    m_bound = false;
    m_inRun = false;
    // A failure leaves the bindings as they came: every one is bound again next time.
    const auto failBinding = [this](DbError::Code code, const QString &message) {
        m_prepared->forgetBindings();
        return fail(code, message);
    };
    bool keepLiterals = true;
    int index = 0;
    for (const Binding &binding : translation.bindings) {
        // The engine numbers its parameters from 1 while the lists here start at 0: the first
        // binding has index 1 and uses kept[0]. binding.index is something else, the position in
        // values or m_literals.
        ++index;
        int rc = SQLITE_OK;
        const bool dateText = binding.conversion == Binding::Conversion::DateText;
        if (binding.source == Binding::Source::Parameter) {
            const core::Variant &value = values[size_t(binding.index)];
            const auto textOf = [dateText](const QString &text) { return dateText ? asDateText(text) : text; };
            sqlitevalue::KeptBinding &last = kept[size_t(index - 1)];
            // A date text read anew each time: one without a year takes the current one.
            if (dateText && value.type() == core::Variant::Type::String)
                last.forget();
            rc = last.bind(handle, index, value, textOf);
            if (rc == SQLITE_RANGE)
                return failBinding(DbError::Code::Parameters,
                                   QStringLiteral("value %1 is a date outside the years 100-9999").arg(binding.index + 1));
        } else if (!literals) {
            // The literals are still bound from an earlier run, and index has already moved on, so
            // the later parameters keep their numbers.
            continue;
        } else {
            // (Read anew each run, as a value's text is.)
            keepLiterals = keepLiterals && !dateText;
            const QStringView text = m_literals[size_t(binding.index)];
            switch (binding.literalKind) {
            case JetToken::Kind::Number: {
                // Digits alone are bound as an integer, so 42 stays 42. A literal such as 4.5, or
                // one with more than 18 digits, is bound as a double.
                const std::optional<qint64> whole = wholeNumber(text);
                rc = whole ? sqlite3_bind_int64(handle, index, *whole)
                           : sqlite3_bind_double(handle, index, text.toDouble());
                break;
            }
            case JetToken::Kind::Date: {
                // The last date literal and its stored text are kept with the compiled statement,
                // so the same literal is not parsed again.
                if (text != m_prepared->lastDateLiteral) {
                    const std::optional<double> serial = storeddate::fromJetLiteral(text);
                    const std::optional<QString> stored =
                        serial ? storeddate::fromSerial(*serial) : std::nullopt;
                    if (!stored)
                        return failBinding(DbError::Code::Syntax, QStringLiteral("#%1# is not a date").arg(text));
                    // Both are set only once the literal has been read, so a bad literal never
                    // gets paired with the stored text of an earlier one.
                    m_prepared->lastDateLiteral = text.toString();
                    m_prepared->lastStoredDate = *stored;
                }
                rc = texts.bind(handle, index, m_prepared->lastStoredDate);
                break;
            }
            default:
                rc = dateText ? texts.bind(handle, index, asDateText(text)) : texts.bind(handle, index, text);
                break;
            }
        }
        // Tested before the general check, because this failure gets its own message in place of
        // the connection's.
        if (rc == sqlitevalue::kUnpairedSurrogate)
            return failBinding(DbError::Code::Parameters,
                               (binding.source == Binding::Source::Parameter ? QStringLiteral("value %1").arg(binding.index + 1)
                                                                             : QStringLiteral("a text of the statement")) +
                                   QStringLiteral(" holds half of a surrogate pair, which cannot be stored as it is"));
        if (rc != SQLITE_OK) {
            m_prepared->forgetBindings();
            return failFromEngine(rc);
        }
    }
    // One literal meant for a date column is enough to turn this off, and then all literals are
    // bound again on the next run, not just that one.
    m_prepared->literalsBound = keepLiterals;
    m_bound = true;
    return true;
}

Statement::Step Statement::step()
{
    // m_bound stays set after Done or a failure, so a further step() starts a new run with the
    // same values rather than reporting the end again.
    if (!m_bound && !bind())
        return Step::Failed;
    sqlite3_stmt *handle = m_prepared->handle();
    // Has to come before the engine steps, since the step may write. The second argument is true
    // for a statement that is not read-only.
    Snapshot::completeCopiesBefore(sqlite3_db_handle(handle), !sqlite3_stmt_readonly(handle));
    m_prepared->stepped = true;
    const int rc = sqlite3_step(handle);
    if (rc == SQLITE_ROW) {
        // Checked after the step and not before it, because the engine prepares a statement again
        // inside sqlite3_step.
        if (!m_inRun)
            m_prepared->refreshColumns();
        m_inRun = true;
        return Step::Row;
    }
    m_inRun = false;
    if (rc == SQLITE_DONE)
        return Step::Done;
    // The extended code tells more than the plain rc. It is read, with the message, before the
    // rewind makes further engine calls.
    failFromEngine(sqlite3_extended_errcode(sqlite3_db_handle(m_prepared->handle())));
    m_prepared->rewind();
    return Step::Failed;
}

const std::vector<ResultColumn> &Statement::columns() const
{
    // Lets the function return a reference even without a statement, as the empty list lives as
    // long as the program.
    static const std::vector<ResultColumn> none;
    return m_prepared ? m_prepared->columns() : none;
}

core::Variant Statement::value(int column) const
{
    // Needs a current row from step() and a column within columns(); neither is checked. The date
    // flag of the column goes along, so that the value can be read as a date.
    return sqlitevalue::column(m_prepared->handle(), column, m_prepared->columns()[size_t(column)].date);
}

std::optional<qint64> Statement::execute(const std::vector<core::Variant> &values)
{
    if (!bind(values))
        return std::nullopt;
    // Starts as Row only to enter the loop. Rows that the statement yields are passed over.
    Step step = Step::Row;
    while (step == Step::Row)
        step = this->step();
    if (step == Step::Failed)
        return std::nullopt;
    // SQLite keeps the count of the last change; a query changed nothing.
    const bool query = m_prepared->translation().kind == Translation::Kind::Query;
    const qint64 changed = query ? 0 : sqlite3_changes64(sqlite3_db_handle(m_prepared->handle()));
    // Ends the run now instead of leaving it open until the next bind() or the release.
    m_prepared->rewind();
    return changed;
}

// Room for the rows a "Top n" or the caller's bound promises (up to a page's worth), or a few
// when neither says: a page read into a small start would be moved several times as it grows.
qsizetype Statement::expectedRows(qint64 maxRows) const
{
    constexpr qsizetype kFew = 16;
    constexpr qsizetype kPage = 2000;
    // The position of the "Top" number among the literals, negative when there is none. The number
    // comes from this statement's own literals, as the translation holds only its position.
    const int limit = m_prepared->translation().limitLiteral;
    qsizetype rows = limit >= 0 ? qsizetype(m_literals[size_t(limit)].toLongLong()) : kFew;
    if (maxRows >= 0)
        rows = limit >= 0 ? std::min<qsizetype>(rows, maxRows) : qsizetype(maxRows);
    // This sizes the reservation and does not limit the reading. Top 10 with maxRows 5 gives 5,
    // neither of them gives 16, maxRows 100000 gives 2000, and Top 0 still gives 1.
    return std::clamp<qsizetype>(rows, 1, kPage);
}

bool Statement::fetch(ResultSet &into, qint64 maxRows)
{
    sqlite3_stmt *handle = m_prepared->handle();
    if (into.isEmpty())
        into.reserveRows(expectedRows(maxRows));
    // The bound is tested before stepping, so no row is read and then lost: a later fetch() goes
    // on with the next one. True is returned both at the bound and at the end of the rows.
    for (qint64 rows = 0; maxRows < 0 || rows < maxRows; ++rows) {
        switch (step()) {
        case Step::Row: {
            const std::vector<ResultColumn> &columns = m_prepared->columns();
            // Compared after the step, which may have refreshed the columns. An empty result is
            // simply built anew with them, but rows already collected under other columns cannot
            // be continued.
            if (into.columnCount() != int(columns.size())) {
                if (!into.isEmpty())
                    return fail(DbError::Code::Engine,
                                QStringLiteral("the table's columns changed while it was read"));
                into = ResultSet(columns);
                // The new result does not have the room reserved above, so it is reserved again.
                into.reserveRows(expectedRows(maxRows));
            }
            for (size_t c = 0; c < columns.size(); ++c)
                sqlitevalue::appendColumn(into, handle, int(c), columns[c].date);
            break;
        }
        case Step::Done:
            return true;
        case Step::Failed:
            return false;
        }
    }
    return true;
}

}  // namespace platform::db
