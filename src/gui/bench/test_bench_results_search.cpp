// The bench's door to the stored tests: the results search window, created with the bench
// and opened modally from the results button and menu entry.

#include "analysis/form_progress_report.h"
#include "analysis/form_view_data.h"
#include "analysis/report_printer.h"
#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "bench/test_bench_program.h"
#include "clients/form_user_bench.h"
#include "common/message_presenter.h"
#include "common/status_note.h"
#include "engine/bench_data.h"
#include "programs/testing_program_report.h"
#include "results/form_results_bench.h"

namespace kez {

void TFormTestBench::createResultsWindow() {
    BenchStation& station = m_deps.station;
    ResultsBenchDependencies deps{
        m_deps.messages,
        nullptr,
        [&station](bool adminMode) { return chooseClient(station.userSearch(), adminMode); },
        m_deps.settings,
        m_deps.root,
        &station.engine(),
    };
    // A window of its own rather than a child of the bench: it repeats control names of the
    // bench (EditName, LabelAdmin, ...), and the bench's controls are found by name. Open()
    // runs it modally over the whole program; it goes when the bench goes.
    FormResultsBench = new TFormResultsBench(std::move(deps));
    connect(this, &QObject::destroyed, [window = FormResultsBench] { delete window; });
    connectResultsActions();
}

// The analysis windows of a selected row. They are children of the results window, which runs
// modally over the program: so they stay usable beside it, and the visual analysis closes
// with it.
void TFormTestBench::connectResultsActions() {
    if (!m_reportPrinter)
        m_reportPrinter =
            std::make_shared<DialogReportPrinter>(m_deps.settings, m_deps.root.testResultsFolder());
    auto* viewData = new TFormViewData(m_connectionName, m_deps.messages, m_reportPrinter.get(), nullptr,
                                       FormResultsBench);
    viewData->FollowWindow(FormResultsBench);
    connect(FormResultsBench, &TFormResultsBench::visualAnalysisRequested, viewData,
            [viewData](int testId) { viewData->OpenForTest(testId); });

    auto* progress = new TFormProgressReport(m_connectionName, m_deps.messages, &m_deps.station.userSearch(),
                                             m_reportPrinter.get(), nullptr, FormResultsBench);
    connect(FormResultsBench, &TFormResultsBench::progressReportRequested, progress,
            [this, progress](int clientId, int testId) {
                QString error;
                const std::optional<QString> name =
                    m_deps.station.data().readClientName(QString::number(clientId), &error);
                if (!error.isEmpty()) {
                    m_deps.messages.databaseError(FormResultsBench, error);
                    return;
                }
                progress->OpenForClient(clientId, name.value_or(QString()), testId);
            });

    auto* programReport = new TFormTestingProgram(testingReportDependencies(*this), FormResultsBench);
    connect(FormResultsBench, &TFormResultsBench::testingProgramReportRequested, programReport,
            [programReport](int batchId, const QString& clientName) {
                programReport->showReport(batchId, clientName);
            });
    connect(programReport, &TFormTestingProgram::reportWritten, FormResultsBench,
            [this](const QString& path) { FormResultsBench->showWritten(fileWrittenNote(path)); });
}

void TFormTestBench::MenuResultsSearchClick() {
    FormResultsBench->Open();
}

} // namespace kez
