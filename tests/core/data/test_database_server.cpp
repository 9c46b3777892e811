// The station's database server: its configuration (one place, never a password), the server
// installer (everything on an empty database, only what is missing on one that has data), the
// dialect's ids on the server, and kezctl check-server / install-db --server as operators run them.

#include "backend_databases.h"
#include "data/database.h"
#include "data/database_server.h"
#include "data/database_server_installer.h"
#include "data/server_schema_check.h"
#include "data/sql_dialect.h"
#include "kezctl_process.h"
#include "test_main.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Returns the first column of the first row, or a "failed: ..." text when the statement fails or
// yields no row. A comparison against a number or a name then fails with the database's message in
// view.
QVariant scalar(QSqlDatabase db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("failed: %1").arg(query.lastError().text());
    return query.value(0);
}

// Exit code and decoded output streams of one command run; the exit code stays -1 until a run sets
// it.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the command-line tool with args and decodes both streams as UTF-8, so wording with
// non-ASCII characters can be searched.
CommandRun runKezctl(const QStringList& args) {
    const Outcome outcome = kezctl(args);
    return {outcome.exitCode, QString::fromUtf8(outcome.out), QString::fromUtf8(outcome.err)};
}

} // namespace

class TestDatabaseServer : public QObject {
    Q_OBJECT

    BackendDatabases m_databases;

private slots:
    void configurationIsParsedStrictlyAndNeverHoldsAPassword_data() {
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("described"); // empty: refused
        QTest::addColumn<QString>("refusal");
        // In the Lines format each line holds one key=value and a line starting with # is skipped;
        // the description joins the keys with single spaces.
        QTest::newRow("file lines")
            << true << "# clinic\nhost=db.clinic\nport=5433\ndbname=kez\nuser=room2\nsslmode=verify-full\n"
            << "host=db.clinic port=5433 dbname=kez user=room2 sslmode=verify-full"
            << "";
        // Spaces around the = and at the line's end are trimmed; the value's inner space makes the
        // description quote it.
        QTest::newRow("file value with spaces") << true << "host = /run/my sockets \n"
                                                << "host='/run/my sockets'"
                                                << "";
        QTest::newRow("connection string") << false << "service=clinic sslmode=require"
                                           << "service=clinic sslmode=require"
                                           << "";
        QTest::newRow("quoted value") << false << "host='/run/my sockets' dbname=kez"
                                      << "host='/run/my sockets' dbname=kez"
                                      << "";
        // Keys match without regard to case and are described in lower case.
        QTest::newRow("keys in any case") << false << "HOST=db"
                                          << "host=db"
                                          << "";
        QTest::newRow("password") << false << "host=db password=secret"
                                  << ""
                                  << "holds a password";
        // Password is refused in any case, since key matching ignores case.
        QTest::newRow("password in a file") << true << "host=db\nPassword=secret"
                                            << ""
                                            << "holds a password";
        QTest::newRow("unknown key") << false << "host=db colour=blue"
                                     << ""
                                     << "'colour' is not a connection setting";
        QTest::newRow("no key") << false << "host=db justaword"
                                << ""
                                << "is not key=value";
        QTest::newRow("open quote") << false << "host='db"
                                    << ""
                                    << "no closing quote";
        // The driver options are joined with ';', so a ';' in the text would open a further
        // option; here that option would carry a password.
        QTest::newRow("semicolon") << false << "host=db;password=x"
                                   << ""
                                   << "contains ';'";
        // A file that holds only comments names no key and is refused.
        QTest::newRow("nothing") << true << "# only a comment\n"
                                 << ""
                                 << "names no server";
    }
    void configurationIsParsedStrictlyAndNeverHoldsAPassword() {
        QFETCH(bool, file);
        QFETCH(QString, text);
        QFETCH(QString, described);
        QFETCH(QString, refusal);
        // The refusals are looked for in their English wording.
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        QString error;
        const auto config = DatabaseServerConfig::parse(
            text, QStringLiteral("the file"), &error,
            file ? DatabaseServerConfig::Format::Lines : DatabaseServerConfig::Format::ConnectionString);
        // Refused rows must give no configuration, the expected reason, and none of the refused
        // values ("secret", "=x") echoed back.
        if (described.isEmpty()) {
            QVERIFY(!config);
            QVERIFY2(error.contains(refusal), qPrintable(error));
            QVERIFY2(!error.contains(QLatin1String("secret")) && !error.contains(QLatin1String("=x")),
                     qPrintable(error));
            return;
        }
        QVERIFY2(config, qPrintable(error));
        // The description must match exactly; the driver check below turns its spaces into ';' and
        // restores the one inside the quoted path, e.g. host='/run/my sockets' dbname=kez becomes
        // host='/run/my sockets';dbname=kez.
        QCOMPARE(config->describe(), described);
        // The driver gets the same keys, plus a timeout so a station never hangs on a lost server.
        QVERIFY(config->driverOptions().startsWith(
            described.replace(QLatin1Char(' '), QLatin1Char(';'))
                .replace(QLatin1String("my;sockets"), QLatin1String("my sockets"))));
        QVERIFY(config->driverOptions().contains(QLatin1String("connect_timeout=5")));
    }

