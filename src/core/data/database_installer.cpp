#include "database_installer.h"

#include "data/protocol_parameters.h"
#include "data/unix_time.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>
#include <atomic>
#include <filesystem>

namespace kez {

namespace {

QString sqliteText(const QSqlQuery& query) {
    const QSqlError e = query.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

bool isPlainName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

bool insertReferenceTable(QSqlDatabase db, const ReferenceTable& table, qint64 installTime, QString* error) {
    bool namesPlain = isPlainName(table.table);
    for (const QString& column : table.columns)
        namesPlain = namesPlain && isPlainName(column);
    if (!namesPlain) {
        *error =
            QStringLiteral("The installation data names an invalid table or column in %1.").arg(table.table);
        return false;
    }
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery query(db);
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table.table, table.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!query.prepare(sql)) {
        *error = QStringLiteral("Could not prepare the %1 rows: %2").arg(table.table, sqliteText(query));
        return false;
    }
    for (const QStringList& row : table.rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Numbers go in as text too: the columns' integer affinity stores them as integers.
            if (row[i] == InstallTimeMarker)
                query.bindValue(int(i), installTime);
            else
                query.bindValue(int(i), row[i]);
        }
        if (!query.exec()) {
            *error = QStringLiteral("Could not write %1 row %2: %3")
                         .arg(table.table, row.value(0), sqliteText(query));
            return false;
        }
    }
    return true;
}

bool insertProtocols(QSqlDatabase db, const QList<BuiltInProtocol>& protocols, qint64 installTime,
                     QString* error) {
    QSqlQuery protocol(db);
    QSqlQuery light(db);
    // Positional, like every insert of the program: the column order is the file format.
    if (!protocol.prepare(
            QStringLiteral("INSERT INTO protocols VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) ||
        !light.prepare(QStringLiteral("INSERT INTO lights VALUES (NULL, ?, ?, ?, ?)"))) {
        *error = QStringLiteral("Could not prepare the protocol rows: %1 %2")
                     .arg(sqliteText(protocol), sqliteText(light));
        return false;
    }
    for (const BuiltInProtocol& p : protocols) {
        QVariantList values = {p.id, p.panelType, installTime, p.name, p.mode, p.comment};
        values += timingAndLookValues(p);
        values += QVariantList{int(p.steps.size()), p.preset ? 1 : 0, 0};
        for (int i = 0; i < values.size(); ++i)
            protocol.bindValue(i, values[i]);
        if (!protocol.exec()) {
            *error = QStringLiteral("Could not write protocol %1: %2").arg(p.id).arg(sqliteText(protocol));
            return false;
        }
        for (const ProtocolStep& step : p.steps) {
            light.bindValue(0, p.id);
            light.bindValue(1, step.noGo ? 1 : 0);
            light.bindValue(2, step.q);
            light.bindValue(3, step.l);
            if (!light.exec()) {
                *error = QStringLiteral("Could not write the steps of protocol %1: %2")
                             .arg(p.id)
                             .arg(sqliteText(light));
                return false;
            }
        }
    }
    return true;
}

// A journal or write-ahead log left beside a replaced file would otherwise be played back
// into the new database the next time it is opened.
void removeLeftoverJournals(const QString& databaseFile) {
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(databaseFile + QLatin1String(suffix));
}

} // namespace

bool DatabaseInstaller::writeAll(const QString& connectionName, QString* error) const {
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    QSqlQuery query(db);
    // One transaction: the temporary file holds either everything or nothing.
    if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        *error = QStringLiteral("Could not start writing: %1").arg(sqliteText(query));
        return false;
    }
    auto rollback = [&] {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    for (const QString& statement : m_data.schemaStatements) {
        if (!query.exec(statement)) {
            *error = QStringLiteral("Could not create the tables (%1): %2")
                         .arg(statement.section(QLatin1Char('\n'), 0, 0), sqliteText(query));
            return rollback();
        }
    }
    const qint64 installTime = ToUnixSeconds(QDateTime::currentDateTime());
    for (const ReferenceTable& table : m_data.referenceTables)
        if (!insertReferenceTable(db, table, installTime, error))
            return rollback();
    if (!insertProtocols(db, m_data.protocols, installTime, error))
        return rollback();
    if (!query.exec(QStringLiteral("COMMIT"))) {
        *error = QStringLiteral("Could not finish writing: %1").arg(sqliteText(query));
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

    QTemporaryFile temporary(QDir(folder).filePath(target.fileName() + QStringLiteral(".XXXXXX.installing")));
    if (!temporary.open())
        return {InstallResult::Status::Failed,
                QStringLiteral("Could not create a file in %1: %2").arg(folder, temporary.errorString())};
    temporary.close();
    // A temporary file is private to its owner; the database is an ordinary data file.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString temporaryPath = temporary.fileName();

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
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!written)
        return {InstallResult::Status::Failed, error};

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
