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
#include <QVariant>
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

struct ListingColumns;
class JsonTextWriter;

// One test of a listing, as its page read it: the `tests` row, its client's name and its mode's
// name. Valid while the visit that hands it over runs.
class ListedTest {
public:
    ListedTest(const ListingColumns& columns, const QVariant* values)
        : m_columns(columns), m_values(values) {}

    qint64 id() const;
    // The test's object without its steps (storedTestJson adds them).
    QJsonObject json() const;
    // The same object's text as QJsonDocument writes it, without building the object: the
    // listing of a long history is written this way.
    void writeJson(JsonTextWriter& json) const;
    // The test's cells for people and spreadsheets (kezctl tests' table and CSV), in the order of
    // storedTestListingHeadings(): the date and numbers as the results grid shows them.
    QStringList listingCells() const;

private:
    const QVariant& value(int column) const;

    const ListingColumns& m_columns;
    const QVariant* m_values;
};

// The tests that match, by ascending id, without their steps, handed to `visit` a page at a
// time (keyset pages on the id): each page's statement is finished before its tests are handed
// on, so another bench can save while the caller writes. Returns the database's text on
// failure (the tests visited so far stay visited), empty on success.
QString forEachStoredTest(const QSqlDatabase& db, const StoredTestListing& listing,
                          const std::function<void(const ListedTest& test)>& visit,
                          int pageSize = StoredTestPageSize);

// The tests that match, by ascending id, without their steps. Nothing on failure (*error).
std::optional<QJsonArray> storedTestsJson(const QSqlDatabase& db, const StoredTestListing& listing,
                                          QString* error);

// The headings of the listing's cells for people (ListedTest::listingCells).
QStringList storedTestListingHeadings();

} // namespace kez
