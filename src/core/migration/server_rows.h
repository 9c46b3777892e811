#pragma once
// Writing copied rows into the server inside the migration's transaction: ids taken from the
// table's own identity sequence (so no station saving at the same moment can get the same id),
// and whole rows inserted many to a statement. A statement the server refuses is tried again
// row by row, so the error names the row of the file that could not be stored.

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

namespace kez {

// `count` new ids of `table`'s identity column `idColumn`, ascending, so that copied rows keep
// their order (a client's tests are read in id order, which is the order they were run).
std::optional<QList<qint64>> reserveServerIds(QSqlDatabase db, const QString& table, const QString& idColumn,
                                              int count, QString* error);

class ServerRowWriter {
public:
    ServerRowWriter(QSqlDatabase db, QString table, int columnCount);

    // Queues a whole row (every column, in storage order); `label` names it for an error
    // ("tests row 17 of the file"). Writes a statement whenever enough rows are queued.
    bool add(const QVariantList& row, const QString& label, QString* error);
    // Writes what is queued.
    bool flush(QString* error);
    qint64 written() const { return m_written; }
    // Rows per statement: as many as keep a statement near 2,000 values.
    int rowsPerStatement() const { return m_rowsPerStatement; }

private:
    bool insert(QSqlQuery& query, const QList<QVariantList>& rows, QString* error);
    bool findFaultyRow(QString* error);
    QString statementFor(int rows) const;

    QSqlDatabase m_db;
    QString m_table;
    int m_columns;
    int m_rowsPerStatement;
    QSqlQuery m_full;
    bool m_fullPrepared = false;
    QList<QVariantList> m_rows;
    QStringList m_labels;
    qint64 m_written = 0;
};

} // namespace kez