    void stationNameComesFromTheFileElseTheHost() {
        // No error pointer is passed, so only the result is checked.
        const auto named = DatabaseServerConfig::parse(QStringLiteral("host=db station=Room 2"), {}, nullptr);
        // "Room 2" is not key=value after the space, so a name with spaces is quoted.
        QVERIFY(!named);
        const auto quoted =
            DatabaseServerConfig::parse(QStringLiteral("host=db station='Room 2 训练室'"), {}, nullptr);
        // Quoting keeps both the spaces and the non-ASCII characters of the name.
        QVERIFY(quoted);
        QCOMPARE(quoted->stationName(), QStringLiteral("Room 2 训练室"));
        // station names the station but is not a server setting, so the description leaves it out.
        QVERIFY(!quoted->describe().contains(QLatin1String("station")));
        const auto unnamed = DatabaseServerConfig::parse(QStringLiteral("host=db"), {}, nullptr);
        // Without a station key, the machine's host name is used.
        QCOMPARE(unnamed->stationName(), QSysInfo::machineHostName());
    }

    // No configuration: the station works on its file, exactly as before. The environment
    // variable wins over the file, and may name a file instead of holding the keys.
    void configurationIsFoundInOnePlace() {
        // A new temporary root has no station file.
        QTemporaryDir root;
        const RootFolder folder(root.path());
        // The variable is cleared so the test run's environment cannot supply a configuration.
        qunsetenv(DatabaseServerVariable);
        QVERIFY(!findDatabaseServer(folder).config);
        // Having no configuration is not an error.
        QVERIFY(findDatabaseServer(folder).error.isEmpty());
        QVERIFY(!findDatabaseServerForFile(folder.databaseFile()).config);

        // Writes a station file under the root holding host=from-file, with station name s.
        QVERIFY(ThrowawayServer::configureStation(root.path(), QStringLiteral("host=from-file"),
                                                  QStringLiteral("s")));
        QCOMPARE(findDatabaseServerForFile(folder.databaseFile()).config->value(QStringLiteral("host")),
                 QStringLiteral("from-file"));
        // A file outside a root folder has no station file.
        QVERIFY(!findDatabaseServerForFile(QDir(root.path()).filePath(QStringLiteral("other.db"))).config);

        // With keys in the variable, the result names from-environment even though the file says
        // from-file.
        qputenv(DatabaseServerVariable, "host=from-environment dbname=kez");
        QCOMPARE(findDatabaseServer(folder).config->value(QStringLiteral("host")),
                 QStringLiteral("from-environment"));
        // The variable may instead hold the path of the station file, which is then read.
        qputenv(DatabaseServerVariable, QFile::encodeName(databaseServerFile(folder)));
        QCOMPARE(findDatabaseServer(folder).config->value(QStringLiteral("host")),
                 QStringLiteral("from-file"));
        // A password in the variable is an error, and opening the database is refused rather than
        // falling back to the local file.
        qputenv(DatabaseServerVariable, "host=db password=secret");
        QVERIFY(findDatabaseServer(folder).error.contains(QStringLiteral("其中含有密码")));
        QVERIFY(!openDatabase(QStringLiteral("refused"), folder.databaseFile()).isOpen());
        // Unset again so later cases see no configuration left over from this one.
        qunsetenv(DatabaseServerVariable);
    }

