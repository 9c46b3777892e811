#include "analysis/colour_chooser.h"
#include "analysis/colour_swatch.h"
#include "analysis/form_progress_report.h"
#include "analysis/form_view_data.h"
#include "analysis/page_print.h"
#include "analysis/report_printer.h"
#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "data/database.h"
#include "installed_database.h"
#include "recording_presenter.h"
#include "reports/report_page.h"
#include "stored_test_rows.h"
#include "test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

class RecordingPrinter : public ReportPrinter {
public:
    void print(QWidget* parent, const PageDrawing& draw, const QString& title,
               const QString& fileName) override {
        parents << parent;
        pages << draw();
        titles << title;
        fileNames << fileName;
        auto* view = qobject_cast<TFormViewData*>(parent);
        if (view)
            statisticShown << (view->LabelComboShow->isVisibleTo(view) ? view->LabelComboShow->text()
                                                                       : QString());
    }
    QList<QWidget*> parents;
    QList<QImage> pages;
    QStringList titles;
    QStringList fileNames;
    QStringList statisticShown;
};

// Runs `answer` on the next modal dialog of type T (not a print dialog, when T is a plain
// dialog) once it is open, as the operator would answer it.
template <typename T, typename Answer> void answerNextModal(Answer answer, int triesLeft = 200) {
    QTimer::singleShot(10, [answer, triesLeft] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && (std::is_same_v<T, QPrintDialog> || !qobject_cast<QPrintDialog*>(dialog)))
            answer(dialog);
        else if (triesLeft > 0)
            answerNextModal<T>(answer, triesLeft - 1);
    });
}

// The pages of a PDF file and whether the first is wider than high.
struct PdfPages {
    int count = 0;
    bool landscape = false;
};

PdfPages readPdf(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(pdf.readAll());
    const auto box = QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)").match(text);
    return {int(text.count(QRegularExpression("/Type\\s*/Page\\b"))),
            box.hasMatch() && box.captured(1).toDouble() > box.captured(2).toDouble()};
}

// Answers the colour dialog: the next colour, or nothing (cancelled).
class ScriptedColours : public ColourChooser {
public:
    std::optional<QColor> choose(QWidget*, const QColor& current) override {
        asked << current;
        return next;
    }
    std::optional<QColor> next;
    QList<QColor> asked;
};

QString valueOf(const TFormViewData& view, const QString& heading) {
    for (const auto& [title, value] : view.DataLabels) {
        if (title->text() == heading)
            return value->text();
    }
    return QStringLiteral("<no %1>").arg(heading);
}

} // namespace

class TestAnalysisWindows : public QObject {
    Q_OBJECT

    InstalledDatabase m_installed;
    QSqlDatabase m_db;
    qint64 m_client = 0;
    qint64 m_other = 0;
    std::vector<qint64> m_tests; // client (80), other client, client (32 landscape, no hit), client (80)
    RecordingPresenter m_messages;
    qint64 m_changeClient = 0;
    std::vector<qint64> m_changeTests; // Ana Kim's six tests of protocol 7

private slots:
    void initTestCase() {
        QVERIFY2(m_installed.isValid(), qPrintable(m_installed.error()));
        QString error;
        m_db = openDatabase("windows", m_installed.databaseFile(), &error);
        QVERIFY2(m_db.isOpen(), qPrintable(error));
        m_client = addClient(m_db, "Mia", "Lund");
        m_other = addClient(m_db, "Ola", "Berg");
        const qint64 other = m_other;
        TestRow hit{m_client,
                    0,
                    0,
                    1700000000,
                    1,
                    "first",
                    380,
                    400,
                    420,
                    1,
                    0,
                    255,
                    {{0, 2, 7, 420, 0}, {0, 2, 7, 380, 0}, {1, 1, 1, 0, 0}}};
        m_tests.push_back(addStoredTest(m_db, hit));
        m_tests.push_back(addStoredTest(
            m_db, {other, 0, 0, 1700000100, 1, "", 300, 300, 300, 1, 0, 255, {{0, 1, 1, 300, 0}}}));
        m_tests.push_back(
            addStoredTest(m_db, {m_client, 0, 2, 1700000200, 1, "", 0, 0, 0, 1, 0, 255, {{0, 1, 1, 0, 0}}}));
        hit.rtAve = 320;
        m_tests.push_back(addStoredTest(m_db, hit));
        for (qint64 id : m_tests)
            QVERIFY(id);
    }

