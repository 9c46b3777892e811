#pragma once
// Running one test body on both back ends: a data-driven "backend" column (a row "sqlite" and a
// row "server"), and the databases each row needs. The server rows share one throw-away server
// per test program, started on first use; each row gets a fresh installed database.

#include "installed_database.h"

#include <QtTest>
#include <memory>

namespace kez::testing {

enum class Backend { SQLite, Server };

// Adds the "backend" column with a row per back end, for a data-driven test that runs its body
// on both. Call from the test's _data function before adding its own columns' rows, or use
// addBackendRows for tests without other columns.
inline void addBackendRows() {
    QTest::addColumn<Backend>("backend");
    QTest::newRow("sqlite") << Backend::SQLite;
    QTest::newRow("server") << Backend::Server;
}

// Owns the server shared by a test program's server rows (started on first use) and makes the
// installed database for the row's back end. A server row is skipped with the reason when the
// server programs are missing.
class BackendDatabases {
public:
    std::unique_ptr<InstalledDatabase> make(Backend backend,
                                            const QString& station = QStringLiteral("station-1")) {
        if (backend == Backend::SQLite)
            return std::make_unique<InstalledDatabase>();
        return std::make_unique<InstalledDatabase>(server(), station);
    }

    ThrowawayServer& server() {
        if (!m_server)
            m_server = std::make_unique<ThrowawayServer>();
        return *m_server;
    }

    // Empty when the row can run; else why it cannot (a missing server is a skip, not a failure).
    QString skipReason(Backend backend) {
        if (backend == Backend::SQLite)
            return {};
        return server().skipReason();
    }

private:
    std::unique_ptr<ThrowawayServer> m_server;
};

} // namespace kez::testing

Q_DECLARE_METATYPE(kez::testing::Backend)

// Skips a server row when the server programs are missing, fails when the server would not start.
#define KEZ_REQUIRE_BACKEND(databases, backend)                                                              \
    do {                                                                                                     \
        const QString kezSkip = (databases).skipReason(backend);                                             \
        if (!kezSkip.isEmpty())                                                                              \
            QSKIP(qPrintable(kezSkip));                                                                      \
        if ((backend) == kez::testing::Backend::Server)                                                      \
            QVERIFY2((databases).server().isRunning(), qPrintable((databases).server().error()));            \
    } while (false)
