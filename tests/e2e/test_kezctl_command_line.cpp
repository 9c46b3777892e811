// One command line for every kezctl command: each takes --help (its options, then the exit-code
// table) and --root DIR (over KEZ_ROOT), says 2 to words it does not know, and answers 3 only
// for the refusals its help names. A command added to kezctl adds one row to commands_data().
// Also kezctl --version / --help and the trainer's own --help / --version.

#include "settings/root_folder.h"
#include "settings/trainer_lock.h"
#include "test_main.h"

#include "kezctl_process.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

constexpr const char* ExitCodeTable = "exit codes (every kezctl command):\n"
                                      "  0  done\n"
                                      "  1  failed (the message says what went wrong)\n"
                                      "  2  bad arguments; nothing was done\n"
                                      "  3  refused for a reason named above; nothing was done\n";

Outcome runProgram(const QString& program, const QStringList& args) {
    QProcess process;
    // A command line the trainer refuses is read once its application is up: offscreen, no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Outcome outcome;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

} // namespace

class TestKezctlCommandLine : public QObject {
    Q_OBJECT

    // The station every row works on, given with --root; KEZ_ROOT points at an empty folder, so a
    // command that ignored --root would find no database there.
    QTemporaryDir m_station;
    QTemporaryDir m_elsewhere;
    QTemporaryDir m_files;

