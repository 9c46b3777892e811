// kezctl store-unsaved on a station's SQLite file and on a server: hostile kept files are each
// named with the field and reason they are refused for and left where they are, a file the
// database itself refuses is left the same way, and the good files around them are stored; a
// database that cannot take tests stops the command without setting any file aside.

#include "data/database.h"
#include "data/unix_time.h"
#include "engine/bench_records.h"
#include "keeping/unsaved_tests.h"

#include "backend_databases.h"
#include "client_and_protocol_rows.h"
#include "kezctl_process.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <functional>

using namespace kez;
using namespace kez::testing;

namespace {

// Gives the current wall-clock time as Unix seconds, so the good test's end time (an hour ago) and
// the ended-late case (three days ahead) both follow the moment the test runs.
qint64 nowSeconds() {
    return ToUnixSeconds(QDateTime::currentDateTime());
}

// Every query helper looks up the Qt SQL connection by this name; init opens it on the installed
// database and cleanup closes it.
const QString Connection = QStringLiteral("store-unsaved");

// One hostile kept file: the good test with one change, and the reason it is refused for.
struct Hostile {
    // Becomes part of the file name, as test-3-<name>.json, which the expected "is left alone"
    // line must begin with.
    const char* name;
    // Applied to a copy of m_good, so each case differs from the good test only where it changes
    // something.
    std::function<void(QJsonObject&)> change;
    // Only a piece of the reason: it must appear on the same line of the command's errors, after
    // the file name.
    const char* reason;
};

// Builds one entry of "results" in the order the expected message gives: no-go, Q, L, time 1, time
// 2. Each slot is a QJsonValue, so a case can put text or a number out of range in any slot, as
// step(0, "1", "1", "300", "300") does.
QJsonArray step(int noGo, QJsonValue q, QJsonValue l, QJsonValue time1, QJsonValue time2) {
    return QJsonArray{noGo, q, l, time1, time2};
}

// A test run on the touch board: its record as the bench writes it, one member changed.
QJsonObject onTouchBoard(const char* member, const QJsonValue& value) {
    // These six figures are the ones later read back from touch_board_tests: 45, 2, 10, 8.5,
    // 16.25, 17. Their lag is in order (8.5 ≤ 16.25 ≤ 17), so board-lag-order only has to set the
    // maximum to 9 to break that order.
    QJsonObject board{{"display_delay_ms", 45}, {"stray_touches", 2},  {"frames", 10},
                      {"lag_median_ms", 8.5},   {"lag_p99_ms", 16.25}, {"lag_max_ms", 17}};
    // An undefined value removes the member, which is how board-no-delay leaves display_delay_ms
    // out.
    if (value.isUndefined())
        board.remove(QLatin1String(member));
    else
        board[QLatin1String(member)] = value;
    return board;
}

// toArray gives a copy of the array, so the changed array has to be written back into the test, or
// the change would be lost.
void setFirstStep(QJsonObject& test, const QJsonArray& first) {
    QJsonArray results = test["results"].toArray();
    results[0] = first;
    test["results"] = results;
}

} // namespace

// Each test function works on a database that init makes fresh for the backend given at
// construction.
class TestKezctlStoreUnsaved : public QObject {
    Q_OBJECT

    Backend m_backend;
    // Held by reference, so the BackendDatabases object has to outlive this test object.
    BackendDatabases& m_databases;
    std::unique_ptr<InstalledDatabase> m_installed;
    // Rebuilt by init before each test function; each case and each good file starts from a copy
    // of it.
    QJsonObject m_good; // a kept test of protocol 1 as the bench writes it

    // The kept files go here, and the command finds them because it is given root() with --root.
    QString folder() const { return unsavedTestsFolder(m_installed->root()); }
    QString root() const { return m_installed->root().path(); }

