#pragma once
// The open format of a stored test for other tools (a spreadsheet, a notebook, a club's own
// database): every `tests` field by its column name, the client, the local time of saving
// in ISO form beside the stored number, and, for one test, every step. README.md documents
// the layout; change both together.

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kez {

// One test with its steps; nothing when the id is not stored (or on failure, with *error).
std::optional<QJsonObject> storedTestJson(const QSqlDatabase& db, qint64 testId, QString* error);

struct StoredTestListing {
    std::optional<qint64> clientId;
    std::optional<int> mode;           // 0..7
    std::optional<qint64> createdFrom; // stored seconds (local wall-clock)
};

// The tests that match, by ascending id, without their steps. Nothing on failure (*error).
std::optional<QJsonArray> storedTestsJson(const QSqlDatabase& db, const StoredTestListing& listing,
                                          QString* error);

// The listing's columns for a CSV file, and one test object's values in that order.
QStringList storedTestListingHeadings();
QStringList storedTestListingRow(const QJsonObject& test);

} // namespace kez
