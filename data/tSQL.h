// tSQL, the statement builder: one INSERT, UPDATE or DELETE at a time from column and value
// pairs, each value taken as its column's type prefix asks for and run on the main database with
// every value bound, on a database file and a server alike (its text, with the values written as
// literals, only shows what ran). It also keeps the server's number procedure syDnNo: its creation
// text and the call that runs it.
#pragma once

#include "data/Connection.h"
#include "data/StoredRecords.h"

#include "platform/db/Statement.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::db {
class Database;
}

class tSQL {
public:
    // The program-wide instance, created on first use.
    static tSQL &instance();

    tSQL() = default;
    tSQL(const tSQL &) = delete;
    tSQL &operator=(const tSQL &) = delete;

    // Drops and creates the server procedure syDnNo.
    void UpDateSQL();
    // Binds the number procedure's calls to the main database's connection.
    void cOn(const std::weak_ptr<data::Connection> &xCn) { m_connection = xCn; }
    // Runs syDnNo: nNo receives the first of nSu numbers; bEr on any failure and below 1000.
    void T_DnNo(const QString &sTb, std::int32_t nSu, std::int32_t &nNo, bool &bEr);

    // Start a statement on a table, discarding the previous one.
    void INS(const QString &sTb);
    void UDT(const QString &sTb);
    void DEL(const QString &sTb);
    void VLU(const QString &sFd, const core::Variant &vVL);
    // The update-time column's value, in place of the automatic stamp.
    void VLU_UDT(const core::Variant &vVL);
    // The update-time column stamped with the date and time of the save, as an UPDATE is.
    void VLU_UDT();
    // A value kept beside the statement, not written by it.
    void TAG(const QString &sFd, const core::Variant &vVL);
    void WHR(const QString &sFd, const core::Variant &vVL);
    // The stamp the record carried when the window read it (data::RecordStamp): the keyed
    // UPDATE or DELETE reaches the record only while it still carries it. Without one the write
    // compares none; an UPDATE adds one to the stamp either way, an INSERT draws a new one.
    void STAMP(std::optional<std::int32_t> stamp) { m_readStamp = stamp; }
    // An UPDATE or DELETE without a condition is refused unless the caller asks for every row
    // here (as the settings window does for the one row of ka管理).
    void allowAllRows() { m_allRows = true; }
    // An UPDATE or DELETE by a condition that may match any number of rows (the rows of a
    // header moved to its new number). Any other is a write of one stored record by its key:
    // it fails, said to the user, when it changed no row, and on a table with record locks it
    // changes no record another terminal holds (data::StoredRecords).
    void setBased() { m_setBased = true; }

    // While one lives: every UPDATE started takes the update time read when it began (the
    // records of one save carry one stamp, and the clock is read once for all of them), and on
    // a database file each statement shape keeps its statement compiled, and whether a table's
    // records can be held elsewhere is asked once. An inner one leaves the work to the outer one.
    class Batch {
    public:
        explicit Batch(tSQL &builder);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        friend class tSQL;
        tSQL &m_builder;
        bool m_outermost;
        QString m_stamp;
        // The table last asked about, and whether its records can be held elsewhere.
        QString m_lockTable;
        bool m_locks = false;
    };

