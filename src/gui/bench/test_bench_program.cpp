// The Testing Program button and menu item: a testing program run by the bench itself.

#include "bench/test_bench_program.h"

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "engine/run_engine.h"
#include "panel/panel_layout.h"
#include "programs/batch_store.h"
#include "programs/testing_program_report.h"

#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QMessageBox>

namespace kez {

TestingReportWindowDependencies testingReportDependencies(TFormTestBench& bench) {
    return TestingReportWindowDependencies{
        bench.databaseConnectionName(),
        bench.settings(),
        bench.root().testResultsFolder(),
        bench.messages(),
        [&bench](QWidget*, const QString& title, const QString& folder, const QString& fileName) {
            QFileDialog* dialog = bench.SaveDialogExcel;
            // The report window answers the overwrite question itself.
            dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
            dialog->setWindowTitle(title);
            dialog->setDirectory(folder);
            dialog->selectFile(fileName);
            const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
            return chosen ? dialog->selectedFiles().front() : QString();
        },
        [](QWidget* parent, const QString& caption, const QString& text) {
            return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
        }};
}

BenchTestingProgram::BenchTestingProgram(TFormTestBench& bench)
    : QObject(&bench), m_dialogs(&bench, bench.messages(), testingReportDependencies(bench)),
      m_program(
          TestingProgramDependencies{bench.station().engine(), m_dialogs, m_timers,
                                     [connection = bench.databaseConnectionName()](QString* error) {
                                         return createBatch(connection, error);
                                     },
                                     [&bench] { return bench.station().layout().programProtocolIds(); }}),
      m_standing(new ProgramStandingPanel(bench.PanelModifiers->parentWidget())) {
    // In the place of the adjacent-light and no-go colour boxes, which the program's single-light
    // modes (Proactive, Reactive) never show. Laid over the modifier panel, not inside it, so it
    // stays readable while the panel is disabled during the runs.
    m_standing->setGeometry(bench.GroupBoxSecondTarget->geometry().translated(bench.PanelModifiers->pos()));
    m_standing->raise();
    m_standing->follow(m_program);
    connect(m_dialogs.FormTestingProgram, &TFormTestingProgram::reportWritten, &bench,
            [&bench](const QString& path) { bench.showConfirmation(fileWrittenNote(path)); });
}

void TFormTestBench::MenuTestingProgramClick() {
    // Two benches run no testing program (their button and menu item are off meanwhile).
    if (PeerLinked || secondBenchStarting())
        return;
    if (!TestingProgram)
        TestingProgram = new BenchTestingProgram(*this);
    TestingProgram->program().start();
}

} // namespace kez
