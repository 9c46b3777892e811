// kezctl settings as an installer runs it: showing the record, changing fields of the file
// whole or not at all, and refusing while a trainer runs on the same root.

#include "settings/root_folder.h"
#include "test_main.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"
#include "settings/trainer_lock.h"

#include "kezctl_process.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;

using namespace kez::testing;

namespace {

// Returns the marker "<missing>" when the file cannot be opened, so a comparison can tell an
// absent file apart from an empty one.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the parent folder first because the settings file may sit in a folder the root does not
// have yet. A failed open is recorded as a test failure and returns from this helper only.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What `kezctl settings` prints for `record`.
QString listing(const SettingsRecord& record) {
    // One "name=value" line per field, in the order settingsFields() gives. The tool's standard
    // output is compared with this byte for byte, so order and format must match exactly.
    QString text;
    for (const SettingsField& field : settingsFields())
        text += QStringLiteral("%1=%2\n").arg(QLatin1String(field.name)).arg(field.valueIn(record));
    return text;
}

// A record whose every field differs from its default.
SettingsRecord customRecord() {
    SettingsRecord record;
    for (const SettingsField& field : settingsFields()) {
        const std::int32_t value = field.valueIn(record);
        // Steps each field one unit away from its default, downward only when the default already
        // sits at the maximum. For example, a field with default 32 and maximum 32 becomes 31.
        field.setIn(record, value < field.maximum ? value + 1 : value - 1);
    }
    return record;
}

} // namespace

