#include "results/results_indexes.h"

#include "data/sql_dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kez {

QStringList resultsIndexStatements() {
    // The sort keys of the search window (the batch id already has its index). The test id
    // rides along in every index as the row id, which is the keyset's second column.
    static const char* const columns[] = {"test_CREATION",    "test_RT_AVE",     "test_RT_MIN",
                                          "test_RT_MAX",      "test_RT_TOTAL",   "test_RT_GOHITS",
                                          "test_RT_NOGOHITS", "test_LIGHT_COUNT"};
    QStringList statements;
    for (const char* column : columns) {
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS tests_by_%1 ON tests (%2)")
                          .arg(QString::fromLatin1(column).mid(5).toLower(), QString::fromLatin1(column));
    }
    return statements;
}

QString ensureResultsIndexes(const QSqlDatabase& db) {
    // A server database gets its indexes from the installer; a station's account needs no
    // right to change the shared tables.
    if (SqlDialect::of(db).isServer())
        return {};
    for (const QString& statement : resultsIndexStatements()) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            return query.lastError().text();
    }
    return {};
}

void tuneForReading(const QSqlDatabase& db) {
    for (const QString& statement : SqlDialect::of(db).readerTuning()) {
        QSqlQuery query(db);
        query.exec(statement);
    }
}

} // namespace kez
