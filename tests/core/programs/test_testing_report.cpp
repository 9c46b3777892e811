// The testing program report: the recount from stored tests, its aligned text and CSV lines,
// short batches, the percent rule, the export file name, and reading a batch back from the
// database.

#include "backend_databases.h"
#include "test_main.h"

#include "data/database.h"
#include "engine/bench_data.h"
#include "programs/batch_report_query.h"
#include "programs/batch_store.h"
#include "programs/testing_report.h"

#include <QtTest>

using namespace kez;

namespace {

// Every test built here shares one header (20 lights, client 12, admin "1", one timestamp), so the
// header lines checked below hold whichever test they come from; a proaction run keeps its go hits
// at 100.
BatchTest proaction(int total) {
    BatchTest test;
    test.lightCount = 20;
    test.clientId = 12;
    test.adminId = QStringLiteral("1");
    test.dateTime = QStringLiteral("2026-03-01 09:30:00");
    test.rtTotal = total;
    test.goHitsPercent = 100;
    return test;
}

// An attempt is a reaction run: its total is zero, and only its go-hit percent matters to the
// pass-or-fail rule.
BatchTest attempt(double percent) {
    BatchTest test = proaction(0);
    test.goHitsPercent = percent;
    return test;
}

// Proaction runs come first, then the attempts, in the order the program stores them: six
// self-paced runs, then the reaction attempts.
std::vector<BatchTest> batchOf(const std::vector<int>& totals, const std::vector<double>& attempts) {
    std::vector<BatchTest> tests;
    for (int total : totals)
        tests.push_back(proaction(total));
    for (double percent : attempts)
        tests.push_back(attempt(percent));
    return tests;
}

// Runs 1 and 2 are practice, so the report averages the last four: (9000+8600+8400+8000)/4 = 8500
// ms, and over 20 lights the first interval is 8500/20 = 425 ms.
const std::vector<int> WorkedTotals = {9800, 9400, 9000, 8600, 8400, 8000};

} // namespace

class TestTestingReport : public QObject {
    Q_OBJECT
private slots:
    void workedExampleAsTextAndCsv();
    void semicolonChangesOnlyTheCsv();
    void recount_data();
    void recount();
    void fileName_data();
    void fileName();
    void readsABatchBackInStoredOrder_data();
    void readsABatchBackInStoredOrder();

private:
    // Gives each backend row an installed database to work on; make() builds one per row.
    testing::BackendDatabases m_databases;
};

void TestTestingReport::workedExampleAsTextAndCsv() {
    const TestingReport report = buildTestingReport(
        QStringLiteral("Demo Client"), batchOf(WorkedTotals, {85, 90, 80, 70, 60, 75}), QStringLiteral(", "));
    QCOMPARE(report.clientId, 12);
    // A block passes when its attempts reach 80 %: 85/90/80 pass at 425 ms, so the interval drops
    // by 20 to 405 ms. Then 70/60/75 fail there, and the threshold is the last interval passed,
    // 425 ms.
    const QStringList expectedText = {
        "Client:                    Demo Client", "ClientID:                  12",
        "Lights:                    20",          "Panel:                     KEZ80",
        "AdminID:                   1",           "DateTime:                  2026-03-01 09:30:00",
        "Measurement 1 RT Total:    9000 ms",     "Measurement 2 RT Total:    8600 ms",
        "Measurement 3 RT Total:    8400 ms",     "Measurement 4 RT Total:    8000 ms",
        "Ave RT Total (20 lights):  8500 ms",     "TI Fixed set to:           425 ms",
        "Attempt 1:                 85 %",        "Attempt 2:                 90 %",
        "Attempt 3:                 80 %",        "TI Fixed set to:           405 ms",
        "Attempt 1:                 70 %",        "Attempt 2:                 60 %",
        "Attempt 3:                 75 %",        "Reaction time threshold:   425 ms",
    };
    QCOMPARE(report.textLines, expectedText);
    // The CSV starts with a heading and an empty line, puts the unit in the label instead of after
    // the value, and ends every line with CRLF.
    const QString expectedCsv = "Testing report exported from database using KEZ Professional v1.04\r\n"
                                "\r\n"
                                "Client:, Demo Client\r\n"
                                "ClientID:, 12\r\n"
                                "Lights:, 20\r\n"
                                "Panel:, KEZ80\r\n"
                                "AdminID:, 1\r\n"
                                "DateTime:, 2026-03-01 09:30:00\r\n"
                                "Measurement 1 RT Total (ms):, 9000\r\n"
                                "Measurement 2 RT Total (ms):, 8600\r\n"
                                "Measurement 3 RT Total (ms):, 8400\r\n"
                                "Measurement 4 RT Total (ms):, 8000\r\n"
                                "Ave RT Total for 20 lights (ms):, 8500\r\n"
                                "TI Fixed set to (ms):, 425\r\n"
                                "Attempt 1 (%):, 85\r\n"
                                "Attempt 2 (%):, 90\r\n"
                                "Attempt 3 (%):, 80\r\n"
                                "TI Fixed set to (ms):, 405\r\n"
                                "Attempt 1 (%):, 70\r\n"
                                "Attempt 2 (%):, 60\r\n"
                                "Attempt 3 (%):, 75\r\n"
                                "Reaction time threshold (ms):, 425\r\n";
    QCOMPARE(report.csvText, expectedCsv);
}