    void anEmptyServerDatabaseGetsEverythingAndIdsKeepTheirRanges() {
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        // A new server database installed for this case alone.
        const auto installed = m_databases.make(Backend::Server);
        QVERIFY2(installed->isValid(), qPrintable(installed->error()));
        QString error;
        QSqlDatabase db = openDatabase(QStringLiteral("fresh"), installed->databaseFile(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        QCOMPARE(db.driverName(), QStringLiteral("QPSQL"));
        const SqlDialect dialect = SqlDialect::of(db);
        QVERIFY(dialect.isServer());
        // An empty server gets every built-in row: 104 protocols, 197 countries and the
        // administrator as client 1.
        QCOMPARE(scalar(db, QStringLiteral("select count(*) from protocols")).toInt(), 104);
        QCOMPARE(scalar(db, QStringLiteral("select count(*) from countries")).toInt(), 197);
        QCOMPARE(scalar(db, QStringLiteral("select client_LASTNAME from clients where client_UNID = 1"))
                     .toString(),
                 QStringLiteral("Administrator"));
        // Designed protocols from 105 on, new clients from 2 on, the first test is 1.
        QCOMPARE(scalar(db, dialect.nextIdQuery(QStringLiteral("clients"), QStringLiteral("client_UNID")))
                     .toLongLong(),
                 2);
        // batch takes no other values, so the insert binds none; the first batch gets id 1.
        QSqlQuery insert(db);
        QVERIFY(insert.prepare(
            dialect.insertWithNewId(QStringLiteral("batch"), QStringLiteral("batch_UNID"), 0)));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        QCOMPARE(dialect.insertedId(insert), 1);
        // protocols takes 20 bound values, the third being the name text; the new id follows the
        // 104 built-in ones, so it is 105.
        QVERIFY(insert.prepare(
            dialect.insertWithNewId(QStringLiteral("protocols"), QStringLiteral("protocol_UNID"), 20)));
        for (int i = 0; i < 20; ++i)
            insert.addBindValue(i == 2 ? QVariant(QStringLiteral("designed")) : QVariant(0));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        QCOMPARE(dialect.insertedId(insert), 105);
        // With no tests stored yet, the last id reads as 0.
        QCOMPARE(scalar(db, dialect.lastIdQuery(QStringLiteral("tests"), QStringLiteral("test_UNID")))
                     .toLongLong(),
                 0);
        // Stored seconds are local wall-clock seconds: the server shows them unshifted.
        QCOMPARE(
            scalar(db, QStringLiteral("select ") + dialect.dateTimeOfSeconds(QStringLiteral("315532800")))
                .toString(),
            QStringLiteral("1980-01-01 00:00:00"));
        QCOMPARE(scalar(db, QStringLiteral("select ") + dialect.dateOfSeconds(QStringLiteral("951782400")))
                     .toString(),
                 QStringLiteral("2000-02-29"));
        // The query and the handle go before the named connection is closed, so none of them is
        // left using it.
        insert = QSqlQuery();
        db = QSqlDatabase();
        closeDatabase(QStringLiteral("fresh"));
    }

    // A database that already holds the trainer's data is never emptied or overwritten: a second
    // install adds only what is missing, in one go, and says what it found.
    void aSecondInstallAddsOnlyWhatIsMissing() {
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        const auto installed = m_databases.make(Backend::Server);
        QVERIFY2(installed->isValid(), qPrintable(installed->error()));
        QString error;
        QSqlDatabase db = openDatabase(QStringLiteral("second"), installed->databaseFile(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        // These statements reproduce a clinic's own changes: one renamed protocol, one deleted
        // protocol with its lights, one deleted country and five dropped tables.
        QSqlQuery change(db);
        QVERIFY(change.exec(QStringLiteral("update protocols set protocol_NAME = 'renamed by the clinic' "
                                           "where protocol_UNID = 3")));
        // Protocol 7's lights go first, so no light row is left pointing at the deleted protocol.
        QVERIFY(change.exec(QStringLiteral("delete from lights where protocol_UNID = 7")));
        QVERIFY(change.exec(QStringLiteral("delete from protocols where protocol_UNID = 7")));
        QVERIFY(change.exec(QStringLiteral("delete from countries where country_ID = 5")));
        QVERIFY(change.exec(QStringLiteral("drop table test_stations")));
        QVERIFY(change.exec(QStringLiteral("drop table migrated_files")));
        QVERIFY(change.exec(QStringLiteral("drop table migrated_tests")));
        QVERIFY(change.exec(QStringLiteral("drop table kept_tests")));
        QVERIFY(change.exec(QStringLiteral("drop table touch_board_tests")));
        // check-server's reading: the tables of our own are part of the expected schema.
        const auto data = loadEmbeddedInstallationData(nullptr);
        QVERIFY(data);
        // The check compares the server with the embedded installation data; the loop looks for
        // four of the dropped tables among its problems.
        const ServerSchemaCheck check = checkServerSchema(db, *data);
        for (const char* table : {"test_stations", "kept_tests", "migrated_tests", "touch_board_tests"})
            QVERIFY2(
                check.problems.contains(QStringLiteral("the table %1 is missing").arg(QLatin1String(table))),
                qPrintable(check.problems.join(QStringLiteral("; "))));
        // Counted before the install, to show that protocol 7's lights come back.
        const int lightsBefore = scalar(db, QStringLiteral("select count(*) from lights")).toInt();

        // The installer reaches the server through the same station configuration that the
        // installed database was made with.
        const auto config = findDatabaseServer(installed->root()).config;
        const ServerInstallReport report = installServerDatabase(*config);
        QVERIFY2(report.ok, qPrintable(report.error));
        QVERIFY(!report.wasEmpty());
        // Only the five dropped tables are added, and they are reported in this order.
        QCOMPARE(report.tablesAdded,
                 (QStringList{QStringLiteral("test_stations"), QStringLiteral("migrated_files"),
                              QStringLiteral("migrated_tests"), QStringLiteral("kept_tests"),
                              QStringLiteral("touch_board_tests")}));
        // 103 of the 104 built-in protocols are still present, so only protocol 7 is added; the
        // one reference row added is country 5.
        QCOMPARE(report.builtInProtocolsFound, 103);
        QCOMPARE(report.builtInProtocolsAdded, 1);
        QCOMPARE(report.referenceRowsAdded, 1);
        QVERIFY2(report.summary().contains(QLatin1String("Nothing that was there was changed")),
                 qPrintable(report.summary()));
        // The renamed protocol keeps the clinic's name: rows that exist are not overwritten.
        QCOMPARE(scalar(db, QStringLiteral("select protocol_NAME from protocols where protocol_UNID = 3"))
                     .toString(),
                 QStringLiteral("renamed by the clinic"));
        QVERIFY(scalar(db, QStringLiteral("select count(*) from lights")).toInt() > lightsBefore);
        QCOMPARE(scalar(db, QStringLiteral("select count(*) from protocols")).toInt(), 104);

        // A second run on the completed database must add nothing.
        const ServerInstallReport again = installServerDatabase(*config);
        QVERIFY2(again.ok, qPrintable(again.error));
        QVERIFY(!again.addedAnything());
        QVERIFY2(again.summary().contains(QLatin1String("nothing was changed")), qPrintable(again.summary()));
        change = QSqlQuery();
        db = QSqlDatabase();
        closeDatabase(QStringLiteral("second"));
    }

    void theCommandsSayWhatTheyFound() {
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        QString error;
        // An empty server database, with nothing installed yet.
        const auto name = m_databases.server().createDatabase(&error);
        QVERIFY2(name, qPrintable(error));
        QTemporaryDir root;
        // The station file points this root at that database, under the name Room 1.
        QVERIFY(ThrowawayServer::configureStation(root.path(), m_databases.server().connectionText(*name),
                                                  QStringLiteral("Room 1")));
        const QStringList rootArgs = {QStringLiteral("--root"), root.path()};

        auto check = runKezctl(QStringList{QStringLiteral("check-server")} + rootArgs);
        // check-server exits with 3 on a reachable database whose tables are missing, and still
        // prints the station name.
        QVERIFY2(check.exitCode == 3, qPrintable(check.out + check.err));
        QVERIFY2(check.err.contains(QLatin1String("the table tests is missing")), qPrintable(check.err));
        QVERIFY(check.out.contains(QLatin1String("Station: Room 1")));

        // install-db --server on the empty database installs everything.
        auto install =
            runKezctl(QStringList{QStringLiteral("install-db"), QStringLiteral("--server")} + rootArgs);
        QVERIFY2(install.exitCode == 0, qPrintable(install.err));
        QVERIFY2(install.out.contains(QLatin1String("Found an empty database")), qPrintable(install.out));
        QVERIFY(install.out.contains(QLatin1String("104 built-in protocols")));

        // After the install, the check passes with exit code 0 and reports the built-in and stored
        // counts.
        check = runKezctl(QStringList{QStringLiteral("check-server")} + rootArgs);
        QVERIFY2(check.exitCode == 0, qPrintable(check.err));
        QVERIFY(check.out.contains(
            QLatin1String("Reachable and at the expected schema: 104 built-in protocols, 0 stored tests")));

        install = runKezctl(QStringList{QStringLiteral("install-db"), QStringLiteral("--server")} + rootArgs);
        QCOMPARE(install.exitCode, 0);
        QVERIFY2(install.out.contains(QLatin1String("nothing was changed")), qPrintable(install.out));
        // With --force the command exits with 2 on this database, which now holds data.
        QCOMPARE(runKezctl(QStringList{QStringLiteral("install-db"), QStringLiteral("--server"),
                                       QStringLiteral("--force")} +
                           rootArgs)
                     .exitCode,
                 2);

        // A server that is not there: said plainly, with the connection but never a password.
        QTemporaryDir nowhere;
        // The host is an empty temporary folder; the PostgreSQL client library reads a host that
        // is a path as a socket folder, and nothing listens there.
        QVERIFY(ThrowawayServer::configureStation(
            root.path(), QStringLiteral("host=%1 dbname=kez user=kez").arg(nowhere.path()),
            QStringLiteral("Room 1")));
        check = runKezctl(QStringList{QStringLiteral("check-server")} + rootArgs);
        // An unreachable server exits with 1, and the message names the host path from the
        // configuration.
        QCOMPARE(check.exitCode, 1);
        QVERIFY2(check.err.contains(QLatin1String("not reachable")), qPrintable(check.err));
        QVERIFY(check.err.contains(nowhere.path()));

        QTemporaryDir unconfigured;
        // A root without a station file exits with 1 and says that no server is configured.
        check = runKezctl({QStringLiteral("check-server"), QStringLiteral("--root"), unconfigured.path()});
        QCOMPARE(check.exitCode, 1);
        QVERIFY(check.err.contains(QLatin1String("no database server is configured")));
    }
};

KEZ_TEST_GUILESS_MAIN(TestDatabaseServer)
#include "test_database_server.moc"
