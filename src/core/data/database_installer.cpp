/*
 * Builds a new SQLite trainer database in a temporary file beside the target and moves it into
 * place only once it is fully written. install checks the target and makes the temporary file. It
 * opens that file on a uniquely named connection and calls writeAll. writeAll, in one exclusive
 * transaction, creates the schema and the tables beside tests, then writes the reference tables
 * and built-in protocols. installDatabase first loads the embedded installation data and hands it
 * to an installer.
 */
#include "database_installer.h"

#include "data/installation_rows.h"
#include "data/sql_dialect.h"
#include "data/unix_time.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>
#include <atomic>
#include <filesystem>

namespace kez {

namespace {

// A journal or write-ahead log left beside a replaced file would otherwise be played back
// into the new database the next time it is opened.
void removeLeftoverJournals(const QString& databaseFile) {
    // Each suffix is tried; a journal that is not there is no failure, since the result of remove
    // is not checked.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(databaseFile + QLatin1String(suffix));
}

} // namespace

// `error` is written without a null check on every failure path, so callers must pass one.
bool DatabaseInstaller::writeAll(const QString& connectionName, QString* error) const {
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    QSqlQuery query(db);
    // One transaction: the temporary file holds either everything or nothing.
    if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        *error = QStringLiteral("Could not start writing: %1").arg(databaseText(query));
        return false;
    }
    // Every failure after BEGIN returns through this, so the transaction is ended first; it yields
    // false so that `return rollback();` reads as the failure itself.
    auto rollback = [&] {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // The tables beside tests come after the embedded schema, so a fresh file gets them too; an
    // error names only the first line of the failing statement.
    for (const QString& statement : m_data.schemaStatements + SqlDialect::sqlite().tablesBesideTests()) {
        if (!query.exec(statement)) {
            *error = QStringLiteral("Could not create the tables (%1): %2")
                         .arg(statement.section(QLatin1Char('\n'), 0, 0), databaseText(query));
            return rollback();
        }
    }
    // One time for the whole install: every row written carries the same seconds.
    const qint64 installTime = ToUnixSeconds(QDateTime::currentDateTime());
    for (const ReferenceTable& table : m_data.referenceTables)
        if (!writeReferenceTable(db, table, installTime, ExistingRows::Expect, nullptr, error))
            return rollback();
    if (!writeBuiltInProtocols(db, m_data.protocols, installTime, ExistingRows::Expect, nullptr, error))
        return rollback();
    if (!query.exec(QStringLiteral("COMMIT"))) {
        *error = QStringLiteral("Could not finish writing: %1").arg(databaseText(query));
        return rollback();
    }
    return true;
}

InstallResult DatabaseInstaller::install(const QString& databaseFile, ExistingDatabase existing) const {
    const QFileInfo target(databaseFile);
    if (target.exists() && existing == ExistingDatabase::Refuse)
        return {
            InstallResult::Status::AlreadyExists,
            QStringLiteral("The database %1 already exists; use --force to replace it.").arg(databaseFile)};

    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder))
        return {InstallResult::Status::Failed, QStringLiteral("Could not create the folder %1.").arg(folder)};

    // The temporary file lives in the target's folder so the final rename stays on one file
    // system; QTemporaryFile fills in the XXXXXX to make the name unique.
    QTemporaryFile temporary(QDir(folder).filePath(target.fileName() + QStringLiteral(".XXXXXX.installing")));
    if (!temporary.open())
        return {InstallResult::Status::Failed,
                QStringLiteral("Could not create a file in %1: %2").arg(folder, temporary.errorString())};
    // Only the path is needed, since SQLite opens the file itself; if the file is not renamed
    // away, the QTemporaryFile removes it when it goes out of scope.
    temporary.close();
    // A temporary file is private to its owner; the database is an ordinary data file.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString temporaryPath = temporary.fileName();

    // The counter gives each install its own connection name, even when installs run at once in
    // one process.
    static std::atomic<int> installCount{0};
    const QString connectionName = QStringLiteral("kez-installer-%1").arg(++installCount);
    QString error;
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(temporaryPath);
        if (!db.open())
            error = QStringLiteral("Could not open %1: %2").arg(temporaryPath, db.lastError().text());
        else
            written = writeAll(connectionName, &error);
        // The block ends the handle before removeDatabase, which would otherwise find the
        // connection still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!written)
        return {InstallResult::Status::Failed, error};

    // With Refuse the target did not exist at the check, so only a replacement clears old
    // journals.
    if (existing == ExistingDatabase::Replace)
        removeLeftoverJournals(databaseFile);
    // rename() replaces an existing file in one step: a reader sees the old or the new one.
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(temporaryPath).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), renameError);
    if (renameError)
        return {InstallResult::Status::Failed,
                QStringLiteral("Could not move the new database to %1: %2")
                    .arg(databaseFile, QString::fromStdString(renameError.message()))};
    return {InstallResult::Status::Installed, QString()};
}

InstallResult installDatabase(const QString& databaseFile, ExistingDatabase existing) {
    QString error;
    auto data = loadEmbeddedInstallationData(&error);
    if (!data)
        return {InstallResult::Status::Failed, error};
    return DatabaseInstaller(std::move(*data)).install(databaseFile, existing);
}

} // namespace kez