    // Makes the folder first, then checks that every byte was written, so a short write fails the
    // test.
    void write(const QString& name, const QByteArray& bytes) {
        QVERIFY(QDir().mkpath(folder()));
        QFile file(QDir(folder()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // Writes the test as JSON text made by QJsonDocument::toJson.
    void write(const QString& name, const QJsonObject& test) { write(name, QJsonDocument(test).toJson()); }

    // Counts stored tests by their comment. A query that fails gives -1, so it never matches an
    // expected count of 0 or more.
    int storedTests(const QString& comment) {
        QSqlQuery query(QSqlDatabase::database(Connection));
        query.prepare(QStringLiteral("select count(*) from tests where test_COMMENT = ?"));
        query.addBindValue(comment);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }

    // The callers compare the result with an empty QString when a statement has to succeed.
    QString sql(const QString& statement) { return runSql(QSqlDatabase::database(Connection), statement); }
    // Gives the first column of the first row as a whole number, or -1 when the query fails or
    // returns no row.
    int countOf(const QString& statement) {
        QSqlQuery query(QSqlDatabase::database(Connection));
        return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
    }

public:
    TestKezctlStoreUnsaved(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    // Runs before each test function: it makes a new database, opens it under Connection and
    // builds the good test again, so what one test changes never reaches the next.
    void init() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        m_installed = m_databases.make(m_backend);
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        QString error;
        QVERIFY2(openDatabase(Connection, m_installed->databaseFile(), &error).isOpen(), qPrintable(error));

        // Protocol 1: ten self-paced go steps on the 80-light panel.
        QSqlQuery lights(QSqlDatabase::database(Connection));
        // Ordering by light_UNID makes the steps follow protocol 1's lights in order. The
        // steps-not-protocol case relies on that match.
        QVERIFY(lights.exec(QStringLiteral(
            "select light_Q, light_L from lights where protocol_UNID = 1 order by light_UNID")));
        CompletedTest test;
        // All three ids must exist in the new database; the no-client, no-admin and no-protocol
        // cases change them to 999 to break that.
        test.clientId = test.protocolId = test.adminId = QStringLiteral("1");
        test.comment = QStringLiteral("good");
        // An hour ago lies inside the span of end times the command takes; the ended-early and
        // ended-late cases move it outside that span on either side.
        test.endedSeconds = nowSeconds() - 3600;
        // The random interval runs from 400 up to 500 ms here; random-reversed turns it around.
        test.interval = 450;
        test.randomMin = 400;
        test.randomMax = 500;
        // A running total of step times: step n gets a first time of 300·n and a second time of
        // 300, so step 1 has 300 and step 10 has 3000.
        int running = 0;
        while (lights.next()) {
            running += 300;
            test.results.push_back(
                StepResult{false, lights.value(0).toInt(), lights.value(1).toInt(), running, 300});
        }
        test.lightCount = int(test.results.size());
        // The expected messages "10 results for 11 lights" and "protocol 1 has 10" both depend on
        // this count.
        QCOMPARE(test.lightCount, 10);
        test.keptId = QStringLiteral("d2f2d1c4-0d5e-4b52-9b8b-6f0a43c1a001");
        // The good test passes through unsavedTestToJson, the same writer that makes kept tests,
        // so the good files have the form the command reads.
        m_good = QJsonDocument::fromJson(unsavedTestToJson(test)).object();
    }
    // The connection is closed before the installed database it points at is dropped.
    void cleanup() {
        closeDatabase(Connection);
        m_installed.reset();
    }

    // Runs the command once over a folder holding four files it must store and one file for each
    // hostile case, plus a file that is not JSON and one that is too large, and checks the
    // command's lines, the database rows and what is left in the folder.
    void hostileFilesAreNamedAndLeftAndTheRestStored() {
        const qint64 now = nowSeconds();
        // The eleven steps repeat the last step once, so only their count differs from what the
        // protocol holds.
        QJsonArray tenSteps = m_good["results"].toArray();
        QJsonArray elevenSteps = tenSteps;
        elevenSteps.append(tenSteps.last());
        // Each case here becomes one file, and each must be reported with its own reason and left
        // in the folder.
        const Hostile hostile[] = {
            // A value of the wrong type is never read as 0 (mode 0 is a real mode).
            {"mode-text", [](QJsonObject& t) { t["mode"] = "7"; },
             R"("mode" must be a whole number from 0 to 7, not "7")"},
            {"mode-null", [](QJsonObject& t) { t["mode"] = QJsonValue::Null; },
             R"("mode" must be a whole number from 0 to 7, not null)"},
            {"mode-true", [](QJsonObject& t) { t["mode"] = true; },
             R"("mode" must be a whole number from 0 to 7, not true)"},
            {"mode-fraction", [](QJsonObject& t) { t["mode"] = 1.5; },
             R"("mode" must be a whole number from 0 to 7, not 1.5)"},
            {"mode-missing", [](QJsonObject& t) { t.remove("mode"); }, R"("mode" is missing)"},
            {"batch-too-large", [](QJsonObject& t) { t["batch"] = 4294967296.0; },
             R"("batch" must be a whole number from 0 to 2147483647, not 4294967296)"},
            {"admin-text", [](QJsonObject& t) { t["admin"] = "abc"; },
             R"("admin" must be the text of an id, a whole number from 1 such as "7", not "abc")"},
            {"client-number", [](QJsonObject& t) { t["client"] = 1; },
             R"("client" must be the text of an id)"},
            {"modified-number", [](QJsonObject& t) { t["protocol_modified"] = 0; },
             R"("protocol_modified" must be true or false, not 0)"},
            {"unknown-field", [](QJsonObject& t) { t["steps"] = 4; },
             R"("steps" is no field of a kept test)"},
            // The touch board's record, when there is one, is read as strictly.
            {"board-not-object", [](QJsonObject& t) { t["touch_board"] = 45; },
             R"("touch_board" must be an object of the touch board's figures, not 45)"},
            {"board-no-delay",
             [](QJsonObject& t) {
                 // The member is left out instead of being set to null.
                 t["touch_board"] = onTouchBoard("display_delay_ms", QJsonValue::Undefined);
             },
             R"("touch_board.display_delay_ms" is missing)"},
            {"board-delay-over",
             [](QJsonObject& t) { t["touch_board"] = onTouchBoard("display_delay_ms", 501); },
             R"("touch_board.display_delay_ms" must be a whole number from 0 to 500, not 501)"},
            {"board-strays-negative",
             [](QJsonObject& t) { t["touch_board"] = onTouchBoard("stray_touches", -1); },
             R"("touch_board.stray_touches" must be a whole number from 0)"},
            {"board-frames-text", [](QJsonObject& t) { t["touch_board"] = onTouchBoard("frames", "10"); },
             R"("touch_board.frames" must be a whole number from 0)"},
            {"board-lag-negative",
             [](QJsonObject& t) { t["touch_board"] = onTouchBoard("lag_median_ms", -0.5); },
             R"("touch_board.lag_median_ms" must be a number of ms from 0)"},
            {"board-lag-order", [](QJsonObject& t) { t["touch_board"] = onTouchBoard("lag_max_ms", 9); },
             R"("touch_board" has a frame lag whose median, 99th percentile and maximum are out of order)"},
            {"board-unknown-member", [](QJsonObject& t) { t["touch_board"] = onTouchBoard("pressure", 3); },
             R"("pressure" is no member of "touch_board")"},
            {"summary-short",
             [](QJsonObject& t) {
                 // Two numbers where six are needed.
                 t["summary"] = QJsonArray{1, 2};
             },
             R"("summary" must be a list of 6 numbers)"},
            {"percent-over", [](QJsonObject& t) { t["summary"] = QJsonArray{300, 300, 300, 3000, 100.5, 0}; },
             R"("summary" item 5 must be a percentage from 0 to 100, not 100.5)"},
            // Values out of their ranges.
            {"panel-type", [](QJsonObject& t) { t["panel_type"] = 9; },
             R"("panel_type" must be a whole number from 0 to 2, not 9)"},
            {"interval", [](QJsonObject& t) { t["interval"] = -100; },
             R"("interval" must be a whole number from 0 to 9999, not -100)"},
            {"intensity", [](QJsonObject& t) { t["intensity"] = 99; },
             R"("intensity" must be a whole number from 1 to 10, not 99)"},
            {"adjacency", [](QJsonObject& t) { t["adjacency_x"] = 99; },
             R"("adjacency_x" must be a whole number from -2 to 2, not 99)"},
            {"no-lights",
             [](QJsonObject& t) {
                 // Light count and results are both emptied, so the count is the one that gets
                 // refused.
                 t["light_count"] = 0;
                 t["results"] = QJsonArray();
             },
             R"("light_count" must be a whole number from 1)"},
            {"step-texts", [](QJsonObject& t) { setFirstStep(t, step(0, "1", "1", "300", "300")); },
             R"("results" step 1 must be [no-go 0 or 1, Q, L, time 1, time 2])"},
            {"time-negative", [](QJsonObject& t) { setFirstStep(t, step(0, 1, 1, -5000, 300)); },
             R"("results" step 1 must be)"},
            {"time-huge", [](QJsonObject& t) { setFirstStep(t, step(0, 1, 1, 1e12, 300)); },
             R"("results" step 1 must be)"},
            // Values that are each fine, and together no test a bench finishes.
            {"light-off-panel", [](QJsonObject& t) { setFirstStep(t, step(0, 99, 99, 300, 300)); },
             "step 1 names the light (99,99), which the 80-light panel does not have"},
            {"light-off-32",
             [](QJsonObject& t) {
                 // Panel type 1 is the upright 32-light panel. The light (3,1) is missing from
                 // that panel, yet it would be allowed on the 80-light panel m_good uses.
                 t["panel_type"] = 1;
                 setFirstStep(t, step(0, 3, 1, 300, 300));
             },
             "step 1 names the light (3,1), which the upright 32-light panel does not have"},
            {"nogo-in-proactive", [](QJsonObject& t) { setFirstStep(t, step(1, 1, 1, 300, 300)); },
             "step 1 is a no-go step, and mode 0 (Proactive) has none"},
            {"interval-step-too-long",
             [](QJsonObject& t) {
                 // The mode changes from 0 to 1, so a first time of 20000 ms is checked against
                 // the length of a Reactive step.
                 t["mode"] = 1;
                 setFirstStep(t, step(0, 1, 1, 20000, 0));
             },
             "step 1 has a time of 20000 ms, longer than a step of mode 1 (Reactive) lasts"},
            {"fixed-second-time",
             [](QJsonObject& t) {
                 // In mode 1 a second time of 12 is refused, though in m_good's mode 0 every step
                 // has a second time of 300.
                 t["mode"] = 1;
                 setFirstStep(t, step(0, 1, 1, 300, 12));
             },
             "step 1 has a second time of 12 ms, which mode 1 (Reactive) never stores"},
            {"random-reversed",
             [](QJsonObject& t) {
                 // Mode 2 is set along with the reversed bounds. Each bound is in range on its
                 // own, and only their order is wrong.
                 t["mode"] = 2;
                 t["random_min"] = 900;
                 t["random_max"] = 400;
             },
             "its random interval runs from 900 down to 400 ms"},
            {"results-not-lights", [](QJsonObject& t) { t["light_count"] = 11; },
             "it holds 10 results for 11 lights"},
            {"ended-early", [](QJsonObject& t) { t["ended"] = 946000000; }, "before 2000-01-01"},
            {"ended-late", [now](QJsonObject& t) { t["ended"] = now + 3 * 86400; },
             "more than a day from now"},
            {"no-client", [](QJsonObject& t) { t["client"] = "999"; }, "there is no client with id 999"},
            {"no-admin", [](QJsonObject& t) { t["admin"] = "999"; }, "there is no administrator with id 999"},
            {"no-batch", [](QJsonObject& t) { t["batch"] = 999; }, "there is no batch with id 999"},
            {"no-protocol", [](QJsonObject& t) { t["protocol"] = "999"; },
             "there is no protocol with id 999"},
            {"steps-not-protocol",
             [elevenSteps](QJsonObject& t) {
                 // The light count is raised to 11 as well, so results and lights still agree and
                 // only the protocol's 10 lights differ.
                 t["light_count"] = 11;
                 t["results"] = elevenSteps;
             },
             "it has 11 steps, and protocol 1 has 10"},
            // Each value fits and the database itself refuses the row.
            {"refused-by-database", [](QJsonObject& t) { t["comment"] = "refuse me"; },
             "the database refuses it: "},
        };
        // The database's own rule: a trigger that refuses one comment.
        const QString refuse =
            m_backend == Backend::SQLite
                ? QStringLiteral(
                      "create trigger refuse_comment before insert on tests when new.test_COMMENT = "
                      "'refuse me' begin select raise(abort, 'this comment is not taken'); end")
                : QStringLiteral(
                      "create function refuse_comment() returns trigger language plpgsql as $$ begin if "
                      "new.test_COMMENT = 'refuse me' then raise exception 'this comment is not taken'; "
                      "end if; return new; end $$");
        // On SQLite a single statement makes the trigger. On the server it takes two: first the
        // plpgsql function, then the trigger that calls it.
        QCOMPARE(sql(refuse), QString());
        if (m_backend == Backend::Server)
            QCOMPARE(sql(QStringLiteral(
                         "create trigger refuse_comment before insert on tests for each row execute "
                         "function refuse_comment()")),
                     QString());

        // Good files before, between (by name order) and after the hostile ones.
        QJsonObject good = m_good;
        // Sorted by name the files run test-1, test-3-*, test-5, test-7-board, test-9, so good
        // files come before, between and after the hostile ones.
        for (const char* name : {"test-1-good.json", "test-5-good.json", "test-9-good.json"}) {
            // Every good file gets its own kept_id, here its file name.
            good["kept_id"] = QString::fromLatin1(name);
            write(QString::fromLatin1(name), good);
        }
        // A good test run on the touch board, with its record.
        QJsonObject board = m_good;
        board["kept_id"] = QStringLiteral("test-7-board.json");
        // A comment of its own, so storedTests can count this test apart from the "good" ones.
        board["comment"] = QStringLiteral("board");
        board["touch_board"] = onTouchBoard("frames", 10);
        write(QStringLiteral("test-7-board.json"), board);
        for (const Hostile& h : hostile) {
            QJsonObject changed = m_good;
            h.change(changed);
            // Every hostile name begins with test-3-, which puts it between test-1 and test-5 in
            // name order.
            write(QStringLiteral("test-3-%1.json").arg(QLatin1String(h.name)), changed);
        }
        // A file that cannot be parsed as JSON at all.
        write(QStringLiteral("test-3-not-json.json"), "{ not a kept test");
        // Larger than any kept test: refused without being read (it is no JSON either).
        write(QStringLiteral("test-3-too-large.json"), QByteArray(MaxKeptFileBytes + 1, ' '));

        const Outcome run = kezctl({"store-unsaved", "--root", root()});
        // Exit status 1: some files were left alone, and the good ones were still stored.
        QCOMPARE(run.exitCode, 1);
        const QString err = QString::fromUtf8(run.err);
        for (const Hostile& h : hostile) {
            const QString name = QStringLiteral("test-3-%1.json").arg(QLatin1String(h.name));
            // The file name, then "is left alone:", then anything short of a line end, then the
            // reason. Both parts are escaped because the reasons contain quotes, parentheses and
            // dots, such as "(99,99)", which would otherwise be read as regex syntax.
            const QRegularExpression line(QStringLiteral("%1 is left alone: [^\n]*%2")
                                              .arg(QRegularExpression::escape(name),
                                                   QRegularExpression::escape(QLatin1String(h.reason))));
            QVERIFY2(line.match(err).hasMatch(), qPrintable(name + QLatin1Char('\n') + err));
            // A refused file stays where it was.
            QVERIFY2(QFile::exists(QDir(folder()).filePath(name)), qPrintable(name));
        }
        // The refused-by-database case only fixes "the database refuses it: "; what comes after is
        // the database's own message, which depends on the backend, so either the comment or the
        // trigger's message is accepted.
        QVERIFY2(err.contains(QLatin1String("refuse me")) ||
                     err.contains(QLatin1String("this comment is not taken")),
                 qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("test-3-not-json.json is left alone: ")), qPrintable(err));
        // Nothing but the command's own lines: no driver's complaint about the refused statement.
        QVERIFY2(!err.contains(QLatin1String("Unable to free statement")), qPrintable(err));
        QVERIFY2(
            err.contains(QLatin1String("test-3-too-large.json is left alone: the file is larger than 8 MB")),
            qPrintable(err));
        // All the hostile cases, plus the not-JSON file and the too-large file.
        const int hostileFiles = int(std::size(hostile)) + 2;
        QVERIFY2(err.contains(QStringLiteral("%1 kept file(s) were left alone").arg(hostileFiles)),
                 qPrintable(err));
        // Three good files and the board test.
        QCOMPARE(run.out.count("Stored test-"), 4);
        QCOMPARE(storedTests(QStringLiteral("good")), 3);
        QCOMPARE(storedTests(QStringLiteral("board")), 1);
        QSqlQuery record(QSqlDatabase::database(Connection));
        // The board test's record joined to its test by test_UNID, so the figures read back belong
        // to the "board" test.
        QVERIFY(record.exec(
            QStringLiteral("select touch_DELAY_MS, touch_STRAY_TOUCHES, touch_FRAMES, touch_LAG_MEDIAN_MS, "
                           "touch_LAG_P99_MS, touch_LAG_MAX_MS from touch_board_tests b join tests t on "
                           "t.test_UNID = b.test_UNID where t.test_COMMENT = 'board'")));
        QVERIFY(record.next());
        QCOMPARE((QVariantList{record.value(0).toInt(), record.value(1).toInt(), record.value(2).toInt(),
                               record.value(3).toDouble(), record.value(4).toDouble(),
                               record.value(5).toDouble()}),
                 (QVariantList{45, 2, 10, 8.5, 16.25, 17.0}));
        // Exactly one record for the board test.
        QVERIFY(!record.next());
        // The light-panel tests have no record.
        QCOMPARE(countOf(QStringLiteral("select count(*) from touch_board_tests")), 1);
        // The trigger aborted the insert, so no row with this comment exists.
        QCOMPARE(storedTests(QStringLiteral("refuse me")), 0);
        // Only the files left alone remain; the stored files have gone from the folder.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), hostileFiles);
    }

    // A database that cannot take tests now is no fault of the files: nothing is set aside, and
    // everything waits, in order, for the next try.
    void aDatabaseThatCannotTakeTestsStopsTheCommand() {
        // Two good files, which sort as test-1-first before test-2-second.
        QJsonObject good = m_good;
        for (const char* name : {"test-1-first.json", "test-2-second.json"}) {
            good["kept_id"] = QString::fromLatin1(name);
            write(QString::fromLatin1(name), good);
        }
        // With the results table renamed, no test can be stored, whatever file it comes from.
        QCOMPARE(sql(QStringLiteral("alter table results rename to results_away")), QString());
        Outcome run = kezctl({"store-unsaved", "--root", root()});
        QCOMPARE(run.exitCode, 1);
        // The first file in name order fails. The one file after it is counted as waiting, and no
        // file is reported as left alone.
        QVERIFY2(run.err.contains("test-1-first.json was NOT stored: ") &&
                     run.err.contains("It and the 1 kept file(s) after it wait for the next try.") &&
                     !run.err.contains("left alone"),
                 run.err.constData());
        // Both files stay in the folder for the next try.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 2);

        // Putting the table back lets the same files be stored on a second run.
        QCOMPARE(sql(QStringLiteral("alter table results_away rename to results")), QString());
        run = kezctl({"store-unsaved", "--root", root()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(storedTests(QStringLiteral("good")), 2);
        // Both files were stored, so the folder is empty.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 0);
    }
};

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestKezctlStoreUnsaved, QCoreApplication)
#include "test_kezctl_store_unsaved.moc"
