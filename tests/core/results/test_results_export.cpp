/*
 * Checks every file the results code writes for other programs: a test's CSV file with its fixed
 * line layout, the table export, the JSON and CSV listings of stored tests, a test's analysis
 * figures, and file names made from stored text. Each case runs on the backend passed to the
 * constructor, with one ResultsFixture shared by all cases; cases that add rows delete them again.
 * When python3 is found, CSV text is read back with Python's csv module. The paged readers,
 * forEachStoredTest and TableExport, are compared with what a single statement or QJsonDocument
 * gives for the same data.
 */
#include "reports/analysis_figures.h"
#include "reports/csv_writer.h"
#include "reports/export_files.h"
#include "reports/test_analysis.h"
#include "results/grid_text.h"
#include "results/json_text_writer.h"
#include "results/result_files_export.h"
#include "results/results_table_model.h"
#include "results/stored_test_json.h"
#include "results/table_export.h"
#include "results/test_export.h"
#include "settings/interface_language.h"

#include "results_fixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <map>

using namespace kez;
using namespace kez::testing;

namespace {

const QString Connection = QStringLiteral("results-export");

// When the file can't be opened, a marker replaces empty bytes, so a compare fails visibly and the
// language check can spot it.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every line ends in CR LF, the last one included, as the files are written.
QByteArray crlfLines(const QStringList& lines) {
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

// Parses `bytes` with Python's csv module (fields after the separator's blank are read
// without it) and returns the rows as JSON, or nothing when no Python is installed.
std::optional<QJsonArray> readWithCsvReader(const QByteArray& bytes, char delimiter) {
    // python3 is looked up on the PATH; when it is absent, callers skip their CSV check.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        return std::nullopt;
    QProcess process;
    // The script decodes stdin as UTF-8, keeps line breaks inside quoted fields with newline='',
    // takes the delimiter through %1 and skips the blank after each separator.
    process.start(python,
                  {"-c", QString("import csv, io, json, sys\n"
                                 "text = sys.stdin.buffer.read().decode('utf-8')\n"
                                 "rows = list(csv.reader(io.StringIO(text, newline=''), delimiter='%1', "
                                 "skipinitialspace=True))\n"
                                 "print(json.dumps(rows))\n")
                             .arg(delimiter)});
    process.write(bytes);
    // Closing stdin lets the script's read() see the end of input; otherwise it would wait until
    // the timeout.
    process.closeWriteChannel();
    // On a timeout or error, the result is a single row holding Python's stderr, so the row count
    // compares fail and show the message.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QJsonArray{QJsonValue("python failed: " + QString::fromUtf8(process.readAllStandardError()))};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

} // namespace

// Every case runs on SQLite and on a database server (see the main below).
class TestResultsExport : public QObject {
    Q_OBJECT

    Backend m_backend;
    // A reference: the backends' databases belong to the caller and must outlive this object.
    BackendDatabases& m_databases;
    ResultsFixture m_fixture;

public:
    TestResultsExport(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

    // The file of test t1 as the results window writes it.
    QByteArray fileOfFirstTest(const QString& separator) {
        // The grid is filtered to the first client and its row 0 is taken as t1's row. The steps
        // are read from the database and joined to those cells.
        ResultsTableModel model(Connection);
        ResultsFilter filter;
        filter.clientId = QString::number(m_fixture.anna);
        // Error texts come back as the file's bytes, so the line compare fails and shows them.
        if (!model.refresh(filter).error.isEmpty())
            return "refresh failed";
        QString error;
        const std::optional<StoredTestSteps> stored = readTestSteps(m_fixture.db, m_fixture.t1, &error);
        if (!stored)
            return error.toUtf8();
        return buildTestFile([&model](const QString& heading) { return model.cell(0, heading); }, *stored,
                             separator);
    }

    // Every file the trainer writes for other programs from its stored tests, by name: a test's
    // CSV file as the results window writes it, the table export, and the JSON of one test, of
    // the listing and of a test's analysis figures.
    std::map<QString, QByteArray> filesForOthers(const QString& folder) {
        std::map<QString, QByteArray> files;
        ResultsTableModel model(Connection);
        ResultsFilter filter;
        filter.lookInEntry = 4; // Occupation, an extra column before the standard ones
        filter.clientId = QString::number(m_fixture.anna);
        if (!model.refresh(filter).error.isEmpty() || model.rowCount() == 0)
            return {};
        ResultFilesExportJob job;
        job.databaseFile = m_fixture.installed->databaseFile();
        ResultFileJob file;
        file.testId = model.cell(0, "TestID").toLongLong();
        // Only the standard headings are copied, so the extra Occupation column stays out of the
        // test file.
        for (const QString& heading : standardResultHeadings())
            file.cells.insert(heading, model.cell(0, heading));
        file.path = QDir(folder).filePath("test.csv");
        job.files.push_back(file);
        ResultFilesExport results(std::move(job));
        // run() works on this thread and returns once the file is written.
        results.run();
        files["test.csv"] = fileBytes(file.path);

        const QString tablePath = QDir(folder).filePath("table.csv");
        // The arguments are the database file, the filter, an empty column order, the path, the ";
        // " separator and pages of 2 rows.
        TableExport table({m_fixture.installed->databaseFile(), filter, {}, tablePath, "; ", 2});
        table.run();
        files["table.csv"] = fileBytes(tablePath);

        QString error;
        const std::optional<QJsonObject> test = storedTestJson(m_fixture.db, file.testId, &error);
        // When the read fails, its error text is stored in place of the file's bytes.
        files["test.json"] = test ? QJsonDocument(*test).toJson() : error.toUtf8();
        const std::optional<QJsonArray> listing = storedTestsJson(m_fixture.db, {}, &error);
        files["tests.json"] = listing ? QJsonDocument(*listing).toJson() : error.toUtf8();
        CsvDocument listingCsv(", ");
        listingCsv.addLine(storedTestListingHeadings());
        // The CSV listing is built one test at a time as forEachStoredTest pages through them.
        error = forEachStoredTest(m_fixture.db, {}, [&listingCsv](const ListedTest& test) {
            listingCsv.addLine(test.listingCells());
        });
        files["tests.csv"] = error.isEmpty() ? listingCsv.bytes() : error.toUtf8();

        const std::optional<StoredTest> stored = StoredTestReader(m_fixture.db).read(file.testId, &error);
        // The same default options go to the analysis and to the figures made from it.
        const AnalysisOptions options;
        files["analysis.json"] =
            stored ? QJsonDocument(analysisFigures(analyseTest(*stored, options), options)).toJson()
                   : error.toUtf8();
        return files;
    }

private slots:
    // The fixture is set up on this backend's databases; a non-empty error text fails the whole
    // class here.
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        QCOMPARE(m_fixture.setUp(Connection, m_backend, &m_databases), QString());
    }
    void cleanupTestCase() {
        m_fixture.db = QSqlDatabase();
        closeDatabase(Connection);
    }

    void perTestFileLineByLine() {
        const QString anna = QString::number(m_fixture.anna);
        const QString t1 = QString::number(m_fixture.t1);
        // 42 lines: the heading, 30 named values from AdminID to Comment, a line holding only the
        // separator, then the light data rows and the step table with its heading at index 38. The
        // first step is row 40, and with 20 lights the last is 40 + 20 - 1 = 59.
        const QStringList expected{
            "Test results exported from database using KEZ Professional v1.04",
            "",
            "AdminID, 1",
            "DateTime, 1970-01-01 00:16:40",
            "Client, Anna Smith",
            "ClientID, " + anna,
            "TestID, " + t1,
            "ProtoID, 104",
            "BatchID, 3",
            "Test Mode, Proactive",
            "#Lights, 20",
            "Proto Mod, No",
            "TI Fixed, 450",
            "TI Rnd Min, 400",
            "TI Rnd Max, 500",
            "RT Min, 250",
            "RT Max, 400",
            "RT Ave, 300",
            "RT Total, 6000",
            "Hits Go%, 100",
            "Hits NG%, 0",
            "AdjX, 1",
            "AdjY, 0",
            "Intensity%, 100",
            "Go Col, Red",
            "NG Col, Green",
            "RGB G1, 255:0:0",
            "RGB G2, 0:255:0",
            "RGB N1, 0:0:255",
            "RGB N2, 128:128:128",
            "Panel, KEZ80",
            "Comment, fast; clean", // the comma of the comment would split the field
            ", ",
            "",
            "",
            "Light data starts @ row, 40",
            "Light data ends @ row, 59", // 20 lights
            "",
            "Go/NG, Q, L, Time1, Time2",
            "G, 1, 5, 320, 150",
            "N, 2, 7, 0, 0",
            "G, 4, 20, 410, 90",
        };
        QCOMPARE(fileOfFirstTest(", "), crlfLines(expected));

        // The semicolon setting changes every separator but the light data heading's, and
        // the comment keeps its comma.
        QStringList semicolon = expected;
        // Index 38 is the step table's heading, which keeps ", " under either setting.
        for (int i = 0; i < semicolon.size(); ++i) {
            if (i != 38)
                semicolon[i].replace(", ", "; ");
        }
        // The comment's comma, written as a semicolon under ", ", stays a comma under "; ". So
        // this line is set whole rather than by the replace above.
        semicolon[31] = "Comment; fast, clean";
        QCOMPARE(semicolon[32], QString("; "));
        QCOMPARE(semicolon[38], QString("Go/NG, Q, L, Time1, Time2"));
        QCOMPARE(fileOfFirstTest("; "), crlfLines(semicolon));
    }

    void aTestWithoutStepsEndsAtLine39() {
        // Once t4 loses its steps, the file has only the layout's 39 lines.
        QCOMPARE(runSql(m_fixture.db, "delete from results where test_UNID = ?", {m_fixture.t4}), QString());
        QString error;
        const std::optional<StoredTestSteps> stored = readTestSteps(m_fixture.db, m_fixture.t4, &error);
        QVERIFY2(stored, qPrintable(error));
        QCOMPARE(stored->adminId, QString("1"));
        // The cell reader gives 7 lights and empty text for every other heading. The end row is
        // then 40 + 7 - 1 = 46, though no step line follows.
        const QList<QByteArray> lines =
            buildTestFile([](const QString& h) { return h == "#Lights" ? QString("7") : QString(); }, *stored,
                          ", ")
                .split('\n');
        QCOMPARE(lines.size(), 40); // 39 lines and the empty rest after the last CR LF
        QCOMPARE(lines[36], QByteArray("Light data ends @ row, 46\r"));
        // An absent id gives no steps and an error text that names it.
        QVERIFY(!readTestSteps(m_fixture.db, 999999, &error));
        QVERIFY(error.contains("999999"));
    }

    void valuesStayOneFieldOnOneLine_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("line32");
        QTest::addColumn<QString>("kept");
        QTest::newRow("line breaks") << ", "
                                     << "first\r\nsecond\nthird"
                                     << "Comment, first second third"
                                     << "first second third";
        QTest::newRow("semicolon under the semicolon setting") << "; "
                                                               << "a; b, c"
                                                               << "Comment; a, b, c"
                                                               << "a, b, c";
        QTest::newRow("quotes stay") << ", "
                                     << "say \"hi\" it's"
                                     << "Comment, say \"hi\" it's"
                                     << "say \"hi\" it's";
        QTest::newRow("chinese") << ", "
                                 << "很好"
                                 << "Comment, 很好"
                                 << "很好";
    }
    void valuesStayOneFieldOnOneLine() {
        QFETCH(QString, separator);
        QFETCH(QString, comment);
        QFETCH(QString, line32);
        QFETCH(QString, kept);
        // One step, written as the line G, 1, 1, 300, 0. The file then has 39 + 1 = 40 lines, so
        // the split gives 41 pieces.
        StoredTestSteps stored{"1", {{false, 1, 1, 300, 0}}};
        const QByteArray file = buildTestFile(
            [&](const QString& h) {
                return h == "Comment" ? comment : h == "#Lights" ? QString("1") : QString();
            },
            stored, separator);
        const QList<QByteArray> lines = file.split('\n');
        QCOMPARE(lines.size(), 41);
        // Index 31 is the Comment line; after the split on LF, each line keeps its CR.
        QCOMPARE(QString::fromUtf8(lines[31]), line32 + "\r");
        // The file starts with no UTF-8 byte order mark.
        QVERIFY(!file.startsWith("\xEF\xBB\xBF"));

        // The separator's first character is the CSV delimiter, and the reader drops the blank
        // after it.
        const std::optional<QJsonArray> rows = readWithCsvReader(file, separator[0].toLatin1());
        if (!rows)
            QSKIP("python3 is not installed: no CSV reader to check with");
        // Each line, blank ones included, is one row, so the comment stayed within its own line
        // and field.
        QCOMPARE(rows->size(), 40);
        QCOMPARE(rows->at(31).toArray(), (QJsonArray{"Comment", kept}));
        // The separator-only line reads as two empty fields.
        QCOMPARE(rows->at(32).toArray().size(), 2);
        QCOMPARE(rows->at(39).toArray(), (QJsonArray{"G", "1", "1", "300", "0"}));
    }

    void tableFileHoldsTheGridAsShown() {
        ResultsTableModel model(Connection);
        ResultsFilter filter;
        filter.lookInEntry = 4; // Occupation, holding a comma
        filter.clientId = QString::number(m_fixture.bob);
        model.setPageSize(1); // the grid reads one row; the file holds all three
        QCOMPARE(model.refresh(filter).error, QString());
        QTemporaryDir dir;
        CsvFileWriter writer(", ");
        QVERIFY(writer.open(dir.filePath("table.csv"), nullptr));
        writer.addLine(model.headings());
        // forEachRow passes every row matching the filter to the callback as grid texts and
        // returns an error text, empty on success.
        QCOMPARE(model.forEachRow([&writer](const ResultsTableModel::RowValues& row) {
            QStringList cells;
            for (int column = 0; column < row.size(); ++column)
                cells << row.text(column);
            writer.addLine(cells);
        }),
                 QString());
        QVERIFY(writer.commit(nullptr));
        QCOMPARE(model.rowCount(), 1); // the rows were streamed, not kept in the grid
        QFile written(dir.filePath("table.csv"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray file = written.readAll();
        const QList<QByteArray> lines = file.split('\n');
        QCOMPARE(lines.size(), 5); // the headings, three tests, the empty rest
        QVERIFY(lines[0].startsWith("Occupation, DateTime, Client, ClientID, TestID, ProtoID, BatchID, "));
        QVERIFY(lines[0].endsWith("RGB N2, Panel, Comment\r"));
        // The occupation's stored comma is written as a semicolon under the ", " separator, so it
        // stays one field.
        QVERIFY(lines[1].startsWith("Coach; senior, 1970-01-01 00:25:00, Bob Jones, "));
        QVERIFY(file.endsWith("\r\n"));
        QCOMPARE(lines[1].count(", "), 29); // 30 fields, the empty comment the last

        const std::optional<QJsonArray> parsed = readWithCsvReader(file, ',');
        if (!parsed)
            QSKIP("python3 is not installed: no CSV reader to check with");
        // The heading and three rows, each of 30 fields, as a real CSV parser reads them.
        QCOMPARE(parsed->size(), 4);
        for (const QJsonValue& row : *parsed)
            QCOMPARE(row.toArray().size(), 30);
    }

    // The listing of kezctl tests reads keyset pages: whatever the page size, every test comes
    // once, in id order, as the one statement over the whole listing gives them.
    void listingPagesLoseAndRepeatNoTest_data() {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("onlyBob");
        // Six tests: pages of one test, a last page part full, exactly full, larger than all.
        for (int size : {1, 2, 5, 6, 7})
            QTest::addRow("page %d", size) << size << false;
        QTest::newRow("page 2, one client") << 2 << true;
    }
    void listingPagesLoseAndRepeatNoTest() {
        QFETCH(int, pageSize);
        QFETCH(bool, onlyBob);
        StoredTestListing listing;
        // The where clause shapes only the expected ids; the paged listing filters through
        // listing.clientId.
        QString where = "";
        if (onlyBob) {
            listing.clientId = m_fixture.bob;
            where = QString(" where client_UNID = %1").arg(m_fixture.bob);
        }
        QList<qint64> expected;
        QSqlQuery all(m_fixture.db);
        QVERIFY(all.exec("select test_UNID from tests" + where + " order by test_UNID"));
        while (all.next())
            expected << all.value(0).toLongLong();
        // finish() releases the statement before the listing runs on the same connection.
        all.finish();

        QList<qint64> listed;
        const QString error = forEachStoredTest(
            m_fixture.db, listing,
            [&listed](const ListedTest& test) {
                listed << test.id();
                // Each listed test's JSON carries its own id under test.test_UNID.
                QCOMPARE(test.json().value("test").toObject().value("test_UNID").toInteger(), test.id());
            },
            pageSize);
        QCOMPARE(error, QString());
        // The same ids in the same order: no test is lost or repeated at a page border.
        QCOMPARE(listed, expected);
    }

    // The streamed array is the whole array's indented text, byte for byte, and parses back.
    void streamedJsonArrayIsTheWholeArray_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("every test") << 99;
    }
    void streamedJsonArrayIsTheWholeArray() {
        QFETCH(int, count);
        QString error;
        const std::optional<QJsonArray> whole = storedTestsJson(m_fixture.db, {}, &error);
        QVERIFY2(whole, qPrintable(error));
        QJsonArray tests;
        // Takes the first count tests of the whole listing. 99 is more than are stored, so the cap
        // gives all of them.
        for (qsizetype i = 0; i < std::min<qsizetype>(count, whole->size()); ++i)
            tests.append(whole->at(i));
        QByteArray streamed;
        JsonTextWriter json(streamed);
        json.beginArray();
        int visited = 0;
        // Every test is visited in pages of 2, but only the first count are written, so the array
        // can end in the middle of a page.
        error = forEachStoredTest(
            m_fixture.db, {},
            [&](const ListedTest& test) {
                if (visited++ < count)
                    test.writeJson(json);
            },
            2);
        QCOMPARE(error, QString());
        json.endArray();
        // Must equal QJsonDocument's text of the same objects byte for byte, then parse back to
        // equal them.
        QCOMPARE(streamed, QJsonDocument(tests).toJson(QJsonDocument::Indented));
        QJsonParseError parse;
        const QJsonDocument back = QJsonDocument::fromJson(streamed, &parse);
        QCOMPARE(parse.error, QJsonParseError::NoError);
        QCOMPARE(back.array(), tests);
    }

    // Texts and numbers as they come back from the database, written straight to text, give the
    // text of their objects; the cells for people are the grid's texts of the objects' values.
    void awkwardValuesAreListedAsTheirObjectsHoldThem() {
        // A client whose texts hold quotes, a backslash, a slash, a tab, Chinese and an emoji,
        // each needing care in JSON and in CSV.
        const qint64 client = addFullClient(m_fixture.db, "Zoë \"Z\" 欧阳", "😀\tback\\slash/", 5,
                                            ResultsFixture::bornYearsAgo(30), 0);
        StoredTestRow row;
        row.clientId = client;
        row.creation = -40000000; // before 1970
        // CR LF, a control character, a comma, quotes, an accented letter, Chinese and a flag
        // emoji made of two code points.
        row.comment = "line 1\r\nline 2\x01, \"é\" 反应 🇨🇳";
        row.goHits = 85.71428680419922;
        row.noGoHits = 100000; // whole: the object keeps it as an integer
        const qint64 first = addStoredTest(m_fixture.db, row);
        // A second test with a short decimal, 1e21 and an empty comment.
        row.goHits = 0.1;
        row.noGoHits = 1e21;
        row.comment.clear();
        const qint64 second = addStoredTest(m_fixture.db, row);
        QVERIFY(client > 0 && first > 0 && second > 0);

        QByteArray streamed;
        JsonTextWriter json(streamed);
        QJsonArray objects;
        QList<QStringList> cells, cellsOfObjects;
        StoredTestListing listing;
        listing.clientId = client;
        json.beginArray();
        // Only the new client's two tests are listed. Each is streamed, kept as an object and
        // turned into listing cells.
        const QString error = forEachStoredTest(m_fixture.db, listing, [&](const ListedTest& test) {
            test.writeJson(json);
            objects.append(test.json());
            cells << test.listingCells();
            const QJsonObject fields = test.json().value("test").toObject();
            // The grid's text for a field's value, as the listing cells should show it.
            auto cell = [&fields](const char* name) { return gridCellText(fields.value(name).toVariant()); };
            // Fourteen columns in the order listingCells gives them, each derived from the test's
            // JSON object.
            cellsOfObjects << QStringList{cell("test_UNID"),
                                          StoredTimeText(qint64(fields.value("test_CREATION").toDouble())),
                                          cell("client_UNID"),
                                          test.json().value("client").toObject().value("name").toString(),
                                          test.json().value("mode_name").toString(),
                                          cell("test_LIGHT_COUNT"),
                                          cell("test_RT_MIN"),
                                          cell("test_RT_AVE"),
                                          cell("test_RT_MAX"),
                                          cell("test_RT_TOTAL"),
                                          cell("test_RT_GOHITS"),
                                          cell("test_RT_NOGOHITS"),
                                          cell("test_SPARE_INT"),
                                          cell("test_COMMENT")};
        });
        json.endArray();
        // The rows are removed before the compares, since a failing QCOMPARE returns at once and
        // would leave them for later cases.
        QSqlQuery cleanUp(m_fixture.db);
        QVERIFY(cleanUp.exec(QString("delete from tests where client_UNID = %1").arg(client)));
        QVERIFY(
            cleanUp.exec(QString("delete from results where test_UNID in (%1, %2)").arg(first).arg(second)));
        QVERIFY(cleanUp.exec(QString("delete from clients where client_UNID = %1").arg(client)));
        QCOMPARE(error, QString());
        QCOMPARE(objects.size(), 2);
        QCOMPARE(streamed, QJsonDocument(objects).toJson());
        QCOMPARE(cells, cellsOfObjects);
        // The name cell joins the client's two texts with one blank; the tab and backslash stay as
        // they are.
        QCOMPARE(cells[0][3], QString("Zoë \"Z\" 欧阳 😀\tback\\slash/"));
        QCOMPARE(cells[0][11], QString("100000"));
    }

    // Export Table reads its own keyset pages: whatever the page size, ties in the sort key
    // included, the file is the one the whole statement read at once gives.
    void tableExportEqualsTheWholeStatement_data() {
        QTest::addColumn<int>("sortEntry");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("pageSize");
        // RT Ave: t1, t5 and the ghost's test share 300, so a page border falls between equal sort values.
        for (int size : {1, 2, 3, 2000}) {
            QTest::addRow("RT Ave ascending, page %d", size) << 2 << false << size;
            QTest::addRow("RT Ave descending, page %d", size) << 2 << true << size;
        }
        QTest::newRow("date, page 1") << 0 << false << 1;
        QTest::newRow("batch descending, page 2") << 1 << true << 2;
    }
    void tableExportEqualsTheWholeStatement() {
        QFETCH(int, sortEntry);
        QFETCH(bool, descending);
        QFETCH(int, pageSize);
        ResultsFilter filter;
        filter.sortEntry = sortEntry;
        filter.descending = descending;
        filter.lookInEntry = 4; // an extra column before the standard ones
        ResultsTableModel whole(Connection);
        // One page of 1000 loads all six rows into the grid, which complete() confirms.
        whole.setPageSize(1000);
        QCOMPARE(whole.refresh(filter).error, QString());
        QVERIFY(whole.complete());
        QCOMPARE(whole.rowCount(), 6);
        std::vector<int> order{2, 0, 1}; // Client, Occupation, DateTime, then the rest
        for (int c = 3; c < whole.columnCount(); ++c)
            order.push_back(c);
        // value() gives an empty cell for an index past the row's end.
        auto reordered = [&order](const QStringList& cells) {
            QStringList out;
            for (int c : order)
                out << cells.value(c);
            return out;
        };
        CsvDocument expected(", ");
        expected.addLine(reordered(whole.headings()));
        for (int row = 0; row < whole.rowCount(); ++row)
            expected.addLine(reordered(whole.rowTexts(row)));

        QTemporaryDir dir;
        TableExport exporter(
            {m_fixture.installed->databaseFile(), filter, order, dir.filePath("table.csv"), ", ", pageSize});
        // Records progress signals; the last one must report 6 of 6.
        QSignalSpy progress(&exporter, &TableExport::progressed);
        exporter.run();
        QCOMPARE(int(exporter.outcome()), int(TableExport::Outcome::Written));
        QCOMPARE(fileBytes(dir.filePath("table.csv")), expected.bytes());
        QCOMPARE(exporter.rowsWritten(), 6);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), (QVariantList{qint64(6), qint64(6)}));
    }