void TestTestingReport::semicolonChangesOnlyTheCsv() {
    // A comma in the client's name must not open a field of its own.
    const auto tests = batchOf(WorkedTotals, {85, 90, 80});
    const TestingReport comma = buildTestingReport(QStringLiteral("Smith, Jo"), tests, QStringLiteral(", "));
    const TestingReport semicolon =
        buildTestingReport(QStringLiteral("Smith, Jo"), tests, QStringLiteral("; "));
    QCOMPARE(semicolon.textLines, comma.textLines);
    // The text lines keep the name as given; only the CSV alters it.
    QCOMPARE(semicolon.textLines[0], QStringLiteral("Client:                    Smith, Jo"));
    // With ", " as the separator, the name's comma turns into a semicolon so it stays inside one
    // field.
    QVERIFY(comma.csvText.contains("Client:, Smith; Jo\r\n"));
    QVERIFY(semicolon.csvText.contains("Client:; Smith, Jo\r\n"));
    // Swapping the separator and the name's punctuation turns one CSV into the other, so nothing
    // else differs between them.
    QCOMPARE(QString(semicolon.csvText).replace("; ", ", ").replace("Smith, Jo", "Smith; Jo"), comma.csvText);
    // No label is followed by the comma separator once the semicolon is chosen.
    QVERIFY(!semicolon.csvText.contains(":, "));
}

void TestTestingReport::recount_data() {
    QTest::addColumn<int>("trials");
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<QList<double>>("attempts");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("lastLine");

    const QList<int> six(WorkedTotals.begin(), WorkedTotals.end());
    QTest::newRow("80 % is good") << 0 << six << QList<double>{80.0, 80.0, 80.0} << 16
                                  << "Reaction time threshold:   425 ms";
    // Just under 80 % fails every attempt, no block ever passes, and the threshold reads 0.
    QTest::newRow("79.99 % is poor") << 0 << six << QList<double>{79.99, 79.99, 79.99} << 16
                                     << "Reaction time threshold:   0 ms";
    // 85/60/85/60 leave the block at two passes of the three it needs; the fifth run passes it.
    // That gives 11 header and average lines, 1 interval line, 5 attempts and 1 threshold line, 18
    // in all.
    QTest::newRow("fifth attempt decides")
        << 0 << six << QList<double>{85, 60, 85, 60, 85} << 18 << "Reaction time threshold:   425 ms";
    // The failed block raises 425 to 445 ms, and the pass there sets the threshold: 11 + 4 + 4 + 1
    // = 20 lines.
    QTest::newRow("raised, then passed")
        << 0 << six << QList<double>{70, 60, 75, 85, 90, 80} << 20 << "Reaction time threshold:   445 ms";
    // Two attempts leave the block undecided, so there is no threshold line: 11 + 1 + 2 = 14.
    QTest::newRow("attempts never complete a block")
        << 0 << six << QList<double>{85, 60} << 14 << "Attempt 2:                 60 %";
    // With five runs only three count, too few to average: six header lines and three
    // measurements.
    QTest::newRow("five tests: no average") << 0 << QList<int>{9800, 9400, 9000, 8600, 8400}
                                            << QList<double>{} << 9 << "Measurement 3 RT Total:    8400 ms";
    // Both runs are practice, so only the six header lines remain.
    QTest::newRow("two tests: the header only") << 0 << QList<int>{9800, 9400} << QList<double>{} << 6
                                                << "DateTime:                  2026-03-01 09:30:00";
    // An empty batch yields no lines at all, not even the header.
    QTest::newRow("no tests: nothing") << 0 << QList<int>{} << QList<double>{} << 0 << QString();
}

