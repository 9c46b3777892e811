/*
 * Checks an installed trainer database file and the code that installs, opens and parses it. The
 * file is checked on its column names, order and declared types, its AUTOINCREMENT tables and
 * indexes, its reference rows and its 104 built-in protocols. Protocol text parsing, opening older
 * or unreadable files, installer failures and the kezctl install-db command are also tested. Most
 * tests share one named SQLite connection: initTestCase opens it on the fixture's file, rows() and
 * scalar() query it, and cleanupTestCase removes it. QtTest runs the slots in declaration order,
 * and typedTextIsStoredUnchanged relies on that: its insert must get client id 2, which the
 * earlier id test proves is next; the remaining tests work on copies in temporary directories.
 */
#include "data/builtin_protocols.h"
#include "data/database.h"
#include "data/database_installer.h"
#include "installed_database.h"
#include "test_main.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;

namespace {

// Name of the shared connection; rows() and scalar() look it up, so nothing may query before
// initTestCase has opened it.
const QString Connection = QStringLiteral("test-install");

// Splits on single spaces into "name:TYPE" items, e.g. "a:INTEGER b:TEXT" gives two items; a
// doubled space would add an empty item and fail the comparison.
QStringList columns(const char* definition) {
    return QString::fromLatin1(definition).split(QLatin1Char(' '));
}

// Runs a query that must succeed; returns every row as a list of values.
QList<QVariantList> rows(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(Connection));
    // qFatal stops the whole test process, not only the current test; here a failing query means
    // the test's own SQL or the schema is wrong.
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QList<QVariantList> out;
    while (query.next()) {
        QVariantList row;
        // Copies every column of the current row in column order, so callers index values by their
        // position in the SELECT.
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        out.append(row);
    }
    return out;
}

// First column of the first row; when there is no row, value(0) yields an invalid QVariant, so
// toInt() gives 0 and toString() an empty string.
QVariant scalar(const QString& sql) {
    return rows(sql).value(0).value(0);
}

struct CommandRun {
    // Stays -1 when the process did not exit normally, so a crash never passes as exit code 0.
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun kezctl(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KEZCTL_PATH), args);
    // Waits at most 60 seconds; output is read only after the wait.
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    testing::InstalledDatabase m_installed;

