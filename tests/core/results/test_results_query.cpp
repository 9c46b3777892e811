/*
 * Tests the results listing, where a table model runs a filtered, sorted statement over stored
 * tests and reads it in pages. Each filter case in the data table is checked four ways: reading
 * every page, reading two-row pages, running the one statement from buildResultsQuery, and
 * counting rows. The other cases cover paging around equal and missing sort values, extra columns,
 * cell text, number formatting, skipping a repeated statement, keeping rows after a failure, and
 * index use. All cases share the fixture built in initTestCase, including its connection and the
 * test and client ids the expected lists name. Cases that update, add or rename data write it back
 * at their end.
 */
#include "results/grid_text.h"
#include "results/results_indexes.h"
#include "results/results_table_model.h"

#include "results_fixture.h"

#include <QtTest>
#include <cmath>
#include <random>

using namespace kez;
using namespace kez::testing;

namespace {

// The connection name used by the fixture and by every model built here; cleanupTestCase closes
// it.
const QString Connection = QStringLiteral("results-query");

// The TestID column of every row the filter lists, reading all pages.
QStringList testIds(const ResultsFilter& filter, int pageSize = ResultsTableModel::DefaultPageSize) {
    // The model reads nothing until refresh; fetchAll then pulls the remaining pages, so rowCount
    // covers every matching row.
    ResultsTableModel model(Connection);
    model.setPageSize(pageSize);
    const ResultsTableModel::Refresh refresh = model.refresh(filter);
    if (!refresh.error.isEmpty())
        return {QStringLiteral("ERROR: ") + refresh.error};
    const QString error = model.fetchAll();
    if (!error.isEmpty())
        return {QStringLiteral("ERROR: ") + error};
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.cell(row, QStringLiteral("TestID"));
    return ids;
}

// The same list from one statement without the lookup of matching clients and without pages.
QStringList testIdsInOneStatement(const ResultsFilter& filter) {
    const QSqlDatabase db = QSqlDatabase::database(Connection);
    QSqlQuery query(db);
    // execBound binds the values the builder collected, and with no page limit passed the query
    // yields every row in one pass.
    const QString error = execBound(query, buildResultsQuery(filter, SqlDialect::of(db)));
    if (!error.isEmpty())
        return {QStringLiteral("ERROR: ") + error};
    QStringList ids;
    while (query.next())
        ids << query.value("TestID").toString();
    return ids;
}

} // namespace

// Every case runs on SQLite and on a database server (see the main below).
class TestResultsQuery : public QObject {
    Q_OBJECT

    Backend m_backend;
    // A reference, so the databases object handed in by the main must outlive this test object.
    BackendDatabases& m_databases;
    ResultsFixture m_fixture;

    // Ids are compared as decimal text, the form both the TestID cell and the filter's client and
    // administrator fields use.
    QString id(qint64 value) const { return QString::number(value); }

public:
    TestResultsQuery(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        // setUp returns an empty string on success and the error text otherwise, so a failure
        // shows its reason.
        QCOMPARE(m_fixture.setUp(Connection, m_backend, &m_databases), QString());
    }
    void cleanupTestCase() {
        // The fixture's copy of the handle is released first, so no handle to the connection is
        // still held when it is closed.
        m_fixture.db = QSqlDatabase();
        closeDatabase(Connection);
    }