    void showsTheTest() {
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTestCell(QString::number(m_tests[0]));
        QVERIFY(view.isVisible());
        QCOMPARE(view.windowTitle(), QStringLiteral("可视化分析"));
        QCOMPARE(view.LabelB->text(), QStringLiteral("可视化分析: Mia Lund"));
        QCOMPARE(valueOf(view, "RT Max"), QStringLiteral("420"));
        QCOMPARE(valueOf(view, "RGB G1"), QStringLiteral("255:0:0"));
        QCOMPARE(valueOf(view, "Panel"), QStringLiteral("KEZ80"));
        QCOMPARE(view.MemoComment->toPlainText(), QStringLiteral("first"));
        QCOMPARE(view.DataSwatches[0]->colour(), QColor(0, 255, 0)); // Go Col "Green"
        QCOMPARE(view.GridTestData->rowCount(), 3);
        QCOMPARE(view.GridTestData->item(2, 1)->text(), QStringLiteral("N1,1"));
        QCOMPARE(view.GridTestData->horizontalHeaderItem(0)->text(), QStringLiteral("编号"));
        QCOMPARE(view.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 view.analysis().heatImage.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(view.ShownClientId, m_client);
        QCOMPARE(view.LabelMinimum->text(), QStringLiteral("Min"));
    }

    // With the English interface both windows and the texts worked out for them are English;
    // the figures stay as they are.
    void bothWindowsSpeakEnglishWithTheEnglishInterface() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTest(m_tests[0]);
        QCOMPARE(view.windowTitle(), QStringLiteral("View Analysis"));
        QCOMPARE(view.LabelB->text(), QStringLiteral("Visual Analysis: Mia Lund"));
        QCOMPARE(view.GridTestData->horizontalHeaderItem(0)->text(), QStringLiteral("No."));
        QCOMPARE(valueOf(view, "RT Max"), QStringLiteral("420"));
        TFormProgressReport report("windows", m_messages, nullptr, nullptr);
        report.ShowForClient(m_client, "Mia Lund");
        QCOMPARE(report.LabelFirst->text(), QStringLiteral("First average response time 400mS"));
        QCOMPARE(report.LabelProgress->text(),
                 QStringLiteral("speed +25 % since the first ticked test (400 → 320 ms)"));
        const QRegularExpression chinese(
            QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
        for (const QWidget* window : std::initializer_list<const QWidget*>{&view, &report}) {
            QStringList texts{window->windowTitle()};
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                if (label->window() == window) // not the standard dialogs Qt translates itself
                    texts << label->text();
            }
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->window() == window) // not the standard dialogs Qt translates itself
                    texts << button->text();
            }
            for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
                if (box->window() == window) // not the standard dialogs Qt translates itself
                    texts << box->title();
            }
            for (const QString& text : texts)
                QVERIFY2(!text.contains(chinese), qPrintable(window->objectName() + ": " + text));
        }
        view.close();
        report.close();
    }

    void anEmptyTestIdCellDoesNothing() {
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTestCell(QString());
        QVERIFY(!view.isVisible());
    }

    // Every option redraws at once and keeps its state from one test to the next, but each
    // opening chooses "Average RT" again.
    void optionsRedraw() {
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTest(m_tests[0]);
        const HeatCell& cell = view.analysis().heatMap.cell(2, 7);
        QCOMPARE(cell.label, QStringLiteral("400"));
        view.ComboBoxExOverlay->setCurrentIndex(1);
        QCOMPARE(view.analysis().heatMap.cell(2, 7).label, QStringLiteral("380"));
        view.CheckBoxOverlay->setChecked(false);
        QVERIFY(!view.analysis().heatMap.cell(2, 7).labelShown);
        view.RadioButtonZero->setChecked(true);
        QCOMPARE(view.LabelMinimum->text(), QStringLiteral("  0"));
        view.RadioButtonFilterAggressive->setChecked(true);
        QCOMPARE(view.currentOptions().chart.slewLimit, 2);

        view.OpenForTest(m_tests[3]);
        QCOMPARE(view.ComboBoxExOverlay->currentIndex(), 0);
        QVERIFY(!view.CheckBoxOverlay->isChecked());
        QVERIFY(view.RadioButtonZero->isChecked());
    }

    void navigation() {
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTest(1);
        view.ButtonPrevTest->click();
        QCOMPARE(view.ShownTestId, qint64(1));
        view.ButtonNextFromClient->click();
        QCOMPARE(view.ShownTestId, m_tests[2]); // the other client's test is skipped
        QCOMPARE(view.analysis().test.cell("Panel"), QStringLiteral("KEZ32L"));
        view.ButtonNextFromClient->click();
        QCOMPARE(view.ShownTestId, m_tests[3]);
        view.ButtonNextFromClient->click();
        QCOMPARE(view.ShownTestId, m_tests[3]);
        view.ButtonNextTest->click();
        QCOMPARE(view.ShownTestId, m_tests[3]); // the newest test
        QCOMPARE(view.LastTestId, m_tests[3]);
        view.ButtonPrevFromClint->click();
        QCOMPARE(view.ShownTestId, m_tests[2]);
        view.ButtonPrevTest->click();
        QCOMPARE(view.ShownTestId, m_tests[1]);
        QCOMPARE(view.LabelB->text(), QStringLiteral("可视化分析: Ola Berg"));
        QVERIFY(m_messages.messages.isEmpty());
        QVERIFY(m_messages.databaseErrors.isEmpty());
    }

    // An id that no longer exists shows an empty test: one empty step row, no values.
    void aDeletedTestShowsEmpty() {
        const qint64 gone = addStoredTest(m_db, {m_client, 0, 0, 1700000300, 1, "", 1, 1, 1, 1, 0, 255, {}});
        QVERIFY(runSql(m_db, "delete from tests where test_UNID = ?", {gone}).isEmpty());
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTest(gone);
        QCOMPARE(view.LabelB->text(), QStringLiteral("可视化分析: "));
        QCOMPARE(view.GridTestData->rowCount(), 1);
        QCOMPARE(view.GridTestData->item(0, 0), nullptr);
        QCOMPARE(valueOf(view, "RT Min"), QStringLiteral("0"));
        view.ButtonNextFromClient->click(); // client 0 has no tests: nothing happens
        QCOMPARE(view.ShownTestId, gone);
    }

    void colourEdits() {
        ScriptedColours colours;
        TFormViewData view("windows", m_messages, nullptr, &colours);
        view.OpenForTest(m_tests[0]);
        colours.next = QColor(0, 0, 255);
        view.ButtonEditMin->click();
        QCOMPARE(colours.asked.last(), QColor(0, 255, 0));
        QCOMPARE(view.PanelMin->colour(), QColor(0, 0, 255));
        QCOMPARE(view.PanelCentre->colour(), QColor(127, 0, 127));
        QCOMPARE(view.analysis().heatMap.cell(2, 7).colour, QColor(127, 0, 127));
        colours.next.reset(); // cancelled: the swatch keeps its colour
        view.ButtonEditMax->click();
        QCOMPARE(view.PanelMax->colour(), QColor(255, 0, 0));
        colours.next = QColor(255, 255, 0);
        QTest::mouseClick(view.PanelTextColour, Qt::LeftButton);
        QCOMPARE(view.PanelTextColour->colour(), QColor(255, 255, 0));
    }

    void printsThePageWithTheStatistic() {
        RecordingPrinter printer;
        TFormViewData view("windows", m_messages, &printer);
        view.OpenForTest(m_tests[0]);
        view.ComboBoxExOverlay->setCurrentIndex(2);
        view.ButtonPrint->click();
        QCOMPARE(printer.titles, QStringList{"KEZ Test Resulat Visual Analysis"});
        QCOMPARE(printer.fileNames,
                 QStringList{QStringLiteral("Mia Lund Visual Analysis TestID-%1.pdf").arg(m_tests[0])});
        QCOMPARE(printer.parents.first(), &view);
        QCOMPARE(printer.statisticShown, QStringList{"Highest RT"});
        QCOMPARE(printer.pages.first(), renderAnalysisPage(view.analysis(), HeatStatistic::Highest));
        QVERIFY(!view.LabelComboShow->isVisibleTo(&view));
        QVERIFY(view.ComboBoxExOverlay->isVisibleTo(&view));
    }

    void closesWithTheResultsWindow() {
        QWidget results;
        results.show();
        TFormViewData view("windows", m_messages, nullptr, nullptr, &results);
        view.FollowWindow(&results);
        view.OpenForTest(m_tests[0]);
        QVERIFY(view.isVisible());
        QVERIFY(!view.isModal());
        results.close();
        QVERIFY(!view.isVisible());
    }

    void progressListsTicksAndSummary() {
        RecordingPrinter printer;
        TFormProgressReport report("windows", m_messages, nullptr, &printer);
        report.ShowForClient(m_client, "Mia Lund");
        QCOMPARE(report.windowTitle(), QStringLiteral("训练进程报告"));
        QCOMPARE(report.ListView1->topLevelItemCount(), 3);
        QCOMPARE(report.ListView1->topLevelItem(1)->checkState(0), Qt::Unchecked); // no hit
        QCOMPARE(report.ListView1->topLevelItem(0)->text(4), QStringLiteral("Reactive"));
        QCOMPARE(report.LabelFirst->text(), QStringLiteral("首次平均响应时间 400mS"));
        QCOMPARE(report.LabelLast->text(), QStringLiteral("最后的平均响应时间 320mS"));
        QCOMPARE(report.LabelProgress->text(), QStringLiteral("速度 +25 %（自首次勾选的测试起：400 → 320 ms）"));
        QCOMPARE(report.Label2->text(), QStringLiteral("每个勾选测试的平均反应时间（ms）"));
        // Every heading and text whole at the window's own size, with no sideways scrolling.
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        const QHeaderView* header = report.ListView1->header();
        for (int column = 0; column < report.ListView1->columnCount(); ++column) {
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                     qPrintable(report.ListView1->headerItem()->text(column)));
            for (int row = 0; row < report.ListView1->topLevelItemCount(); ++row)
                QVERIFY(header->sectionSize(column) >=
                        report.ListView1->fontMetrics().horizontalAdvance(
                            report.ListView1->topLevelItem(row)->text(column)));
        }
        QVERIFY(!report.ListView1->horizontalScrollBar()->isVisible());

        // Unticking the last ticked test leaves one: no improvement.
        report.ListView1->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(report.LabelLast->text(), QStringLiteral("最后的平均响应时间 400mS"));
        QVERIFY(report.LabelProgress->text().isEmpty());

        report.Memo1->setPlainText("Keep going");
        report.ButtonPrint->click();
        QCOMPARE(printer.titles, QStringList{"KEZ Progress Report"});
        QCOMPARE(printer.fileNames, QStringList{"Mia Lund Progress Report " +
                                                QDate::currentDate().toString(Qt::ISODate) + ".pdf"});
        ProgressReport expected = report.report();
        expected.comment = "Keep going";
        QCOMPARE(printer.pages.first(), renderProgressPage(expected));
    }

    // The side chart stands under the list while the ticked tests share one protocol; with two
    // protocols ticked a note takes its place, and unticking the stranger brings it back.
    void progressShowsLeftRightOfOneProtocol() {
        const qint64 client = addClient(m_db, "Eva", "Side");
        TestRow first{client, 0, 0, 1700000000, 1, "", 300, 350, 400, 1, 0, 255, {}};
        // Light 1 of sections 1 to 4: upper left, upper right, lower left, lower right; four hits
        // each, so each half has the 8 the left - right figure needs.
        for (int q = 1; q <= 4; ++q)
            for (int i = 0; i < 4; ++i)
                first.results.push_back({0, q, 1, (q % 2 == 1 ? 400 : 300) + 10 * i, 0});
        TestRow second = first;
        second.created += 100;
        second.protocolId = 3;
        QVERIFY(addStoredTest(m_db, first));
        QVERIFY(addStoredTest(m_db, second));
        TFormProgressReport report("windows", m_messages, nullptr, nullptr);
        report.ShowForClient(client, "Eva Side");
        QVERIFY(report.ImageSides->isHidden());
        QVERIFY(!report.LabelSidesNote->isHidden());
        QVERIFY(report.LabelSidesNote->text().contains(QStringLiteral("同一训练计划")));

        report.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!report.ImageSides->isHidden());
        QVERIFY(report.LabelSidesNote->isHidden());
        QVERIFY(report.report().entries[0].leftRight);
        QVERIFY(!report.report().sideDifference.isNull());
        QCOMPARE(report.ImageSides->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 report.report().sideDifference);
    }

    void progressModeFilterAndColours() {
        ScriptedColours colours;
        TFormProgressReport report("windows", m_messages, nullptr, nullptr, &colours);
        report.ShowForClient(m_client, "Mia Lund");
        report.ComboBoxExMode->setCurrentIndex(7); // Reactive Go No-Go
        QCOMPARE(report.ListView1->topLevelItemCount(), 0);
        QCOMPARE(report.LabelFirst->text(), QStringLiteral("首次平均响应时间"));
        report.ComboBoxExMode->setCurrentIndex(2); // Reactive
        QCOMPARE(report.ListView1->topLevelItemCount(), 3);

        colours.next = QColor(0, 128, 0);
        report.ButtonChartColour->click();
        QCOMPARE(report.ChartColour, QColor(0, 128, 0));
        colours.next.reset();
        report.ButtonWaterfallColour->click();
        QCOMPARE(report.WaterfallColour, QColor(Qt::black));

        // Reopening starts from all modes again; colours stay.
        report.ShowForClient(m_client, "Mia Lund");
        QCOMPARE(report.ComboBoxExMode->currentIndex(), 0);
        QCOMPARE(report.ChartColour, QColor(0, 128, 0));
    }

    // "Client Search": a chosen client is listed; leaving the search or clearing changes nothing.
    void clientSearchChangesTheClient() {
        TFormUserEdit editor(m_messages);
        TFormUserBench search(m_messages, editor, nullptr, "windows-search");
        QVERIFY(search.SetUpDatabase(m_installed.databaseFile()));
        TFormProgressReport report("windows", m_messages, &search, nullptr);
        report.ShowForClient(m_client, "Mia Lund", m_tests[0]);
        QVERIFY(report.CheckBoxThisProtocol->isChecked());

        QTimer::singleShot(0, &search, [&] { search.close(); });
        report.ButtonChangeUser->click();
        QCOMPARE(report.ProgressClientId, m_client);
        QTimer::singleShot(0, &search, [&] { search.ButtonClearUser->click(); });
        report.ButtonChangeUser->click();
        QCOMPARE(report.ProgressClientId, m_client);
        QCOMPARE(report.LabelClient->text(), QStringLiteral("Mia Lund"));

        QTimer::singleShot(0, &search, [&] {
            QAbstractItemModel* model = search.DBGrid1->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row, 0).data().toLongLong() == m_other)
                    search.DBGrid1->selectRow(row);
            }
            search.ButtonSelectUser->click();
        });
        report.ButtonChangeUser->click();
        QCOMPARE(report.LabelClient->text(), QStringLiteral("Ola Berg"));
        QCOMPARE(report.ListView1->topLevelItemCount(), 1);
        // Another client's protocol is offered afresh, not ticked.
        QVERIFY(!report.CheckBoxThisProtocol->isChecked());
        QCOMPARE(report.ProgressProtocolId, qint64(1));
        QCOMPARE(report.LabelFirst->text(), QStringLiteral("首次平均响应时间 300mS"));
    }

    // The printer glue: one page, in the orientation the print dialog left on the printer,
    // whatever the settings say (they only start the dialog).
    void printsOnePageInThePrintersOrientation() {
        QTemporaryDir dir;
        for (const bool landscape : {true, false}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            const QString file = dir.filePath(QStringLiteral("print%1.pdf").arg(landscape));
            printer.setOutputFileName(file);
            SettingsRecord settings;
            settings.PrintLandscape = !landscape;
            QImage page(900, 660, QImage::Format_RGB32);
            page.fill(Qt::red);
            QVERIFY(printPage(printer, page, "KEZ Progress Report", settings, 96, 96));
            const PdfPages pdf = readPdf(file);
            QCOMPARE(pdf.count, 1);
            QCOMPARE(pdf.landscape, landscape);
        }
    }

    // The page is drawn and printed off the window's thread: the count ends at the total with
    // the file written; cancelled once the page is drawn, nothing is written.
    void pagePrintCountsToTheTotalAndACancelLeavesNoFile() {
        QTemporaryDir dir;
        QImage page(900, 660, QImage::Format_RGB32);
        page.fill(Qt::red);
        for (const bool cancelled : {false, true}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString file = dir.filePath(QStringLiteral("page%1.pdf").arg(cancelled));
            printer.setOutputFileName(file);
            PagePrint printing(printer,
                               {[page] { return page; }, ProgressPageTitle, SettingsRecord{}, 96, 96});
            QList<QPair<qint64, qint64>> counts;
            connect(&printing, &PagePrint::progressed, this,
                    [&counts](qint64 done, qint64 total) { counts << qMakePair(done, total); });
            if (cancelled)
                printing.setPageDrawn([&printing] { printing.cancel(); });
            printing.run();
            QCOMPARE(printing.outcome(),
                     cancelled ? PagePrint::Outcome::Cancelled : PagePrint::Outcome::Printed);
            QCOMPARE(printing.file(), file);
            QCOMPARE(counts.last(), qMakePair(qint64(!cancelled), qint64(1)));
            QCOMPARE(QFileInfo::exists(file), !cancelled);
            if (!cancelled)
                QCOMPARE(readPdf(file).count, 1);
        }
    }

    // Print in the progress report, to a PDF file: while the page is printed the progress
    // dialog shows the count, the window answers (it runs the Cancel press), and the cancelled
    // print leaves no file and says so. Not cancelled, the same print writes the file.
    void cancellingTheProgressReportsPrintLeavesNoFile() {
        QTemporaryDir root;
        const QString results = root.filePath("test results");
        SettingsRecord settings;
        DialogReportPrinter printer(settings, results);
        TFormProgressReport report("windows", m_messages, nullptr, &printer);
        report.ShowForClient(m_client, "Mia Lund");
        const QString file = QDir(results).filePath("Mia Lund Progress Report " +
                                                    QDate::currentDate().toString(Qt::ISODate) + ".pdf");
        const auto printToFile = [] {
            answerNextModal<QPrintDialog>([](QPrintDialog* dialog) {
                auto* printers = dialog->findChild<QComboBox*>("printers");
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                if (!printers || !buttons) {
                    dialog->reject();
                    return;
                }
                printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
                buttons->button(QDialogButtonBox::Ok)->click();
            });
        };
        QString shownCount;
        QString told;
        int held = 0;
        printer.setPageDrawn([&] {
            ++held;
            // From the printing thread: the window's thread must be free to take the press.
            QMetaObject::invokeMethod(
                &report,
                [&] {
                    auto* progress = report.findChild<QProgressDialog*>(PrintProgressName);
                    if (!progress || !progress->isVisible())
                        return;
                    shownCount = progress->labelText();
                    answerNextModal<QMessageBox>([&told](QMessageBox* box) {
                        told = box->text();
                        box->accept();
                    });
                    if (auto* cancel = progress->findChild<QPushButton*>())
                        cancel->click();
                },
                Qt::BlockingQueuedConnection);
        });
        printToFile();
        report.ButtonPrint->click();
        QCOMPARE(held, 1);
        QCOMPARE(shownCount, QStringLiteral("已打印 0 页，共 1 页"));
        QVERIFY2(told.contains(QStringLiteral("打印已取消")) && told.contains(QDir::toNativeSeparators(file)),
                 qPrintable(told));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(QDir(results).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(report.findChild<QProgressDialog*>(PrintProgressName) == nullptr);

        printer.setPageDrawn({});
        printToFile();
        report.ButtonPrint->click();
        QCOMPARE(readPdf(file).count, 1);
    }

    // The system's print dialog (Qt's own under the offscreen platform): printing to a file
    // offers the report's name in the results folder, the dialog starts in the settings'
    // orientation, and the orientation chosen in it is the one printed.
    void printDialogOffersTheReportsFileAndKeepsTheChosenOrientation() {
        QTemporaryDir root;
        const QString results = root.filePath("rovada104/test results"); // not made yet
        SettingsRecord settings;
        settings.PrintLandscape = 1;
        DialogReportPrinter printer(settings, results);
        QWidget parent;
        QImage page(900, 660, QImage::Format_RGB32);
        page.fill(Qt::red);
        const QString name = "Mia Lund Visual Analysis TestID-7.pdf";
        const QString file = QDir(results).filePath(name);

        QString offered;
        bool startsLandscape = false;
        answerNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
            if (auto* edit = dialog->findChild<QLineEdit*>("filename"))
                offered = edit->text();
            startsLandscape = dialog->printer()->pageLayout().orientation() == QPageLayout::Landscape;
            dialog->reject();
        });
        printer.print(&parent, page, AnalysisPageTitle, name);
        QCOMPARE(offered, file);
        QVERIFY(startsLandscape);
        QVERIFY(!QFileInfo::exists(results)); // cancelled: nothing made on disk

        bool turned = false;
        answerNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>("printers");
            auto* properties = dialog->findChild<QPushButton*>("properties");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (!printers || !properties || !buttons) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
            answerNextModal<QDialog>([&](QDialog* pageSetup) {
                auto* portrait = pageSetup->findChild<QRadioButton*>("portrait");
                turned = portrait && !portrait->isChecked();
                if (portrait)
                    portrait->click();
                pageSetup->accept();
            });
            properties->click();
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        printer.print(&parent, page, AnalysisPageTitle, name);
        QVERIFY(turned);
        const PdfPages pdf = readPdf(file);
        QCOMPARE(pdf.count, 1);
        QVERIFY(!pdf.landscape);
    }

    // A test whose left half is 80 ms slower: the field panel colours the left half nearer RT
    // Max, says the left is slower, and the printed page carries the same panel.
    void showsTheVisualField() {
        TestRow slowLeft;
        slowLeft.clientId = addClient(m_db, "Ada", "Field");
        slowLeft.rtMin = 340;
        slowLeft.rtAve = 390;
        slowLeft.rtMax = 440;
        for (int round = 0; round < 2; ++round) {
            for (int q = 1; q <= 4; ++q) {
                for (int l = 1; l <= 20; ++l) {
                    const bool left = q % 2 == 1; // sections 1 and 3 are the left half of the 80
                    const int spread = (q * 7 + l * 13 + round * 5) % 11 - 5;
                    slowLeft.results.push_back({0, q, l, (left ? 430 : 350) + spread, 0});
                }
            }
        }
        const qint64 testId = addStoredTest(m_db, slowLeft);
        QVERIFY(testId);
        RecordingPrinter printer;
        TFormViewData view("windows", m_messages, &printer);
        view.OpenForTest(testId);
        const QRegularExpressionMatch marked =
            QRegularExpression("^左侧较慢 (\\d+) ms（97.5% 区间 \\d+ 至 \\d+）：明确\n")
                .match(view.LabelFieldLines->text());
        QVERIFY2(marked.hasMatch(), qPrintable(view.LabelFieldLines->text()));
        QVERIFY(std::abs(marked.captured(1).toInt() - 80) <= 3);
        const QImage field = view.ImageField->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(field, view.analysis().fieldImage.convertToFormat(QImage::Format_RGB32));
        const QColor leftHalf = field.pixelColor(30, 20);
        const QColor rightHalf = field.pixelColor(170, 20);
        QVERIFY2(leftHalf.red() > 200 && rightHalf.green() > 200,
                 qPrintable(leftHalf.name() + " " + rightHalf.name()));

        view.ButtonPrint->click();
        const QImage page = printer.pages.first().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.copy(910, 40, field.width(), field.height()), field);
    }

    // A client with six tests of protocol 7 (RT Ave 500, 505, 495, 500, 498, 420) and one of
    // protocol 8 between them. Worked out by hand: baseline 500 (the first three); at the last
    // test the consecutive differences 5, -10, 5, -2, -78 give a typical error of 24.9 ms and a
    // smallest real change of 69.0 ms, so -80 ms is real; the last three average 472.7 against
    // 500 before them (27.3 < 69.0): settled. At the fifth test (498) the differences 5, -10, 5,
    // -2 give 14.0 ms: -2 ms is normal variation, and five tests cannot have settled.
    // The progression chart holds the whole band of the last ticked test and every ticked point:
    // the band's first and last rows are filled, and inside the frame.
    static void checkBandIsDrawnWhole(const TFormProgressReport& report) {
        const std::optional<ProgressBand> band = report.report().change.band;
        QVERIFY(band);
        const auto axis = progressionAxis(report.report().entries, band);
        QVERIFY(axis);
        const int top = axis->row(band->baselineMs + band->smallestRealChangeMs);
        const int bottom = axis->row(band->baselineMs - band->smallestRealChangeMs);
        QVERIFY2(top > 1 && bottom < ProgressHeight - 2,
                 qPrintable(QStringLiteral("%1..%2").arg(top).arg(bottom)));
        const QImage chart = report.ImageProgress->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(QColor(chart.pixel(ProgressWidth - 4, top)), ProgressBandColour);
        QCOMPARE(QColor(chart.pixel(ProgressWidth - 4, bottom)), ProgressBandColour);
        QVERIFY(QColor(chart.pixel(ProgressWidth - 4, top - 2)) != ProgressBandColour);
        QVERIFY(QColor(chart.pixel(ProgressWidth - 4, bottom + 2)) != ProgressBandColour);
        for (const ProgressEntry& entry : report.report().entries) {
            if (entry.show)
                QVERIFY(entry.rtAve > axis->lowMs && entry.rtAve < axis->highMs);
        }
    }

    // Stored once: both windows' cases read the same client.
    qint64 addChangeClient(std::vector<qint64>* protocol7) {
        if (m_changeClient) {
            *protocol7 = m_changeTests;
            return m_changeClient;
        }
        const qint64 client = addClient(m_db, "Ana", "Kim");
        const int averages[] = {500, 505, 495, 500, 498, 420};
        qint64 created = 1710000000;
        for (int i = 0; i < 6; ++i) {
            TestRow row{client,
                        0,
                        0,
                        created += 100,
                        1,
                        "",
                        averages[i] - 20,
                        averages[i],
                        averages[i] + 20,
                        1,
                        0,
                        255,
                        {{0, 2, 7, averages[i], 0}},
                        7};
            protocol7->push_back(addStoredTest(m_db, row));
            if (i == 2) {
                row.protocolId = 8;
                row.created = created += 10;
                addStoredTest(m_db, row);
            }
        }
        m_changeClient = client;
        m_changeTests = *protocol7;
        return client;
    }

    void thisProtocolStatesTheChangeAgainstTheBaseline() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        std::vector<qint64> ids;
        const qint64 client = addChangeClient(&ids);
        const qsizetype messagesBefore = m_messages.messages.size();
        TFormProgressReport report("windows", m_messages, nullptr, nullptr);

        // Opened from a test: narrowed to its protocol, the last ticked test stated.
        report.ShowForClient(client, "Ana Kim", ids[1]);
        QVERIFY(report.CheckBoxThisProtocol->isChecked());
        QCOMPARE(report.ProgressProtocolId, qint64(7));
        QCOMPARE(report.ListView1->topLevelItemCount(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(report.ListView1->topLevelItem(i)->text(3), QString::number(ids[i]));
        const QString baseline =
            QStringLiteral("Baseline: 500 ms (mean of tests %1, %2, %3)").arg(ids[0]).arg(ids[1]).arg(ids[2]);
        QCOMPARE(report.LabelChange->text(),
                 QStringList({"Change against the baseline: faster by 80 ms (-16.0 %): real change", baseline,
                              "Normal variation: 420 to 580 ms", "The baseline has settled"})
                     .join('\n'));
        QCOMPARE(report.GroupBoxChange->title(), QStringLiteral("Change against the baseline"));
        QCOMPARE(report.CheckBoxThisProtocol->text(),
                 QStringLiteral("This protocol only: Random Pace Warm-up 20 (7)"));
        // The first-to-last improvement stays apart: 500 / 420.
        QCOMPARE(report.LabelProgress->text(),
                 QStringLiteral("speed +19.04 % since the first ticked test (500 → 420 ms)"));
        // The chart holds the whole band, 500 -/+ 79.8, and every point.
        checkBandIsDrawnWhole(report);
        // The printed page states the same.
        QCOMPARE(report.report().change.lines.size(), 4);
        QVERIFY(report.printedPage() != renderProgressPage([&] {
                    ProgressReport without = report.report();
                    without.change = {};
                    return without;
                }()));

        // The last ticked test is the fifth: within normal variation, still moving.
        report.ListView1->topLevelItem(5)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(report.LabelChange->text(),
                 QStringList({"Change against the baseline: faster by 2 ms (-0.4 %): within normal variation",
                              baseline, "Normal variation: 481 to 519 ms", "The baseline is still moving"})
                     .join('\n'));
        // Two tests: no band, only the count.
        for (int i = 2; i < 5; ++i)
            report.ListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(report.LabelChange->text(), QStringLiteral("not enough tests (2)"));
        QVERIFY(!report.report().change.band);

        // Without the filter every protocol is listed and nothing is compared with a baseline.
        report.CheckBoxThisProtocol->click();
        QCOMPARE(report.ListView1->topLevelItemCount(), 7);
        QVERIFY(report.report().change.lines.isEmpty());
        QVERIFY(!report.report().change.band);
        QVERIFY(report.LabelChange->text().contains("This protocol only"));

        // Opened for the client alone: the filter is offered for the last test's protocol, unticked.
        TFormProgressReport fromClient("windows", m_messages, nullptr, nullptr);
        fromClient.ShowForClient(client, "Ana Kim");
        QVERIFY(!fromClient.CheckBoxThisProtocol->isChecked());
        QCOMPARE(fromClient.ProgressProtocolId, qint64(7));
        QCOMPARE(fromClient.CheckBoxThisProtocol->text(),
                 QStringLiteral("This protocol only: Random Pace Warm-up 20 (7)"));
        QCOMPARE(m_messages.messages.size(), messagesBefore);
    }

    // Tests 4 and 5 (500, 498) marked as the baseline: 499 ms; the last test's 420 is -79 ms
    // (-15.8 %), within the smallest real change of a baseline of two, 2.776445 x 24.89 x √1.5 =
    // 84.6 ms; the band is 414 to 584 ms. The list, the chart and the printed page follow; "first
    // three" brings the first baseline back.
    void markedTestsBecomeTheBaseline() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        std::vector<qint64> ids;
        const qint64 client = addChangeClient(&ids);
        const qsizetype databaseErrors = m_messages.databaseErrors.size();
        TFormProgressReport report("windows", m_messages, nullptr, nullptr);
        report.ShowForClient(client, "Ana Kim", ids[1]);
        const QString firstThree = report.LabelChange->text();
        QVERIFY(!report.ButtonFirstThreeBaseline->isEnabled());
        QVERIFY(report.ListView1->topLevelItem(0)->font(3).bold());
        QVERIFY(!report.ListView1->topLevelItem(3)->font(3).bold());

        report.ListView1->topLevelItem(3)->setSelected(true);
        report.ListView1->topLevelItem(4)->setSelected(true);
        report.ButtonMarkBaseline->click();
        QCOMPARE(report.BaselineTests, (std::vector<qint64>{ids[3], ids[4]}));
        const QStringList marked{
            "Change against the baseline: faster by 79 ms (-15.8 %): within normal variation",
            QStringLiteral("Baseline: 499 ms (mean of tests %1, %2)").arg(ids[3]).arg(ids[4]),
            "Normal variation: 414 to 584 ms", "The baseline has settled"};
        QCOMPARE(report.LabelChange->text(), marked.join('\n'));
        QCOMPARE(report.report().change.lines, marked); // what the printed page states
        for (int i = 0; i < 6; ++i)
            QCOMPARE(report.ListView1->topLevelItem(i)->font(3).bold(), i == 3 || i == 4);
        checkBandIsDrawnWhole(report);
        // The printed page marks the baseline's rows: it differs from the same page without them.
        ProgressReport unmarked = report.report();
        unmarked.comment = report.Memo1->toPlainText();
        const QImage page = report.printedPage();
        QCOMPARE(page, renderProgressPage(unmarked));
        unmarked.change.baselineTestIds.clear();
        QVERIFY(page != renderProgressPage(unmarked));

        report.ButtonFirstThreeBaseline->click();
        QVERIFY(report.BaselineTests.empty());
        QCOMPARE(report.LabelChange->text(), firstThree);
        QVERIFY(!report.ListView1->topLevelItem(4)->font(3).bold());

        // Nothing selected, or a test outside the series: the baseline stays and the user is told.
        const qsizetype before = m_messages.messages.size();
        report.ListView1->clearSelection();
        report.ButtonMarkBaseline->click();
        QCOMPARE(m_messages.messages.size(), before + 1);
        QVERIFY(m_messages.messages.last().text.startsWith("Select the baseline's tests"));

        const qint64 other = addClient(m_db, "Ola", "Berg");
        for (int i = 0; i < 4; ++i) {
            TestRow row{other, i == 1 ? 5 : 0,      0, 1720000000 + 100 * i, 1, "", 380, 400 + i, 420, 1, 0,
                        255,   {{0, 2, 7, 400, 0}}, 9};
            addStoredTest(m_db, row);
        }
        report.ShowForClient(other, "Ola Berg");
        report.CheckBoxThisProtocol->setChecked(true);
        QCOMPARE(report.ListView1->topLevelItemCount(), 4);
        const QString before2 = report.LabelChange->text();
        report.ListView1->topLevelItem(1)->setSelected(true); // a testing program's test
        report.ButtonMarkBaseline->click();
        QVERIFY(report.BaselineTests.empty());
        QVERIFY(m_messages.messages.last().text.startsWith(
            QStringLiteral("Test %1 cannot be part of the baseline")
                .arg(report.ListView1->topLevelItem(1)->text(3))));
        QCOMPARE(report.LabelChange->text(), before2);
        QCOMPARE(m_messages.databaseErrors.size(), databaseErrors);
    }

    // The visual analysis states the shown test's change and its client's place among the
    // clinic's other clients of the protocol: Ana Kim's median over her series up to the test
    // against 20 more clients of one test each, RT Ave 400, 410, .., 590. At the sixth test her
    // median is 499: 10 others slower, 10 / 20 = 50.0 %; at the fifth 500: 9 slower, one equal,
    // 9.5 / 20 = 47.5 %.
    void visualAnalysisStatesChangeAndClinic() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        std::vector<qint64> ids;
        addChangeClient(&ids);
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTest(ids[5]);
        QCOMPARE(view.LabelStanding->text(),
                 QStringLiteral("Change against the baseline: faster by 80 ms (-16.0 %): real change\n"
                                "too few other clients to compare with (0)"));
        for (int i = 0; i < 20; ++i) {
            const qint64 client = addClient(m_db, "Norm", QString::number(i));
            QVERIFY(addStoredTest(m_db, {client,
                                         0,
                                         0,
                                         1710000000,
                                         1,
                                         "",
                                         380,
                                         400 + 10 * i,
                                         600,
                                         1,
                                         0,
                                         255,
                                         {{0, 2, 7, 400, 0}},
                                         7}));
        }
        view.RedrawAnalysis();
        QCOMPARE(view.LabelStanding->text(),
                 QStringLiteral("Change against the baseline: faster by 80 ms (-16.0 %): real change\n"
                                "Faster than 50.0 % of the clinic's 20 other clients (this client's median "
                                "499 ms over 6 tests)"));
        QCOMPARE(view.analysis().standingLines, view.LabelStanding->text().split('\n'));
        view.OpenForTest(ids[4]);
        QCOMPARE(
            view.LabelStanding->text(),
            QStringLiteral("Change against the baseline: faster by 2 ms (-0.4 %): within normal variation\n"
                           "Faster than 47.5 % of the clinic's 20 other clients (this client's median "
                           "500 ms over 5 tests)"));
        // The printed page shows them under the visual field.
        TestAnalysis without = view.analysis();
        without.standingLines.clear();
        QVERIFY(view.printedPage() != renderAnalysisPage(without, HeatStatistic(0)));
        // Two tests of a series: not enough for a change; the clinic figure stands.
        view.OpenForTest(ids[1]);
        QCOMPARE(view.analysis().standingLines.value(0), QStringLiteral("not enough tests (2)"));
        QVERIFY(view.analysis().standingLines.value(1).startsWith("Faster than "));
    }

    // Long texts are never cut, in a window squeezed to its smallest: the data panel's date and
    // the longest test mode, and the progress list's date and mode columns (bold for the baseline).
    void longTextsAreNotCut() {
        const qint64 client = addClient(m_db, "Long", "Texts");
        const qint64 id = addStoredTest(m_db, {client,
                                               0,
                                               0,
                                               1765652774,
                                               7,
                                               "",
                                               380,
                                               400,
                                               420,
                                               1,
                                               0,
                                               255,
                                               {{0, 2, 7, 420, 0}, {0, 2, 7, 380, 0}}});
        TFormViewData view("windows", m_messages, nullptr);
        view.OpenForTest(id);
        QCOMPARE(valueOf(view, "Test Mode"), QStringLiteral("Reactive Random Go No-Go"));
        view.resize(100, 100);
        QApplication::processEvents();
        for (const auto& [title, value] : view.DataLabels)
            QVERIFY2(value->width() >= value->fontMetrics().horizontalAdvance(value->text()),
                     qPrintable(title->text() + ": " + value->text()));

        TFormProgressReport report("windows", m_messages, nullptr, nullptr);
        report.ShowForClient(client, "Long Texts");
        QCOMPARE(report.ListView1->topLevelItemCount(), 1);
        const QTreeWidgetItem* item = report.ListView1->topLevelItem(0);
        QFont bold = report.ListView1->font();
        bold.setBold(true);
        for (const int column : {1, 4})
            QVERIFY2(report.ListView1->columnWidth(column) >
                         QFontMetrics(bold).horizontalAdvance(item->text(column)),
                     qPrintable(item->text(column)));
    }
};

KEZ_TEST_MAIN(TestAnalysisWindows)
#include "test_analysis_windows.moc"
