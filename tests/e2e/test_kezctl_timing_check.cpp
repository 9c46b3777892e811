// kezctl timing-check end to end: the JSON report has every field, its verdict and exit status
// follow its own figures, and bad arguments are refused. The figures themselves are measured by
// kez-bench, not judged here.

#include "test_main.h"
#include "timingcheck/timing_check.h"

#include "kezctl_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <unistd.h>

using namespace kez;

using namespace kez::testing;

namespace {

// True only when median, p99 and max are all JSON numbers; a missing member or one of any other
// type gives false.
bool hasFigures(const QJsonObject& figures) {
    for (const char* name : {"median", "p99", "max"})
        if (!figures.value(QLatin1String(name)).isDouble())
            return false;
    return true;
}

TimingFigures figuresFrom(const QJsonObject& figures) {
    return {figures.value(QLatin1String("median")).toDouble(), figures.value(QLatin1String("p99")).toDouble(),
            figures.value(QLatin1String("max")).toDouble()};
}

} // namespace

class TestKezctlTimingCheck : public QObject {
    Q_OBJECT

private slots:
    void jsonReportIsCompleteAndItsVerdictFollowsItsFigures();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();
};

void TestKezctlTimingCheck::jsonReportIsCompleteAndItsVerdictFollowsItsFigures() {
    // A scan resolution of 5 and two seconds of running: four rounds of half a second each.
    const Outcome outcome =
        kezctl({QStringLiteral("timing-check"), QStringLiteral("--json"), QStringLiteral("--scan"),
                QStringLiteral("5"), QStringLiteral("--seconds"), QStringLiteral("2")});
    // Both 0 and 3 are accepted here; which of them the run must give is checked against the
    // verdict at the end.
    QVERIFY2(outcome.exitCode == 0 || outcome.exitCode == 3, outcome.err.constData());
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(outcome.out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + outcome.out));

    QCOMPARE(json.value(QLatin1String("scanResolutionMs")).toInt(), 5);
    const QJsonObject priority = json.value(QLatin1String("priority")).toObject();
    QVERIFY(priority.value(QLatin1String("realtime")).isBool());
    const QString route = priority.value(QLatin1String("route")).toString();
    QVERIFY2(QStringList({"direct", "service", "none"}).contains(route), qPrintable(route));
    // Real-time priority is held exactly when there is a route to it, that is, when the route is
    // not "none".
    QCOMPARE(priority.value(QLatin1String("realtime")).toBool(), route != QLatin1String("none"));
    QVERIFY(priority.value(QLatin1String("priority")).isDouble());
    QVERIFY(priority.value(QLatin1String("detail")).isString());

    // The report is rebuilt from the JSON alone, so judgeTiming can judge the figures the report
    // actually shows.
    TimingCheckReport fromJson;
    fromJson.scanMs = 5;
    const QJsonArray rounds = json.value(QLatin1String("rounds")).toArray();
    // Four rounds: idle and busy load, each with a sleeping and an awake wait.
    QCOMPARE(rounds.size(), 4);
    QStringList loads;
    QStringList waits;
    for (const QJsonValue& value : rounds) {
        const QJsonObject round = value.toObject();
        loads << round.value(QLatin1String("load")).toString();
        waits << round.value(QLatin1String("wait")).toString();
        QVERIFY(round.value(QLatin1String("finished")).toBool());
        // Half a second a round: five steps of 100 ms, each paced.
        QCOMPARE(round.value(QLatin1String("paced")).toInt(), 5);
        QVERIFY(round.value(QLatin1String("timerCpuMsPerS")).toDouble() > 0);
        // The margin the step timer settled on stays within its bounds; sleeping, it has none.
        const double margin = round.value(QLatin1String("awakeMarginMs")).toDouble(-1);
        if (waits.back() == QLatin1String("awake"))
            QVERIFY2(margin >= 0.5 && margin <= 3.0, qPrintable(QString::number(margin)));
        else
            QCOMPARE(margin, 0.0);
        // A missing count becomes -1 and fails; isDouble also refuses a count given as some other
        // JSON type.
        const int lateWakes = round.value(QLatin1String("lateWakes")).toInt(-1);
        QVERIFY2(lateWakes >= 0 && round.value(QLatin1String("lateWakes")).isDouble(),
                 qPrintable(QString::number(lateWakes)));
        QVERIFY(round.value(QLatin1String("struck")).toInt() > 0);
        QVERIFY(hasFigures(round.value(QLatin1String("pacingMs")).toObject()));
        QVERIFY(hasFigures(round.value(QLatin1String("strikeMs")).toObject()));
        TimingCheckRound parsed;
        // Only these fields feed the verdict; the remaining fields of the round are checked above,
        // not copied.
        parsed.awakeWait = waits.back() == QLatin1String("awake");
        parsed.finished = true;
        parsed.paced = round.value(QLatin1String("paced")).toInt();
        parsed.struck = round.value(QLatin1String("struck")).toInt();
        parsed.pacingMs = figuresFrom(round.value(QLatin1String("pacingMs")).toObject());
        parsed.strikeMs = figuresFrom(round.value(QLatin1String("strikeMs")).toObject());
        fromJson.rounds.push_back(parsed);
    }
    QCOMPARE(loads, QStringList({"idle", "idle", "busy", "busy"}));
    QCOMPARE(waits, QStringList({"sleep", "awake", "sleep", "awake"}));
    // The idle-state request holds exactly where this process may write the device.
    const QJsonObject request = json.value(QLatin1String("idleStateRequest")).toObject();
    // The report must say the request is held exactly when this process can open the device for
    // writing.
    QCOMPARE(request.value(QLatin1String("held")).toBool(), ::access("/dev/cpu_dma_latency", W_OK) == 0);
    QVERIFY(request.value(QLatin1String("detail")).toString().contains(QLatin1String("cpu_dma_latency")));

    // The verdict is the one its own figures give, and so is the exit status.
    const TimingVerdict verdict = judgeTiming(fromJson);
    QCOMPARE(json.value(QLatin1String("verdict")).toString(), verdictName(verdict));
    // An Unreliable verdict means exit status 3, and any other verdict means 0.
    QCOMPARE(outcome.exitCode, verdict == TimingVerdict::Unreliable ? 3 : 0);
    const QString text = json.value(QLatin1String("verdictText")).toString();
    // kezctl speaks English: the manual's chapter by its English title, and the man page.
    QCOMPARE(text.contains(QLatin1String("\"Real-time priority\"")), route == QLatin1String("none"));
    QCOMPARE(text.contains(QLatin1String("man kez")), route == QLatin1String("none"));
}

// Each row gives arguments and the one argument the error text must name.
void TestKezctlTimingCheck::badArgumentsAreRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown") << QStringList{"--fast"} << "--fast";
    // A scan of 0 is refused, and so is the argument --scan.
    QTest::newRow("zero poll") << QStringList{"--scan", "0"} << "--scan";
    QTest::newRow("no seconds") << QStringList{"--seconds"} << "--seconds";
    QTest::newRow("text") << QStringList{"--seconds", "ten"} << "--seconds";
}

void TestKezctlTimingCheck::badArgumentsAreRefused() {
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    const Outcome outcome = kezctl(QStringList{QStringLiteral("timing-check")} + args);
    // Exit status 2, nothing on standard output, and the named argument somewhere in the error
    // text.
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(outcome.out.isEmpty());
    QVERIFY2(outcome.err.contains(named.toUtf8()), outcome.err.constData());
}

KEZ_TEST_GUILESS_MAIN(TestKezctlTimingCheck)
#include "test_kezctl_timing_check.moc"
