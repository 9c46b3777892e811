#pragma once
// The bench's testing program: the program itself, its timers on the user-interface thread,
// its dialogs parented to the bench window, and the panel that shows where it stands. Made on
// the first press of the Testing Program button and kept with the window.

#include "programs/bench_program_dialogs.h"
#include "programs/one_shot_timer.h"
#include "programs/program_standing_panel.h"
#include "programs/testing_program.h"

#include <QObject>

namespace kez {

class TFormTestBench;

// What the testing program report window needs from the bench (database, settings, the results
// folder, the save dialog and the overwrite question); shared by the bench's own report and the
// results window's.
TestingReportWindowDependencies testingReportDependencies(TFormTestBench& bench);

class BenchTestingProgram : public QObject {
    Q_OBJECT
public:
    explicit BenchTestingProgram(TFormTestBench& bench);

    TestingProgram& program() { return m_program; }
    BenchProgramDialogs& dialogs() { return m_dialogs; }
    ProgramStandingPanel* standingPanel() const { return m_standing; }

private:
    QtOneShotTimerFactory m_timers;
    BenchProgramDialogs m_dialogs;
    TestingProgram m_program;
    ProgramStandingPanel* m_standing; // owned by the bench window
};

} // namespace kez
