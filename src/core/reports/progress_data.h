#pragma once
// A client's stored tests as the progress report lists them, each with the histogram of its
// Go strike times and its left - right effect, read in two statements however many tests
// the client has.

#include "insights/field_statistics.h"
#include "reports/analysis_charts.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kez {

struct ProgressEntry {
    QString dateTime;
    qint64 batchId = 0;
    qint64 testId = 0;
    qint64 protocolId = 0;
    int mode = 0;
    int lightCount = 0;
    int rtAve = 0;
    int rtMax = 0;
    int rtMin = 0;
    bool show = false; // the tick: tests without any hit start unticked
    // Go strikes (reaction time above 0) counted into 4 ms bins, 0 < bin < 300.
    std::array<int, HistogramBins> histogram{};
    // The visual field's left - right effect with its 97.5% interval (ms); nothing when a half
    // has too few hits or the protocol's lights do not separate left from upper.
    std::optional<FieldEstimate> leftRight;
};

// The list's modality name of a stored mode code ("Proactive", "Reactive", ...).
QString modalityName(int mode);

// Reads the client's tests in the order of testing, narrowed by the mode filter.
std::optional<std::vector<ProgressEntry>> readProgressEntries(QSqlDatabase db, qint64 clientId,
                                                              int filterIndex, QString* error = nullptr);

// The client's first name, a blank and the last name; nothing when the statement fails, an
// empty text when there is no such client.
std::optional<QString> clientName(QSqlDatabase db, qint64 clientId, QString* error = nullptr);

// The protocol's stored name; nothing when the statement fails, an empty text when there is no
// such protocol.
std::optional<QString> protocolName(QSqlDatabase db, qint64 protocolId, QString* error = nullptr);

} // namespace kez