    // Cancelled between pages: neither the file nor a temporary file is left.
    void aCancelledTableExportLeavesNoFile() {
        QTemporaryDir dir;
        TableExport exporter(
            {m_fixture.installed->databaseFile(), {}, {}, dir.filePath("table.csv"), ", ", 2});
        QList<qint64> pages;
        // Called between pages with the number of rows written so far. Cancelling at the first
        // call, after 2 rows, must stop the export before the next page.
        exporter.setBetweenPages([&](qint64 written) {
            pages << written;
            exporter.cancel();
        });
        exporter.run();
        QCOMPARE(int(exporter.outcome()), int(TableExport::Outcome::Cancelled));
        QCOMPARE(pages, (QList<qint64>{2}));
        // The folder must be empty: no file and no temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        // A file that was there (the operator agreed to replace it) stays as it was.
        QFile old(dir.filePath("table.csv"));
        // An existing file must keep its bytes when the export replacing it is cancelled.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();
        TableExport again({m_fixture.installed->databaseFile(), {}, {}, dir.filePath("table.csv"), ", ", 1});
        again.setBetweenPages([&](qint64) { again.cancel(); });
        again.run();
        QCOMPARE(int(again.outcome()), int(TableExport::Outcome::Cancelled));
        QCOMPARE(fileBytes(dir.filePath("table.csv")), QByteArray("kept"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"table.csv"});
    }

