#pragma once
// The `batch` row a testing program's tests are tagged with.

#include <QString>
#include <optional>

namespace kez {

// Inserts a new batch row on the named connection and returns its id, taken from the insert
// itself (another bench process may insert its own batch at the same moment). Empty, with the
// database's text in *error, on failure.
std::optional<int> createBatch(const QString& connectionName, QString* error);

} // namespace kez
