/*
 * Exercises storeProtocol, readStoredProtocol and storedProtocolNames against one database per
 * backend. threeStepGoNoGo builds a three-step Go/No-Go design whose name and description carry
 * quote, percent, backslash and newline characters; each case starts from it and changes only what
 * it tests. Rows are never deleted between cases, so checks compare table counts before and after
 * a store rather than absolute numbers. The cases cover a full round trip, the designs
 * storeProtocol refuses with their English messages, edge designs it accepts, and a database-side
 * failure partway through the light inserts that must leave no rows behind.
 */
#include "data/database.h"
#include "protocols/protocol_store.h"
#include "settings/interface_language.h"

#include "backend_databases.h"
#include "client_and_protocol_rows.h"

#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// A mode-6 design on the 80-light panel, with steps written as {aux, q, l}. The first step is a
// No-Go step, and the last two repeat the same light, so duplicate lights must both be stored.
DesignedProtocol threeStepGoNoGo() {
    ProtocolDesign design(1);
    design.beginShowing(PanelType80);
    design.setMode(6);
    DesignedProtocol protocol = design.protocol();
    // The quote, percent sign and backslash must be stored and read back unchanged, not taken as
    // SQL or pattern syntax.
    protocol.name = "It's a 50% \\ 'test'";
    protocol.description = "two\nlines";
    protocol.steps = {{true, 1, 4}, {false, 2, 7}, {false, 2, 7}};
    return protocol;
}

