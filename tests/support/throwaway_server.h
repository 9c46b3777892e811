#pragma once
// A PostgreSQL server of the test's own: initdb into a temporary folder, listening only on a
// Unix socket in that folder (no TCP port), started as an unprivileged user when the test runs
// as root (the server refuses to run as root), stopped and removed with the object, also when
// the test failed. Each test gets a fresh database of it with createDatabase(). Link the test
// with kez_core_data.
//
// When the server programs are not installed, available() is false and skipReason() says so;
// a test then QSKIPs with that reason (scripts/install-deps.sh installs them).

#include "data/database_server.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace kez::testing {

class ThrowawayServer {
public:
    ThrowawayServer() {
        m_bin = serverPrograms();
        if (m_bin.isEmpty()) {
            m_skipReason =
                QStringLiteral("the PostgreSQL server programs (initdb, pg_ctl) are not installed; "
                               "scripts/install-deps.sh installs the Debian package postgresql");
            return;
        }
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("could not create a temporary folder for the server");
            return;
        }
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody ||
                ::chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                m_error =
                    QStringLiteral("running as root, but cannot hand the server folder to the user nobody");
                return;
            }
            m_runAs = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                       QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
                       QStringLiteral("--")};
        }
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), dataFolder(), QStringLiteral("-A"), QStringLiteral("trust"),
                  QStringLiteral("-U"), User, QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")}))
            return;
        start();
    }

    ~ThrowawayServer() {
        if (m_running)
            stop();
    }

    ThrowawayServer(const ThrowawayServer&) = delete;
    ThrowawayServer& operator=(const ThrowawayServer&) = delete;

    bool available() const { return !m_bin.isEmpty(); }
    QString skipReason() const { return m_skipReason; }
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    QString socketFolder() const { return m_dir.path(); }

    // Starts the (stopped) server again on the same data. Small memory settings: several test
    // programs run their servers at once, on machines with little shared memory.
    bool start() {
        m_running =
            run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), dataFolder(), QStringLiteral("-l"),
                 m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-o"),
                 QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off -c full_page_writes=off "
                                "-c shared_buffers=16MB -c max_connections=30")
                     .arg(socketFolder()),
                 QStringLiteral("start")});
        return m_running;
    }

    // Stops the server at once (connections are cut, as when a server goes away).
    bool stop() {
        const bool stopped = run(QStringLiteral("pg_ctl"),
                                 {QStringLiteral("-D"), dataFolder(), QStringLiteral("-m"),
                                  QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
        m_running = m_running && !stopped;
        return stopped;
    }

    // A connection string (libpq keywords) for database `name` of this server.
    QString connectionText(const QString& name) const {
        return QStringLiteral("host=%1 dbname=%2 user=%3").arg(socketFolder(), name, User);
    }

    // Creates a new, empty database; returns its name.
    std::optional<QString> createDatabase(QString* error) {
        const QString name = QStringLiteral("kez_%1").arg(++m_databases);
        const QString connection = QStringLiteral("throwaway-server-admin");
        bool created = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setConnectOptions(
                connectionText(QStringLiteral("postgres")).replace(QLatin1Char(' '), QLatin1Char(';')));
            if (!db.open()) {
                *error = db.lastError().text();
            } else {
                QSqlQuery query(db);
                created = query.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
                if (!created)
                    *error = query.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return created ? std::optional<QString>(name) : std::nullopt;
    }

    // Writes the station file of `root` so that the station works on database `name`.
    static bool configureStation(const QString& rootPath, const QString& connection, const QString& station) {
        const QString file = QDir(rootPath).filePath(QStringLiteral("rovada104/database-server.conf"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        out.write(QStringLiteral("# written by the test\n%1\nstation=%2\n")
                      .arg(QString(connection).replace(QLatin1Char(' '), QLatin1Char('\n')), station)
                      .toUtf8());
        return out.flush();
    }

private:
    static inline const QString User = QStringLiteral("kez");

    static QString serverPrograms() {
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        std::sort(found.begin(), found.end(),
                  [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& version : found) {
            const QString bin = versions.filePath(version + QStringLiteral("/bin"));
            if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() &&
                QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
                return bin;
        }
        return {};
    }

    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }

    bool run(const QString& program, const QStringList& args) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        const QString path = m_bin + QLatin1Char('/') + program;
        if (m_runAs.isEmpty())
            process.start(path, args);
        else
            process.start(m_runAs.first(), m_runAs.mid(1) + QStringList{path} + args);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            m_error = QStringLiteral("%1 failed: %2")
                          .arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
            return false;
        }
        return true;
    }

    QString m_bin;
    QString m_skipReason;
    QString m_error;
    QTemporaryDir m_dir;
    QStringList m_runAs;
    bool m_running = false;
    int m_databases = 0;
};

} // namespace kez::testing