    // A save from another connection goes in while the export is held between two pages; on
    // SQLite that connection waits for no lock at all (no busy timeout), so it would fail at
    // once if the export kept a statement open.
    void aSaveGoesInWhileTheTableExportIsHalfDone() {
        QTemporaryDir dir;
        TableExport exporter(
            {m_fixture.installed->databaseFile(), {}, {}, dir.filePath("table.csv"), ", ", 2});
        // pageReached tells this thread that the export has written 2 rows; resume holds the
        // export there until the save is done.
        QSemaphore pageReached, resume;
        exporter.setBetweenPages([&](qint64 written) {
            if (written == 2) {
                pageReached.release();
                resume.acquire();
            }
        });
        QThread thread;
        exporter.moveToThread(&thread);
        connect(&thread, &QThread::started, &exporter, &TableExport::run);
        // A direct connection, so quit runs on the export's thread. This thread sits in wait()
        // with no event loop to deliver a queued call.
        connect(&exporter, &TableExport::finished, &thread, &QThread::quit, Qt::DirectConnection);
        thread.start();
        // Waits 30 seconds at most. On failure the thread is waited for first, so it is not
        // destroyed while running when QVERIFY returns.
        const bool reached = pageReached.tryAcquire(1, 30000);
        if (!reached)
            thread.wait();
        QVERIFY(reached);

        // On a server backend the fixture's connection does the save. On SQLite a new connection
        // with busy timeout 0 fails at once on any lock.
        QSqlDatabase saver = m_fixture.db;
        const QString saverName = "results-export-impatient-saver";
        if (m_backend == Backend::SQLite) {
            saver = QSqlDatabase::addDatabase("QSQLITE", saverName);
            saver.setDatabaseName(m_fixture.installed->databaseFile());
            saver.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
            QVERIFY(saver.open());
        }
        qint64 saved = 0;
        QString saveError;
        {
            Transaction save(saver);
            StoredTestRow row;
            row.clientId = m_fixture.anna;
            row.creation = 9000;
            // The row is inserted only if the transaction began; a failed commit keeps its error
            // text.
            saved = save.started() ? addStoredTest(saver, row) : 0;
            if (!save.commit())
                saveError = save.errorText();
        }
        // The export resumes only after the save is committed.
        resume.release();
        QVERIFY(thread.wait(30000));
        if (m_backend == Backend::SQLite) {
            // The handle is dropped before removeDatabase, so the connection is no longer in use.
            saver = QSqlDatabase();
            QSqlDatabase::removeDatabase(saverName);
        }
        QCOMPARE(saveError, QString());
        QVERIFY(saved > 0);
        QSqlQuery remove(m_fixture.db);
        // The saved test is removed, so later cases see the fixture's rows as before.
        QVERIFY(remove.exec(QString("delete from tests where test_UNID = %1").arg(saved)));
        QCOMPARE(int(exporter.outcome()), int(TableExport::Outcome::Written));
        // Whether or not the new test was read, the file must hold at least six line ends.
        QVERIFY(fileBytes(dir.filePath("table.csv")).count("\r\n") >= 6);
    }

