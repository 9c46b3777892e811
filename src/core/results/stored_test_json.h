#pragma once
// The open format of a stored test for other tools (a spreadsheet, a notebook, a club's own
// database): every `tests` field by its column name, the client, the local time of saving
// in ISO form beside the stored number, and, for one test, every step, its visual field and
// its change figures. README.md documents the layout; change both together.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace kez {

// One test with its steps; nothing when the id is not stored (or on failure, with *error).
std::optional<QJsonObject> storedTestJson(const QSqlDatabase& db, qint64 testId, QString* error);

struct StoredTestListing {
    std::optional<qint64> clientId;
    std::optional<int> mode;           // 0..7
    std::optional<qint64> createdFrom; // stored seconds (local wall-clock)
};

// Tests a page of the listing reads at a time: memory holds one page whatever the history.
inline constexpr int StoredTestPageSize = 1000;

// The tests that match, by ascending id, without their steps, handed to `visit` a page at a
// time (keyset pages on the id): each page's statement is finished before its tests are handed
// on, so another bench can save while the caller writes. Returns the database's text on
// failure (the tests visited so far stay visited), empty on success.
QString forEachStoredTest(const QSqlDatabase& db, const StoredTestListing& listing,
                          const std::function<void(const QJsonObject& test)>& visit,
                          int pageSize = StoredTestPageSize);

// The tests that match, by ascending id, without their steps. Nothing on failure (*error).
std::optional<QJsonArray> storedTestsJson(const QSqlDatabase& db, const StoredTestListing& listing,
                                          QString* error);

// A JSON array written an element at a time, byte for byte the indented text QJsonDocument
// gives for the whole array: a listing of a million tests is written without being held.
class JsonArrayStream {
public:
    // The text that puts `object` next in the array (the opening bracket before the first).
    QByteArray element(const QJsonObject& object);
    // The text that ends the array (the whole empty array when nothing was added).
    QByteArray finish() const;

private:
    bool m_started = false;
};

// The listing's columns for people and spreadsheets (kezctl tests' table and CSV), and one test
// object's values in that order: the date and numbers as the results grid shows them.
QStringList storedTestListingHeadings();
QStringList storedTestListingRow(const QJsonObject& test);

} // namespace kez