    void filtersAndSortsListTheRightTestsInOrder_data() {
        const ResultsFixture& f = m_fixture;
        QTest::addColumn<ResultsFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        auto ids = [this](std::initializer_list<qint64> list) {
            QStringList result;
            for (qint64 v : list)
                result << id(v);
            return result;
        };
        ResultsFilter filter;
        // The ghost's test is listed, although the ghost's country has no row.
        QTest::newRow("no filter, by date") << filter << ids({f.t1, f.ghostTest, f.t3, f.t2, f.t5, f.t4});

        // Resetting to a default filter starts each group afresh; within a group the fields carry
        // over, so each row changes only the field it names.
        filter = {};
        filter.modeEntry = 2; // Reactive, mode code 1
        QTest::newRow("mode Reactive") << filter << ids({f.ghostTest, f.t2, f.t4});
        filter.modeEntry = 11; // Testing Batch All: modes 0 and 1 in a batch
        QTest::newRow("Testing Batch All") << filter << ids({f.t1, f.t2});
        filter.modeEntry = 9;
        QTest::newRow("Testing Batch Proactive") << filter << ids({f.t1});

        filter = {};
        filter.sourceEntry = 2; // Any Preset: 104 is built in, 105 is not
        QTest::newRow("Any Preset") << filter << ids({f.t1, f.ghostTest, f.t5, f.t4});
        filter.sourceEntry = 1;
        QTest::newRow("Any Designed") << filter << ids({f.t3, f.t2});
        filter.sourceEntry = 7;
        QTest::newRow("Preset Modified") << filter << QStringList{};
        filter.sourceEntry = 6;
        QTest::newRow("Designed Unmodified") << filter << QStringList{};
        filter.sourceEntry = 3;
        QTest::newRow("Any Modified") << filter << ids({f.t3, f.t2});

        filter = {};
        filter.clientId = id(f.anna);
        QTest::newRow("client") << filter << ids({f.t1, f.t2});
        filter = {};
        filter.adminId = id(f.boss);
        QTest::newRow("administrator") << filter << ids({f.t3});
        filter = {};
        filter.clientId = id(f.ghost);
        QTest::newRow("client without a country row") << filter << ids({f.ghostTest});

        filter = {};
        filter.lookInEntry = 1; // Country
        filter.keyword = "ANG";
        QTest::newRow("country, any case") << filter << ids({f.t1, f.t2});
        filter.lookInEntry = 2; // Group/Team
        // In LIKE, _ and % are wildcards; these rows expect both to match only as literal
        // characters.
        filter.keyword = "_";
        QTest::newRow("underscore taken literally") << filter << ids({f.t3, f.t5, f.t4});
        filter.keyword = "%";
        QTest::newRow("percent taken literally") << filter << QStringList{};
        filter.lookInEntry = 4; // Occupation
        // The comma stays part of one keyword and is not split into several.
        filter.keyword = "coach, s";
        QTest::newRow("comma in the keyword") << filter << ids({f.t3, f.t5, f.t4});
        filter.lookInEntry = 3; // Objective
        filter.keyword = "reaction";
        QTest::newRow("objective") << filter << ids({f.t1, f.ghostTest, f.t2});
        filter.lookInEntry = 5;
        // Expecting no rows shows the quote is bound as text and does not become part of the
        // statement.
        filter.keyword = "' or 1=1 --";
        QTest::newRow("a quote cannot change the statement") << filter << QStringList{};

        filter = {};
        filter.parameterEntry = 1; // Age matched as text: 20 contains 2, 41 does not
        filter.parameterText = "2";
        QTest::newRow("age 2") << filter << ids({f.t1, f.t2});
        filter.parameterText = "41";
        QTest::newRow("age 41") << filter << ids({f.t3, f.t5, f.t4});
        filter.parameterEntry = 2;
        filter.parameterText = "m";
        // A lower-case m matches the stored M, so the parameter match ignores case.
        QTest::newRow("gender M") << filter << ids({f.ghostTest, f.t3, f.t5, f.t4});

        filter = {};
        filter.sortEntry = 2; // RT Ave
        filter.descending = true;
        // The ascending list is the exact reverse of the descending one, so ties are ordered by id
        // in the chosen direction too.
        QTest::newRow("RT Ave descending, ties by id")
            << filter << ids({f.t3, f.ghostTest, f.t5, f.t1, f.t4, f.t2});
        filter.descending = false;
        QTest::newRow("RT Ave ascending, ties by id")
            << filter << ids({f.t2, f.t4, f.t1, f.t5, f.ghostTest, f.t3});
        filter.sortEntry = 1; // BatchID
        QTest::newRow("BatchID") << filter << ids({f.t3, f.t4, f.ghostTest, f.t1, f.t2, f.t5});

        filter = {};
        filter.clientId = id(f.bob);
        filter.modeEntry = 2;
        filter.sortEntry = 8;
        filter.descending = true;
        QTest::newRow("filters combine") << filter << ids({f.t4});
    }
    void filtersAndSortsListTheRightTestsInOrder() {
        QFETCH(ResultsFilter, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(testIds(filter), expected);
        // Read two rows a page: the keyset pages give the same rows in the same order.
        QCOMPARE(testIds(filter, 2), expected);
        // The matching clients looked up first give what the whole statement gives.
        QCOMPARE(testIdsInOneStatement(filter), expected);
        // An export's progress counts the same rows.
        ResultsTableModel model(Connection);
        // countRows needs a refresh first, and count starts at -1 so a call that never writes it
        // cannot pass as a count of zero.
        QCOMPARE(model.refresh(filter).error, QString());
        qint64 count = -1;
        QCOMPARE(model.countRows(&count), QString());
        QCOMPARE(count, qint64(expected.size()));
    }

    void pagesStepOverTiesAndMissingSortValues() {
        // A test whose RT Ave is missing sorts first ascending and last descending; the page
        // boundaries must neither lose nor repeat a row around it or around equal values.
        QCOMPARE(
            runSql(m_fixture.db, "update tests set test_RT_AVE = null where test_UNID = ?", {m_fixture.t4}),
            QString());
        for (bool descending : {false, true}) {
            ResultsFilter filter;
            filter.sortEntry = 2;
            filter.descending = descending;
            // A page size of 0 gives the reference list, which the one-, two- and three-row pages
            // must reproduce exactly.
            const QStringList whole = testIds(filter, 0);
            QCOMPARE(whole.size(), 6);
            // The test with the null RT Ave is t4: index 0 ascending, index 5 descending.
            QCOMPARE(whole.value(descending ? 5 : 0), id(m_fixture.t4));
            for (int pageSize : {1, 2, 3})
                QCOMPARE(testIds(filter, pageSize), whole);
        }
        // Writing 280 back makes t4 sort by value again for the cases that follow.
        QCOMPARE(
            runSql(m_fixture.db, "update tests set test_RT_AVE = 280 where test_UNID = ?", {m_fixture.t4}),
            QString());
    }

    void extraColumnsStandBeforeTheStandardOnes() {
        ResultsTableModel model(Connection);
        // -1 means no statement has run yet, so there are no extra columns to count.
        QCOMPARE(model.extraColumns(), -1);
        ResultsFilter filter;
        filter.clientId = QString::number(m_fixture.bob);
        filter.lookInEntry = 1;    // chosen, nothing typed: the column is shown all the same
        filter.parameterEntry = 1; // Age
        QCOMPARE(model.refresh(filter).error, QString());
        // Country and Age are the two extras; the client filter is not shown as an extra column.
        QCOMPARE(model.extraColumns(), 2);
        QCOMPARE(model.headings().mid(0, 3), (QStringList{"Country", "Age", "DateTime"}));
        // The 31 columns include the two extras.
        QCOMPARE(model.columnCount(), 31);
        QCOMPARE(model.cell(0, "Country"), QString("Bahamas"));
        QCOMPARE(model.cell(0, "Age"), QString("41"));
        QCOMPARE(model.cell(0, "Client"), QString("Bob Jones"));
        // cell finds a column by name wherever it is, while index(0, 3) checks the position:
        // Client moves from 1 to 3 behind the two extras.
        QCOMPARE(model.index(0, 3).data().toString(), QString("Bob Jones")); // shifted by two

        filter.lookInEntry = 0;
        filter.parameterEntry = 2;
        QCOMPARE(model.refresh(filter).error, QString());
        // lookInEntry 0 chooses no look-in column, leaving Gender as the only extra.
        QCOMPARE(model.extraColumns(), 1);
        QCOMPARE(model.headings().first(), QString("Gender"));
        QCOMPARE(model.cell(0, "Gender"), QString("M"));

        // A missing row shows as nothing: the ghost's country, and a client row that is gone
        // altogether (whose test is listed, and whose gender is not taken for F).
        filter.lookInEntry = 1;
        filter.clientId = QString::number(m_fixture.ghost);
        QCOMPARE(model.refresh(filter).error, QString());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.cell(0, "Country"), QString());
        QCOMPARE(model.cell(0, "Client"), QString("Gus Ghost"));
        StoredTestRow orphan;
        orphan.clientId = 424242;
        // addStoredTest returns the new row's id, which is positive on success.
        const qint64 orphanTest = addStoredTest(m_fixture.db, orphan);
        QVERIFY(orphanTest > 0);
        filter.clientId = QString::number(orphan.clientId);
        // The error is kept and the row deleted before any check, because a failing QCOMPARE
        // returns at once and would otherwise leave the orphan for later cases.
        const QString error = model.refresh(filter).error;
        QCOMPARE(runSql(m_fixture.db, "delete from tests where test_UNID = ?", {orphanTest}), QString());
        QCOMPARE(error, QString());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.cell(0, "TestID"), QString::number(orphanTest));
        QCOMPARE(model.cell(0, "Client"), QString());
        QCOMPARE(model.cell(0, "Gender"), QString());
    }

    void cellsShowTheStoredValuesAsTheGridDoes() {
        ResultsTableModel model(Connection);
        ResultsFilter filter;
        filter.clientId = QString::number(m_fixture.anna);
        QCOMPARE(model.refresh(filter).error, QString());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.cell(0, "DateTime"), QString("1970-01-01 00:16:40"));
        QCOMPARE(model.cell(0, "Test Mode"), QString("Proactive"));
        QCOMPARE(model.cell(0, "ProtoID"), QString("104"));
        QCOMPARE(model.cell(0, "BatchID"), QString("3"));
        QCOMPARE(model.cell(0, "Proto Mod"), QString("No"));
        QCOMPARE(model.cell(1, "Proto Mod"), QString("Yes"));
        QCOMPARE(model.cell(0, "Intensity%"), QString("100"));
        QCOMPARE(model.cell(0, "Go Col"), QString("Red"));
        QCOMPARE(model.cell(0, "NG Col"), QString("Green"));
        QCOMPARE(model.cell(0, "Panel"), QString("KEZ80"));
        QCOMPARE(model.cell(0, "Comment"), QString("fast, clean"));
        // Colours are 0x00BBGGRR: red in the low byte.
        QCOMPARE(model.cell(0, "RGB G1"), QString("255:0:0"));
        QCOMPARE(model.cell(0, "RGB G2"), QString("0:255:0"));
        QCOMPARE(model.cell(0, "RGB N1"), QString("0:0:255"));
        QCOMPARE(model.cell(0, "RGB N2"), QString("128:128:128"));
        QCOMPARE(rgbText(-2147483633), QString("15:0:0")); // the never-picked swatch marker
    }

    // A hit rate as the grid shows it (rounded by its statement) is what gridNumberText makes of
    // the stored value, the form kezctl's listings show it in.
    void hitRatesReadTheSameInTheGridAndFromTheStoredValue_data() {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // The float quotient is widened to double, so the stored value carries the float's error;
        // three decimals hide it, e.g. 85.71428680… shows as 85.714.
        QTest::newRow("6 in 7, a 32-bit float") << double(600.0f / 7.0f) << "85.714";
        QTest::newRow("2 in 3, rounded up") << double(200.0f / 3.0f) << "66.667";
        QTest::newRow("1 in 8, no trailing zeros") << 12.5 << "12.5";
        QTest::newRow("whole") << 100.0 << "100";
        // 99.9996 rounds to 100.000 at three decimals, whose shortest text is 100.
        QTest::newRow("rounded to whole") << double(99.9996f) << "100";
        QTest::newRow("none") << 0.0 << "0";
    }
    void hitRatesReadTheSameInTheGridAndFromTheStoredValue() {
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QCOMPARE(runSql(m_fixture.db, "update tests set test_RT_GOHITS = ? where test_UNID = ?",
                        {stored, m_fixture.t4}),
                 QString());
        QSqlQuery raw(m_fixture.db);
        // Reading the value back through SQL gives gridNumberText the double as the database
        // returns it, not the value that was bound.
        QVERIFY(raw.exec(QString("select test_RT_GOHITS from tests where test_UNID = %1").arg(m_fixture.t4)));
        QVERIFY(raw.next());
        ResultsTableModel model(Connection);
        ResultsFilter filter;
        filter.clientId = QString::number(m_fixture.bob);
        QCOMPARE(model.refresh(filter).error, QString());
        // Under the default order t4 is Bob's third test; this check makes sure the hit rate is
        // read from the updated row.
        QCOMPARE(model.cell(2, "TestID"), QString::number(m_fixture.t4));
        QCOMPARE(model.cell(2, "Hits Go%"), shown);
        QCOMPARE(gridNumberText(raw.value(0).toDouble()), shown);
        // finish ends the open select before the next statement runs on the connection.
        raw.finish();
        QCOMPARE(
            runSql(m_fixture.db, "update tests set test_RT_GOHITS = 100 where test_UNID = ?", {m_fixture.t4}),
            QString());
    }

    // The grid's number form is the value rounded to three decimals, then its shortest text.
    // Most values take a shorter way to that text; drawn values of every kind must all agree
    // with the rule.
    void gridNumbersAreTheRoundedShortestText() {
        // The rule rounds to three decimals in fixed form, then prints the shortest text that
        // reads back as the same double.
        auto byTheRule = [](double value) {
            return QString::number(QString::number(value, 'f', 3).toDouble(), 'g',
                                   QLocale::FloatingPointShortest);
        };
        // Values near a rounding half, negative zero, large magnitudes and exponent-form results,
        // each checked against the rule.
        for (double value : {85.71428680419922, 0.0005, 0.0015, 2.0005, -0.0, 100000.0, 123456.789,
                             1e12 + 0.5, 4398046511103.999, -7.25, 1e21, 3e-7}) {
            QCOMPARE(gridNumberText(value), byTheRule(value));
        }
        // 0.0005 rounds up to 0.001, and 100000 takes exponent form, 1e+05, because that is
        // shorter than the six digits.
        QCOMPARE(gridNumberText(0.0005), QString("0.001"));
        QCOMPARE(gridNumberText(100000.0), QString("1e+05"));
        // A fixed seed makes the 300000 draws repeat on every run, so a failing value can be
        // reproduced.
        std::mt19937_64 draw(42);
        for (int i = 0; i < 300000; ++i) {
            double value = 0;
            switch (i % 4) {
            case 0: // a rounded hit rate
                // A whole number 0..100000 divided by 1000 gives a rate from 0 to 100 with at most
                // three decimals.
                value = double(qint64(draw() % 100001)) / 1000;
                break;
            case 1: // a 32-bit float's hit rate
                value = double(float(draw() % 100000) / float(1 + draw() % 1000));
                break;
            case 2: // any magnitude
                // draw() >> 11 keeps 53 bits and the exponent runs from -103 to -4, so magnitudes
                // range from about 2^49 down to far below 0.0005.
                value = std::ldexp(double(draw() >> 11), int(draw() % 100) - 50 - 53);
                break;
            default: // whole numbers up to 2^50
                // Shifting out 14 of 64 bits leaves whole numbers below 2^50.
                value = double(draw() >> 14);
            }
            if (draw() & 1)
                value = -value;
            // A single QFAIL reports the first disagreement, printing the value to 17 significant
            // digits so the exact double can be re-entered.
            if (gridNumberText(value) != byTheRule(value))
                QFAIL(qPrintable(QString("%1: %2 instead of %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(gridNumberText(value), byTheRule(value))));
        }
    }

    void theSameStatementIsNotRunAgain() {
        ResultsTableModel model(Connection);
        ResultsFilter filter;
        // The second refresh with the same filter runs nothing, and ran is false;
        // forgetLastStatement makes the next identical refresh run again.
        QVERIFY(model.refresh(filter).ran);
        QVERIFY(!model.refresh(filter).ran);
        model.forgetLastStatement();
        QVERIFY(model.refresh(filter).ran);
    }

    void aFailedStatementKeepsTheRowsShown() {
        const QString other = QStringLiteral("results-query-broken");
        {
            // A second connection to the same database file; the local handle leaves scope, and
            // the model finds the connection by name.
            QSqlDatabase db = openDatabase(other, m_fixture.installed->databaseFile());
            QVERIFY(db.isOpen());
        }
        ResultsTableModel model(other);
        QCOMPARE(model.refresh(ResultsFilter{}).error, QString());
        const int shown = model.rowCount();
        QVERIFY(shown > 0);
        // Renaming the table through the fixture's connection breaks the statement the next
        // refresh needs, and a mode filter that differs from the shown one makes that refresh
        // actually run.
        QCOMPARE(runSql(m_fixture.db, "alter table protocoltypes rename to protocoltypes_gone"), QString());
        ResultsFilter filter;
        filter.modeEntry = 1;
        const ResultsTableModel::Refresh refresh = model.refresh(filter);
        // The table is renamed back before the checks, so a failing check still leaves it in place
        // for later cases.
        QCOMPARE(runSql(m_fixture.db, "alter table protocoltypes_gone rename to protocoltypes"), QString());
        QVERIFY(refresh.error.contains("protocoltypes"));
        // The failed refresh leaves the rows and the filter from the last successful one.
        QCOMPARE(model.rowCount(), shown);
        QCOMPARE(model.filter(), ResultsFilter{});
        closeDatabase(other);
    }

    void indexesAreMadeOnceAndLetTheSortUseThem() {
        // Calling it again must also succeed, so it can run every time without creating the
        // indexes twice.
        QCOMPARE(ensureResultsIndexes(m_fixture.db), QString());
        QCOMPARE(ensureResultsIndexes(m_fixture.db), QString()); // a second time changes nothing
        QSqlQuery plan(m_fixture.db);
        ResultsFilter filter;
        filter.sortEntry = 2;
        filter.descending = true;
        const SqlDialect dialect = SqlDialect::of(m_fixture.db);
        const BoundStatement statement = buildResultsQuery(filter, dialect, std::nullopt, 50);
        if (dialect.isServer()) {
            // The server's planner prefers a sort for a few rows; with sorting priced out, the
            // page must still come off the index, in the order and with the nulls the pages expect.
            QVERIFY(statement.values.isEmpty()); // the server explains no prepared statement
            // enable_sort is a planner setting; turning it off makes any plan that still sorts
            // stand out. It is turned back on before the checks.
            QCOMPARE(runSql(m_fixture.db, "set enable_sort = off"), QString());
            QVERIFY2(plan.exec("explain " + statement.sql), qPrintable(plan.lastError().text()));
            QString steps;
            while (plan.next())
                steps += plan.value(0).toString() + '\n';
            QCOMPARE(runSql(m_fixture.db, "set enable_sort = on"), QString());
            QVERIFY2(steps.contains("tests_by_rt_ave"), qPrintable(steps));
            QVERIFY2(!steps.contains("Sort"), qPrintable(steps));
            return;
        }
        // SQLite's explain query plan puts the description of each step in column 3.
        QCOMPARE(execBound(plan, {"explain query plan " + statement.sql, statement.values}), QString());
        QString steps;
        while (plan.next())
            steps += plan.value(3).toString() + '\n';
        QVERIFY2(steps.contains("tests_by_rt_ave"), qPrintable(steps));
        // A temporary B-tree for ORDER BY would mean SQLite sorts the rows separately instead of
        // reading them in index order.
        QVERIFY2(!steps.contains("TEMP B-TREE FOR ORDER BY"), qPrintable(steps));
    }
};

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestResultsQuery, QCoreApplication)
#include "test_results_query.moc"
