#pragma once
// Tests that `kezctl run` or the trainer finished but could not store: kept as JSON files in a
// folder beside the database until they are stored (by the trainer, or `kezctl store-unsaved`). A file holds
// every value the tests row and the results rows need, the time the test ended included, and the
// test's identity (CompletedTest::keptId), which the save records with the test: a file left
// behind after its test was stored (a program killed between the commit and the removal) is
// recognised and never stored twice. Files kept before identities existed have none.

#include "engine/bench_records.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kez {

class RootFolder;

// "<root>/kez database/unsaved tests".
QString unsavedTestsFolder(const RootFolder& root);

QByteArray unsavedTestToJson(const CompletedTest& test);
// Every field is read with its type and range checked (a number must be a JSON integer in its
// range, an id the text of a whole number); a missing, unknown or wrongly typed field gives an
// empty result, with the reason naming the field in *error. Whether the values make a test a
// bench could have finished is kept_test_check.h's question.
std::optional<CompletedTest> unsavedTestFromJson(const QByteArray& json, QString* error);

// No kept test comes near this size (one of 9,999 steps takes about 1 MB).
inline constexpr qint64 MaxKeptFileBytes = 8 * 1024 * 1024;
// Reads a kept file: one larger than MaxKeptFileBytes is refused without being read whole.
std::optional<CompletedTest> readKeptTestFile(const QString& path, QString* error);

// A new identity for a kept test.
QString newKeptTestId();

// Writes the test whole into a new file of `folder` (made when missing), with a new identity
// unless it has one. Its path, or empty with the reason in *error.
QString keepUnsavedTest(const QString& folder, const CompletedTest& test, QString* error);

} // namespace kez
