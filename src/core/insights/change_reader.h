#pragma once
// Reading the change figures and the clinic norms from the stored tests, on SQLite and on the
// database server, with few statements: a client's series is one statement, a protocol's norms
// one, and a test's whole standing (its row, its series, its protocol's norms) three.
//
// The windows call standing(): one call gives a test's figures with every text they show.
//
// A series' statement also pools the protocol's other series (real_change.h): the protocol's
// tests are grouped in the database and only the client's rows come back.

#include "insights/change_texts.h"
#include "insights/clinic_norms.h"
#include "insights/real_change.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace kez {

// One client's series of one protocol with the figures at each of its tests.
struct SeriesChange {
    qint64 clientId = 0;
    qint64 protocolId = 0;
    std::vector<ChangeFigures> tests; // in series order

    // The figures at a test of the series; nullptr when it is not in the series.
    const ChangeFigures* find(qint64 testId) const;
    // The figures at the series' last test; nullptr for an empty series.
    const ChangeFigures* last() const;
};

struct StandingOptions {
    NormFilter norms;                  // which clients the test is compared with
    std::vector<qint64> baselineTests; // empty: the first three of the series
};

// A stored test's change against its baseline and its place among its protocol's clients.
struct TestStanding {
    bool found = false; // false: no such test is stored (the rest is empty)
    qint64 testId = 0;
    qint64 clientId = 0;
    qint64 protocolId = 0;
    double rtAve = 0;
    SeriesExclusion exclusion = SeriesExclusion::None;
    std::optional<ChangeFigures> change; // when the test belongs to its client's series
    ClinicNorms norms;                   // its protocol's clients that pass the filter
    // In a series: the client's median over the series up to the test among the other clients.
    std::optional<ClientStanding> client;
    // In a series, with enough clients: the test's own RT Ave among all the norms' clients, its
    // client counted among them (the single test's figure).
    std::optional<double> fasterThanPercent;

    // What a window shows. A test outside any series has `exclusionText` and the norms'
    // percentiles only (its time is not compared with the clinic).
    ChangeTexts changeTexts;
    NormTexts normTexts;
    QString exclusionText;
};

class ChangeReader {
public:
    explicit ChangeReader(QSqlDatabase db) : m_db(std::move(db)) {}

    // The series' tests in series order. Empty on failure, with the database's text in *error.
    std::optional<std::vector<SeriesPoint>> seriesPoints(qint64 clientId, qint64 protocolId,
                                                         QString* error) const;
    // The same with the protocol's pooled variation at each test's time of saving, in one
    // statement that groups the protocol's series in the database.
    std::optional<std::vector<SeriesPoint>> pooledSeriesPoints(qint64 clientId, qint64 protocolId,
                                                               QString* error) const;
    // The series with its figures; `baselineTests` as for changeAlongSeries (a named test that
    // is not in the series is an error).
    std::optional<SeriesChange> series(qint64 clientId, qint64 protocolId,
                                       const std::vector<qint64>& baselineTests, QString* error) const;

    // Every series test of the protocol with its client's gender and birth date.
    std::optional<std::vector<NormTest>> normTests(qint64 protocolId, QString* error) const;
    std::optional<ClinicNorms> norms(qint64 protocolId, const NormFilter& filter, QString* error) const;

    // Everything about one test; empty only on a database failure (or a baseline test that is
    // not in the test's series), with the reason in *error.
    std::optional<TestStanding> standing(qint64 testId, const StandingOptions& options, QString* error) const;

private:
    QSqlDatabase m_db;
};

// The index the norms' statement reads a protocol's tests by (the series' statement uses it
// too). New databases get it from the schema; this makes it on a SQLite file installed before
// (a server database gets it from its installer). Returns the database's text when it could
// not be made (a read-only file): the figures are still right, only slower on a large history.
QString ensureChangeIndex(const QSqlDatabase& db);
inline constexpr const char* ChangeIndexStatement =
    "CREATE INDEX IF NOT EXISTS tests_by_protocol ON tests (protocol_UNID, client_UNID, test_RT_AVE, "
    "test_CREATION, test_PROTOCOL_MOD, batch_UNID)";

} // namespace kez
