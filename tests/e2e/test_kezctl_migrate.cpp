// kezctl migrate --to-server as a clinic's administrator runs it on a station: the station's
// file with its own clients goes into a server that other stations already use, the counts are
// printed, the station's administrator setting follows the administrator's new id, and a second
// run is refused. The core's copy is checked row by row in tests/core/migration.

#include "client_and_protocol_rows.h"
#include "test_main.h"
#include "data/database.h"
#include "data/database_installer.h"
#include "kezctl_process.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"
#include "settings/trainer_lock.h"
#include "throwaway_server.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

// Each test function builds its own station in a temporary folder, and all of them share the one
// server started in initTestCase. Each test that migrates asks that server for a fresh database,
// so one test's rows never meet another's. m_server is null until initTestCase; the later tests
// dereference it because a skip or a failure in initTestCase ends the whole test case first.
class TestKezctlMigrate : public QObject {
    Q_OBJECT

    std::unique_ptr<ThrowawayServer> m_server;

private slots:
    void initTestCase() {
        // When skipReason is not empty, the whole test case is skipped rather than failed;
        // otherwise the server must be running, and error() is the failure text.
        m_server = std::make_unique<ThrowawayServer>();
        if (!m_server->skipReason().isEmpty())
            QSKIP(qPrintable(m_server->skipReason()));
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
    }

