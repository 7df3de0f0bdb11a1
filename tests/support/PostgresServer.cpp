#include "tests/support/PostgresServer.h"

#include "tests/support/Waits.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

namespace {

const QString kUser = QStringLiteral("zelta");
// The unprivileged account Debian's server package makes; initdb and the server refuse root.
const char kServerAccount[] = "postgres";
const QString kDriver = QStringLiteral("PostgreSQL Unicode");  // as odbc-postgresql registers it

// The programs of the newest installed server: Debian keeps each major version in a folder.
QString serverPrograms()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &name : names) {
        const QString bin = versions.filePath(name + QStringLiteral("/bin/"));
        if (QFile::exists(bin + QStringLiteral("initdb")))
            return bin;
    }
    return QString();
}

int ceilingMs()
{
    return int(waitCeiling().count());
}

std::unique_ptr<PostgresServer> &current()
{
    static std::unique_ptr<PostgresServer> server;
    return server;
}

// Stops the server after the last test, passed or failed.
class StopAfterTheTests : public testing::Environment {
    void TearDown() override { current().reset(); }
};

[[maybe_unused]] testing::Environment *const stopAfterTheTests =
    testing::AddGlobalTestEnvironment(new StopAfterTheTests);

bool fail(QString *error, const QString &reason)
{
    *error = reason;
    return false;
}

}  // namespace

PostgresServer *PostgresServer::instance(QString *error)
{
    static QString failure;
    if (!current() && failure.isEmpty()) {
        std::unique_ptr<PostgresServer> server(new PostgresServer);
        if (server->start(&failure))
            current() = std::move(server);
    }
    if (!current() && error)
        *error = failure;
    return current().get();
}

PostgresServer::PostgresServer() : m_folder(QDir::tempPath() + QStringLiteral("/zelta-postgres-XXXXXX")) {}

PostgresServer::~PostgresServer()
{
    if (!m_server || m_server->state() == QProcess::NotRunning)
        return;
    // A fast shutdown: it does not wait for clients, and the data go with the folder anyway.
    ::kill(pid_t(m_server->processId()), SIGINT);
    if (!m_server->waitForFinished(ceilingMs())) {
        m_server->kill();
        m_server->waitForFinished(ceilingMs());
    }
}

QString PostgresServer::odbcKeys(const QString &database) const
{
    // BoolsAsChar=0: a boolean is a bit, as on SQL Server, not the text "1".
    return QStringLiteral("Driver={%1};Servername=%2;Port=5432;Database=%3;BoolsAsChar=0")
        .arg(kDriver, m_folder.path(), database);
}

QString PostgresServer::user() const
{
    return kUser;
}

QString PostgresServer::odbcConnectionString() const
{
    return odbcKeys() + QStringLiteral(";UID=%1;PWD=%2").arg(kUser, m_password);
}

bool PostgresServer::start(QString *error)
{
    const QString programs = serverPrograms();
    if (programs.isEmpty())
        return fail(error, QStringLiteral("PostgreSQL is not installed: scripts/setup-deps installs it"));
    if (!m_folder.isValid())
        return fail(error, QStringLiteral("no temporary folder: ") + m_folder.errorString());
    if (geteuid() == 0) {
        const passwd *account = getpwnam(kServerAccount);
        if (!account)
            return fail(error, QStringLiteral("there is no account %1 to run the server as").arg(kServerAccount));
        m_dropPrivileges = true;
        m_uid = account->pw_uid;
        m_gid = account->pw_gid;
        if (chown(QFile::encodeName(m_folder.path()).constData(), m_uid, m_gid) != 0)
            return fail(error, QStringLiteral("%1 cannot be handed to the account %2").arg(m_folder.path(), kServerAccount));
    }

    // A password of this run only, handed to initdb in a file that is gone before the server starts.
    m_password = QUuid::createUuid().toString(QUuid::Id128);
    const QString passwordFile = m_folder.filePath(QStringLiteral("password"));
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(m_password.toUtf8()) < 0 ||
            (m_dropPrivileges && fchown(file.handle(), m_uid, m_gid) != 0))
            return fail(error, QStringLiteral("the password file cannot be written"));
    }
    const QString data = m_folder.filePath(QStringLiteral("data"));
    QProcess initdb;
    const bool made = run(initdb, programs + QStringLiteral("initdb"),
                          {QStringLiteral("--pgdata=") + data, QStringLiteral("--username=") + kUser,
                           QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("--auth=scram-sha-256"),
                           QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync"),
                           QStringLiteral("--no-instructions")},
                          QStringLiteral("initdb.log")) &&
                      initdb.waitForFinished(ceilingMs()) && initdb.exitStatus() == QProcess::NormalExit &&
                      initdb.exitCode() == 0;
    QFile::remove(passwordFile);
    if (!made)
        return fail(error, QStringLiteral("initdb failed (exit %1): %2")
                               .arg(initdb.exitCode())
                               .arg(logText(QStringLiteral("initdb.log"))));

    // The socket is the only way in: no TCP address, and a folder of this server's own.
    m_server = std::make_unique<QProcess>();
    if (!run(*m_server, programs + QStringLiteral("postgres"),
             {QStringLiteral("-D"), data, QStringLiteral("-k"), m_folder.path(), QStringLiteral("-c"),
              QStringLiteral("listen_addresses="), QStringLiteral("-c"), QStringLiteral("fsync=off")},
             QStringLiteral("server.log")))
        return fail(error, QStringLiteral("the server cannot be started: ") + m_server->errorString());
    // The server writes its state into the eighth line of its pid file: "ready" once it takes connections.
    const auto ready = [pidFile = data + QStringLiteral("/postmaster.pid")] {
        QFile file(pidFile);
        const QList<QByteArray> lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
        return lines.size() > 7 && lines[7].trimmed() == "ready";
    };
    if (!waitUntil([&] { return m_server->state() == QProcess::NotRunning || ready(); }) ||
        m_server->state() == QProcess::NotRunning)
        return fail(error, QStringLiteral("the server did not start: ") + logText(QStringLiteral("server.log")));
    return true;
}

bool PostgresServer::run(QProcess &process, const QString &program, const QStringList &arguments, const QString &log)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(m_folder.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(m_folder.filePath(log));
    const bool drop = m_dropPrivileges;
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    const pid_t parent = getpid();
    process.setChildProcessModifier([drop, uid, gid, parent] {
        if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        // Set after the change of user, which clears it: the server goes down with the test program
        // however that ends, a crash included.
        if (prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || getppid() != parent)
            _exit(126);
    });
    process.start();
    return process.waitForStarted(ceilingMs());
}

QString PostgresServer::logText(const QString &log) const
{
    QFile file(m_folder.filePath(log));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

}  // namespace testing_support
