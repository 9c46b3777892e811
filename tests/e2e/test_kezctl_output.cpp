// Every kezctl command that prints to the standard output fails when the output does not
// arrive (a full disk under a redirection), naming the system's reason, instead of exiting 0
// over an empty or cut file.

#include "kezctl_process.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez::testing;

// Each data row runs one command with stdout sent to /dev/full, so every write to stdout fails.
// initTestCase builds the shared station whose test 1 and batch 1 those commands read.
class TestKezctlOutput : public QObject {
    Q_OBJECT

    QString m_root;
    // Holds the protocol file to import and the paths that the page rows and the install-db row
    // write to, outside the shared root.
    QTemporaryDir m_files;

private slots:
    void initTestCase() {
        // The root comes from the environment, so kezctl started by the helpers works on the same
        // station; it is emptied and made again so every run starts the same way.
        m_root = qEnvironmentVariable("KEZ_ROOT");
        QVERIFY(!m_root.isEmpty());
        QDir(m_root).removeRecursively();
        QVERIFY(QDir().mkpath(m_root));
        QVERIFY(m_files.isValid());
        // A fresh database first; the run below then stores test 1, and the program stores batch
        // 1.
        const Outcome installed = kezctl({"install-db"});
        QVERIFY2(installed.exitCode == 0, installed.err.constData());
        // Test 1 (protocol 8, client 1) and batch 1, for the commands that read them.
        const Outcome run = kezctl({"run", "--protocol", "8", "--client", "1", "--virtual-time", "--athlete",
                                    "rt=300,sd=30,seed=3"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The same athlete flags as the rows below, so the program completes headless in virtual
        // time.
        const Outcome program = kezctl({"program", "--client", "1", "--lights", "10", "--rest", "1",
                                        "--athlete", "rt=300,sd=30,seed=5", "--virtual-time"});
        QVERIFY2(program.exitCode == 0, program.err.constData());
        // A short protocol file for the import row; QFile flushes and closes it when protocol
        // leaves its scope at the end of initTestCase.
        QFile protocol(m_files.filePath("two.kzp"));
        QVERIFY(protocol.open(QIODevice::WriteOnly));
        protocol.write("1\r\n3\r\n(Q,L)\r\n1,1\r\n2,2\r\n");
    }

    void everyCommandFailsWhenItsOutputIsRefused_data() {
        QTest::addColumn<QStringList>("args");
        // --out sends the page to this file, while whatever the command prints on stdout still
        // goes to /dev/full and must fail.
        const QString png = m_files.filePath("page.png");
        const QStringList athlete{"--virtual-time", "--athlete", "rt=300,sd=30,seed=7"};
        QTest::newRow("export csv") << QStringList{"export", "--test", "1"};
        QTest::newRow("export json") << QStringList{"export", "--test", "1", "--json"};
        QTest::newRow("tests") << QStringList{"tests"};
        QTest::newRow("tests csv") << QStringList{"tests", "--csv"};
        QTest::newRow("tests json") << QStringList{"tests", "--json"};
        QTest::newRow("report") << QStringList{"report", "--batch", "1"};
        QTest::newRow("report csv") << QStringList{"report", "--batch", "1", "--csv"};
        QTest::newRow("run json") << QStringList{"run", "--protocol", "8", "--client", "1", "--json"} +
                                         athlete;
        QTest::newRow("run table") << QStringList{"run", "--protocol", "8", "--client", "1", "--no-save"} +
                                          athlete;
        QTest::newRow("program json")
            << QStringList{"program", "--client", "1", "--lights", "10", "--rest", "1", "--json"} + athlete;
        QTest::newRow("change json") << QStringList{"change", "--client", "1", "--protocol", "8", "--json"};
        QTest::newRow("change table") << QStringList{"change", "--client", "1", "--protocol", "8"};
        QTest::newRow("norms json") << QStringList{"norms", "--protocol", "8", "--json"};
        QTest::newRow("norms of a test") << QStringList{"norms", "--test", "1"};
        QTest::newRow("analysis json") << QStringList{"analysis", "--test", "1", "--json"};
        QTest::newRow("analysis page") << QStringList{"analysis", "--test", "1", "--out", png};
        QTest::newRow("progress page") << QStringList{"progress", "--client", "1", "--out", png};
        QTest::newRow("protocol list") << QStringList{"protocol", "list"};
        QTest::newRow("protocol import")
            << QStringList{"protocol", "import", m_files.filePath("two.kzp"), "--name", "Two"};
        QTest::newRow("settings") << QStringList{"settings"};
        QTest::newRow("settings set") << QStringList{"settings", "--set", "MuteSounds=1"};
        QTest::newRow("store-unsaved") << QStringList{"store-unsaved"};
        // A root of its own, so this install does not meet the shared root's existing database.
        QTest::newRow("install-db") << QStringList{"install-db", "--root", m_files.filePath("other")};
        QTest::newRow("version") << QStringList{"--version"};
        QTest::newRow("command list") << QStringList{"--help"};
        QTest::newRow("a command's help") << QStringList{"export", "--help"};
    }
    void everyCommandFailsWhenItsOutputIsRefused() {
        QFETCH(QStringList, args);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C.UTF-8"); // the system's reason in English
        process.setProcessEnvironment(environment);
        // On Linux, opening /dev/full succeeds and every write to it fails with ENOSPC, which is
        // "No space left on device".
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(KEZCTL_PATH), args);
        // waitForFinished returns false when the 120000 ms run out.
        QVERIFY(process.waitForFinished(120000));
        const QByteArray err = process.readAllStandardError();
        // A normal exit with code 1, not a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 1, err.constData());
        QVERIFY2(err.contains("the output could not be written whole to the standard output: No space left "
                              "on device."),
                 err.constData());
        // Counting the phrase checks that the failure is reported exactly once, not once per
        // failed write.
        QCOMPARE(err.count("could not be written whole"), 1);
    }
};

KEZ_TEST_GUILESS_MAIN(TestKezctlOutput)
#include "test_kezctl_output.moc"
