// The bench's door to the stored tests: the results search window, created with the bench
// and opened modally from the results button and menu entry.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "clients/form_user_bench.h"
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
}

void TFormTestBench::MenuResultsSearchClick() {
    FormResultsBench->Open();
}

} // namespace kez
