// The design command: opens the protocol design bench for the bench's panel type.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "protocols/form_protocol_design.h"

namespace kez {

void TFormTestBench::MenuDesignBench1Click() {
    TFormProtocol_Design& design = m_deps.station.designBench();
    if (design.parentWidget() != this)
        design.setParent(this, Qt::Dialog); // modal to the bench, over it
    design.showFor(m_deps.station.benchPanelType());
    design.exec();
}

} // namespace kez
