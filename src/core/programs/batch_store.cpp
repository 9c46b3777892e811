#include "batch_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kez {

std::optional<int> createBatch(const QString& connectionName, QString* error) {
    QSqlQuery insert(QSqlDatabase::database(connectionName, false));
    if (!insert.exec(QStringLiteral("insert into batch values(null);"))) {
        if (error)
            *error = insert.lastError().text();
        return std::nullopt;
    }
    bool ok = false;
    const int id = insert.lastInsertId().toInt(&ok);
    if (!ok || id <= 0) {
        if (error)
            *error = QStringLiteral("The database gave no id for the new batch.");
        return std::nullopt;
    }
    return id;
}

} // namespace kez
