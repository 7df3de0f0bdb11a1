/*
 * Builds and runs the SQL on msMbx and turns result rows into items and messages. The mode decides
 * which columns are asked for and whether the kind narrows a read, so setMode has to come before
 * the reads, and setOwner before an insert that is to depend on its record. Reads and plain
 * statements go straight to the connection and report their failures here; changes to a single
 * message go through data::StoredRecords with a record key. Callers keep the stamp they got from
 * read or insert and hand it back to update or remove.
 */
#include "documents/messages/MbxStore.h"

#include "data/StoredRecords.h"
#include "data/SysData.h"
#include "data/zSvr.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/DateTime.h"

namespace documents {

using namespace Qt::StringLiterals;

namespace {

// A null column becomes an empty string here, before CStr is asked to convert it.
QString text(const core::Variant &value)
{
    return value.isNull() ? QString() : core::CStr(value);
}

}  // namespace

void MbxStore::setOwner(const QString &table, const QString &keyField)
{
    m_ownerTable = table;
    m_ownerKey = keyField;
}

std::optional<std::vector<MbxStore::Item>> MbxStore::list(const QString &kind, std::int32_t document) const
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    QString sql;
    std::vector<core::Variant> values;
    // In mode 2 the document number alone finds the messages. The other modes also compare the
    // kind, because documents of different kinds may share a number.
    if (m_mode == 2) {
        sql = u"Select noMbx, sz表題, sa発信, bo既読 From msMbx Where no文書 = ? Order By dy更新"_s;
        values = {document};
    } else {
        sql = m_mode == 1 ? u"Select noMbx, sz表題, sa発信, bo既読"_s : u"Select noMbx, sz表題"_s;
        sql += u" From msMbx Where sa文書 = ? And no文書 = ? Order By dy更新"_s;
        values = {kind, document};
    }
    std::unique_ptr<data::Cursor> cursor = connection ? connection->open(sql, values) : nullptr;
    platform::db::ResultSet rows;
    if (!cursor || !cursor->fetch(rows)) {
        m_reporter.report(u"mbRdLst"_s, cursor ? cursor->error() : connection ? connection->lastError() : u"no database"_s, sql);
        return std::nullopt;
    }
    std::vector<Item> items;
    items.reserve(std::size_t(rows.rowCount()));
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        Item item;
        item.number = core::CLng(rows.value(row, 0));
        item.title = text(rows.value(row, 1));
        // Mode 0 selected two columns only, so columns 2 and 3 do not exist in its rows.
        if (m_mode != 0) {
            item.sender = text(rows.value(row, 2));
            item.read = core::CLng(rows.value(row, 3), 0) == 1;
        }
        items.push_back(std::move(item));
    }
    return items;
}

namespace {

// Title, body, created, updated, stamp and (in the addressed modes) sender from the row's columns.
MbxStore::Message messageOf(const platform::db::ResultSet &rows, qsizetype row, int first, bool withSender)
{
    // The argument first is the column of the title: 0 in read, 1 in readAll, where column 0 holds
    // the message number. With first = 1 the stamp is column 5 and the sender column 6.
    MbxStore::Message message;
    message.title = text(rows.value(row, first));
    message.body = platform::db::restoreLineBreaks(text(rows.value(row, first + 1)));
    message.created = rows.value(row, first + 2);
    message.updated = rows.value(row, first + 3);
    message.stamp = data::RecordStamp::read(rows.value(row, first + 4));
    if (withSender)
        message.sender = text(rows.value(row, first + 5));
    return message;
}

// messageOf reads these by position, so a change of order or number here needs the same change
// there. The sender is appended by the queries and has to stay last.
const QString kMessageColumns = QStringLiteral("sz表題, st文書, dy登録, dy更新, no版");

}  // namespace

std::optional<MbxStore::Message> MbxStore::read(std::int32_t number) const
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    const QString sql = u"Select "_s + kMessageColumns + (m_mode == 0 ? QString() : u", sa発信"_s)
                        + u" From msMbx Where noMbx = ?"_s;
    std::unique_ptr<data::Cursor> cursor = connection ? connection->open(sql, {number}) : nullptr;
    platform::db::ResultSet rows;
    if (!cursor || !cursor->fetch(rows, 1)) {
        m_reporter.report(u"mbShow"_s, cursor ? cursor->error() : u"no database"_s, sql);
        return std::nullopt;
    }
    // A number without a row gives an empty message with no stamp; nullopt is kept for a query
    // that failed.
    if (rows.rowCount() == 0)
        return Message{};
    return messageOf(rows, 0, 0, m_mode != 0);
}

std::optional<QHash<std::int32_t, MbxStore::Message>> MbxStore::readAll(const QString &kind, std::int32_t document) const
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    QString sql = u"Select noMbx, "_s + kMessageColumns + (m_mode == 0 ? QString() : u", sa発信"_s) + u" From msMbx"_s;
    std::vector<core::Variant> values{document};
    if (m_mode == 2) {
        sql += u" Where no文書 = ?"_s;
    } else {
        sql += u" Where sa文書 = ? And no文書 = ?"_s;
        // The kind goes in front of the document because values are bound in the order of the
        // question marks.
        values.insert(values.begin(), kind);
    }
    std::unique_ptr<data::Cursor> cursor = connection ? connection->open(sql, values) : nullptr;
    platform::db::ResultSet rows;
    if (!cursor || !cursor->fetch(rows)) {
        m_reporter.report(u"mbDump"_s, cursor ? cursor->error() : u"no database"_s, sql);
        return std::nullopt;
    }
    QHash<std::int32_t, Message> messages;
    messages.reserve(rows.rowCount());
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        messages.insert(core::CLng(rows.value(row, 0)), messageOf(rows, row, 1, m_mode != 0));
    return messages;
}