    void aFileThatCannotBeWrittenIsNamed() {
        CsvFileWriter writer(", ");
        QString error;
        // The folder is missing, so open fails and its error text names the path.
        QVERIFY(!writer.open("/nonexistent folder/table.csv", &error));
        QVERIFY2(error.contains("/nonexistent folder/table.csv"), qPrintable(error));
        // A commit after a failed open fails as well.
        QVERIFY(!writer.commit(&error));
    }

    // What other programs read does not follow the interface's language: the files come out
    // byte for byte the same with the English and with the Chinese interface installed.
    void filesForOthersAreTheSameInEitherLanguage() {
        const char* caption = "Repeat Test!"; // an interface text, to see which language is on
        // The interface starts in Chinese; the caption's translation shows which language is on.
        QCOMPARE(QCoreApplication::translate("kez::RepeatTest", caption), QString("重复测试！"));
        QTemporaryDir chineseDir;
        const std::map<QString, QByteArray> chinese = filesForOthers(chineseDir.path());
        std::map<QString, QByteArray> english;
        {
            // The English translation stays installed only for this block, and afterwards the
            // caption is Chinese again.
            InterfaceTranslation translation;
            QString error;
            QVERIFY2(translation.install(InterfaceLanguage::English, &error), qPrintable(error));
            QCOMPARE(QCoreApplication::translate("kez::RepeatTest", caption), QString(caption));
            QTemporaryDir englishDir;
            english = filesForOthers(englishDir.path());
        }
        QCOMPARE(QCoreApplication::translate("kez::RepeatTest", caption), QString("重复测试！"));
        // Six files: test.csv, table.csv, test.json, tests.json, tests.csv and analysis.json.
        QCOMPARE(chinese.size(), size_t(6));
        QCOMPARE(english.size(), chinese.size());
        for (const auto& [name, bytes] : chinese) {
            // Each file must have real content: more than 100 bytes and no missing-file marker.
            QVERIFY2(bytes.size() > 100 && !bytes.startsWith("<missing>"), qPrintable(name + ": " + bytes));
            QVERIFY2(english.at(name) == bytes, qPrintable(name));
        }
        QVERIFY(chinese.at("test.csv").startsWith("Test results exported from database using "));
    }

