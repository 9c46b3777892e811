#pragma once
// Running one test body on both back ends: a data-driven "backend" column (a row "sqlite" and a
// row "server"), and the databases each row needs. The server rows share one throw-away server
// per test program, started on first use; each row gets a fresh installed database.

#include "installed_database.h"
#include "test_main.h"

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
                                            const QString& station = QStringLiteral("Room 1 训练室")) {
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

// A main() that runs every test function of `TestClass` twice: on SQLite, then on a throw-away
// server (skipped with the reason when the server programs are missing). The class takes the
// back end and the databases in its constructor and makes its installed database from them.
#define KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestClass, Application)                                               \
    int main(int argc, char** argv) {                                                                        \
        Application app(argc, argv);                                                                         \
        kez::InterfaceTranslation interfaceTranslation;                                                      \
        if (!kez::testing::installChineseInterface(interfaceTranslation))                                   \
            return 1;                                                                                        \
        int failures = 0;                                                                                    \
        for (const auto backend : {kez::testing::Backend::SQLite, kez::testing::Backend::Server}) {          \
            kez::testing::BackendDatabases databases;                                                        \
            TestClass test(backend, databases);                                                              \
            qInfo("=== %s: on %s", #TestClass,                                                               \
                  backend == kez::testing::Backend::SQLite ? "SQLite" : "the database server");              \
            failures += QTest::qExec(&test, argc, argv);                                                     \
        }                                                                                                    \
        return failures;                                                                                     \
    }
