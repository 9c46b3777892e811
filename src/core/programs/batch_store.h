#pragma once
// The `batch` row a testing program's tests are tagged with.

#include <QString>
#include <optional>

namespace kez {

// Inserts a new batch row on the named connection and returns its id, taken from the insert
// itself (another bench process may insert its own batch at the same moment). Empty, with the
// database's text in *error, on failure.
std::optional<int> createBatch(const QString& connectionName, QString* error);

// Removes the batch row when no stored test carries its id (a program that failed before its
// first run was stored), so no empty batch is left for the reports to find. False, with the
// database's text in *error, when the removal failed.
bool removeBatchIfEmpty(const QString& connectionName, int batchId, QString* error);

} // namespace kez