int countOf(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    // Returns -1 when the statement fails or yields no row, so a broken count shows up as -1
    // rather than 0.
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// Every case runs on SQLite and on a database server (see the main below).
class TestProtocolStore : public QObject {
    Q_OBJECT

    Backend m_backend;
    BackendDatabases& m_databases;
    std::unique_ptr<InstalledDatabase> m_installed;
    QSqlDatabase m_db;

public:
    TestProtocolStore(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        m_installed = m_databases.make(m_backend);
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        m_db = openDatabase("protocol-store", m_installed->databaseFile());
        QVERIFY(m_db.isOpen());
    }
    void cleanupTestCase() {
        m_db = QSqlDatabase();
        closeDatabase("protocol-store");
    }

    void storesTheProtocolAndItsLightsInStepOrder() {
        const DesignedProtocol protocol = threeStepGoNoGo();
        const StoreOutcome outcome = storeProtocol(m_db, protocol, 1700000000);
        QVERIFY2(outcome.protocolId, qPrintable(outcome.error));
        QVERIFY(*outcome.protocolId > 104);
        QSqlQuery row(m_db);
        row.prepare("select protocol_NAME, protocol_COMMENT, protocol_LIGHT_COUNT, protocol_PRESET, "
                    "protocol_CREATION, protocol_TYPE from protocols where protocol_UNID = ?");
        row.addBindValue(*outcome.protocolId);
        QVERIFY(row.exec() && row.next());
        QCOMPARE(row.value(0).toString(), protocol.name);
        QCOMPARE(row.value(1).toString(), protocol.description);
        // The light count of 3 is the number of steps, the repeated light included.
        QCOMPARE(row.value(2).toInt(), 3);
        QCOMPARE(row.value(3).toInt(), 0);
        QCOMPARE(row.value(4).toLongLong(), 1700000000);
        QCOMPARE(row.value(5).toInt(), 6);
        QSqlQuery lights(m_db);
        lights.prepare(
            "select light_AUX, light_Q, light_L from lights where protocol_UNID = ? order by light_UNID");
        lights.addBindValue(*outcome.protocolId);
        QVERIFY(lights.exec());
        QStringList rows;
        while (lights.next())
            rows << QStringLiteral("(%1,%2,%3)")
                        .arg(lights.value(0).toInt())
                        .arg(lights.value(1).toInt())
                        .arg(lights.value(2).toInt());
        QCOMPARE(rows, QStringList({"(1,1,4)", "(0,2,7)", "(0,2,7)"}));

        // Read back whole, and a second save under the same name is a new protocol.
        QString error;
        const auto back = readStoredProtocol(m_db, *outcome.protocolId, &error);
        QVERIFY2(back, qPrintable(error));
        // Comparing through the ProtocolParameters base checks every parameter that base compares
        // and leaves the steps to the next check.
        QCOMPARE(static_cast<const ProtocolParameters&>(*back),
                 static_cast<const ProtocolParameters&>(protocol));
        QCOMPARE(back->steps, protocol.steps);
        // Storing the same design again one second later must insert a second row with a new id
        // instead of replacing the first. Names are listed per panel type, so both copies appear
        // for the 80-light panel and none for the 32-light portrait panel.
        const StoreOutcome again = storeProtocol(m_db, protocol, 1700000001);
        QVERIFY(again.protocolId && *again.protocolId != *outcome.protocolId);
        QCOMPARE(storedProtocolNames(m_db, PanelType80, &error).count(protocol.name), 2);
        QVERIFY(!storedProtocolNames(m_db, PanelType32Portrait, &error).contains(protocol.name));
    }

    void refusesWhatTheBenchCouldNotRun_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "name"
                                 << "no name";
        QTest::newRow("no steps") << "steps"
                                  << "no steps";
        QTest::newRow("no-go outside go/no-go") << "mode"
                                                << "not a Go/No-Go mode";
        QTest::newRow("light off a 32 panel") << "panel"
                                              << "Light 3,1 is not on this panel";
        QTest::newRow("same basic colours") << "colour"
                                            << "same basic colour";
        // What the bench refuses at Run is not stored either.
        QTest::newRow("random range downwards")
            << "random"
            << "Random interval: the minimum 600 ms is above the maximum 590 ms";
        QTest::newRow("two lights on one light") << "offset"
                                                 << "offset X:0, Y:0";
    }
    void refusesWhatTheBenchCouldNotRun() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        DesignedProtocol protocol = threeStepGoNoGo();
        // Two spaces count as no name, so a name made only of whitespace is refused.
        if (change == "name")
            protocol.name = "  ";
        if (change == "steps")
            protocol.steps.clear();
        // Mode 1 is not a Go/No-Go mode, yet the first step of threeStepGoNoGo is a No-Go step,
        // which gives "not a Go/No-Go mode".
        if (change == "mode")
            protocol.mode = 1;
        // On the portrait 32-light panel the step {false, 3, 1} names section 3, light 1, and the
        // store refuses it with "Light 3,1 is not on this panel".
        if (change == "panel") {
            protocol.panelType = PanelType32Portrait;
            protocol.steps = {{false, 1, 4}, {false, 3, 1}};
        }
        if (change == "colour")
            protocol.noGoColour = protocol.goColour;
        // Mode 7 draws a random interval, so a minimum of 600 above a maximum of 590 is refused.
        // The same kind of downward range in mode 4 is accepted in storesWhatTheBenchCanRun.
        if (change == "random") {
            protocol.mode = 7;
            protocol.randomMin = 600;
            protocol.randomMax = 590;
        }
        // Mode 5 with one step and offset 0,0 is refused, while mode 2 with the same offset is
        // stored in storesWhatTheBenchCanRun, so the offset check depends on the mode.
        if (change == "offset") {
            protocol.mode = 5;
            protocol.steps = {{false, 1, 4}};
            protocol.adjacencyX = 0;
            protocol.adjacencyY = 0;
        }
        // Counted before the attempt, so the later comparison shows that a refused store adds no
        // protocol row.
        const int before = countOf(m_db, "select count(*) from protocols");
        // The expected messages are the English source texts.
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        const StoreOutcome outcome = storeProtocol(m_db, protocol, 1);
        QVERIFY(!outcome.protocolId);
        QVERIFY2(outcome.error.contains(message), qPrintable(outcome.error));
        QCOMPARE(countOf(m_db, "select count(*) from protocols"), before);
    }

    void storesWhatTheBenchCanRun_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("randomMin");
        QTest::addColumn<int>("randomMax");
        QTest::addColumn<int>("adjacencyX");
        QTest::addColumn<int>("adjacencyY");
        // A range of one value draws that value; modes that draw no random interval or light one
        // light at a time do not use the range or the offset.
        QTest::newRow("range of one value") << 5 << 500 << 500 << 1 << 0;
        QTest::newRow("range downwards, fixed interval") << 4 << 600 << 500 << 1 << 0;
        QTest::newRow("offset 0,0 with one light") << 2 << 400 << 500 << 0 << 0;
    }
    void storesWhatTheBenchCanRun() {
        DesignedProtocol protocol = threeStepGoNoGo();
        // A single step {false, 2, 7} removes the No-Go step of threeStepGoNoGo, so it plays no
        // part in these cases.
        protocol.steps = {{false, 2, 7}};
        QFETCH(int, mode);
        protocol.mode = mode;
        QFETCH(int, randomMin);
        protocol.randomMin = randomMin;
        QFETCH(int, randomMax);
        protocol.randomMax = randomMax;
        QFETCH(int, adjacencyX);
        protocol.adjacencyX = adjacencyX;
        QFETCH(int, adjacencyY);
        protocol.adjacencyY = adjacencyY;
        const StoreOutcome outcome = storeProtocol(m_db, protocol, 1);
        QVERIFY2(outcome.protocolId, qPrintable(outcome.error));
    }

    void aRejectedStatementStoresNothing() {
        // The third light is refused by the database itself: neither the protocol row nor the
        // lights before it may stay behind.
        if (m_backend == Backend::SQLite) {
            // After an insert the count already includes the new row, so the trigger aborts on
            // exactly the third light of a protocol. threeStepGoNoGo has three steps, so two
            // lights are inserted before the failure.
            QCOMPARE(runSql(m_db, "create trigger refuse_third after insert on lights when "
                                  "(select count(*) from lights where protocol_UNID = new.protocol_UNID) = 3 "
                                  "begin select raise(abort, 'refused for the test'); end"),
                     QString());
        } else {
            // The server needs a trigger function plus a separate row-level trigger, with
            // plpgsql's raise exception taking the place of SQLite's raise(abort).
            QCOMPARE(runSql(m_db,
                            "create function refuse_third() returns trigger language plpgsql as $$ begin "
                            "if (select count(*) from lights where protocol_UNID = new.protocol_UNID) = 3 "
                            "then raise exception 'refused for the test'; end if; return new; end $$"),
                     QString());
            QCOMPARE(runSql(m_db, "create trigger refuse_third after insert on lights for each row "
                                  "execute function refuse_third()"),
                     QString());
        }
        const int protocols = countOf(m_db, "select count(*) from protocols");
        const int lights = countOf(m_db, "select count(*) from lights");
        const StoreOutcome outcome = storeProtocol(m_db, threeStepGoNoGo(), 1);
        // The trigger is dropped before any check, because a failed QVERIFY returns from the slot
        // and would otherwise leave the trigger on the lights table.
        QCOMPARE(runSql(m_db, m_backend == Backend::SQLite ? "drop trigger refuse_third"
                                                           : "drop trigger refuse_third on lights"),
                 QString());
        QVERIFY(!outcome.protocolId);
        QVERIFY2(outcome.error.contains("refused for the test"), qPrintable(outcome.error));
        // Equal counts before and after show that the protocol row and the first two lights were
        // rolled back along with the refused third light.
        QCOMPARE(countOf(m_db, "select count(*) from protocols"), protocols);
        QCOMPARE(countOf(m_db, "select count(*) from lights"), lights);
    }
};

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestProtocolStore, QCoreApplication)
#include "test_protocol_store.moc"