void TestTestingReport::recount() {
    QFETCH(QList<int>, totals);
    QFETCH(QList<double>, attempts);
    QFETCH(int, lineCount);
    QFETCH(QString, lastLine);
    const TestingReport report = buildTestingReport(
        QStringLiteral("A"), batchOf({totals.begin(), totals.end()}, {attempts.begin(), attempts.end()}),
        QStringLiteral(", "));
    QCOMPARE(report.textLines.size(), lineCount);
    // QList::value returns an empty QString for index -1, which covers the no-tests row.
    QCOMPARE(report.textLines.value(lineCount - 1), lastLine);
    // The CSV has the same lines, plus the heading and the empty line.
    QCOMPARE(report.csvText.count("\r\n"), lineCount == 0 ? 0 : lineCount + 2);
}

void TestTestingReport::fileName_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("id first") << 0 << "Demo Client"
                              << "ClientID-12 Demo Client BatchID-7";
    QTest::newRow("name first") << 1 << "Demo Client"
                                << "Demo Client ClientID-12 BatchID-7";
    QTest::newRow("a slash stays out of the path") << 0 << "A/B"
                                                   << "ClientID-12 A-B BatchID-7";
}

void TestTestingReport::fileName() {
    QFETCH(int, naming);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Naming 0 puts the id first and 1 puts the name first; a slash in the name becomes a dash so
    // the name cannot form a directory.
    QCOMPARE(testingReportFileName(naming, 12, name, 7), expected);
}

void TestTestingReport::readsABatchBackInStoredOrder_data() {
    // Adds one row per database backend, each carrying the backend column fetched below.
    testing::addBackendRows();
}

// On the station's SQLite file and on a database server.
void TestTestingReport::readsABatchBackInStoredOrder() {
    QFETCH(testing::Backend, backend);
    KEZ_REQUIRE_BACKEND(m_databases, backend);
    const auto installed = m_databases.make(backend);
    QVERIFY2(installed->isValid(), qPrintable(installed->error()));
    const QString connection = QStringLiteral("report-test");
    QString error;
    QVERIFY2(openDatabase(connection, installed->databaseFile(), &error).isOpen(), qPrintable(error));
    {
        // Two batches created in a row get consecutive ids.
        const std::optional<int> first = createBatch(connection, &error);
        const std::optional<int> second = createBatch(connection, &error);
        QVERIFY2(first && second, qPrintable(error));
        QCOMPARE(*second, *first + 1);

        SqlBenchData data(connection);
        for (int i = 0; i < 7; ++i) {
            CompletedTest test;
            // Test 3 goes to the first batch, so the second batch holds six tests with totals
            // 1000, 2000, 3000, 5000, 6000 and 7000, in save order.
            test.batchId = i == 3 ? *first : *second; // one test of another batch in between
            test.clientId = QStringLiteral("1");
            test.adminId = QStringLiteral("1");
            test.lightCount = 10;
            test.mode = i < 6 ? 0 : 1;
            test.summary.total = 1000 * (i + 1);
            test.summary.goHits = 79.99f;
            // Each save gets its own timestamp, one second apart; the first one reads back as the
            // text checked below.
            QVERIFY(data.saveTest(test, 1772357400 + i).saved);
        }
        const auto tests = readBatchTests(connection, *second, &error);
        QVERIFY2(tests, qPrintable(error));
        QCOMPARE(tests->size(), std::size_t(6));
        QCOMPARE(tests->front().rtTotal, 1000);
        QCOMPARE(tests->back().rtTotal, 7000);
        QCOMPARE(tests->front().dateTime, QStringLiteral("2026-03-01 09:30:00"));
        // The client id saved as the text "1" reads back as the number 1.
        QCOMPARE(tests->front().clientId, 1);
        // The percent loses its fraction, so 79.99 gives 79, not 80.
        QCOMPARE(attemptPercent(tests->back().goHitsPercent), 79);
        QCOMPARE(readClientName(connection, 1), QStringLiteral("System Administrator"));
        // An unknown client reads as an empty name.
        QCOMPARE(readClientName(connection, 999), QString());
        // An unknown batch reads as an empty list rather than an error, so the optional can be
        // dereferenced directly.
        QVERIFY(readBatchTests(connection, 999, &error)->empty());
    }
    // The braces close before this line, so the SqlBenchData and the read results tied to the
    // connection are gone before it is closed.
    closeDatabase(connection);
}

KEZ_TEST_GUILESS_MAIN(TestTestingReport)
#include "test_testing_report.moc"
