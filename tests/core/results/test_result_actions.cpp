/*
 * Checks that repeating a stored test loads the bench from that test's row and that mode and
 * colour names map back to their indices. It also checks that a test's comment and administrator
 * are stored as given, and that a read-only connection changes nothing. One ResultsFixture, set up
 * on a named connection in initTestCase, serves every case, and cases change its rows: t2 gets
 * modified settings, t3 a new comment and administrators. requestOf follows the results window's
 * path, from grid cells through repeatRequestFromRow, adding stored colours only for a modified
 * test. applyRepeat then drives an EngineFixture's engine, whose state is read back.
 */
#include "engine/run_engine.h"
#include "test_main.h"
#include "results/repeat_test.h"
#include "results/results_table_model.h"
#include "results/test_updates.h"

#include "../engine/engine_fixture.h"
#include "results_fixture.h"

#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

const QString Connection = QStringLiteral("result-actions");

// The column name is pasted into the statement, so only fixed column names are passed. A failed
// statement or an absent id yields "<no row>", so a compare fails visibly instead of matching an
// empty text.
QString storedText(const QSqlDatabase& db, const QString& column, qint64 testId) {
    QSqlQuery query(db);
    query.prepare("select " + column + " from tests where test_UNID = ?");
    query.addBindValue(testId);
    return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

} // namespace

class TestResultActions : public QObject {
    Q_OBJECT

    ResultsFixture m_fixture;

    // The repeat request of `testId` as the results window builds it from its row.
    RepeatRequest requestOf(qint64 testId) {
        ResultsTableModel model(Connection);
        // An empty filter plus fetchAll loads every stored test, not just the first page, so the
        // search by TestID can find any of them.
        model.refresh(ResultsFilter{});
        model.fetchAll();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.cell(row, "TestID") == QString::number(testId)) {
                RepeatRequest request =
                    repeatRequestFromRow([&](const QString& heading) { return model.cell(row, heading); });
                // Only a modified test needs its own colours read from the database; an unmodified
                // one takes the protocol's.
                if (request.modified)
                    readStoredColours(m_fixture.db, request);
                return request;
            }
        }
        // With no row for the id, a default request comes back, which the modified check in the
        // first case rejects.
        return {};
    }

