// kezctl analysis and kezctl progress end to end: the report pages of tests stored in the
// test's own root folder, written as PNG and PDF without a window.

#include "data/database.h"
#include "data/database_installer.h"
#include "insights/change_reader.h"
#include "reports/change_statement.h"
#include "reports/progress_data.h"
#include "reports/report_page.h"
#include "reports/stored_test.h"
#include "settings/interface_language.h"
#include "settings/root_folder.h"
#include "stored_test_rows.h"
#include "test_main.h"

#include "kezctl_process.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

int pdfPageCount(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(pdf.readAll()).count(QRegularExpression("/Type\\s*/Page\\b")));
}

} // namespace

class TestKezctlReports : public QObject {
    Q_OBJECT

    RootFolder m_root = RootFolder::fromEnvironment();
    QString m_out;
    qint64 m_test = 0;
    qint64 m_client = 0;
    qint64 m_randomTest = 0;

    QJsonObject figures(const QStringList& args) {
        const Outcome run = kezctl(QStringList{"analysis", "--json"} << args);
        if (run.exitCode != 0)
            qWarning() << run.err;
        return QJsonDocument::fromJson(run.out).object();
    }

private slots:
    void initTestCase() {
        QDir(m_root.path()).removeRecursively();
        QVERIFY(installDatabase(m_root.databaseFile(), ExistingDatabase::Refuse).installed());
        QString error;
        QSqlDatabase db = openDatabase("reports", m_root.databaseFile(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        m_client = addClient(db, "Mia", "Lund");
        TestRow row;
        row.clientId = m_client;
        row.rtMin = 380;
        row.rtAve = 400;
        row.rtMax = 420;
        row.results = {{0, 1, 1, 380, 0}, {0, 4, 20, 420, 0}};
        m_test = addStoredTest(db, row);
        QVERIFY(m_test);
        row.rtAve = 350;
        QVERIFY(addStoredTest(db, row));
        // A random-interval test stores the interval each light stayed lit first and the
        // reaction second: reactions of 270 and 450 ms on light (1, 1), a miss on (4, 20) and
        // an unstruck No-Go step.
        TestRow random;
        random.clientId = addClient(db, "Ada", "Rand");
        random.mode = 2;
        random.rtMin = 270;
        random.rtAve = 360;
        random.rtMax = 450;
        random.results = {{0, 1, 1, 1500, 270}, {0, 1, 1, 1300, 450}, {0, 4, 20, 1400, 0}, {1, 2, 3, 900, 0}};
        m_randomTest = addStoredTest(db, random);
        QVERIFY(m_randomTest);
        m_out = m_root.path() + "/out";
        QVERIFY(QDir().mkpath(m_out));
    }

    void writesPngAndPdf_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QSize>("pngSize");
        QTest::newRow("analysis png")
            << QStringList{"analysis", "--test",       "1",    "--statistic", "lowest",
                           "--blur",   "--no-overlay", "--out"}
            << QSize(1300, 660);
        QTest::newRow("analysis pdf") << QStringList{"analysis", "--test", "1", "--out"} << QSize();
        QTest::newRow("progress png")
            << QStringList{"progress", "--client", "2", "--mode", "reactive", "--out"} << QSize(1040, 820);
        QTest::newRow("progress pdf")
            << QStringList{"progress", "--client", "2", "--comment", "Well done", "--out"} << QSize();
    }
    void writesPngAndPdf() {
        QFETCH(QStringList, args);
        QFETCH(QSize, pngSize);
        const QString file = m_out + "/" + QString(QTest::currentDataTag()).replace(' ', '_') +
                             (pngSize.isValid() ? ".png" : ".pdf");
        const Outcome run = kezctl(args << file);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(file.toUtf8()));
        if (pngSize.isValid())
            QCOMPARE(QImage(file).size(), pngSize);
        else
            QCOMPARE(pdfPageCount(file), 1);
    }

