/*
 * Free helpers for a protocol grid: fitting the columns, capped at MaxProtocolColumnWidth, and
 * reading ProtoID from the current row.
 */
#include "protocols/protocol_grid.h"

#include "common/query_grid.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace kez {

void fitProtocolColumns(QTableView& grid) {
    grid.resizeColumnsToContents();
    // The model check means a grid with no model is only resized.
    for (int column = 0; grid.model() && column < grid.model()->columnCount(); ++column) {
        if (grid.columnWidth(column) > MaxProtocolColumnWidth)
            grid.setColumnWidth(column, MaxProtocolColumnWidth);
    }
}

std::optional<int> chosenProtocolId(const QTableView& grid, const QSqlQueryModel& model) {
    const int row = currentGridRow(grid, model);
    if (row < 0)
        return std::nullopt;
    return model.record(row).value(QStringLiteral("ProtoID")).toInt();
}

} // namespace kez