std::optional<std::int32_t> MbxStore::nextNumber() const
{
    std::int32_t number = 0;
    if (!Sys::syDnNo(u"msMbx"_s, 1, number))
        return std::nullopt;
    return number;
}

bool MbxStore::insert(const NewMessage &message) const
{
    QStringList columns{u"noMbx"_s};
    std::vector<core::Variant> values{message.number};
    // Adding column and value together keeps both lists in step; the statement then gets one
    // question mark per column.
    const auto add = [&](const QString &column, const core::Variant &value) {
        columns << column;
        values.push_back(value);
    };
    // A column left out gets the table's default. uMbx leaves out the kind in mode 2, and the
    // sender and read flag in mode 0.
    if (!message.kind.isEmpty())
        add(u"sa文書"_s, message.kind);
    if (message.read)
        add(u"bo既読"_s, std::int32_t(*message.read));
    if (message.sender)
        add(u"sa発信"_s, *message.sender);
    add(u"no文書"_s, message.document);
    add(u"dy登録"_s, core::Variant::date(core::Now()));
    if (message.updated)
        add(u"dy更新"_s, core::Variant::date(*message.updated));
    add(u"sz表題"_s, message.title);
    add(u"st文書"_s, platform::db::storeLineBreaks(message.body));
    add(data::RecordStamp::column(), message.stamp);
    const QString sql = u"Insert Into msMbx ("_s + columns.join(u", "_s) + u") Values ("_s
                        + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')';
    // Without an owner table there is no record to tie the message to, so a plain insert is
    // enough. Otherwise the document number is the key of the owning record.
    if (m_ownerTable.isEmpty())
        return execute(u"mbSave"_s, sql, values);
    const data::RecordKey owner{m_ownerTable, {m_ownerKey}, {message.document}, std::nullopt};
    if (data::StoredRecords::instance().insertUnder(owner, sql, values))
        return true;
    m_reporter.report(u"mbSave"_s, u"the message was not stored under its record "_s + owner.text(), sql);
    return false;
}

namespace {

// The stamp is left out where a write does not depend on what the caller read before.
data::RecordKey messageRecord(std::int32_t number, std::optional<std::int32_t> stamp = std::nullopt)
{
    return {u"msMbx"_s, {u"noMbx"_s}, {number}, stamp};
}

}  // namespace

bool MbxStore::update(std::int32_t number, std::optional<std::int32_t> stamp, const QString &title, const QString &body,
                      const std::optional<double> &updated) const
{
    // The Where clause names the number only; the stamp travels in the record key, so comparing it
    // is left to StoredRecords. Without a given date the current time is stored, which also moves
    // the message in the order that list returns.
    return data::StoredRecords::instance().write(
        u"Update msMbx Set dy更新 = ?, sz表題 = ?, st文書 = ? Where noMbx = ?"_s,
        {core::Variant::date(updated.value_or(core::Now())), title, platform::db::storeLineBreaks(body), number},
        messageRecord(number, stamp));
}

bool MbxStore::remove(std::int32_t number, std::optional<std::int32_t> stamp) const
{
    return data::StoredRecords::instance().write(u"Delete From msMbx Where noMbx = ?"_s, {number},
                                                 messageRecord(number, stamp));
}

bool MbxStore::changedSinceRead(std::int32_t number, std::optional<std::int32_t> stamp) const
{
    // No answer counts as unchanged, so uMbx then leaves the typed text on screen instead of
    // loading the stored message over it.
    return data::StoredRecords::instance().changedSinceRead(messageRecord(number, stamp)).value_or(false);
}

bool MbxStore::removeAll(const QString &kind, std::int32_t document) const
{
    // No stamps take part: the rows of this kind and document go in one statement, whatever
    // version the caller last read.
    return execute(u"mbDelAll"_s, u"Delete From msMbx Where sa文書 = ? And no文書 = ?"_s, {kind, document});
}

bool MbxStore::setRead(std::int32_t number, bool read) const
{
    // The key carries no stamp, so the mark is not tied to the version the caller read. uMbx steps
    // its own copy of the stamp after a success, so that its next save names the new one.
    return data::StoredRecords::instance().write(u"Update msMbx Set bo既読 = ? Where noMbx = ?"_s,
                                                 {std::int32_t(read ? 1 : 0), number}, messageRecord(number));
}

bool MbxStore::execute(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values) const
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    // A missing connection and a failed statement end the same way: reported under the caller's
    // procedure name, then false.
    if (connection && connection->execute(sql, values))
        return true;
    m_reporter.report(procedure, connection ? connection->lastError() : u"no database"_s, sql);
    return false;
}

}  // namespace documents
