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
    FormResultsBench = new TFormResultsBench(std::move(deps), this);
}

void TFormTestBench::MenuResultsSearchClick() {
    FormResultsBench->Open();
}

} // namespace kez
