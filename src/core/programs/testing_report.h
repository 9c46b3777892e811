#pragma once
// The testing program report of one batch, written twice from the stored tests: as aligned
// text (labels padded to 27 characters, so the values start in column 28) and as CSV lines.
// It recounts the program: the four measured proaction totals and their average, the starting
// interval, every reaction attempt with its go-hit percentage (good from 80 %), each interval
// change and the threshold (the last interval of a block with three good attempts; 0 when
// none had).

#include "reports/csv_writer.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kez {

// What the report needs of one stored test of the batch.
struct BatchTest {
    int lightCount = 0;
    int clientId = 0;
    int panelType = 0;
    QString adminId;  // test_SPARE_INT as stored
    QString dateTime; // the creation time as "yyyy-MM-dd hh:mm:ss" (UTC, as the database gives it)
    int rtTotal = 0;  // whole-test time of a self-paced run
    double goHitsPercent = 0;
};

struct TestingReport {
    int clientId = 0;
    QStringList textLines;
    QString csvText; // CR LF line ends
};

// `tests` in stored order (ascending test id). `separator` is ", " or "; ".
TestingReport buildTestingReport(const QString& clientName, const std::vector<BatchTest>& tests,
                                 const QString& separator);

// An attempt's go-hit percentage as the report counts it: the whole percent below the stored
// value, so 79.99 % is 79 and poor, exactly as the program judged it (good from 80.0 %).
int attemptPercent(double goHitsPercent);

// The export's file name (without ".csv") by the settings' ExportFileNaming (0: id first).
// Made safe as one file name (safeFileName).
QString testingReportFileName(int exportFileNaming, int clientId, const QString& clientName, int batchId);

} // namespace kez
