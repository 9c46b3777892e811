#pragma once
// What the bench reads from and writes to the database: a protocol onto the bench, a client's
// name, and a finished test with its results. The SQL implementation works on one named
// connection, on the thread that owns it.

#include "bench_records.h"

#include <QString>
#include <optional>

namespace kez {

class BenchData {
public:
    virtual ~BenchData() = default;
    // The protocol and its steps; empty when the id has no row (or on error, with *error set).
    virtual std::optional<ProtocolRecord> readProtocol(const QString& protocolId, QString* error) = 0;
    // First name, a blank and last name; empty when the id has no row (or on error).
    virtual std::optional<QString> readClientName(const QString& clientId, QString* error) = 0;
};

// The result of writing a finished test.
struct SaveOutcome {
    bool saved = false;
    int testId = 0;
    QString error; // why nothing was stored
    // A kept test whose identity the database holds already: nothing was written, and testId is
    // the test stored earlier (a save cut short between its commit and the removal of its file).
    bool alreadyStored = false;
    // The database refused the test's own values (see SqlDialect::refusesValues): trying it again
    // stores nothing, whereas a database that is away or locked may take it later.
    bool refused = false;
    // A refused test that is safe in a kept file, left there for the operator to look at: the
    // save queue lets go of it, so it never holds up the tests behind it (UnsavedTestKeeper).
    bool setAside = false;
};

class SqlBenchData final : public BenchData {
public:
    explicit SqlBenchData(QString connectionName) : m_connectionName(std::move(connectionName)) {}

    std::optional<ProtocolRecord> readProtocol(const QString& protocolId, QString* error) override;
    std::optional<QString> readClientName(const QString& clientId, QString* error) override;
    // Whether `batch` holds the row; empty, with *error set, when it could not be read.
    std::optional<bool> batchExists(int batchId, QString* error);

    // Writes the `tests` row and one `results` row per step in one transaction; the test id
    // comes from the insert itself. On any failure nothing is stored. A kept test (keptId set)
    // records its identity in the same transaction, and one whose identity is stored already
    // is not stored again (see SaveOutcome::alreadyStored).
    SaveOutcome saveTest(const CompletedTest& test, qint64 creationSeconds);

    // How many tests of the protocol the client has stored (the practice a simulated athlete
    // that learns has had). Empty, with the database's text in *error, when it cannot be read.
    std::optional<qint64> storedTestCount(const QString& clientId, const QString& protocolId, QString* error);

private:
    QString m_connectionName;
};

} // namespace kez