// All slots share one temporary root. The database is installed once in initTestCase, and the
// settings file is deleted before each test so every test starts from its own state.
class TestKezctlSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Taken from RootFolder in initTestCase, so it matches the path the tool itself uses.
    QString m_settingsFile;

    // Turns {"--set", "MuteSounds=1"} into "settings --set MuteSounds=1 --root <dir>".
    QStringList withRoot(QStringList args) const {
        args.prepend(QStringLiteral("settings"));
        args << QStringLiteral("--root") << m_root.path();
        return args;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        m_settingsFile = RootFolder(m_root.path()).settingsFile();
        // A database, so the administrator's id can be checked against the clients.
        const Outcome install = kezctl({"install-db", "--root", m_root.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.err));
        // Client 2 is an athlete, not an administrator.
        {
            // A named connection keeps this separate from any default one. The block closes the
            // database and query before removeDatabase on the next line, which should run with no
            // handle still open.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("athlete"));
            db.setDatabaseName(RootFolder(m_root.path()).databaseFile());
            QVERIFY(db.open());
            QSqlQuery insert(db);
            // The "client who is no administrator" refusal relies on this row, while
            // AdminClientId=1 is accepted on an installed database as it stands.
            QVERIFY2(insert.exec("insert into clients (client_UNID, client_FIRSTNAME, client_LASTNAME, "
                                 "objective_UNID) values (2, 'Ann', 'Athlete', 2)"),
                     qPrintable(insert.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("athlete"));
    }

    // Tests that need a settings file write their own after this.
    void init() { QFile::remove(m_settingsFile); }

    void showsTheDefaultsForAMissingOrShortFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("told");
        QTest::newRow("missing") << QByteArray() << "does not exist";
        // The default record cut by one byte, so a complete record is 116 bytes long.
        QTest::newRow("115 bytes") << SettingsRecord{}.toBytes().left(115) << "is 115 bytes, not 116";
    }
    void showsTheDefaultsForAMissingOrShortFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        // The "missing" row writes nothing, so the file stays absent after init.
        if (!content.isEmpty())
            writeBytes(m_settingsFile, content);
        const Outcome shown = kezctl(withRoot({}));
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out, listing(SettingsRecord{}));
        QVERIFY2(shown.err.contains(told.toUtf8()), qPrintable(shown.err));
        // Showing never writes.
        QCOMPARE(fileBytes(m_settingsFile), content.isEmpty() ? QByteArray("<missing>") : content);
    }

    void showsEveryFieldOfAValidFile() {
        SettingsRecord record = customRecord();
        // 40 lies outside 1..32. Showing still prints the stored value and exits with 0, reporting
        // the range only on standard error.
        record.DataWidth = 40; // damaged: shown as stored, with a warning
        writeBytes(m_settingsFile, record.toBytes());
        const Outcome shown = kezctl(withRoot({}));
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out, listing(record));
        QVERIFY2(shown.err.contains("DataWidth=40 is out of range 1..32"), qPrintable(shown.err));
    }

    void setChangesOnlyTheNamedFields() {
        const SettingsRecord before = customRecord();
        writeBytes(m_settingsFile, before.toBytes());
        // "csvsemicolon" is written in lower case and is still expected to set CsvSemicolon, so
        // names are matched regardless of case.
        const Outcome set =
            kezctl(withRoot({"--set", "ScanResolution=5", "csvsemicolon=0", "AdminClientId=1"}));
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        SettingsRecord expected = before;
        expected.ScanResolution = 5;
        expected.CsvSemicolon = 0;
        expected.AdminClientId = 1;
        QCOMPARE(fileBytes(m_settingsFile), expected.toBytes());
        // A later show must list the written values, not the old ones.
        QCOMPARE(kezctl(withRoot({})).out, listing(expected));
    }

    void theRandomStartValuesMoveTogetherInOneCommand() {
        writeBytes(m_settingsFile, customRecord().toBytes());
        // In customRecord the maximum is 501. Setting 800 as the minimum alone would be refused,
        // so the order check must compare the values this command ends with, not those in the
        // file.
        const Outcome set = kezctl(withRoot({"--set", "StartRandomMin=800", "StartRandomMax=900"}));
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        SettingsRecord written;
        QVERIFY(SettingsFile(m_settingsFile).read(written));
        QCOMPARE(written.StartRandomMin, 800);
        QCOMPARE(written.StartRandomMax, 900);
    }

    void setOnAMissingFileStartsFromTheDefaults() {
        // The "--set=Name=value" form is accepted as well as a separate argument.
        const Outcome set = kezctl(withRoot({"--set=DefaultPanel32=1"}));
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        SettingsRecord expected;
        expected.DefaultPanel32 = 1;
        QCOMPARE(fileBytes(m_settingsFile), expected.toBytes());
    }

    void refusedValuesLeaveTheFileAsItWas_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("told");
        // 2: the command line names no such value; 1: the value does not fit the station's data.
        QTest::addColumn<int>("exitCode");
        QTest::newRow("unknown name") << QStringList{"Volume=3"} << "no setting named 'Volume'" << 2;
        QTest::newRow("out of range")
            << QStringList{"PreambleWidth=40"} << "PreambleWidth=40 is out of range" << 2;
        QTest::newRow("not a number")
            << QStringList{"MarginTop=0.5"} << "MarginTop=0.5 is not a whole number" << 2;
        QTest::newRow("reserved") << QStringList{"Reserved2=1"} << "Reserved2 is reserved" << 2;
        // Exit code 1 marks checks against the installed database and against the other fields of
        // the record.
        QTest::newRow("no such client") << QStringList{"AdminClientId=999"} << "no client with this id" << 1;
        QTest::newRow("client who is no administrator")
            << QStringList{"AdminClientId=2"} << "AdminClientId=2: this client is not an administrator" << 1;
        // The file's maximum is 501; the minimum may not pass it, nor the maximum go below 401.
        QTest::newRow("random start minimum above the maximum")
            << QStringList{"StartRandomMin=800"} << "StartRandomMin=800 is above StartRandomMax=501" << 1;
        QTest::newRow("random start maximum below the minimum")
            << QStringList{"StartRandomMax=300"} << "StartRandomMin=401 is above StartRandomMax=300" << 1;
        // The good value before the bad one is not written either.
        QTest::newRow("all or nothing") << QStringList{"MuteSounds=1", "StartFixedInterval=50"}
                                        << "StartFixedInterval=50 is out of range" << 2;
    }
    void refusedValuesLeaveTheFileAsItWas() {
        QFETCH(QStringList, assignments);
        QFETCH(QString, told);
        QFETCH(int, exitCode);
        // Each row starts from the same non-default bytes, so finding them unchanged shows that
        // nothing at all was written.
        const QByteArray before = customRecord().toBytes();
        writeBytes(m_settingsFile, before);
        // Without "Nothing was changed" on standard error, a refusal would not confirm that
        // nothing was written.
        const Outcome set = kezctl(withRoot(QStringList{"--set"} + assignments));
        QCOMPARE(set.exitCode, exitCode);
        QVERIFY2(set.err.contains(told.toUtf8()) && set.err.contains("Nothing was changed"),
                 qPrintable(set.err));
        QCOMPARE(fileBytes(m_settingsFile), before);
    }

    void setIsRefusedWhileATrainerRuns() {
        const QByteArray before = SettingsRecord{}.toBytes();
        writeBytes(m_settingsFile, before);
        {
            // Holding the lock in this process stands for a running trainer on the same root.
            // Leaving the block releases it.
            TrainerLock trainer{RootFolder(m_root.path())};
            QVERIFY(trainer.tryHold());
            const Outcome set = kezctl(withRoot({"--set", "MuteSounds=1"}));
            // Exit code 3 is kept for a refusal caused by the trainer lock, apart from the
            // argument and data errors.
            QCOMPARE(set.exitCode, 3);
            QVERIFY2(set.err.contains("trainer") && set.err.contains("running"), qPrintable(set.err));
            QCOMPARE(fileBytes(m_settingsFile), before);
            // Looking is still allowed.
            QCOMPARE(kezctl(withRoot({})).exitCode, 0);
        }
        // Once the lock is released, the same command succeeds.
        QCOMPARE(kezctl(withRoot({"--set", "MuteSounds=1"})).exitCode, 0);
    }

    void badArguments() {
        // "--set" with no assignment, like an unknown option, is a command-line error with exit
        // code 2.
        QCOMPARE(kezctl(withRoot({"--set"})).exitCode, 2);
        QCOMPARE(kezctl(withRoot({"--bogus"})).exitCode, 2);
    }
};

KEZ_TEST_GUILESS_MAIN(TestKezctlSettings)
#include "test_kezctl_settings.moc"
