#pragma once
// Reads a batch's tests for the testing program report, in stored order.

#include "testing_report.h"

#include <QString>
#include <optional>
#include <vector>

namespace kez {

// The batch's tests on the named connection, ascending by test id (empty when it has none).
// Empty optional, with the database's text in *error, when the read fails.
std::optional<std::vector<BatchTest>> readBatchTests(const QString& connectionName, int batchId,
                                                     QString* error);

// The client's first name, a blank and the last name; empty when there is no such client.
QString readClientName(const QString& connectionName, int clientId);

} // namespace kez
