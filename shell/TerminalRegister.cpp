/*
 * Reads and writes rows of a terminal name and its owning folder's id in ka端末, through a
 * connection it refers to but does not own. No row is kept in memory, so every answer comes from a
 * new query. prepare() has to succeed first, because the other queries name the column sa端末ID that
 * it may have to add. claim() judges by the names that lock alike and leaves a race between two
 * folders to the primary key. Apart from the probes in prepare() and the insert in claim(),
 * statements go through run() and reads through rows(), which log a failure and return false or
 * nullopt.
 */
#include "shell/TerminalRegister.h"

#include "data/Connection.h"

#include "core/Convert.h"
#include "core/DiagnosticLog.h"

namespace shell {
namespace {

// Bound values appear in the logged SQL only as "?".
void log(const QString &message, const QString &sql)
{
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("TerminalRegister"), message + QStringLiteral(": ") + sql);
}

// An owner a server left Null (a column added to rows already there) is no owner, as "" is.
QString text(const core::Variant &value)
{
    return value.isNull() ? QString() : core::CStr(value).trimmed();
}

}  // namespace

bool TerminalRegister::prepare()
{
    // Whether a query runs, without a report: a table or column missing is what is asked.
    const auto answers = [this](const QString &sql) {
        // Where 1=0 matches no row, so the outcome turns on whether the table and column can be
        // queried, not on what is registered.
        const std::unique_ptr<data::Cursor> cursor = m_connection.open(sql);
        platform::db::ResultSet rows;
        return cursor && cursor->fetch(rows, 1);
    };
    // A server's name column holds any character as the file's does; the ids are plain letters.
    const bool file = m_connection.file() != nullptr;
    if (!answers(QStringLiteral("Select sa端末 From ka端末 Where 1=0"))) {
        return run(file ? QStringLiteral("Create Table ka端末 (sa端末 Text(32) Not Null Constraint PrimaryKey Primary Key, "
                                         "sa端末ID Text(64) Default '')")
                        : QStringLiteral("Create Table ka端末 (sa端末 national character varying(32) Not Null Primary Key, "
                                         "sa端末ID varchar(64) Default '')"),
                   {});
    }
    if (answers(QStringLiteral("Select sa端末ID From ka端末 Where 1=0")))
        return true;
    // No default is given here, so rows already there may hold Null as owner, which text() reads
    // as empty.
    return run(QStringLiteral("Alter Table ka端末 Add sa端末ID ") + (file ? QStringLiteral("Text(64)") : QStringLiteral("varchar(64)")),
               {});
}

TerminalRegister::Claim TerminalRegister::claim(const QString &name, const QString &folder, int width, bool takeUnowned)
{
    // With width 8, "PC-OFFICE1" and "PC-OFFICE2" both compare as "PC-OFFIC" and so count as
    // alike.
    const QString registered = width > 0 ? QStringLiteral("Left(sa端末, %1)").arg(width) : QStringLiteral("sa端末");
    const std::optional<std::vector<std::pair<QString, QString>>> alike =
        rows(QStringLiteral("Select sa端末, sa端末ID From ka端末 Where ") + registered + QStringLiteral("=?"),
             {core::Variant(width > 0 ? name.left(width) : name)});
    if (!alike)
        return Claim::Unavailable;
    bool registeredWhole = false;
    for (const auto &[other, owner] : *alike) {
        // Only the very name asked for can be taken over without an owner; an unowned name that is
        // merely alike still blocks the claim.
        const bool unowned = owner.isEmpty() && other == name && takeUnowned;
        if (owner != folder && !unowned)
            return Claim::InUse;
        // The folder's own alike names do not block it, but they do not register this one either:
        // owning "PC-OFFICE1", it still needs a row for "PC-OFFICE2".
        registeredWhole = registeredWhole || other == name;
        if (unowned && !assign(name, folder))
            return Claim::Unavailable;
    }
    if (registeredWhole)
        return Claim::Claimed;
    qint64 added = 0;
    // Executed without run(), so a key refused because another folder was quicker is not logged as
    // an error; ownerOf() then tells that case from a failing database.
    if (m_connection.execute(QStringLiteral("Insert Into ka端末 (sa端末, sa端末ID) Values (?, ?)"),
                             {core::Variant(name), core::Variant(folder)}, &added) &&
        added == 1)
        return Claim::Claimed;
    // Another folder may have taken it at the same moment: the key refuses the second.
    return ownerOf(name) ? Claim::InUse : Claim::Unavailable;
}

std::optional<QString> TerminalRegister::ownerOf(const QString &name)
{
    const std::optional<std::vector<std::pair<QString, QString>>> found =
        rows(QStringLiteral("Select sa端末, sa端末ID From ka端末 Where sa端末=?"), {core::Variant(name)});
    if (!found || found->empty())
        return std::nullopt;
    // The name is the primary key, so there is at most one row.
    return found->front().second;
}

bool TerminalRegister::assign(const QString &name, const QString &folder)
{
    // True means that the statement ran; the number of rows changed is not checked.
    return run(QStringLiteral("Update ka端末 Set sa端末ID=? Where sa端末=?"), {core::Variant(folder), core::Variant(name)});
}

std::optional<QStringList> TerminalRegister::namesOf(const QString &folder)
{
    const std::optional<std::vector<std::pair<QString, QString>>> found =
        rows(QStringLiteral("Select sa端末, sa端末ID From ka端末 Where sa端末ID=? Order By sa端末"), {core::Variant(folder)});
    if (!found)
        return std::nullopt;
    // A folder without names gives an empty list, distinct from the nullopt of a failed read.
    QStringList names;
    for (const auto &[name, owner] : *found)
        names << name;
    return names;
}

bool TerminalRegister::release(const QString &name, const QString &folder)
{
    // The owner in the condition keeps a row that now belongs to another folder.
    return run(QStringLiteral("Delete From ka端末 Where sa端末=? And sa端末ID=?"), {core::Variant(name), core::Variant(folder)});
}

bool TerminalRegister::run(const QString &sql, const std::vector<core::Variant> &values, qint64 *changed)
{
    if (m_connection.execute(sql, values, changed))
        return true;
    log(m_connection.lastError(), sql);
    return false;
}

std::optional<std::vector<std::pair<QString, QString>>> TerminalRegister::rows(const QString &sql,
                                                                                 const std::vector<core::Variant> &values)
{
    const std::unique_ptr<data::Cursor> cursor = m_connection.open(sql, values);
    platform::db::ResultSet read;
    if (!cursor || !cursor->fetch(read)) {
        // Without a cursor the error is the connection's; once one is open, it is the cursor's
        // own.
        log(cursor ? cursor->error() : m_connection.lastError(), sql);
        return std::nullopt;
    }
    std::vector<std::pair<QString, QString>> found;
    for (qsizetype r = 0; r < read.rowCount(); ++r)
        found.emplace_back(text(read.value(r, 0)), text(read.value(r, 1)));
    return found;
}

}  // namespace shell
