/*
 * Writes reference tables and built-in protocols through an open connection with prepared
 * statements. Overwrite mode inserts every row; Keep mode skips rows already present. It opens no
 * transaction of its own. The count of written rows is added to *written rather than reset, so a
 * caller can total it over several tables.
 */
#include "data/installation_rows.h"

#include "data/database.h"
#include "data/protocol_parameters.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kez {

namespace {

// Table and column names are spliced into the SQL text, since they cannot be bound. Only names of
// letters, digits and underscores that do not start with a digit pass.
bool isPlainName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

QString databaseText(const QSqlQuery& query) {
    return databaseErrorText(query.lastError());
}

bool writeReferenceTable(QSqlDatabase db, const ReferenceTable& table, qint64 installTime,
                         ExistingRows existing, int* written, QString* error) {
    // Every name is checked before anything is prepared, so a bad name writes no row.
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
    QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table.table, table.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The first column is each reference table's key: a row already there stays as it is.
    if (existing == ExistingRows::Keep)
        sql += QStringLiteral(" ON CONFLICT DO NOTHING");
    if (!query.prepare(sql)) {
        *error = QStringLiteral("Could not prepare the %1 rows: %2").arg(table.table, databaseText(query));
        return false;
    }
    for (const QStringList& row : table.rows) {
        // Binding is by position. parseReferenceTable already ensured each row has as many cells
        // as there are columns.
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Numbers go in as text too: the columns' integer type stores them as integers.
            if (row[i] == InstallTimeMarker)
                query.bindValue(int(i), installTime);
            else
                query.bindValue(int(i), row[i]);
        }
        if (!query.exec()) {
            *error = QStringLiteral("Could not write %1 row %2: %3")
                         .arg(table.table, row.value(0), databaseText(query));
            return false;
        }
        if (written)
            *written += std::max(0, query.numRowsAffected());
    }
    return true;
}

// In Keep mode, presence is tested by id with a count query. A protocol already there is skipped
// together with its steps, which would otherwise be added to the lights table again.
bool writeBuiltInProtocols(QSqlDatabase db, const QList<BuiltInProtocol>& protocols, qint64 installTime,
                           ExistingRows existing, int* written, QString* error) {
    QSqlQuery present(db);
    QSqlQuery protocol(db);
    QSqlQuery light(db);
    // Positional, like every insert of the program: the column order is the file format. The
    // steps' ids are left to the database (NULL on SQLite; the column default on a server).
    if (!present.prepare(QStringLiteral("select count(*) from protocols where protocol_UNID = ?")) ||
        !protocol.prepare(
            QStringLiteral("INSERT INTO protocols VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) ||
        !light.prepare(QStringLiteral("INSERT INTO lights (protocol_UNID, light_AUX, light_Q, light_L) "
                                      "VALUES (?, ?, ?, ?)"))) {
        *error = QStringLiteral("Could not prepare the protocol rows: %1 %2 %3")
                     .arg(databaseText(present), databaseText(protocol), databaseText(light));
        return false;
    }
    for (const BuiltInProtocol& p : protocols) {
        if (existing == ExistingRows::Keep) {
            present.bindValue(0, p.id);
            if (!present.exec() || !present.next()) {
                *error =
                    QStringLiteral("Could not look for protocol %1: %2").arg(p.id).arg(databaseText(present));
                return false;
            }
            const bool there = present.value(0).toLongLong() > 0;
            // Releases the result so `present` can run again for the next protocol.
            present.finish();
            if (there)
                continue;
        }
        // These 6 values, the timing and look values, and the last 3 must fill the 21 placeholders
        // in the table's column order. So timingAndLookValues must give 12.
        QVariantList values = {p.id, p.panelType, installTime, p.name, p.mode, p.comment};
        values += timingAndLookValues(p);
        values += QVariantList{int(p.steps.size()), p.preset ? 1 : 0, 0};
        for (int i = 0; i < values.size(); ++i)
            protocol.bindValue(i, values[i]);
        if (!protocol.exec()) {
            *error = QStringLiteral("Could not write protocol %1: %2").arg(p.id).arg(databaseText(protocol));
            return false;
        }
        // Each step becomes one lights row, inserted in list order. Its no-go flag is stored as 1
        // or 0.
        for (const ProtocolStep& step : p.steps) {
            light.bindValue(0, p.id);
            light.bindValue(1, step.noGo ? 1 : 0);
            light.bindValue(2, step.q);
            light.bindValue(3, step.l);
            if (!light.exec()) {
                *error = QStringLiteral("Could not write the steps of protocol %1: %2")
                             .arg(p.id)
                             .arg(databaseText(light));
                return false;
            }
        }
        // Counts protocols, not their step rows.
        if (written)
            ++*written;
    }
    return true;
}

} // namespace kez
