// A transaction for the length of a scope: begun on construction, rolled back on leaving the
// scope unless committed, so that no path out of a save leaves the database locked.
#pragma once

namespace platform::db {

class Database;

class Transaction {
public:
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not begin (the database's error says why).
    bool isActive() const { return m_active; }
    bool commit();

private:
    Database &m_database;
    bool m_active;
};

}  // namespace platform::db
