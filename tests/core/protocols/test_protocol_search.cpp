/*
 * Checks that buildProtocolSearchQuery and buildPresetSearchQuery, run through execBound on each
 * backend, return exactly the expected protocol names. initTestCase empties the protocols table
 * and inserts nine known rows across three panels, both user protocols and presets. Every later
 * case reads that fixed set, so the expected lists depend on it and on the insertion order. The
 * names helper runs a bound statement and collects one column, turning a failed execution into a
 * one-entry list so the error text shows up in the QCOMPARE diff.
 */
#include "data/database.h"
#include "protocols/protocol_search_query.h"

#include "backend_databases.h"
#include "client_and_protocol_rows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Reads the column by its result alias, so the query must name the column exactly as given, for
// example "Protocol Name".
QStringList names(const QSqlDatabase& db, const BoundStatement& statement, const char* column) {
    QSqlQuery query(db);
    const QString error = execBound(query, statement);
    // A failure returns a single "ERROR: ..." entry instead of an empty list, which could
    // otherwise pass the cases that expect no rows.
    if (!error.isEmpty())
        return {QStringLiteral("ERROR: ") + error};
    QStringList result;
    while (query.next())
        result << query.value(column).toString();
    return result;
}

} // namespace

// Every case runs on SQLite and on a database server (see the main below).
class TestProtocolSearch : public QObject {
    Q_OBJECT

    Backend m_backend;
    BackendDatabases& m_databases;
    std::unique_ptr<InstalledDatabase> m_installed;
    QSqlDatabase m_db;
    // Id of the "Warm Up" row, kept so protocolRowsCarryTypeNameAndDate can match it against the
    // ProtoID column.
    qint64 m_warmUpId = 0;

public:
    TestProtocolSearch(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        m_installed = m_databases.make(m_backend);
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        m_db = openDatabase("protocol-search", m_installed->databaseFile());
        QVERIFY(m_db.isOpen());
        // Only this test's protocols, so that every list below is known exactly.
        QCOMPARE(runSql(m_db, "delete from protocols"), QString());
        // Panel 0 (80 lights) user protocols, presets, and protocols of the 32-light panels.
        m_warmUpId = addProtocol(m_db, 0, "Warm Up", 0, false, "easy");
        QVERIFY(m_warmUpId > 104);
        QVERIFY(addProtocol(m_db, 0, "warm down 50%", 1, false));
        QVERIFY(addProtocol(m_db, 0, "Sprint_1", 6, false));
        QVERIFY(addProtocol(m_db, 0, "It's fast", 7, false));
        // Presets of panel 0: the protocol search must leave them out, while the preset search
        // lists them.
        QVERIFY(addProtocol(m_db, 0, "Preset Warm", 0, true));
        QVERIFY(addProtocol(m_db, 0, "Preset GNG", 6, true));
        QVERIFY(addProtocol(m_db, 1, "Upright Warm", 0, false));
        QVERIFY(addProtocol(m_db, 1, "Upright Preset", 0, true));
        QVERIFY(addProtocol(m_db, 2, "Lying Warm", 0, false));
    }
    void cleanupTestCase() {
        // The handle is released before closeDatabase so that no copy of the connection is still
        // held when it is closed.
        m_db = QSqlDatabase();
        closeDatabase("protocol-search");
    }

    void protocolSearchFiltersByPanelNameAndMode_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<QStringList>("expected");
        const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("all of panel 0, no presets")
            << 0 << "" << all << QStringList{"Warm Up", "warm down 50%", "Sprint_1", "It's fast"};
        QTest::newRow("upright panel") << 1 << "" << all << QStringList{"Upright Warm"};
        QTest::newRow("landscape panel") << 2 << "" << all << QStringList{"Lying Warm"};
        // "WARM" matches both "Warm Up" and "warm down 50%", so the name test ignores case.
        // "Preset Warm" stays out because it is a preset, and "Upright Warm" because it is on
        // panel 1.
        QTest::newRow("name in any case") << 0 << "WARM" << all << QStringList{"Warm Up", "warm down 50%"};
        QTest::newRow("percent literal") << 0 << "0%" << all << QStringList{"warm down 50%"};
        // If the underscore stood for any one character, "t_" would also match the "t'" in "It's
        // fast"; only "Sprint_1" coming back shows the underscore is matched literally.
        QTest::newRow("underscore literal") << 0 << "t_" << all << QStringList{"Sprint_1"};
        // An apostrophe in the filter must neither break the statement nor fail to match.
        QTest::newRow("quote") << 0 << "it's" << all << QStringList{"It's fast"};
        QTest::newRow("go/no-go boxes")
            << 0 << "" << QList<int>{6, 7} << QStringList{"Sprint_1", "It's fast"};
        QTest::newRow("name and mode") << 0 << "warm" << QList<int>{1} << QStringList{"warm down 50%"};
        // With no mode ticked, the search returns no rows rather than every row.
        QTest::newRow("no box lists nothing") << 0 << "" << QList<int>{} << QStringList{};
    }
    void protocolSearchFiltersByPanelNameAndMode() {
        QFETCH(int, panel);
        QFETCH(QString, name);
        QFETCH(QList<int>, modes);
        QFETCH(QStringList, expected);
        // The type filter starts empty, and only the codes listed in the data row are ticked.
        ProtocolSearchRequest request{panel, name, {}};
        for (int code : modes)
            request.typeFilter[code] = true;
        QCOMPARE(names(m_db, buildProtocolSearchQuery(request, SqlDialect::of(m_db)), "Protocol Name"),
                 expected);
    }

    void protocolRowsCarryTypeNameAndDate() {
        ProtocolSearchRequest request; // every mode box ticked
        request.nameFilter = "Warm Up";
        QSqlQuery query(m_db);
        // The expected type, light count, description and date are what addProtocol stored for
        // "Warm Up", read back through the query's column aliases.
        QCOMPARE(execBound(query, buildProtocolSearchQuery(request, SqlDialect::of(m_db))), QString());
        QVERIFY(query.next());
        QCOMPARE(query.value("ProtoID").toLongLong(), m_warmUpId);
        QCOMPARE(query.value("Protocol Type").toString(), QString("Proactive"));
        QCOMPARE(query.value("#Lights").toInt(), 10);
        QCOMPARE(query.value("Description").toString(), QString("easy"));
        QCOMPARE(query.value("Date Created").toString(), QString("2023-11-14"));
    }

    void presetSearchListsPresetsOfThePanelAndMode_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all protocols") << 0 << 0 << QStringList{"Preset Warm", "Preset GNG"};
        // Entry 7 returns "Preset GNG", which was stored with mode 6, so the entry number is not
        // the stored mode code.
        QTest::newRow("Reactive Go No-Go") << 0 << 7 << QStringList{"Preset GNG"};
        QTest::newRow("Reactive has none") << 0 << 2 << QStringList{};
        QTest::newRow("upright panel") << 1 << 0 << QStringList{"Upright Preset"};
        // Panel 2 holds only a user protocol, so its preset list is empty.
        QTest::newRow("landscape panel") << 2 << 0 << QStringList{};
    }
    void presetSearchListsPresetsOfThePanelAndMode() {
        QFETCH(int, panel);
        QFETCH(int, entry);
        QFETCH(QStringList, expected);
        QCOMPARE(names(m_db, buildPresetSearchQuery(panel, entry, SqlDialect::of(m_db)), "Preset Name"),
                 expected);
    }
};

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestProtocolSearch, QCoreApplication)
#include "test_protocol_search.moc"