private slots:
    void initTestCase() { QCOMPARE(m_fixture.setUp(Connection), QString()); }
    void cleanupTestCase() {
        // The fixture's handle is dropped first, so no copy keeps the connection in use when it is
        // closed.
        m_fixture.db = QSqlDatabase();
        closeDatabase(Connection);
    }

    void repeatingAModifiedTestRestoresItsOwnSettings() {
        // t2 ran protocol 105 modified: reactive, its own intervals, adjacency, intensity and
        // the custom colours G1 and N2.
        QCOMPARE(runSql(m_fixture.db,
                        "update tests set test_GO_COLOUR = 3, test_NOGO_COLOUR = 4, test_ADJACENCY_X = -1, "
                        "test_ADJACENCY_Y = 2, test_INTENSITY = 6, test_INTERVAL = 700, test_RAND_MIN = 300, "
                        "test_RAND_MAX = 900, test_GO_CUSTOM1 = 4227327, test_NOGO_CUSTOM2 = 8421631 where "
                        "test_UNID = ?",
                        {m_fixture.t2}),
                 QString());
        // QJsonDocument writes only an object or an array at the top, so the value goes under the
        // one key "v". writerText builds the same wrapper, so the two texts can differ only in the
        // value's own text.
        EngineFixture bench;
        // The library's 105 has intervals 450, 400 and 500. Finding 700, 300 and 900 on the bench
        // shows the test's own values won.
        bench.data.protocols["105"] = protocolOf(0, {"1,1", "1,2", "1,3"}, 450, 400, 500);
        // A comment already on the bench, which the repeat must clear.
        bench.engine().setComment("left from the last test");

        const RepeatRequest request = requestOf(m_fixture.t2);
        QVERIFY(request.modified);
        const BenchMessage message = applyRepeat(bench.engine(), request);

        // The expected messages are the interface's Chinese texts.
        QCOMPARE(message, (BenchMessage{"客户端和修改后的协议已加载到测试台", "重复测试！"}));
        const BenchState state = bench.state();
        QCOMPARE(state.clientId, QString::number(m_fixture.anna));
        QCOMPARE(state.clientName, QString("Anna Smith"));
        QCOMPARE(state.protocolId, QString("105"));
        QCOMPARE(state.comment, QString());
        QVERIFY(state.controls.protocolModChecked);
        QCOMPARE(state.modeIndex, 1);
        QCOMPARE(state.fixedIntervalText, QString("700"));
        QCOMPARE(state.randomMinText, QString("300"));
        QCOMPARE(state.randomMaxText, QString("900"));
        QCOMPARE(state.adjacency.dx, -1);
        QCOMPARE(state.adjacency.dy, 2);
        QCOMPARE(state.colours.intensity(), 6);
        QCOMPARE(state.colours.goChoice(), int(ChoiceCustom1));
        QCOMPARE(state.colours.noGoChoice(), int(ChoiceCustom2));
        // Slot 0 of the Go customs and slot 1 of the No-Go customs are the two colours set in the
        // row above.
        QCOMPARE(state.colours.goCustom(0), ColourValue(4227327));
        QCOMPARE(state.colours.noGoCustom(1), ColourValue(8421631));
    }

    void repeatingAnUnmodifiedTestLoadsTheProtocolAsStoredNow() {
        EngineFixture bench;
        // The library's protocol changed after the test: its interval is now 990.
        bench.data.protocols["104"] = protocolOf(2, {"1,1", "N1,2"}, 990, 410, 620);
        // The modification box starts ticked, so finding it clear afterwards shows the repeat
        // unticked it.
        bench.engine().setProtocolModification(true);

        const BenchMessage message = applyRepeat(bench.engine(), requestOf(m_fixture.t1));

        QCOMPARE(message, (BenchMessage{"客户端和协议已加载到测试台", "重复测试！"}));
        const BenchState state = bench.state();
        QCOMPARE(state.clientName, QString("Anna Smith"));
        QCOMPARE(state.protocolId, QString("104"));
        QVERIFY(!state.controls.protocolModChecked);
        QCOMPARE(state.modeIndex, 2);
        QCOMPARE(state.fixedIntervalText, QString("990"));
    }

    void namesTurnBackIntoModesAndColours() {
        QCOMPARE(modeIndexOfName("Reactive Random Go No-Go"), 7);
        // An unknown mode name falls back to index 0, while an empty colour name gives -1.
        QCOMPARE(modeIndexOfName("something else"), 0);
        QCOMPARE(colourChoiceOfName("Blue"), 2);
        QCOMPARE(colourChoiceOfName("N2"), 4);
        QCOMPARE(colourChoiceOfName("G1"), 3);
        QCOMPARE(colourChoiceOfName(""), -1);
    }

    void editedCommentsAndAdministratorsAreStoredUnchanged() {
        const QString comment = "It's \"fine\" at 50%\nsecond line";
        QCOMPARE(updateTestComment(m_fixture.db, m_fixture.t3, comment), QString());
        QCOMPARE(storedText(m_fixture.db, "test_COMMENT", m_fixture.t3), comment);
        QCOMPARE(updateTestAdministrator(m_fixture.db, m_fixture.t3, m_fixture.anna), QString());
        // The administrator is stored in test_SPARE_INT.
        QCOMPARE(storedText(m_fixture.db, "test_SPARE_INT", m_fixture.t3), QString::number(m_fixture.anna));
        QCOMPARE(updateTestAdministrator(m_fixture.db, m_fixture.t3, m_fixture.boss), QString());
    }

    void aFailedUpdateChangesNothing() {
        const QString name = QStringLiteral("result-actions-read-only");
        {
            // A second connection to the same file, opened read-only, so SQLite itself refuses
            // each write.
            QSqlDatabase readOnly = QSqlDatabase::addDatabase("QSQLITE", name);
            readOnly.setDatabaseName(m_fixture.installed->databaseFile());
            readOnly.setConnectOptions("QSQLITE_OPEN_READONLY");
            QVERIFY(readOnly.open());
            const QString before = storedText(m_fixture.db, "test_COMMENT", m_fixture.t4);
            const QString error = updateTestComment(readOnly, m_fixture.t4, "never stored");
            // The returned error text carries the database's read-only message.
            QVERIFY2(error.contains("readonly", Qt::CaseInsensitive), qPrintable(error));
            QVERIFY(!updateTestAdministrator(readOnly, m_fixture.t4, 7).isEmpty());
            QCOMPARE(storedText(m_fixture.db, "test_COMMENT", m_fixture.t4), before);
            // Read through the writable connection, t4 still has administrator 1 and its old
            // comment.
            QCOMPARE(storedText(m_fixture.db, "test_SPARE_INT", m_fixture.t4), QString("1"));
        }
        // Removed only after the block, once readOnly is destroyed and the connection is no longer
        // in use.
        QSqlDatabase::removeDatabase(name);
    }
};

KEZ_TEST_MAIN(TestResultActions)
#include "test_result_actions.moc"
