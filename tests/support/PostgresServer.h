// A private PostgreSQL server for one test program, so that the ODBC layer runs against a real
// server and driver: a cluster of its own in a temporary folder, reached only through a Unix socket
// in that folder (no TCP port), run as an unprivileged user, stopped and removed when the program's
// tests are done. Two test programs each run their own and never meet.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testing_support {

class PostgresServer {
public:
    // The program's one server, started on first use; nullptr with the reason in error when it
    // cannot start (a failed start is not tried again).
    static PostgresServer *instance(QString *error);

    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // The ODBC keys that reach a database of the server with the psqlODBC Unicode driver, without
    // the login ("Driver={PostgreSQL Unicode};Servername=<socket folder>;Port=5432;Database=postgres;...").
    QString odbcKeys(const QString &database = QStringLiteral("postgres")) const;
    QString user() const;
    QString password() const { return m_password; }
    // odbcKeys() with the login: what Connection::open takes.
    QString odbcConnectionString() const;

private:
    PostgresServer();
    bool start(QString *error);
    bool run(QProcess &process, const QString &program, const QStringList &arguments, const QString &log);
    QString logText(const QString &log) const;

    QTemporaryDir m_folder;
    QString m_password;
    std::unique_ptr<QProcess> m_server;
    bool m_dropPrivileges = false;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
};

}  // namespace testing_support
