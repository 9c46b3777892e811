// One command line for every kezctl command: each takes --help (its options, then the exit-code
// table, with the refusal line only where its help names refusals) and --root=DIR (over
// KEZ_ROOT), says 2 to words it does not know, to an option given twice, to options that exclude
// each other and to an empty --root, and answers 3 only for the refusals its help names. A
// command added to kezctl adds one row to commands_data(). Also kezctl --version / --help and
// the trainer's own command line, read also where there is no display.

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
                                      "  2  bad arguments; nothing was done\n";
constexpr const char* RefusalLine = "  3  refused for a reason named above; nothing was done\n";

// The trainer without any display: no X, no Wayland, no platform chosen for it.
Outcome runProgram(const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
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
    // The same station given as --root=DIR.
    Outcome onStationWithEquals(const QStringList& args) const {
        return kezctl(args + QStringList{QStringLiteral("--root=") + m_station.path()}, 120000,
                      m_elsewhere.path());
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
            // A refusal (3) the command can give is named in its help, and only then is 3 in the
            // table after it.
            const bool refuses =
                command == QLatin1String("install-db") || command == QLatin1String("settings") ||
                command == QLatin1String("check-server") || command == QLatin1String("timing-check") ||
                command == QLatin1String("store-unsaved") || command == QLatin1String("migrate");
            QCOMPARE(text.contains(QLatin1String("refused (exit 3): ")), refuses);
            const QString table =
                QLatin1String(ExitCodeTable) + (refuses ? QLatin1String(RefusalLine) : QLatin1String());
            QVERIFY2(text.endsWith(table), qPrintable(text));
        }
    }

    // A word the command does not know is a bad argument (2), after valid options and --root alike.
    void commandsRefuseUnknownWords() {
        QFETCH(QStringList, args);
        const Outcome outcome = onStation(args + QStringList{QStringLiteral("--no-such-option")});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains("--no-such-option"), outcome.err.constData());
        QCOMPARE(kezctl({args.first(), QStringLiteral("--root")}).exitCode, 2);
        // An empty root is no folder (not the current one), in both forms.
        for (const QStringList& empty : {QStringList{"--root", ""}, QStringList{"--root="}}) {
            const Outcome refused = kezctl(args + empty);
            QCOMPARE(refused.exitCode, 2);
            QVERIFY2(refused.err.contains("--root needs a value"), refused.err.constData());
        }
        // The root given twice is refused, naming it, before anything is done.
        const Outcome twice =
            kezctl(args + QStringList{"--root", m_station.path(), "--root=" + m_elsewhere.path()});
        QCOMPARE(twice.exitCode, 2);
        QVERIFY2(twice.err.contains("--root is given twice"), twice.err.constData());
    }

    // --root=DIR is the station the command works on, whatever KEZ_ROOT says (the setup above
    // gives --root DIR).
    void commandsWorkOnTheRootGiven() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, fromStation);
        const Outcome outcome = onStationWithEquals(args);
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

    // An option given twice, or two that exclude each other, is a bad argument (2) naming both,
    // and nothing is done: no database installed, no test stored, no file written.
    void repeatedAndConflictingOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("named");
        const QString png = QDir(m_files.path()).filePath(QStringLiteral("figures.png"));
        QTest::newRow("tests --csv --json")
            << QStringList{"tests", "--csv", "--json"} << QStringList{"--csv", "--json"};
        QTest::newRow("tests --client twice") << QStringList{"tests", "--client", "1", "--client=2"}
                                              << QStringList{"--client is given twice", "'1'", "'2'"};
        QTest::newRow("export --test twice")
            << QStringList{"export", "--test=1", "--test", "1"} << QStringList{"--test is given twice"};
        QTest::newRow("analysis --json --out PNG")
            << QStringList{"analysis", "--test", "1", "--json", "--out", png}
            << QStringList{"--json", "--out", png};
        QTest::newRow("install-db --force --if-missing")
            << QStringList{"install-db", "--force", "--if-missing"} << QStringList{"--force", "--if-missing"};
        QTest::newRow("install-db --server --force")
            << QStringList{"install-db", "--server", "--force"} << QStringList{"--server", "--force"};
        QTest::newRow("norms --protocol --test")
            << QStringList{"norms", "--protocol", "8", "--test", "1"} << QStringList{"--protocol", "--test"};
        QTest::newRow("run --athlete twice")
            << QStringList{"run",    "--protocol",      "8", "--client", "1", "--virtual-time", "--athlete",
                           "rt=300", "--athlete=rt=400"}
            << QStringList{"--athlete is given twice"};
        QTest::newRow("program --json twice") << QStringList{"program", "--client", "1", "--json", "--json"}
                                              << QStringList{"--json is given twice"};
        QTest::newRow("report --csv=1")
            << QStringList{"report", "--batch", "1", "--csv=1"} << QStringList{"--csv takes no value"};
        QTest::newRow("protocol list --panel twice")
            << QStringList{"protocol", "list", "--panel", "80", "--panel=32p"}
            << QStringList{"--panel is given twice"};
        QTest::newRow("timing-check --seconds twice")
            << QStringList{"timing-check", "--seconds", "1", "--seconds=2"}
            << QStringList{"--seconds is given twice"};
        QTest::newRow("settings --root twice")
            << QStringList{"settings", "--set", "MuteSounds=1", "--root", "/tmp"}
            << QStringList{"--root is given twice"};
    }
    void repeatedAndConflictingOptions() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, named);
        QTemporaryDir empty;
        // On an empty station (the settings row names a root of its own already).
        const Outcome outcome = kezctl(args + QStringList{QStringLiteral("--root"), empty.path()});
        QCOMPARE(outcome.exitCode, 2);
        for (const QString& name : named)
            QVERIFY2(outcome.err.contains(name.toUtf8()), outcome.err.constData());
        QCOMPARE(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFileInfo::exists(QDir(m_files.path()).filePath(QStringLiteral("figures.png"))));
    }

    // Every --option=VALUE is the --option VALUE form: the same output.
    void valuesAfterEqualsReadAsSeparateValues_data() {
        QTest::addColumn<QStringList>("separate");
        QTest::addColumn<QStringList>("joined");
        QTest::newRow("tests") << QStringList{"tests", "--client", "1",         "--mode",
                                              "1",     "--since",  "2000-01-01"}
                               << QStringList{"tests", "--client=1", "--mode=1", "--since=2000-01-01"};
        QTest::newRow("export") << QStringList{"export", "--test", "1", "--json"}
                                << QStringList{"export", "--test=1", "--json"};
        QTest::newRow("change") << QStringList{"change", "--client", "1", "--protocol", "8", "--json"}
                                << QStringList{"change", "--client=1", "--protocol=8", "--json"};
        QTest::newRow("analysis") << QStringList{"analysis", "--test", "1", "--json", "--statistic", "lowest"}
                                  << QStringList{"analysis", "--test=1", "--json", "--statistic=lowest"};
        QTest::newRow("report") << QStringList{"report", "--batch", "1", "--csv"}
                                << QStringList{"report", "--batch=1", "--csv"};
        QTest::newRow("protocol list") << QStringList{"protocol", "list", "--panel", "32l"}
                                       << QStringList{"protocol", "list", "--panel=32l"};
        QTest::newRow("settings --set") << QStringList{"settings", "--set", "ScanResolution=7"}
                                        << QStringList{"settings", "--set=ScanResolution=7"};
    }
    void valuesAfterEqualsReadAsSeparateValues() {
        QFETCH(QStringList, separate);
        QFETCH(QStringList, joined);
        const Outcome first = onStation(separate);
        const Outcome second = onStation(joined);
        QVERIFY2(first.exitCode == 0, first.err.constData());
        QCOMPARE(second.exitCode, 0);
        QVERIFY(!first.out.isEmpty());
        QCOMPARE(second.out, first.out);
    }

    // Out-of-range settings of protocol import are bad arguments (2), as in every command; nothing
    // is stored.
    void protocolImportRefusesValuesOutOfRange_data() {
        QTest::addColumn<QStringList>("option");
        QTest::newRow("mode") << QStringList{"--mode", "12"};
        QTest::newRow("interval") << QStringList{"--interval=50"};
        QTest::newRow("intensity") << QStringList{"--intensity", "11"};
        QTest::newRow("go colour") << QStringList{"--go", "5"};
        QTest::newRow("adjacency") << QStringList{"--adjacency-x", "-3"};
        QTest::newRow("custom colour") << QStringList{"--go-custom1", "99999999"};
        QTest::newRow("not a number") << QStringList{"--random-min", "fast"};
    }
    void protocolImportRefusesValuesOutOfRange() {
        QFETCH(QStringList, option);
        const QString file = QDir(m_files.path()).filePath(QStringLiteral("eight.kzp"));
        if (!QFileInfo::exists(file))
            QCOMPARE(onStation({"protocol", "export", "8", file}).exitCode, 0);
        const Outcome before = onStation({"protocol", "list"});
        const Outcome outcome =
            onStation(QStringList{"protocol", "import", file, "--name", "Range"} + option);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(option.first().section('=', 0, 0).toUtf8()), outcome.err.constData());
        QCOMPARE(onStation({"protocol", "list"}).out, before.out);
    }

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
        // After the command list, the whole table: some commands refuse.
        QVERIFY(outcome.out.contains("\n  run           ") &&
                outcome.out.endsWith(QByteArray(ExitCodeTable) + RefusalLine));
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
        for (const char* option : {"--virtual-panel", "--client=ID", "--virtual-athlete=ATHLETE",
                                   "--touch-board[=SCREEN]", "--lang=zh|en"})
            QVERIFY2(outcome.out.contains(option), outcome.out.constData());
    }

    // A trainer command line that cannot be read ends with 2 and the usage, before any display is
    // needed; every option takes both forms (read through to --version, which ends before a window).
    void trainerCommandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named"); // empty: understood
        QTest::newRow("unknown option") << QStringList{"--no-such-option"} << "--no-such-option";
        QTest::newRow("option twice")
            << QStringList{"--client=1", "--client", "2"} << "--client is given twice";
        QTest::newRow("bad client") << QStringList{"--client=0"} << "--client";
        QTest::newRow("bad athlete") << QStringList{"--virtual-athlete", "rt=300,speed=2"} << "speed";
        QTest::newRow("script athlete") << QStringList{"--virtual-athlete=script=300,400"} << "not a script";
        QTest::newRow("bad language") << QStringList{"--lang", "fr"} << "--lang";
        QTest::newRow("touch board twice")
            << QStringList{"--touch-board", "--touch-board=2"} << "--touch-board is given twice";
        QTest::newRow("touch board empty") << QStringList{"--touch-board="} << "--touch-board needs a value";
        // Only a screen's number follows as a word of its own: a pairing text stays a plain word.
        QTest::newRow("pairing text after touch board")
            << QStringList{"--touch-board", "10,10.1", "20,20.2"} << "unexpected argument '20,20.2'";
        QTest::newRow("two plain words") << QStringList{"10,10.1", "20,20.2"} << "unexpected argument";
        QTest::newRow("separate values") << QStringList{"--client",
                                                        "3",
                                                        "--lang",
                                                        "en",
                                                        "--virtual-panel",
                                                        "32",
                                                        "--virtual-athlete",
                                                        "rt=300,sd=20,left=80,learn=100",
                                                        "--touch-board",
                                                        "2",
                                                        "--version"}
                                         << QString();
        QTest::newRow("values after =") << QStringList{"--client=3",
                                                       "--lang=zh",
                                                       "--virtual-panel=80,80",
                                                       "--virtual-athlete=350",
                                                       "--touch-board=HDMI-1",
                                                       "--version"}
                                        << QString();
        QTest::newRow("Qt's own options") << QStringList{"-platform", "offscreen", "--version"} << QString();
    }
    void trainerCommandLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        const Outcome outcome = runProgram(QStringLiteral(KEZ_PATH), args);
        if (named.isEmpty()) {
            QVERIFY2(outcome.exitCode == 0, outcome.err.constData());
            QCOMPARE(outcome.out, QByteArray("kez " KEZ_VERSION "\n"));
            return;
        }
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.startsWith("kez: ") && outcome.err.contains(named.toUtf8()),
                 outcome.err.constData());
        QVERIFY2(outcome.err.contains("usage: kez [OPTIONS]"), outcome.err.constData());
        QVERIFY(outcome.out.isEmpty());
    }
};

KEZ_TEST_GUILESS_MAIN(TestKezctlCommandLine)
#include "test_kezctl_command_line.moc"
