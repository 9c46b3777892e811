/*
 * Checks that StoredTestReader reads a stored test's summary cells and result steps, and that
 * analyseTest turns them into a title, step rows, colour swatches and a panel list. It also checks
 * that a missing id reads as an empty test, that the reader walks forward and backward through one
 * client's tests, and that a database without tables reports an error. initTestCase runs before
 * the other cases on each backend. It installs a database, adds two clients and four tests, and
 * keeps their ids in m_tests, which the later cases read.
 */
#include "backend_databases.h"
#include "data/database.h"
#include "reports/stored_test.h"
#include "reports/test_analysis.h"
#include "stored_test_rows.h"

#include <QGuiApplication>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

// Every case runs on SQLite and on a database server (see the main below).
class TestStoredTest : public QObject {
    Q_OBJECT

    Backend m_backend;
    BackendDatabases& m_databases;
    std::unique_ptr<InstalledDatabase> m_installed;
    QSqlDatabase m_db;
    // Id of the first client, whose tests are m_tests[0], m_tests[2] and m_tests[3].
    qint64 m_client = 0;
    std::vector<qint64> m_tests; // client, other client, client, client

public:
    TestStoredTest(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        m_installed = m_databases.make(m_backend);
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        QString error;
        m_db = openDatabase("stored", m_installed->databaseFile(), &error);
        QVERIFY2(m_db.isOpen(), qPrintable(error));
        // The apostrophe in the surname must come back unchanged in the "Client" cell and in the
        // analysis title.
        m_client = addClient(m_db, "Mia", "O'Lund");
        const qint64 other = addClient(m_db, "Ola", "Berg");
        // The other client's test sits between the first and third, so stepping through m_client's
        // tests must skip m_tests[1].
        for (qint64 client : {m_client, other, m_client, m_client}) {
            TestRow row;
            row.clientId = client;
            row.panelType = 2;
            // The semicolon and quotes must survive the store and the read unchanged, as the
            // "Comment" check confirms.
            row.comment = "fast; 'quoted'";
            row.rtMin = 380;
            row.rtAve = 400;
            row.rtMax = 420;
            row.goColour = 3;
            // The analysis reads this value back as the go swatch QColor(1, 128, 255) and as the
            // "RGB G1" panel entry "1:128:255".
            row.goCustom1 = 0x00FF8001;
            row.results = {{0, 1, 2, 420, 0}, {1, 2, 15, 0, 0}};
            m_tests.push_back(addStoredTest(m_db, row));
            QVERIFY(m_tests.back());
        }
    }

    void readsTheSummaryAndTheSteps() {
        QString error;
        const auto test = StoredTestReader(m_db).read(m_tests[0], &error);
        QVERIFY2(test, qPrintable(error));
        QVERIFY(test->found);
        QCOMPARE(test->cell("Client"), QStringLiteral("Mia O'Lund"));
        QCOMPARE(test->cell("Panel"), QStringLiteral("KEZ32L"));
        QCOMPARE(test->cell("Test Mode"), QStringLiteral("Reactive"));
        QCOMPARE(test->integer("RT Max"), 420);
        QCOMPARE(test->cell("Go Col"), QStringLiteral("G1"));
        QCOMPARE(test->cell("Comment"), QStringLiteral("fast; 'quoted'"));
        QCOMPARE(int(test->steps.size()), 2);
        // The second result row reads as a no-go step, which the analysis shows with an "N"
        // prefix, as in "N2,15".
        QVERIFY(test->steps[1].isNoGo());

        const TestAnalysis analysis = analyseTest(*test, {});
        QCOMPARE(analysis.title, QStringLiteral("可视化分析: Mia O'Lund"));
        QCOMPARE(analysis.steps[0], (QStringList{"1", "1,2", "420", "0"}));
        QCOMPARE(analysis.steps[1], (QStringList{"2", "N2,15", "0", "0"}));
        QCOMPARE(*analysis.swatches.go, QColor(1, 128, 255));
        QCOMPARE(*analysis.swatches.noGo, QColor(255, 0, 0));
        const auto rgb = std::find_if(analysis.panel.begin(), analysis.panel.end(),
                                      [](const auto& p) { return p.first == "RGB G1"; });
        QCOMPARE(rgb->second, QStringLiteral("1:128:255"));
        QCOMPARE(int(analysis.panel.size()), 27);
    }

    // An id that no longer exists reads as an empty test, never an error.
    void aMissingTestIsEmpty() {
        // With no error pointer, a missing id still returns a test whose found flag is false.
        const auto test = StoredTestReader(m_db).read(9999);
        QVERIFY(test);
        QVERIFY(!test->found);
        QCOMPARE(test->integer("RT Min"), 0);
        QVERIFY(test->steps.empty());
        const TestAnalysis analysis = analyseTest(*test, {});
        QCOMPARE(analysis.title, QStringLiteral("可视化分析: "));
        QVERIFY(analysis.steps.empty());
    }

    void stepsThroughTheClientsTests() {
        const StoredTestReader reader(m_db);
        QCOMPARE(*reader.lastTestId(), m_tests[3]);
        QCOMPARE(*reader.nextTestOfClient(m_client, m_tests[0]), m_tests[2]);
        QCOMPARE(*reader.previousTestOfClient(m_client, m_tests[3]), m_tests[2]);
        QCOMPARE(*reader.previousTestOfClient(m_client, m_tests[2]), m_tests[0]);
        // A result of 0 means the client has no further test in that direction.
        QCOMPARE(*reader.nextTestOfClient(m_client, m_tests[3]), qint64(0));
        QCOMPARE(*reader.previousTestOfClient(m_client, m_tests[0]), qint64(0));
    }

    void aBrokenDatabaseIsReported() {
        QTemporaryDir dir;
        // A separate named connection on a new file with no tables, kept apart from the fixture's
        // connection.
        QSqlDatabase empty = QSqlDatabase::addDatabase("QSQLITE", "empty");
        empty.setDatabaseName(dir.filePath("empty.db"));
        QVERIFY(empty.open());
        QString error;
        // The read fails on the table-less file, returning an empty result and filling the error
        // text.
        QVERIFY(!StoredTestReader(empty).read(1, &error));
        QVERIFY(!error.isEmpty());
        empty.close();
        // The handle is cleared before removeDatabase, because Qt warns when a connection is
        // removed while still in use.
        empty = QSqlDatabase();
        QSqlDatabase::removeDatabase("empty");
    }
};

// Runs every case once on SQLite and once on a database server.
KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestStoredTest, QGuiApplication)
#include "test_stored_test.moc"
