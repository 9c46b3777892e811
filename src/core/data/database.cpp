#include "database.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace kez {

QSqlDatabase openDatabase(const QString& connectionName, const QString& file, QString* error) {
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.databaseName() == file && (db.isOpen() || db.open()))
            return db;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    if (!QFileInfo(file).isFile()) {
        if (error)
            *error = QStringLiteral("The database file %1 does not exist.").arg(file);
        return QSqlDatabase();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    QString fault;
    if (!db.open()) {
        fault = db.lastError().text();
    } else {
        // SQLite reads the file only at the first statement: read the schema now, so a file
        // that is no database (or cannot be read) is found here, with SQLite's own text, and
        // not once per window that later reads from it.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master;")))
            fault = probe.lastError().text();
    }
    if (!fault.isEmpty()) {
        if (error)
            *error = fault;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return QSqlDatabase();
    }
    return db;
}

void closeDatabase(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db)) {
    // BEGIN IMMEDIATE takes the write lock up front, so a second bench waits on the busy
    // timeout here instead of failing in the middle of the save.
    QSqlQuery begin(m_db);
    m_started = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_started)
        m_error = begin.lastError().text();
}

Transaction::~Transaction() {
    if (m_started && !m_done) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
}

bool Transaction::commit() {
    if (!m_started || m_done)
        return false;
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        m_error = commit.lastError().text();
        return false;
    }
    m_done = true;
    return true;
}

} // namespace kez
