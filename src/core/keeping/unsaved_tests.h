#pragma once
// Tests that `kezctl run` or the trainer finished but could not store: kept as JSON files in a
// folder beside the database until they are stored (by the trainer, or `kezctl store-unsaved`). A file holds
// every value the tests row and the results rows need, the time the test ended included.

#include "engine/bench_records.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kez {

class RootFolder;

// "<root>/kez database/unsaved tests".
QString unsavedTestsFolder(const RootFolder& root);

QByteArray unsavedTestToJson(const CompletedTest& test);
// Empty, with the reason in *error, for a file that is not such a test.
std::optional<CompletedTest> unsavedTestFromJson(const QByteArray& json, QString* error);

// Writes the test whole into a new file of `folder` (made when missing). Its path, or empty
// with the reason in *error.
QString keepUnsavedTest(const QString& folder, const CompletedTest& test, QString* error);

} // namespace kez
