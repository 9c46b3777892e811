#pragma once
// The change figures' rows of kez-bench results: how long the clinic norms of one protocol, one
// client's series with its change figures and a test's whole standing take to read on a large
// history, with and without the index they read by, and what that index costs a test save. On
// the SQLite file of the history and, when the server programs are installed, on a throw-away
// database server the history is migrated to.

#include "settings/root_folder.h"

#include <QString>

namespace kez::bench {

// Measures the history in `root` (SQLite) and, unless `withServer` is false, a server copy of
// it; prints the table. Returns an error text, empty on success.
QString measureChangeFigures(const RootFolder& root, qint64 tests, int runs, bool withServer);

} // namespace kez::bench
