#pragma once
// The per-test CSV file of the results window: the test's summary and the times of every step.

#include "engine/bench_records.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kez {

// The file name of a test's export, without folder and extension, for the settings' naming
// choice: 0 "ClientID-12 Demo Client TestID-345", 1 "Demo Client ClientID-12 TestID-345".
// Made safe as one file name (safeFileName): a "/" in a client's name writes no sub-folder.
QString exportFileName(int namingChoice, const QString& clientId, const QString& client,
                       const QString& testId);

// What the per-test file needs beyond the grid row.
struct StoredTestSteps {
    QString adminId;               // test_SPARE_INT as text
    std::vector<StepResult> steps; // in stored order
};

// Reads the administrator and the steps of a test. Returns SQLite's text on failure.
std::optional<StoredTestSteps> readTestSteps(const QSqlDatabase& db, qint64 testId, QString* error);

// The per-test file. `cell` gives the row's text under a standard heading (the grid's cells).
// The light data starts at line 40 and ends at line #Lights + 39, as lines 36 and 37 say.
QByteArray buildTestFile(const std::function<QString(const QString& heading)>& cell,
                         const StoredTestSteps& stored, const QString& separator);

} // namespace kez