    // Runs the statement on the main database. Deleting a person deletes the contacts,
    // messages and remark that belong to it (data::StoredRecords::deletePerson).
    void Execute(bool &bEr, std::int32_t *nEx = nullptr);
    // Within a batch on a database file: the statement made ready as Execute makes it (its
    // record stamp, its values bound) and held to run later, in the order held, by RunHeld; the
    // builder is then free for the next. A save so runs its rows' statements one after another
    // with nothing of its own between them. false, and the statement left as it was, when it
    // must run now (Execute): outside a batch, on a server, a person's delete, or nothing to run.
    bool Hold();
    // Runs the held statements in their order up to the first that fails, as Execute would run
    // each; how many ran. The statement being built, if any, is left as it is.
    std::size_t RunHeld();
    // Says why the held statement that stopped RunHeld failed, as Execute says it, then forgets
    // every held one.
    void ReportHeld();
    // Forgets the statements held and not run.
    void DropHeld() { m_heldCount = 0; }
    // The same on the local database, without the update-time column.
    void ExecuteLocal(bool &bEr);
    // The statement's text; bSV includes the update-time column. Empty when there is no statement.
    QString QsGtSQL(bool bSV = false) const;

private:
    enum class Mode { None, Insert, Update, Delete };
    // What the literal of a column depends on in its name, worked out once per name written.
    // A text given for a number column and what it was bound as.
    struct NumberText {
        QString text;
        std::optional<core::Variant> value;
        std::optional<QString> literal;
    };
    struct ColumnName {
        QString name;    // without blanks and table qualifier
        QString column;  // without blanks and every table qualifier
        QString prefix;  // ksPfx of the name
        bool numeric = false;  // its text is a number's (isNumericPrefix)
        bool neverEmpty = false;
        bool keepsLines = false;
        int id = 0;  // the same for names equal without regard to case
        // Whether the name sets the update-time column, in the naming mode numbered stampMode.
        bool stamp = false;
        int stampMode = -1;
        mutable NumberText lastNumberText;  // see bindValue
    };
    struct Column {
        const ColumnName *column;  // as first spelled in the statement
        // The SQL text of the value, for the statement shown as text. Mostly written only then,
        // from the bound value: a whole number's digits or a quoted text.
        mutable std::optional<QString> literal;
        // What the database makes of the literal, bound in its place. None only for the
        // server's current time (stampNow), which is SQL the builder wrote, not a value.
        std::optional<core::Variant> value;
    };
    using Columns = std::vector<Column>;
    // A kept value stays as given until GtTagVl asks for its literal: most statements never do.
    struct Kept {
        const ColumnName *column;
        core::Variant value;
    };

    // A statement's form, known by its mode, table and columns' name records: its text with a
    // "?" for each value is written once, and within a batch its statement is kept compiled on a
    // database file.
    struct Shape {
        Mode mode;
        QString table;
        // The values', then the conditions', each with whether it is a "?" (else its literal:
        // the server's time, the stamp's step).
        std::vector<std::pair<const ColumnName *, bool>> columns;
        std::size_t values;
        bool stamp;       // the update-time column is written
        bool lockClause;  // no other terminal may hold the record
        QString text;
        platform::db::Statement statement;
    };

    void RstSQL(Mode mode, const QString &table);
    // The update-time column with the save's stamp (the batch's, made once, else the clock's).
    const Column &stampNow();
    void setColumn(Columns &columns, const ColumnName &name, const core::Variant &vVL);
    // The literal of a value in its column.
    static QString CnvVl(const ColumnName &column, const core::Variant &vVL);
    // The value bound for it, set in the column. The literal is left unwritten only where the
    // value says it plainly (see Column::literal); otherwise it is written on the way and kept.
    static void bindValue(Column &column, const ColumnName &name, const core::Variant &vVL);
    static const QString &writtenLiteral(const Column &column);
    bool runnable() const;
    // A write of one stored record by its key (see setBased).
    bool checksRecord() const;
    // Whether the table's records can be held by another terminal (the batch's answer within one).
    bool tableHasLocks();
    // The statement's text, its literals written out or each bound value a "?".
    QString text(bool bSV, bool placeholders) const;
    // Whether the text writes the column (bSV: the update-time column too).
    bool writes(const Column &column, bool bSV) const;
    // Runs the statement with its values bound: on the database file when one is given (kept
    // compiled within a batch), else on the server. stamp: the update-time column is written
    // (not into the local database).
    std::optional<qint64> runBound(platform::db::Database *file, data::Connection *server, bool stamp, QString &error);
    // The values bound for the statement's "?"s, in their order.
    void collectBound(std::vector<core::Variant> &values, bool stamp) const;
    // Runs a shape's statement, kept compiled, on a database file.
    static std::optional<qint64> runCompiled(platform::db::Database &file, Shape &shape,
                                             const std::vector<core::Variant> &values, QString &error);
    // Whether a run that changed count rows (none: it failed) wrote what it was asked to.
    bool wrote(const std::optional<qint64> &count) const;
    static QString failure(const std::optional<qint64> &count, const QString &error);
    bool deletesPerson() const;
    Shape &shapeNow(bool stamp);
    // The record a checked write names: the table and the conditions.
    data::RecordKey recordKey() const;
    // The number of the person a DELETE of ms個人 names; nullopt when it names none.
    std::optional<std::int32_t> personNumber() const;
    // The record of a name; it stays where it is until a statement is started with 512 known.
    ColumnName &columnName(const QString &sFd);
    bool isStamp(ColumnName &column);
    // The number of the naming mode in force, counted up whenever it changes.
    int namingMode();
    // On the main database: the new row's stamp, the UPDATE's step of it and the stamp read.
    void addRecordStamp();
    bool refusesEveryRow() const;
    QString GtTagVl(const QString &sFd) const;
    void ReCrtProc(const QString &sProc, const QString &sText);
    static QString QsDnNoProc();

