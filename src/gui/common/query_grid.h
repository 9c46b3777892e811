#pragma once
// Feeding a read-only grid from a query, as the search windows do.

#include "data/bound_statement.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace kez {

// A read-only grid that selects whole rows, one at a time.
inline void makeReadOnlyRowGrid(QTableView& grid, QSqlQueryModel& model) {
    grid.setModel(&model);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.verticalHeader()->hide();
}

// Runs `statement` into the grid's model and makes the first row current. On failure the
// grid is left empty and SQLite's text is returned; empty on success.
inline QString feedGrid(QTableView& grid, QSqlQueryModel& model, const QSqlDatabase& db,
                        const BoundStatement& statement) {
    QSqlQuery query(db);
    QString error = db.isOpen() ? execBound(query, statement) : QStringLiteral("The database is not open.");
    if (!error.isEmpty()) {
        model.clear();
        return error;
    }
    model.setQuery(std::move(query));
    if (model.lastError().isValid()) {
        error = model.lastError().text();
        model.clear();
        return error;
    }
    // Read every row now: a statement left half-read keeps SQLite's read lock on the file,
    // and the other connections (the bench's test save, a second bench) could not commit.
    while (model.canFetchMore())
        model.fetchMore();
    if (model.rowCount() > 0)
        grid.setCurrentIndex(model.index(0, 0));
    return {};
}

// The row the operator is on (the first when none was clicked), or -1 for an empty grid.
inline int currentGridRow(const QTableView& grid, const QSqlQueryModel& model) {
    if (model.rowCount() == 0)
        return -1;
    const QModelIndex current = grid.currentIndex();
    return current.isValid() ? current.row() : 0;
}

} // namespace kez