private slots:
    // Stops the whole case with the fixture's error text if no installed database is available,
    // since every schema test reads it.
    void initTestCase() {
        QVERIFY2(m_installed.isValid(), qPrintable(m_installed.error()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(m_installed.databaseFile());
        QVERIFY(db.open());
    }

    void cleanupTestCase() {
        // The connection is closed before its name is removed, so the name and the file are
        // released.
        QSqlDatabase::database(Connection).close();
        QSqlDatabase::removeDatabase(Connection);
    }

    // Every insert of the program is positional, so name, order and affinity are the format.
    void tablesHaveTheirColumnsInStorageOrder_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("clients") << "clients"
                                 << columns(
                                        "client_UNID:INTEGER client_CREATION:INTEGER client_GENDER:INTEGER "
                                        "client_FIRSTNAME:TEXT client_LASTNAME:TEXT client_DOB:INTEGER "
                                        "objective_UNID:INTEGER client_HEIGHT:INTEGER client_MASS:INTEGER "
                                        "client_COUNTRY:INTEGER client_OCCUPATION:TEXT client_GROUP:TEXT "
                                        "client_POSITION:TEXT client_PHONE_1:TEXT client_PHONE_2:TEXT "
                                        "client_EMAIL:TEXT client_SPARE_TEXT:TEXT client_SPARE_INT:INTEGER");
        QTest::newRow("objectives") << "objectives"
                                    << columns("objective_UNID:INTEGER objective_DESCRIPTION:TEXT");
        QTest::newRow("countries") << "countries" << columns("country_ID:INTEGER country_NAME:TEXT");
        QTest::newRow("protocoltypes")
            << "protocoltypes" << columns("protocol_TYPE:INTEGER protocol_TYPE_NAME:TEXT");
        QTest::newRow("protocols")
            << "protocols"
            << columns(
                   "protocol_UNID:INTEGER protocol_PANEL_TYPE:INTEGER protocol_CREATION:INTEGER "
                   "protocol_NAME:TEXT protocol_TYPE:INTEGER protocol_COMMENT:TEXT protocol_INTERVAL:INTEGER "
                   "protocol_RAND_MIN:INTEGER protocol_RAND_MAX:INTEGER protocol_INTENSITY:INTEGER "
                   "protocol_GO_COLOUR:INTEGER protocol_GO_CUSTOM1:INTEGER protocol_GO_CUSTOM2:INTEGER "
                   "protocol_NOGO_COLOUR:INTEGER protocol_NOGO_CUSTOM1:INTEGER protocol_NOGO_CUSTOM2:INTEGER "
                   "protocol_ADJACENCY_X:INTEGER protocol_ADJACENCY_Y:INTEGER protocol_LIGHT_COUNT:INTEGER "
                   "protocol_PRESET:INTEGER protocol_SPARE_INT:INTEGER");
        QTest::newRow("lights") << "lights"
                                << columns("light_UNID:INTEGER protocol_UNID:INTEGER light_AUX:INTEGER "
                                           "light_Q:INTEGER light_L:INTEGER");
        QTest::newRow("tests")
            << "tests"
            << columns(
                   "test_UNID:INTEGER batch_UNID:INTEGER client_UNID:INTEGER protocol_UNID:INTEGER "
                   "test_PANEL_TYPE:INTEGER test_CREATION:INTEGER test_TYPE:INTEGER test_COMMENT:TEXT "
                   "test_INTERVAL:INTEGER test_RAND_MIN:INTEGER test_RAND_MAX:INTEGER test_INTENSITY:INTEGER "
                   "test_GO_COLOUR:INTEGER test_GO_CUSTOM1:INTEGER test_GO_CUSTOM2:INTEGER "
                   "test_NOGO_COLOUR:INTEGER test_NOGO_CUSTOM1:INTEGER test_NOGO_CUSTOM2:INTEGER "
                   "test_ADJACENCY_X:INTEGER test_ADJACENCY_Y:INTEGER test_LIGHT_COUNT:INTEGER "
                   "test_RT_MIN:INTEGER test_RT_AVE:INTEGER test_RT_MAX:INTEGER test_RT_TOTAL:INTEGER "
                   "test_SPARE_REAL:REAL test_RT_GOHITS:REAL test_RT_NOGOHITS:REAL "
                   "test_PROTOCOL_MOD:INTEGER test_SPARE_INT:INTEGER test_SPARE_INT2:INTEGER");
        QTest::newRow("results") << "results"
                                 << columns("result_UNID:INTEGER test_UNID:INTEGER result_AUX:INTEGER "
                                            "result_Q:INTEGER result_L:INTEGER result_TIME1:INTEGER "
                                            "result_TIME2:INTEGER");
        QTest::newRow("batch") << "batch" << columns("batch_UNID:INTEGER");
        QTest::newRow("kept_tests") << "kept_tests" << columns("kept_ID:TEXT test_UNID:INTEGER");
        QTest::newRow("touch_board_tests")
            << "touch_board_tests"
            << columns("test_UNID:INTEGER touch_DELAY_MS:INTEGER touch_STRAY_TOUCHES:INTEGER "
                       "touch_FRAMES:INTEGER "
                       "touch_LAG_MEDIAN_MS:REAL touch_LAG_P99_MS:REAL touch_LAG_MAX_MS:REAL");
    }

    void tablesHaveTheirColumnsInStorageOrder() {
        QFETCH(QString, table);
        QFETCH(QStringList, expected);
        QStringList actual;
        for (const QVariantList& column : rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            actual.append(column[1].toString() + QLatin1Char(':') + column[2].toString().toUpper());
        QCOMPARE(actual, expected);
    }

    void idTablesUseAutoincrementAndLookupsAreIndexed() {
        // Checks the CREATE statement kept in sqlite_master; only AUTOINCREMENT tables get the
        // SQLITE_SEQUENCE rows read next.
        for (const char* table : {"clients", "protocols", "tests", "batch"}) {
            const QString sql = scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'")
                                           .arg(QLatin1String(table)))
                                    .toString();
            QVERIFY2(sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive), table);
        }
        // The ids the program reads back: the next client is 2, the first user protocol 105,
        // and a batch row gets its id in SQLITE_SEQUENCE.
        QCOMPARE(scalar("SELECT (seq+1) as next FROM SQLITE_SEQUENCE WHERE name='clients';").toInt(), 2);
        // A sequence of 104 matches the 104 built-in protocols, so the next protocol inserted gets
        // id 105.
        QCOMPARE(scalar("SELECT seq FROM SQLITE_SEQUENCE WHERE name='protocols'").toInt(), 104);

        // Collects "table.column" for every column of every index, e.g. "tests.client_UNID"; a
        // column that appears in any position of a multi-column index also counts.
        QSet<QString> indexed;
        for (const QVariantList& index :
             rows("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'"))
            for (const QVariantList& column :
                 rows(QStringLiteral("PRAGMA index_info(%1)").arg(index[1].toString())))
                indexed.insert(index[0].toString() + QLatin1Char('.') + column[2].toString());
        for (const char* column :
             {"lights.protocol_UNID", "tests.client_UNID", "tests.batch_UNID", "results.test_UNID"})
            QVERIFY2(indexed.contains(QLatin1String(column)), column);
    }

    void referenceRowsHaveTheIdsTheWindowsRelyOn() {
        // Objectives: listed in row order, stored by 1-based position, so 1..n without gaps.
        const QList<QVariantList> objectives = rows("select * from objectives;");
        // At least five objectives, and row i must have id i+1 and a non-empty text, so ids run
        // 1..n without a gap.
        QVERIFY(objectives.size() >= 5);
        for (int i = 0; i < objectives.size(); ++i) {
            QCOMPARE(objectives[i][0].toInt(), i + 1);
            QVERIFY(!objectives[i][1].toString().isEmpty());
        }
        QCOMPARE(objectives[0][1].toString(), QStringLiteral("Administrator"));

        // Countries: row n names entry n of the editor's list; row 0 is "no country".
        QCOMPARE(scalar("SELECT count(*) FROM countries WHERE country_ID BETWEEN 1 AND 196").toInt(), 196);
        // 196 ids lie in 1..196 and 197 rows exist in all, so exactly one row lies outside that
        // range; the spot check below shows it is id 0 with an empty name.
        QCOMPARE(scalar("SELECT count(*) FROM countries").toInt(), 197);
        const QList<QPair<int, QString>> spotChecks = {{0, ""},
                                                       {1, "Afghanistan"},
                                                       {6, "Antigua & Deps"},
                                                       {50, "East Timor"},
                                                       {81, "Israel"},
                                                       {122, "Myanmar, Burma"},
                                                       {147, "St Lucia"},
                                                       {148, "Saint Vincent & the Grenadines"},
                                                       {187, "United States"},
                                                       {196, "Zimbabwe"}};
        for (const auto& [id, name] : spotChecks)
            QCOMPARE(
                scalar(QStringLiteral("SELECT country_NAME FROM countries WHERE country_ID = %1").arg(id))
                    .toString(),
                name);

        // Each type's expected id is the number of names collected so far, so types must run 0, 1,
        // 2, … with no gap or duplicate, and the names must match in this order.
        QStringList modeNames;
        for (const QVariantList& row :
             rows("SELECT protocol_TYPE, protocol_TYPE_NAME FROM protocoltypes ORDER BY 1")) {
            QCOMPARE(row[0].toInt(), modeNames.size());
            modeNames.append(row[1].toString());
        }
        QCOMPARE(modeNames, QStringList({"Proactive", "Reactive", "Reactive Random Time Interval",
                                         "Proactive Simultaneous Lights", "Reactive Simultaneous Lights",
                                         "Reactive Random Simultaneous", "Reactive Go No-Go",
                                         "Reactive Random Go No-Go"}));
    }

    void administratorIsClientOneAndListedByTheResultsJoin() {
        // Exactly one client may have objective 1, and it must be client 1 with both names filled
        // in.
        const QList<QVariantList> admins =
            rows("SELECT client_UNID, client_FIRSTNAME, client_LASTNAME FROM clients "
                 "WHERE objective_UNID = 1");
        QCOMPARE(admins.size(), 1);
        QCOMPARE(admins[0][0].toInt(), 1);
        QVERIFY(!admins[0][1].toString().isEmpty() && !admins[0][2].toString().isEmpty());
        // The results search joins clients to objectives and countries: the Administrator
        // (no country) must survive that join.
        QCOMPARE(
            scalar("SELECT count(*) FROM clients, objectives, countries WHERE clients.client_UNID = 1 and "
                   "clients.objective_UNID = objectives.objective_UNID and "
                   "clients.client_COUNTRY = countries.country_ID")
                .toInt(),
            1);
    }

    void everyBuiltInProtocolIsUsableOnItsPanel() {
        // Column positions in p: 0 id, 1 panel, 2 mode, 3 interval, 4 and 5 random minimum and
        // maximum, 6 intensity, 7 to 9 go colour and customs, 10 to 12 no-go colour and customs,
        // 13 and 14 adjacency, 15 light count, 16 preset, 17 name.
        const QList<QVariantList> protocols = rows(
            "SELECT protocol_UNID, protocol_PANEL_TYPE, protocol_TYPE, protocol_INTERVAL, protocol_RAND_MIN, "
            "protocol_RAND_MAX, protocol_INTENSITY, protocol_GO_COLOUR, protocol_GO_CUSTOM1, "
            "protocol_GO_CUSTOM2, protocol_NOGO_COLOUR, protocol_NOGO_CUSTOM1, protocol_NOGO_CUSTOM2, "
            "protocol_ADJACENCY_X, protocol_ADJACENCY_Y, protocol_LIGHT_COUNT, protocol_PRESET, "
            "protocol_NAME FROM protocols ORDER BY protocol_UNID");
        // Together with the id check below, this makes the built-in ids exactly 1..104.
        QCOMPARE(protocols.size(), 104);
        QMap<int, QSet<int>> modesPerPanel, presetModesPerPanel;
        for (int i = 0; i < protocols.size(); ++i) {
            const QVariantList& p = protocols[i];
            const int id = p[0].toInt(), panel = p[1].toInt(), mode = p[2].toInt();
            const QByteArray where = "protocol " + QByteArray::number(id);
            QCOMPARE(id, i + 1);
            // Panel types 0..2 and modes 0..7 are the only values the checks below accept.
            QVERIFY2(panel >= 0 && panel <= 2 && mode >= 0 && mode <= 7, where);
            QVERIFY2(!p[17].toString().isEmpty(), where);
            // Interval, random minimum and random maximum each lie in 100..9990 ms on a 10 ms
            // grid; e.g. 505 or 10000 fail.
            for (int column : {3, 4, 5})
                QVERIFY2(p[column].toInt() >= 100 && p[column].toInt() <= 9990 && p[column].toInt() % 10 == 0,
                         where);
            // The random range must be non-empty: the minimum must be strictly below the maximum.
            QVERIFY2(p[4].toInt() < p[5].toInt(), where);
            QVERIFY2(p[6].toInt() >= 1 && p[6].toInt() <= 10, where);
            const int go = p[7].toInt(), noGo = p[10].toInt();
            // Both colour codes lie in 0..4; codes 3 and 4 are the only ones that go and no-go may
            // share, e.g. go 3 with no-go 3 passes, go 1 with no-go 1 fails.
            QVERIFY2(go >= 0 && go <= 4 && noGo >= 0 && noGo <= 4, where);
            // Loading checks the go colour first, which disables the same basic no-go colour.
            QVERIFY2(go > 2 || go != noGo, where);
            // Custom colours must fit in 24-bit RGB.
            for (int column : {8, 9, 11, 12})
                QVERIFY2(p[column].toInt() >= 0 && p[column].toInt() <= 0xFFFFFF, where);
            const int dx = p[13].toInt(), dy = p[14].toInt();
            const int reach = panel == PanelType80 ? 2 : 1; // the 32-light picker offers -1..1
            // Each offset must be within the panel's reach and not both zero, e.g. (2, -1) is
            // allowed only on the 80-light panel, and (0, 0) is never allowed.
            QVERIFY2(qAbs(dx) <= reach && qAbs(dy) <= reach && (dx != 0 || dy != 0), where);

            // Steps are read in light_UNID order, the order they were inserted.
            const QList<QVariantList> steps =
                rows(QStringLiteral("SELECT light_AUX, light_Q, light_L FROM lights WHERE protocol_UNID = %1 "
                                    "ORDER BY light_UNID")
                         .arg(id));
            // The stored light count must equal the number of step rows for this protocol.
            QCOMPARE(p[15].toInt(), int(steps.size()));
            QVERIFY2(!steps.isEmpty(), where);
            int noGoSteps = 0;
            for (const QVariantList& s : steps) {
                // light_AUX is a 0/1 no-go flag, so summing it counts the no-go steps.
                QVERIFY2(s[0].toInt() == 0 || s[0].toInt() == 1, where);
                noGoSteps += s[0].toInt();
                // Each step's Q and L must name a light that exists on this protocol's panel.
                QVERIFY2(isLightOnPanel(panel, s[1].toInt(), s[2].toInt()), where);
            }
            const bool goNoGoMode = mode == 6 || mode == 7;
            // Modes 6 and 7 need at least one no-go step and at least one go step; all other modes
            // must have none.
            QVERIFY2(goNoGoMode ? noGoSteps > 0 && noGoSteps < steps.size() : noGoSteps == 0, where);
            modesPerPanel[panel].insert(mode);
            // The preset flag may only be 0 or 1; preset protocols are also collected per panel.
            if (p[16].toInt() == 1)
                presetModesPerPanel[panel].insert(mode);
            else
                QCOMPARE(p[16].toInt(), 0);
        }
        const QSet<int> allModes = {0, 1, 2, 3, 4, 5, 6, 7};
        // Each of the three panels must offer every mode, and a preset for every mode.
        for (int panel : {PanelType80, PanelType32Portrait, PanelType32Landscape}) {
            QCOMPARE(modesPerPanel[panel], allModes);
            QCOMPARE(presetModesPerPanel[panel], allModes);
        }
        // No stray steps belonging to no protocol.
        QCOMPARE(scalar("SELECT count(*) FROM lights").toInt(),
                 scalar("SELECT sum(protocol_LIGHT_COUNT) FROM protocols").toInt());
    }

    void testingProgramsFindTheirProtocols_data() {
        QTest::addColumn<int>("panelType");
        QTest::addColumn<QList<int>>("ids");
        // Each row lists, for one panel, the six protocol ids the testing programs look up, in
        // entry order.
        QTest::newRow("80 lights") << int(PanelType80) << QList<int>{1, 2, 3, 8, 9, 10};
        QTest::newRow("32 landscape") << int(PanelType32Landscape) << QList<int>{81, 82, 83, 84, 85, 86};
        QTest::newRow("32 portrait") << int(PanelType32Portrait) << QList<int>{57, 58, 59, 60, 61, 62};
    }

    void testingProgramsFindTheirProtocols() {
        QFETCH(int, panelType);
        QFETCH(QList<int>, ids);
        // Entries 1..3: self-paced for 10, 20, 30 lights; entries 4..6: fixed interval.
        const int modes[6] = {0, 0, 0, 1, 1, 1};
        const int counts[6] = {10, 20, 30, 10, 20, 30};
        for (int entry = 0; entry < 6; ++entry) {
            const QVariantList p =
                rows(QStringLiteral("SELECT protocol_PANEL_TYPE, protocol_TYPE, protocol_LIGHT_COUNT "
                                    "FROM protocols WHERE protocol_UNID = %1")
                         .arg(ids[entry]))
                    .value(0);
            // value(0) gives an empty list when the id is absent, so this size check fails cleanly
            // instead of indexing past the end.
            QCOMPARE(p.size(), 3);
            QCOMPARE(p[0].toInt(), panelType);
            QCOMPARE(p[1].toInt(), modes[entry]);
            QCOMPARE(p[2].toInt(), counts[entry]);
        }
    }

    void typedTextIsStoredUnchanged() {
        // An apostrophe and a percent sign would break SQL built by string substitution, and a
        // percent sign would break QString::arg templates; bound values must keep them as typed.
        const QString name = QStringLiteral("O'Brien 100%");
        QSqlQuery insert(QSqlDatabase::database(Connection));
        // client_UNID is null so AUTOINCREMENT assigns it; the id test earlier showed the next id
        // is 2. The four placeholders are the creation time, first name, last name and occupation.
        QVERIFY(insert.prepare(
            "insert into clients values(null, ?, 1, ?, ?, 315539797, 2, 1800, 750, 0, ?, '', '', "
            "'', '', '', '', 0)"));
        insert.addBindValue(0);
        insert.addBindValue(name);
        insert.addBindValue(QStringLiteral("50%_off"));
        insert.addBindValue(QStringLiteral("it's"));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        const QVariantList back =
            rows("SELECT client_UNID, client_FIRSTNAME, client_LASTNAME, client_OCCUPATION "
                 "FROM clients WHERE client_UNID = 2")
                .value(0);
        // The row must come back with id 2 and every text byte for byte.
        QCOMPARE(back, QVariantList({2, name, QStringLiteral("50%_off"), QStringLiteral("it's")}));
    }

    void brokenProtocolTextIsRejectedWithItsLine_data() {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("fault");
        const QString head =
            "protocol 7\npanel: 1\nname: X\nmode: %1\npreset: 0\ncomment:\ninterval: %2\n"
            "random: 400-800\nintensity: 10\ngo: 0 #FF0000 #00FF00\nnogo: 1 #FFFF00 #FFFFFF\n"
            "adjacency: 1 0\n";
        // Each row's fault is matched as a substring of the error, so the file name and line
        // prefix are checked only where a row includes them.
        QTest::newRow("light beyond a 32-light panel") << head.arg(0).arg(500) + "steps: 1,1 2,17\nend\n"
                                                       << "test.txt:14: protocol 7: light 2,17";
        QTest::newRow("no-go step in a go-only mode") << head.arg(1).arg(500) + "steps: 1,1 N2,3\nend\n"
                                                      << "no-go step 2,3";
        QTest::newRow("interval off the 10 ms grid") << head.arg(0).arg(505) + "steps: 1,1\nend\n"
                                                     << "intervals";
        QTest::newRow("not a step") << head.arg(0).arg(500) + "steps: 1;1\nend\n"
                                    << "test.txt:13: '1;1'";
        QTest::newRow("block never ends") << head.arg(0).arg(500) + "steps: 1,1\n"
                                          << "has no 'end'";
        // A block that names only a panel, to check that a required field is reported by its name.
        QTest::newRow("field missing") << "protocol 1\npanel: 0\nend\n"
                                       << "has no 'name'";
    }

    void brokenProtocolTextIsRejectedWithItsLine() {
        QFETCH(QString, block);
        QFETCH(QString, fault);
        QString error;
        // The second argument is the source name used in error messages, as in "test.txt:13".
        QVERIFY(!parseBuiltInProtocols(block, QStringLiteral("test.txt"), &error));
        QVERIFY2(error.contains(fault), qPrintable(error));
    }

    // A failure half-way leaves no database and no temporary file behind, and a failed
    // replacement leaves the old database as it was.
    // A station file installed before kept tests carried an identity, or before the touch board,
    // gets their tables when the program opens it; a file that is no trainer database gets nothing.
    void anOlderFileGetsTheTablesBesideTestsWhenOpened() {
        // The fixture is copied into the place where a station root keeps its database, so the
        // original stays untouched.
        QTemporaryDir root;
        const QString file = RootFolder(root.path()).databaseFile();
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(QFile::copy(m_installed.databaseFile(), file));
        const QString besideTables = QStringLiteral(
            "select count(*) from sqlite_master where name in ('kept_tests', 'touch_board_tests')");
        // Returns -1 when the query fails, so a broken connection cannot pass as a count of 0.
        auto count = [](QSqlDatabase db, const QString& sql) {
            QSqlQuery query(db);
            return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
        };
        {
            QSqlDatabase older = openDatabase(QStringLiteral("older"), file);
            QVERIFY(older.isOpen());
            QVERIFY(QSqlQuery(older).exec(QStringLiteral("drop table kept_tests")));
            QVERIFY(QSqlQuery(older).exec(QStringLiteral("drop table touch_board_tests")));
            QCOMPARE(count(older, besideTables), 0);
        }
        closeDatabase(QStringLiteral("older"));
        // Only reopening the file with openDatabase() can have brought the two dropped tables
        // back.
        QCOMPARE(count(openDatabase(QStringLiteral("older"), file), besideTables), 2);
        closeDatabase(QStringLiteral("older"));

        const QString other = root.filePath(QStringLiteral("other.db"));
        {
            // Plain Qt creates this file, because openDatabase() does not create a missing file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(other);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table notes (x)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // A file without the trainer's tables must be left alone: the two tables must not be added
        // to it.
        QCOMPARE(count(openDatabase(QStringLiteral("other"), other), besideTables), 0);
        closeDatabase(QStringLiteral("other"));
    }

    // A station file that cannot be opened is named with the cause and what to do, in the
    // database's words once: never Qt's "Unable to execute statement" glued to them.
    void aFileThatCannotBeOpenedIsNamedWithWhatToDo_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // %1: the file
        // The message is compared in full after %1 is filled with the file path.
        QTest::newRow("held locked by another program")
            << "locked"
            << "The database file %1 is in use by another program that holds it locked; try again when "
               "that program has finished (the file is not harmed).";
        QTest::newRow("not a database")
            << "damaged"
            << "file is not a database: the file %1 is not a database the trainer can read: it is damaged, "
               "or another file was put at its place. If it holds this station's tests, restore it from a "
               "backup; otherwise move it away, and a new database can be made there. Do not install a new "
               "one over it, that would lose this station's tests.";
    }
    void aFileThatCannotBeOpenedIsNamedWithWhatToDo() {
        InterfaceTranslation english; // the messages' English wording is checked
        QVERIFY(english.install(InterfaceLanguage::English));
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QString file = RootFolder(root.path()).databaseFile();
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(QFile::copy(m_installed.databaseFile(), file));
        // QFile truncates on WriteOnly, so the copy becomes 8192 'x' bytes with no SQLite header.
        if (fault == "damaged") {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(8192, 'x'));
        }
        {
            // Another program's connection holds the file while it is opened.
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            other.setDatabaseName(file);
            QVERIFY(other.open());
            // For "locked", an exclusive transaction holds the file's lock through the open
            // attempt; for "damaged", the holder is open but holds no lock.
            QSqlQuery hold(other);
            if (fault == "locked")
                QVERIFY2(hold.exec(QStringLiteral("begin exclusive")), qPrintable(hold.lastError().text()));
            QString error;
            QVERIFY(!openDatabase(QStringLiteral("opened"), file, &error).isOpen());
            // Exact equality, so any extra text such as Qt's own statement error in front of the
            // message fails the test.
            QCOMPARE(error, message.arg(file));
            // The lock is released and the connection closed before its name is removed below.
            hold.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        closeDatabase(QStringLiteral("opened"));
    }

    void failedInstallLeavesNothingHalfWritten() {
        QString error;
        // Starts from the data the program carries, then names a column that does not exist in the
        // last reference table, so the install fails part-way through.
        auto data = loadEmbeddedInstallationData(&error);
        QVERIFY2(data, qPrintable(error));
        data->referenceTables.last().columns[1] = QStringLiteral("no_such_column");
        const DatabaseInstaller broken(*data);

        QTemporaryDir root;
        const QString file = RootFolder(root.path()).databaseFile();
        // With no file present, Refuse still reaches the failing insert, and the message must name
        // the bad column.
        const InstallResult fresh = broken.install(file, ExistingDatabase::Refuse);
        QCOMPARE(fresh.status, InstallResult::Status::Failed);
        QVERIFY2(fresh.message.contains(QLatin1String("no_such_column")), qPrintable(fresh.message));
        // After the failure the database folder holds no file at all, neither a partial database
        // nor a temporary file.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList());

        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QCOMPARE(broken.install(file, ExistingDatabase::Replace).status, InstallResult::Status::Failed);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList({"kez.db"}));
    }

    void commandRefusesReplacesOrSkipsAnExistingDatabase() {
        QTemporaryDir root;
        const QString file = RootFolder(root.path()).databaseFile();
        const QStringList rootArgs = {QStringLiteral("--root"), root.path()};

        // Steps run in order on one root: a fresh install, a refused repeat, --if-missing, then
        // --force.
        CommandRun run = kezctl(QStringList{"install-db"} + rootArgs);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(), QStringLiteral("Installed the database ") + file);
        QVERIFY(QFileInfo(file).isFile());
        // Opens a new connection for each call and returns an invalid QVariant when the open or
        // the query fails. The handle is cleared before removeDatabase() so the name is no longer
        // in use.
        auto marker = [&](const QString& sql) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("marker"));
            db.setDatabaseName(file);
            QVariant value;
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(sql) && query.next())
                    value = query.value(0);
            }
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("marker"));
            return value;
        };
        // The marker table shows whether later runs left the file alone; its result is checked
        // through hasMarker().
        marker("CREATE TABLE marker(x)");
        const auto hasMarker = [&] {
            return marker("SELECT count(*) FROM sqlite_master WHERE name = 'marker'").toInt();
        };
        QCOMPARE(hasMarker(), 1);

        run = kezctl(QStringList{"install-db"} + rootArgs);
        // Exit code 3 is the refusal; the error must be a single line naming the file and the
        // --force option.
        QCOMPARE(run.exitCode, 3); // refused: the file is there
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(run.err.contains(file) && run.err.contains(QLatin1String("--force")), qPrintable(run.err));
        QCOMPARE(hasMarker(), 1);

        run = kezctl(QStringList{"install-db", "--if-missing"} + rootArgs);
        QCOMPARE(run.exitCode, 0);
        // When the file already exists, --if-missing exits 0 and prints nothing at all.
        QCOMPARE(run.out + run.err, QString());
        QCOMPARE(hasMarker(), 1);

        run = kezctl(QStringList{"install-db", "--force"} + rootArgs);
        QCOMPARE(run.exitCode, 0);
        // --force replaced the file: the marker is gone and the 104 built-in protocols are back.
        QCOMPARE(hasMarker(), 0);
        QCOMPARE(marker("SELECT count(*) FROM protocols").toInt(), 104);

        // Without --root the command uses KEZ_ROOT, as the trainer does.
        QTemporaryDir envRoot;
        // A separate QProcess, because kezctl() does not set an environment.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KEZ_ROOT"), envRoot.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KEZCTL_PATH), {QStringLiteral("install-db")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QFileInfo(RootFolder(envRoot.path()).databaseFile()).isFile());
    }
};

KEZ_TEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