    void refusedWhileATrainerRunsOnTheStation() {
        // The trainer would store tests into the file while it is copied.
        QTemporaryDir dir;
        // RootFolder gives the paths of the station's database file and settings file inside the
        // temporary folder.
        const RootFolder station(dir.path());
        QVERIFY(installDatabase(station.databaseFile(), ExistingDatabase::Refuse).installed());
        // The station is pointed at database kez_none, which this test never creates. The exit
        // code and message below therefore come from the trainer check, and nothing at all may
        // reach stdout.
        QVERIFY(ThrowawayServer::configureStation(
            dir.path(), m_server->connectionText(QStringLiteral("kez_none")), QStringLiteral("gym")));
        // This process holding the trainer lock is what kezctl finds as a running trainer, and
        // trainer lives on past the kezctl call to the end of the function.
        TrainerLock trainer(station);
        QVERIFY(trainer.tryHold());
        // The arguments, then a timeout of 120000 ms, then the station's root folder; Outcome
        // carries the exit code, stdout and stderr.
        const Outcome run = kezctl({"migrate", "--to-server"}, 120000, dir.path());
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains("Close the trainer on this station first. Nothing was copied."),
                 run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    void migratesTheStationPrintsTheCountsAndMovesTheAdministrator() {
        QTemporaryDir dir;
        const RootFolder station(dir.path());
        QVERIFY(installDatabase(station.databaseFile(), ExistingDatabase::Refuse).installed());
        // Olle's id as addClient returns it. It is written both into the test's test_SPARE_INT and
        // into AdminClientId, so the migration must map the same id in both places.
        qint64 coach = 0;
        {
            QSqlDatabase file = openDatabase(QStringLiteral("file"), station.databaseFile());
            // A freshly installed file already holds client 1, so the first client added gets id
            // 2.
            QVERIFY(addClient(file, QStringLiteral("Ida"), QStringLiteral("Runner")) == 2);
            coach = addClient(file, QStringLiteral("Olle"), QStringLiteral("Coach"), 1);
            // One test for Ida (client 2) on protocol 8; runSql returns an empty string when the
            // statement succeeds.
            QCOMPARE(runSql(file,
                            QStringLiteral("insert into tests (batch_UNID, client_UNID, protocol_UNID, "
                                           "test_SPARE_INT) values (0, 2, 8, ?)"),
                            {coach}),
                     QString());
        }
        // The handle above has already left its scope, so removing the connection finds no
        // QSqlDatabase still using it.
        closeDatabase(QStringLiteral("file"));
        SettingsRecord settings;
        // The settings field is a 32-bit int, while addClient returns a qint64.
        settings.AdminClientId = std::int32_t(coach);
        QVERIFY(SettingsFile(station.settingsFile()).write(settings));

        // Not configured yet: nothing to migrate to.
        Outcome run = kezctl({"migrate", "--to-server"}, 120000, dir.path());
        // Exit code 1 here, unlike the exit code 2 given below for malformed --merge-client
        // values.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("no database server is configured"), run.err.constData());

        QString error;
        // createDatabase returns an empty optional and fills error when the server cannot give a
        // new database; otherwise name holds that database's name.
        const auto name = m_server->createDatabase(&error);
        QVERIFY2(name, qPrintable(error));
        QVERIFY(ThrowawayServer::configureStation(dir.path(), m_server->connectionText(*name),
                                                  QStringLiteral("gym")));
        // The server database needs kezctl's tables before anything can be inserted or migrated
        // into it.
        run = kezctl({"install-db", "--server"}, 120000, dir.path());
        QCOMPARE(run.exitCode, 0);
        // Another station's client is there first, so the file's clients get new ids.
        {
            // With the station now configured, this connection reaches the server and not the
            // file; the check after the migration reads server ids through the same call.
            QSqlDatabase server = openDatabase(QStringLiteral("server"), station.databaseFile());
            // The server then holds client 1 from install-db and Kim as 2. The file's clients 2
            // and Olle must therefore become 3 and 4, while the file's client 1 matches the
            // server's client 1.
            QCOMPARE(runSql(server, QStringLiteral("insert into clients (client_FIRSTNAME, client_LASTNAME) "
                                                   "values ('Kim', 'Elsewhere')")),
                     QString());
        }
        closeDatabase(QStringLiteral("server"));

        // The value must be two ids joined by '='; "nine=2" is refused with exit code 2.
        run = kezctl({"migrate", "--merge-client", "nine=2"}, 120000, dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("is not LOCAL_ID=SERVER_ID"), run.err.constData());
        // Merging the file's client 1 into the server's client 2 is refused as well, with a
        // message naming Administrator.
        run = kezctl({"migrate", "--to-server", "--merge-client", "1=2"}, 120000, dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("Administrator"), run.err.constData());

        // The real migration. It runs without a terminal, so stderr must stay empty.
        run = kezctl({"migrate", "--to-server"}, 120000, dir.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.err, QByteArray()); // no terminal: no rows counted on stderr
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.contains(QLatin1String("Station: gym")), qPrintable(out));
        // The file holds 3 clients (1, Ida, Olle), and the server holds 2 before and 4 after; one
        // client matches and two are copied. Each " +" allows any padding between the columns.
        const QRegularExpression clients(QStringLiteral("clients +3 +2 +1 +2 +4\n"));
        QVERIFY2(clients.match(out).hasMatch(), qPrintable(out));
        // One test in the file, none on the server before, and one after.
        const QRegularExpression tests(QStringLiteral("tests +1 +1 +0 +0 +1\n"));
        QVERIFY2(tests.match(out).hasMatch(), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("every row of the file is on the server")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("This station now works on the server")), qPrintable(out));
        // Only the ids that change are listed; the file's client 1 stays 1 on the server and does
        // not appear.
        QVERIFY2(out.contains(
                     QStringLiteral("Client ids on the server (file -> server): 2 -> 3, %1 -> 4").arg(coach)),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("administrator's id in the settings: %1 -> 4").arg(coach)),
                 qPrintable(out));
        // The setting is read back from the file itself, which must now hold the server's id 4.
        SettingsRecord after;
        QVERIFY(SettingsFile(station.settingsFile()).read(after));
        QCOMPARE(after.AdminClientId, 4);
        {
            QSqlDatabase server = openDatabase(QStringLiteral("server"), station.databaseFile());
            QSqlQuery query(server);
            // The server holds a single test, so the first row is the migrated one.
            QVERIFY(query.exec(QStringLiteral("select client_UNID, test_SPARE_INT from tests")) &&
                    query.next());
            // client_UNID 2 became 3, and test_SPARE_INT, which held Olle's id, became 4: the
            // spare column is mapped as a client id too.
            QCOMPARE(query.value(0).toLongLong(), qint64(3));
            QCOMPARE(query.value(1).toLongLong(), qint64(4));
        }
        closeDatabase(QStringLiteral("server"));

        // The server remembers the migration from this station, so a second run exits with 3 and
        // names when it ran and from which station.
        run = kezctl({"migrate", "--to-server"}, 120000, dir.path());
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains("was migrated to this server already on"), run.err.constData());
        QVERIFY2(run.err.contains("from station gym"), run.err.constData());
        // The refused run must leave the settings alone, so AdminClientId is still 4.
        QVERIFY(SettingsFile(station.settingsFile()).read(after));
        QCOMPARE(after.AdminClientId, 4);
    }

    // The station's file is restored from a backup taken before the migration and runs one more
    // test: migrating it again is refused (exit code 3) with where its tests came from, and
    // --only-new copies only the new test.
    void aRestoredBackupIsRefusedAndOnlyNewCopiesWhatIsNotThere() {
        QTemporaryDir dir;
        const RootFolder station(dir.path());
        QVERIFY(installDatabase(station.databaseFile(), ExistingDatabase::Refuse).installed());
        // The two tests for Ida differ only in test_CREATION, which is set by the bound value.
        const QString addTest = QStringLiteral(
            "insert into tests (batch_UNID, client_UNID, protocol_UNID, test_CREATION, test_SPARE_INT) "
            "values (0, 2, 8, ?, 1)");
        {
            QSqlDatabase file = openDatabase(QStringLiteral("file"), station.databaseFile());
            QVERIFY(addClient(file, QStringLiteral("Ida"), QStringLiteral("Runner")) == 2);
            // The first test is stored before the backup is taken, so both the backup and, later,
            // the server hold it.
            QCOMPARE(runSql(file, addTest, {1700000000}), QString());
        }
        closeDatabase(QStringLiteral("file"));
        // The copy is taken after closeDatabase, while no connection holds the file.
        const QString backup = dir.filePath(QStringLiteral("backup.db"));
        QVERIFY(QFile::copy(station.databaseFile(), backup));
        QString error;
        const auto name = m_server->createDatabase(&error);
        QVERIFY2(name, qPrintable(error));
        QVERIFY(ThrowawayServer::configureStation(dir.path(), m_server->connectionText(*name),
                                                  QStringLiteral("gym")));
        QCOMPARE(kezctl({"install-db", "--server"}, 120000, dir.path()).exitCode, 0);
        // This migration copies client 2 and the first test to the server.
        Outcome run = kezctl({"migrate", "--to-server"}, 120000, dir.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());

        // QFile::copy does not overwrite an existing file, so the migrated file has to be removed
        // first.
        QVERIFY(QFile::remove(station.databaseFile()));
        QVERIFY(QFile::copy(backup, station.databaseFile()));
        {
            // Straight to the file: the station itself now works on the server.
            QSqlDatabase file =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("restored"));
            // This is a plain SQLite connection on the restored file, because openDatabase would
            // now reach the server.
            file.setDatabaseName(station.databaseFile());
            QVERIFY(file.open());
            // The second test, 600 later in test_CREATION than the first, exists only in the
            // restored file.
            QCOMPARE(runSql(file, addTest, {1700000600}), QString());
            file.close();
        }
        // The handle has left its scope above, so the named connection can be removed.
        QSqlDatabase::removeDatabase(QStringLiteral("restored"));

        // Without --only-new, a file whose tests are partly on the server already is refused,
        // naming when and from which station the earlier copy came.
        run = kezctl({"migrate", "--to-server"}, 120000, dir.path());
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains("1 of the file's 2 tests are on this server already (1 migrated on ") &&
                     run.err.contains("from station gym)"),
                 run.err.constData());
        // Watched at a terminal: each table's rows are counted on stderr up to the file's total
        // (the test already there included); the standard output is what it always was.
        run = kezctlOnTerminal({"migrate", "--to-server", "--only-new"}, 120000, dir.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The counts run to each table's whole total in the file: 2 tests and 2 clients (1 and
        // Ida), even though only one test is new. \x1b[K is the terminal code that erases to the
        // end of the line.
        QVERIFY2(run.err.contains("\rCopying tests: 2 of 2 rows\x1b[K") &&
                     run.err.contains("\rCopying clients: 2 of 2 rows\x1b[K"),
                 run.err.constData());
        const QString out = QString::fromUtf8(run.out);
        // 2 tests in the file, 1 copied, 1 already there, 1 on the server before and 2 after.
        const QRegularExpression tests(QStringLiteral("tests +2 +1 +1 +1 +2\n"));
        QVERIFY2(tests.match(out).hasMatch(), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("1 of the file's tests were there already")), qPrintable(out));
        {
            QSqlDatabase server = openDatabase(QStringLiteral("server"), station.databaseFile());
            QSqlQuery query(server);
            // count(distinct client_UNID) is 1 only if the new test joined the Ida already on the
            // server.
            QVERIFY(query.exec(QStringLiteral("select count(*), count(distinct client_UNID) from tests")) &&
                    query.next());
            QCOMPARE(query.value(0).toInt(), 2);
            QCOMPARE(query.value(1).toInt(), 1); // Ida once, not a second Ida
        }
        closeDatabase(QStringLiteral("server"));
    }
};

KEZ_TEST_GUILESS_MAIN(TestKezctlMigrate)
#include "test_kezctl_migrate.moc"