    Mode m_mode = Mode::None;
    QString m_table;
    Columns m_values;
    Columns m_conditions;
    std::vector<Kept> m_kept;
    std::unordered_map<QString, ColumnName> m_names;
    std::array<std::pair<QString, ColumnName *>, 64> m_recentNames{};  // see columnName
    std::array<std::uint8_t, 16> m_recentTurns{};                      // per set, the slot taken next
    int m_lastId = 0;
    QString m_stampName;  // the update-time column's name in the naming mode numbered m_stampMode
    int m_stampMode = 0;
    std::vector<Shape> m_shapes;
    std::vector<core::Variant> m_boundValues;  // the values of the run under way, their room kept
    bool m_allRows = false;
    bool m_setBased = false;
    std::optional<std::int32_t> m_readStamp;
    bool m_lockClause = false;  // worked out when the statement runs
    // The table whose record stamps were last asked about, and how they are written: a save
    // writes one table row after row.
    struct RecordStamps {
        QString table;
        const ColumnName *name = nullptr;  // none when the table carries no stamps
        Column step;                       // an UPDATE's step of the stamp
    };
    RecordStamps m_recordStamps;
    // Per mode, the shape its last statement had: rows of one save come in the same shapes.
    std::array<std::size_t, 4> m_lastShapes{};
    Batch *m_batch = nullptr;
    // A statement held by Hold: what Execute reads of the builder, taken from it whole (the
    // vectors swapped, so that their storage goes round), its shape and its bound values.
    struct Held {
        Mode mode = Mode::None;
        QString table;
        Columns values;
        Columns conditions;
        std::vector<Kept> kept;
        std::optional<std::int32_t> readStamp;
        bool allRows = false;
        bool setBased = false;
        bool lockClause = false;
        bool checks = false;  // checksRecord
        std::size_t shape = 0;
        std::vector<core::Variant> bound;
    };
    // The statement being built and a held one trade places.
    void swapHeld(Held &held);
    // The first m_heldCount wait; the rest keep their storage for the next. While any waits, no
    // name record or shape is forgotten: the held ones point at them.
    std::vector<Held> m_held;
    std::size_t m_heldCount = 0;
    // The held statement that stopped RunHeld, and why it failed.
    std::size_t m_heldFailed = 0;
    QString m_heldFailure;
    // The update-time column stampNow made last, for the naming mode numbered m_stampColumnMode.
    std::optional<Column> m_stampColumn;
    int m_stampColumnMode = -1;
    std::weak_ptr<data::Connection> m_connection;
    core::ErrorReporter m_reporter{QStringLiteral("tSQL")};
};
