#pragma once
// What the protocol and preset search windows share: the width cap of their grid columns
// and reading the chosen row's protocol id.

#include <QTableView>
#include <optional>

class QSqlQueryModel;

namespace kez {

// No column is drawn wider than this; a long description is cut.
constexpr int MaxProtocolColumnWidth = 250;

// Sizes the columns to their contents, then narrows any wider than the cap.
void fitProtocolColumns(QTableView& grid);

// The "ProtoID" of the row the operator is on, or none for an empty grid.
std::optional<int> chosenProtocolId(const QTableView& grid, const QSqlQueryModel& model);

} // namespace kez