    void exportFileNamesFollowTheNamingChoice() {
        // Choice 0 puts the client id first; choice 1 puts the name first.
        QCOMPARE(exportFileName(0, "12", "Demo Client", "345"),
                 QString("ClientID-12 Demo Client TestID-345"));
        QCOMPARE(exportFileName(1, "12", "Demo Client", "345"),
                 QString("Demo Client ClientID-12 TestID-345"));
        // A client's name is data: it never makes the export write into or out of a folder.
        QCOMPARE(exportFileName(0, "12", "A/B", "345"), QString("ClientID-12 A-B TestID-345"));
        // Each slash and each ".." becomes one dash. "x/../../../../ESCAPED" has five slashes and
        // four "..", so nine dashes.
        QCOMPARE(exportFileName(1, "12", "x/../../../../ESCAPED", "345"),
                 QString("x---------ESCAPED ClientID-12 TestID-345"));
        // Each ".." becomes one dash, so "ClientID-" plus the dash from ".." gives "ClientID--".
        QCOMPARE(exportFileName(0, "..", "..", ".."), QString("ClientID-- - TestID--"));
    }

    // Every file name made from stored text stays one name inside the chosen folder.
    void fileNamesFromDataStayInTheChosenFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain, dots and Chinese kept") << "训练 v1.2 Zoë"
                                                      << "训练 v1.2 Zoë";
        QTest::newRow("slash") << "A/B"
                               << "A-B";
        QTest::newRow("backslash") << "A\\B"
                                   << "A-B";
        QTest::newRow("a way up") << "x/../../../../ESCAPED"
                                  << "x---------ESCAPED";
        QTest::newRow("up alone") << ".."
                                  << "-";
        QTest::newRow("three dots") << "..."
                                    << "-.";
        QTest::newRow("this folder") << "."
                                     << "-";
        QTest::newRow("nothing") << ""
                                 << "-";
        // Tab, LF, NUL, DEL and the C1 control 0x85 each become a dash, five in all.
        QTest::newRow("tab, line break, NUL, DEL, C1")
            << QString("a\tb\nc") + QChar(0) + "d" + QChar(0x7f) + "e" + QChar(0x85) << "a-b-c-d-e-";
    }
    void fileNamesFromDataStayInTheChosenFolder() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Both "." and the empty name give "-", so no name is ever empty or a folder reference.
        const QString safe = safeFileName(name);
        QCOMPARE(safe, expected);
        const QString chosen = QStringLiteral("/srv/chosen folder");
        // The cleaned path's folder must be exactly the chosen one: the name neither climbs out of
        // it nor adds a level.
        QCOMPARE(QFileInfo(QDir::cleanPath(QDir(chosen).filePath(safe))).path(), chosen);
        QCOMPARE(safeFileName(safe), safe); // a safe name stays as it is
    }

    void printedReportsAreNamedByClientReportAndTestOrDate() {
        QCOMPARE(printFileName("Mia Lund", "Visual Analysis", "TestID-7"),
                 QString("Mia Lund Visual Analysis TestID-7.pdf"));
        QCOMPARE(printFileName("x/../ESCAPED", "Progress Report", "2026-12-13"),
                 QString("x---ESCAPED Progress Report 2026-12-13.pdf"));
        // With no client name, no leading blank is left.
        QCOMPARE(printFileName("", "Visual Analysis", "TestID-7"), QString("Visual Analysis TestID-7.pdf"));
    }
};

// Runs the class once per backend under a QGuiApplication.
KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestResultsExport, QGuiApplication)
#include "test_results_export.moc"