    // The page of the command is the one the trainer prints: the heat map sits on it unchanged.
    void analysisPageHoldsTheHeatMap() {
        const QString file = m_out + "/heat.png";
        QCOMPARE(kezctl({"analysis", "--test", "1", "--out", file}).exitCode, 0);
        const QImage page = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.pixel(460 + 9 + 15, 40 + 9 + 28), qRgb(0, 255, 0));     // (1, 1) at RT Min
        QCOMPARE(page.pixel(460 + 279 + 28, 40 + 219 + 28), qRgb(255, 0, 0)); // (4, 20) at RT Max
    }

    // The pages state the test's standing as the windows' printouts do: the same lines, drawn the
    // same way (kezctl writes English, so the page here is drawn in English too). The client's
    // first test is the first of its series, "not enough tests (1)", its second "(2)"; one other
    // client is too few to compare with.
    void pagesStateTheStanding() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        QString error;
        QSqlDatabase db = openDatabase("standing", m_root.databaseFile(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));

        const QString analysisFile = m_out + "/standing_analysis.png";
        const Outcome analysisRun =
            kezctl({"analysis", "--test", QString::number(m_test), "--out", analysisFile});
        QVERIFY2(analysisRun.exitCode == 0, qPrintable(analysisRun.err));
        const auto test = StoredTestReader(db).read(m_test, &error);
        QVERIFY2(test, qPrintable(error));
        TestAnalysis analysis = analyseTest(*test, AnalysisOptions{});
        const auto standing = ChangeReader(db).standing(m_test, {}, &error);
        QVERIFY2(standing, qPrintable(error));
        analysis.standingLines = standingLines(*standing);
        QCOMPARE(analysis.standingLines,
                 (QStringList{"not enough tests (1)", "too few other clients to compare with (1)"}));
        const QImage analysisPage = QImage(analysisFile).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(analysisPage, renderAnalysisPage(analysis, HeatStatistic::Average));
        analysis.standingLines.clear();
        QVERIFY(analysisPage != renderAnalysisPage(analysis, HeatStatistic::Average));

        // --protocol: that protocol's tests, and the last one's change against the baseline.
        const QString progressFile = m_out + "/standing_progress.png";
        const Outcome progressRun = kezctl(
            {"progress", "--client", QString::number(m_client), "--protocol", "1", "--out", progressFile});
        QVERIFY2(progressRun.exitCode == 0, qPrintable(progressRun.err));
        const auto entries = readProgressEntries(db, m_client, 0, &error);
        QVERIFY2(entries, qPrintable(error));
        const auto change = readProgressChange(db, entries->back().testId, {}, &error);
        QVERIFY2(change, qPrintable(error));
        QCOMPARE(change->lines, QStringList{"not enough tests (2)"});
        const QImage progressPage = QImage(progressFile).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(progressPage, renderProgressPage(
                                   buildProgressReport("Mia Lund", *entries, Qt::black, Qt::black, *change)));
        QVERIFY(progressPage !=
                renderProgressPage(buildProgressReport("Mia Lund", *entries, Qt::black, Qt::black)));

        // A baseline the user names: both tests, so the statement names them.
        const Outcome marked =
            kezctl({"progress", "--client", QString::number(m_client), "--protocol", "1", "--baseline",
                    QStringLiteral("%1,%2").arg(m_test).arg(m_test + 1), "--out", progressFile});
        QVERIFY2(marked.exitCode == 0, qPrintable(marked.err));
        const auto chosen = readProgressChange(db, entries->back().testId, {m_test, m_test + 1}, &error);
        QVERIFY2(chosen, qPrintable(error));
        QCOMPARE(
            QImage(progressFile).convertToFormat(QImage::Format_RGB32),
            renderProgressPage(buildProgressReport("Mia Lund", *entries, Qt::black, Qt::black, *chosen)));
    }

    // The figures of the visual analysis without a window. Each test is analysed by the
    // reaction time of its mode: the random-interval test by its second stored time, so its
    // lit intervals colour nothing and its miss counts as a miss.
    void analysisFiguresAsJson() {
        const QJsonObject fixed = figures({"--test", QString::number(m_test)});
        QCOMPARE(fixed["format"].toString(), QStringLiteral("kez-analysis/1"));
        QCOMPARE(fixed["reaction_time"].toString(), QStringLiteral("time1"));
        QCOMPARE(fixed["lights"].toArray().size(), 80);
        QCOMPARE(fixed["lights"].toArray()[0].toObject()["value"].toInt(), 380);
        QCOMPARE(fixed["series"].toArray(), (QJsonArray{380, 420}));

        const QJsonObject random = figures({"--test", QString::number(m_randomTest)});
        QCOMPARE(random["mode"].toInt(), 2);
        QCOMPARE(random["reaction_time"].toString(), QStringLiteral("time2"));
        QCOMPARE(random["rt_min"].toInt(), 270);
        QCOMPARE(random["rt_max"].toInt(), 450);
        QCOMPARE(random["rt_ave"].toInt(), 360);
        const QJsonArray lights = random["lights"].toArray();
        const QJsonObject first = lights[0].toObject(); // (1, 1)
        const QJsonObject last = lights[79].toObject(); // (4, 20), missed
        QCOMPARE(first["q"].toInt(), 1);
        QCOMPARE(first["value"].toInt(), 360);
        QCOMPARE(first["count"].toInt(), 2);
        QCOMPARE(first["colour"].toString(), QStringLiteral("#7f7f00")); // half way from lime to red
        QCOMPARE(last["l"].toInt(), 20);
        QCOMPARE(last["count"].toInt(), 0);
        QCOMPARE(last["colour"].toString(), QStringLiteral("#ffffff"));
        // The miss as RT Max, the No-Go step as RT Ave.
        QCOMPARE(random["series"].toArray(), (QJsonArray{270, 450, 450, 360}));
        const QJsonArray bins = random["distribution"].toObject()["counts"].toArray();
        QCOMPARE(bins.size(), 300);
        QCOMPARE(bins[270 / 4].toInt(), 1);
        QCOMPARE(bins[450 / 4].toInt(), 2);
        QCOMPARE(bins[360 / 4].toInt(), 1);

        const QJsonObject lowest =
            figures({"--test", QString::number(m_randomTest), "--statistic", "lowest", "--miss", "ave"});
        QCOMPARE(lowest["lights"].toArray()[0].toObject()["value"].toInt(), 270);
        QCOMPARE(lowest["series"].toArray(), (QJsonArray{270, 450, 360, 360}));

        const QString file = m_out + "/figures.json";
        const Outcome toFile =
            kezctl({"analysis", "--json", "--test", QString::number(m_randomTest), "--out", file});
        QVERIFY2(toFile.exitCode == 0, qPrintable(toFile.err));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(written.readAll()).object(), random);
    }

    // The visual field of the random-interval test, by its reactions: both hits on the left,
    // the miss on the right. The JSON export of the test carries the same object.
    void fieldInBothJsonForms() {
        const QJsonObject field = figures({"--test", QString::number(m_randomTest)})["field"].toObject();
        const QJsonObject left = field["left"].toObject();
        const QJsonObject right = field["right"].toObject();
        QCOMPARE(left["hits"].toInt(), 2);
        QCOMPARE(left["mean_ms"].toDouble(), 360.0);
        QCOMPARE(right["steps"].toInt(), 1);
        QCOMPARE(right["misses"].toInt(), 1);
        QVERIFY(right["mean_ms"].isNull());
        QCOMPARE(field["method"].toString(), QStringLiteral("ols-t/1"));
        const QJsonObject leftRight = field["left_minus_right"].toObject();
        QVERIFY(leftRight["estimate_ms"].isNull());
        QVERIFY(leftRight["verdict"].isNull());
        QCOMPARE(leftRight["no_figure"].toString(), QStringLiteral("too_few_hits"));
        // No miss of 2 on the left against 1 of 1 on the right: Fisher's p is 1/3.
        const QJsonObject misses = field["left_right_misses"].toObject();
        QVERIFY(std::abs(misses["fisher_p"].toDouble() - 1.0 / 3) < 1e-12);
        QVERIFY(misses["more_misses"].isNull());
        QCOMPARE(field["rings"].toArray().size(), 5);

        const Outcome exported = kezctl({"export", "--test", QString::number(m_randomTest), "--json"});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QCOMPARE(QJsonDocument::fromJson(exported.out).object()["field"].toObject(), field);
    }

    // A drawn athlete 80 ms slower on the left of the panel: the field of its test judges the
    // left clearly slower, by about 80 ms; the same athlete without it gets no clear verdict; and
    // neither gets one up or down. Over several seeds (how often the intervals hold the truth is
    // the calibration benchmark's to say).
    void fieldOfADrawnAthlete_data() {
        QTest::addColumn<QString>("athlete");
        QTest::addColumn<bool>("leftSlower");
        for (const int seed : {1, 7, 42, 1234}) {
            QTest::addRow("left=80, seed %d", seed)
                << QStringLiteral("rt=350,sd=30,left=80,seed=%1").arg(seed) << true;
            QTest::addRow("even, seed %d", seed) << QStringLiteral("rt=350,sd=30,seed=%1").arg(seed) << false;
        }
    }
    void fieldOfADrawnAthlete() {
        QFETCH(QString, athlete);
        QFETCH(bool, leftSlower);
        // "Reactive Long Sequence 80": every light of the 80, one a second.
        const Outcome run = kezctl({"run", "--protocol", "25", "--client", "1", "--interval", "1000",
                                    "--athlete", athlete, "--virtual-time", "--json"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const qint64 testId = QJsonDocument::fromJson(run.out).object()["test_id"].toInteger();
        QVERIFY(testId > 0);
        const QJsonObject field = figures({"--test", QString::number(testId)})["field"].toObject();
        const QJsonObject leftRight = field["left_minus_right"].toObject();
        QVERIFY(std::abs(leftRight["estimate_ms"].toDouble() - (leftSlower ? 80 : 0)) < 20);
        QCOMPARE(leftRight["verdict"].toString() == QLatin1String("clear"), leftSlower);
        QVERIFY(field["upper_minus_lower"].toObject()["verdict"].toString() != QLatin1String("clear"));
        QCOMPARE(field["lines"].toArray()[0].toString().startsWith("left slower by "), leftSlower);
    }

    void refusesWhatItCannotDo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing test")
            << QStringList{"analysis", "--test", "99", "--out", "x.png"} << 1 << "there is no test 99";
        QTest::newRow("missing client")
            << QStringList{"progress", "--client", "99", "--out", "x.png"} << 1 << "there is no client 99";
        QTest::newRow("bad statistic")
            << QStringList{"analysis", "--test", "1", "--statistic", "median", "--out", "x.png"} << 2
            << "average, lowest or highest";
        QTest::newRow("bad miss") << QStringList{"analysis", "--test", "1", "--json", "--miss", "min"} << 2
                                  << "max or ave";
        QTest::newRow("athlete half below 0")
            << QStringList{"run", "--protocol", "25", "--client", "1", "--athlete", "rt=350,left=-5"} << 2
            << "left, right, upper, lower 0..60000 ms";
        QTest::newRow("bad suffix") << QStringList{"analysis", "--test", "1", "--out", "x.jpg"} << 2
                                    << ".png or .pdf";
        QTest::newRow("bad mode") << QStringList{"progress", "--client", "2",    "--mode",
                                                 "12",       "--out",    "x.png"}
                                  << 2 << "no mode filter '12'";
        QTest::newRow("no id") << QStringList{"progress", "--out", "x.png"} << 2
                               << "--client needs a client id";
        QTest::newRow("baseline outside the series")
            << QStringList{"progress",   "--client", "2",     "--protocol", "1",
                           "--baseline", "3",        "--out", "x.png"}
            << 1 << "Test 3 is not in the series of client 2 on protocol 1";
        QTest::newRow("baseline without protocol")
            << QStringList{"progress", "--client", "1", "--baseline", "1", "--out", "x.png"} << 2
            << "--baseline needs --protocol";
        QTest::newRow("bad protocol")
            << QStringList{"progress", "--client", "1", "--protocol", "x", "--out", "x.png"} << 2
            << "--protocol needs a protocol id";
        QTest::newRow("unwritable") << QStringList{"analysis", "--test", "1", "--out", "/nonexistent/x.pdf"}
                                    << 1 << "/nonexistent/x.pdf";
    }
    void refusesWhatItCannotDo() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const Outcome run = kezctl(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says.toUtf8()), qPrintable(run.err));
    }
};

// With a GUI application: the pages kezctl writes are compared with pages drawn here.
KEZ_TEST_MAIN(TestKezctlReports)
#include "test_kezctl_reports.moc"
