#pragma once
// One statement on a station's SQLite file through a connection of its own that is closed again
// at once, so that the command a test runs next finds the file free: the first column of the
// first row (empty when there is none, or when the statement failed).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace kez::testing {

inline QVariant sqlOnFile(const QString& file, const QString& statement) {
    const QString connection = QStringLiteral("sql-on-file");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        QSqlQuery query(db);
        if (db.open() && query.exec(statement) && query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
}

} // namespace kez::testing
