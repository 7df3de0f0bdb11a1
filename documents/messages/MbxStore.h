// The message table msMbx of the main database as the message box reads and writes it. Every
// statement takes its values as bound parameters: a title or body holding "'" or "?" is stored
// as typed and never changes what a statement does. Line breaks of the body are stored as "∥",
// as the statement builder stores long texts.
#pragma once

#include "data/RecordStamp.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace documents {

class MbxStore {
public:
    // The addressed modes keep a sender and a read flag per message.
    explicit MbxStore(int mode = 0) : m_mode(mode) {}
    void setMode(int mode) { m_mode = mode; }
    // The table and key field of the records the messages belong to (a message's document
    // number is such a record's key): a message is added only while its record is stored.
    void setOwner(const QString &table, const QString &keyField);

    struct Item {
        std::int32_t number = 0;
        QString title;
        QString sender;
        bool read = false;
    };
    struct Message {
        QString title;
        QString body;
        QString sender;
        core::Variant created;
        core::Variant updated;
        std::optional<std::int32_t> stamp;  // as read: an update or delete names it
    };
    struct NewMessage {
        std::int32_t number = 0;
        QString kind;  // written when not empty
        std::int32_t document = 0;
        QString title;
        QString body;
        std::optional<QString> sender;
        std::optional<int> read;
        std::optional<double> updated;  // the update date, when one is given
        std::int32_t stamp = data::RecordStamp::fresh();  // the new row's, for its later writes
    };

    // A document's messages in update order (undated first); nullopt when the read failed.
    std::optional<std::vector<Item>> list(const QString &kind, std::int32_t document) const;
    std::optional<Message> read(std::int32_t number) const;
    // Every message of a document by number, in one query.
    std::optional<QHash<std::int32_t, Message>> readAll(const QString &kind, std::int32_t document) const;
    // The next number of the counter "msMbx"; nullopt when none could be taken.
    std::optional<std::int32_t> nextNumber() const;

    // False, reported, when the statement failed; a message whose record another terminal
    // deleted is not stored, and that is said.
    bool insert(const NewMessage &message) const;
    // A message another terminal deleted, or changed since it was read with stamp, is neither
    // changed nor removed: false, said. The update date is now, or the given date.
    bool update(std::int32_t number, std::optional<std::int32_t> stamp, const QString &title, const QString &body,
                const std::optional<double> &updated = std::nullopt) const;
    bool remove(std::int32_t number, std::optional<std::int32_t> stamp) const;
    // A message is stored under the number with a stamp other than the one read (see
    // data::StoredRecords::changedSinceRead).
    bool changedSinceRead(std::int32_t number, std::optional<std::int32_t> stamp) const;
    bool removeAll(const QString &kind, std::int32_t document) const;
    bool setRead(std::int32_t number, bool read) const;

private:
    bool execute(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values) const;

    int m_mode = 0;
    QString m_ownerTable;
    QString m_ownerKey;
    core::ErrorReporter m_reporter{QStringLiteral("uMbx")};
};

}  // namespace documents