    Outcome onStation(const QStringList& args) const {
        return kezctl(args + QStringList{QStringLiteral("--root"), m_station.path()}, 120000, m_elsewhere.path());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_station.isValid() && m_elsewhere.isValid() && m_files.isValid());
        const QStringList preparation[] = {
            {"install-db"},
            {"run", "--protocol", "8", "--client", "1", "--athlete", "rt=320,sd=30,seed=3", "--virtual-time"},
            {"program", "--client", "1", "--lights", "10", "--athlete", "rt=300,sd=30,seed=1", "--virtual-time"},
            {"settings", "--set", "ScanResolution=7"},
        };
        for (const QStringList& args : preparation) {
            const Outcome outcome = onStation(args);
            QVERIFY2(outcome.exitCode == 0, qPrintable(args.join(' ') + ": " + outcome.err));
        }
        QVERIFY(!QFileInfo::exists(RootFolder(m_elsewhere.path()).databaseFile()));
    }

    void commands_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Something the command prints only when it worked on the --root station.
        QTest::addColumn<QString>("fromStation");
        const QString png = QDir(m_files.path()).filePath(QStringLiteral("progress.png"));
        const QString station = RootFolder(m_station.path()).databaseFile();

        QTest::newRow("analysis") << QStringList{"analysis", "--test", "1", "--json"} << 0
                                  << QStringLiteral("\"test_UNID\": 1");
        QTest::newRow("change") << QStringList{"change", "--client", "1", "--protocol", "8"} << 0
                                << QStringLiteral("not enough tests (1)");
        QTest::newRow("check-server") << QStringList{"check-server"} << 1 << station;
        QTest::newRow("export") << QStringList{"export", "--test", "1"} << 0 << QStringLiteral("Reactive");
        QTest::newRow("install-db") << QStringList{"install-db"} << 3 << station;
        QTest::newRow("migrate") << QStringList{"migrate", "--to-server"} << 1
                                 << QFileInfo(RootFolder(m_station.path()).settingsFile()).absolutePath();
        QTest::newRow("norms") << QStringList{"norms", "--protocol", "8"} << 0
                               << QStringLiteral("too few clients for norms (1)");
        QTest::newRow("program") << QStringList{"program", "--client", "1", "--lights", "10", "--athlete",
                                                "rt=400,sd=30,seed=2", "--virtual-time"}
                                 << 0 << QStringLiteral("Reaction threshold");
        QTest::newRow("progress") << QStringList{"progress", "--client", "1", "--out", png} << 0 << png;
        QTest::newRow("protocol") << QStringList{"protocol", "list"} << 0 << QStringLiteral("104\t");
        QTest::newRow("report") << QStringList{"report", "--batch", "1"} << 0 << QStringLiteral("Lights:");
        QTest::newRow("run") << QStringList{"run", "--protocol", "8", "--client", "1", "--athlete",
                                            "rt=330,sd=30,seed=4", "--virtual-time", "--json"}
                             << 0 << QStringLiteral("\"test_id\"");
        QTest::newRow("settings") << QStringList{"settings"} << 0 << QStringLiteral("ScanResolution=7");
        QTest::newRow("store-unsaved") << QStringList{"store-unsaved"} << 0 << m_station.path();
        QTest::newRow("tests") << QStringList{"tests", "--json"} << 0 << QStringLiteral("\"test_UNID\": 1");
        QTest::newRow("timing-check") << QStringList{"timing-check", "--seconds", "1", "--json"} << -3
                                      << QStringLiteral("\"scanResolutionMs\": 7");
    }

    // --help prints the command's own usage, with --root, and the shared exit-code table, on stdout.
    void commands() {
        QFETCH(QStringList, args);
        const QString command = args.first();
        for (const char* help : {"--help", "-h"}) {
            const Outcome outcome = kezctl({command, QString::fromLatin1(help)});
            QCOMPARE(outcome.exitCode, 0);
            const QString text = QString::fromUtf8(outcome.out);
            QVERIFY2(text.startsWith(QStringLiteral("usage: kezctl ") + command), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("--root DIR")), qPrintable(text));
            QVERIFY2(text.endsWith(QLatin1String(ExitCodeTable)), qPrintable(text));
            // A refusal (3) the command can give is named in its help.
            if (command == QLatin1String("install-db") || command == QLatin1String("settings") ||
                command == QLatin1String("check-server") || command == QLatin1String("timing-check") ||
                command == QLatin1String("store-unsaved") || command == QLatin1String("migrate"))
                QVERIFY2(text.contains(QLatin1String("refused (exit 3): ")), qPrintable(text));
        }
    }

    // A word the command does not know is a bad argument (2), after valid options and --root alike.
    void commandsRefuseUnknownWords() {
        QFETCH(QStringList, args);
        const Outcome outcome = onStation(args + QStringList{QStringLiteral("--no-such-option")});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains("--no-such-option"), outcome.err.constData());
        QCOMPARE(kezctl({args.first(), QStringLiteral("--root")}).exitCode, 2);
    }

    // --root DIR is the station the command works on, whatever KEZ_ROOT says.
    void commandsWorkOnTheRootGiven() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, fromStation);
        const Outcome outcome = onStation(args);
        if (exitCode == -3) // a measurement: done (0) or refused as unreliable here (3)
            QVERIFY2(outcome.exitCode == 0 || outcome.exitCode == 3, outcome.err.constData());
        else
            QVERIFY2(outcome.exitCode == exitCode, qPrintable(QString::number(outcome.exitCode) + outcome.err));
        const QString printed = QString::fromUtf8(outcome.out + outcome.err);
        QVERIFY2(printed.contains(fromStation), qPrintable(printed));
        QVERIFY2(!printed.contains(m_elsewhere.path()), qPrintable(printed));
    }

    void commandsWorkOnTheRootGiven_data() { commands_data(); }
    void commandsRefuseUnknownWords_data() { commands_data(); }

    // The refusals (3): the command understood and would not, with nothing changed. A trainer
    // that is still starting has made its lock but not yet written its process into it.
    void refusalsWhileATrainerRuns_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("starting");
        QTest::addColumn<QString>("says");
        for (const bool starting : {false, true}) {
            const QString says = starting
                                     ? QStringLiteral("a trainer is starting on this root folder (its lock ")
                                     : QStringLiteral("is running on this root folder");
            const char* trainer = starting ? " while a trainer starts" : " while a trainer runs";
            QTest::addRow("settings --set%s", trainer)
                << QStringList{"settings", "--set", "MuteSounds=1"} << starting << says;
            QTest::addRow("store-unsaved%s", trainer) << QStringList{"store-unsaved"} << starting << says;
        }
    }
    void refusalsWhileATrainerRuns() {
        QFETCH(QStringList, args);
        QFETCH(bool, starting);
        QFETCH(QString, says);
        // store-unsaved looks for the trainer only when there is something to store.
        const QString kept = QDir(m_station.path()).filePath(QStringLiteral("kez database/unsaved tests"));
        QVERIFY(QDir().mkpath(kept));
        QFile file(QDir(kept).filePath(QStringLiteral("test-20261214-000000-1.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        TrainerLock trainer{RootFolder(m_station.path())};
        QFile startingLock(TrainerLock::pathFor(RootFolder(m_station.path())));
        if (starting) {
            // Empty, and young for the command: dated a little ahead, so that a slow start of the
            // command on a busy machine still finds it younger than TrainerLock::YoungLockMs.
            QVERIFY(startingLock.open(QIODevice::WriteOnly));
            QVERIFY(startingLock.setFileTime(
                QDateTime::currentDateTimeUtc().addMSecs(TrainerLock::YoungLockMs - 100),
                QFileDevice::FileModificationTime));
        } else {
            QVERIFY(trainer.tryHold());
        }
        const Outcome outcome = onStation(args);
        if (starting)
            QVERIFY(startingLock.remove());
        QCOMPARE(outcome.exitCode, 3);
        QVERIFY2(outcome.err.contains(says.toUtf8()), outcome.err.constData());
        QVERIFY(file.exists());
        QVERIFY(file.remove());
    }

    void versionAndCommandList() {
        Outcome outcome = kezctl({QStringLiteral("--version")});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.out, QByteArray("kezctl " KEZ_VERSION "\n"));

        outcome = kezctl({QStringLiteral("--help")});
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(outcome.out.contains("\n  run           ") && outcome.out.endsWith(ExitCodeTable));
        outcome = kezctl({});
        QCOMPARE(outcome.exitCode, 0);

        outcome = kezctl({QStringLiteral("no-such-command")});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.err.contains("unknown command 'no-such-command'") && outcome.out.isEmpty());
    }

    // The trainer answers --help and --version without a display and without a window.
    void trainerHelpAndVersion() {
        Outcome outcome = runProgram(QStringLiteral(KEZ_PATH), {QStringLiteral("--version")});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.out, QByteArray("kez " KEZ_VERSION "\n"));
        outcome = runProgram(QStringLiteral(KEZ_PATH), {QStringLiteral("--help")});
        QCOMPARE(outcome.exitCode, 0);
        for (const char* option : {"--virtual-panel", "--client=ID", "--virtual-athlete=MS", "--lang=zh|en"})
            QVERIFY2(outcome.out.contains(option), outcome.out.constData());
        outcome = runProgram(QStringLiteral(KEZ_PATH), {QStringLiteral("--no-such-option")});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.err.contains("kez --help"));
    }
};

KEZ_TEST_GUILESS_MAIN(TestKezctlCommandLine)
#include "test_kezctl_command_line.moc"
