// What the tests of saving in the slip entry window share: a new person typed into the slip, its
// contact rows and document, the tables a save writes as one text to compare, statements run on
// the database file from outside, and another terminal holding a read lock on it.
#pragma once

#include "tests/windows/Dn12TestSupport.h"

#include "tests/support/QtPrinters.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

namespace dn12test {

// Another terminal reading the database file: while it lives, a commit cannot finish.
class ReaderLock {
public:
    explicit ReaderLock(const QString &path);
    ~ReaderLock();
    ReaderLock(const ReaderLock &) = delete;
    ReaderLock &operator=(const ReaderLock &) = delete;

private:
    sqlite3 *m_db = nullptr;
};

class Dn12Save : public Dn12Test {
protected:
    // The contacts keep their key as a memory column, as the person ledger's do.
    Dn12Save() { script.sheetMcl = QStringLiteral("no連絡先"); }

    // The window opened and cleared for a new record (F2).
    windows::Dn12 &openNew();
    // The required header cells of a person: name, reading, workplace and staff member "01".
    void fillPerson(windows::Dn12 &shown, const QString &name);
    // A new contact row on the sheet's last (empty) row; the row's index.
    int addContact(windows::Dn12 &shown, const QString &address, const QString &phone = QString(), int sheet = 0);
    // The note on 備考 as typed: text and the edited mark.
    void typeDocument(windows::Dn12 &shown, const QString &text);
    // The plain text of the document on 備考.
    static QString documentText(windows::Dn12 &shown);
    // A message as the user writes one on the messages page: "新規", the title typed, the body,
    // "更新".
    static void writeMessage(windows::Dn12 &shown, const QString &title, const QString &body);
    // A new person stored with F8, then a message written for it: the message's kind, record
    // number and title as stored ("" when none was).
    QString messageOfANewPerson();
    // The ways from a stored record to a slip that has none: F2, copy as new, a number not stored.
    struct LeaveRecord {
        const char *name;
        std::function<void(windows::Dn12 &)> leave;
    };
    static const std::vector<LeaveRecord> &waysToASlipWithoutRecord();
    // F8.
    void save(windows::Dn12 &shown);
    // Every table a save or delete writes, with the counters, as one text.
    QString storedTables() const;
    // Runs a statement on the database file with sqlite3, as another program would.
    void write(const QString &sql) const;
    std::pair<QString, int> lastPanel() const;
    // The last message box's text, empty when none was shown.
    QString lastMessage() const;

    static QString hexOf(const QString &text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); }
};

}  // namespace dn12test
