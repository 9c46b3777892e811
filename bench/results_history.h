#pragma once
// A synthetic clinic history for the results benchmarks: realistic clients, administrators,
// designed protocols and N stored tests of 20 steps each, written straight through SQLite into
// an installed database. Among them one client with 2,000 tests and some tests of 999 steps,
// for the analysis benchmarks.

#include <QString>
#include <cstdint>

namespace kez::bench {

struct HistoryShape {
    std::int64_t tests = 100000;
    int heavyClientTests = 2000; // tests of the one busy client
    int longTests = 10;          // tests of 999 steps
    std::uint32_t seed = 7;
};

struct History {
    qint64 heavyClientId = 0;
    qint64 typicalClientId = 0;
    QString error; // empty on success
};

// Fills the installed database file with the history.
History makeHistory(const QString& databaseFile, const HistoryShape& shape);
// The busy and a typical client of a history made earlier.
History historyIn(const QString& databaseFile);

} // namespace kez::bench
