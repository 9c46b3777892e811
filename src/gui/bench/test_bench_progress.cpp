// The bench's progress report: the report of the client on the bench, or of a client chosen
// first (and put on the bench) when the bench has none.

#include "analysis/form_progress_report.h"
#include "analysis/report_printer.h"
#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "clients/form_user_bench.h"
#include "engine/run_engine.h"

#include <QLineEdit>

namespace kez {

void TFormTestBench::Progress1Click() {
    ClientChoice client{EditName->text(), EditUID->text().trimmed()};
    if (client.id.isEmpty()) {
        const std::optional<ClientChoice> chosen = chooseClient(m_deps.station.userSearch(), false);
        if (!chosen || chosen->id.isEmpty())
            return;
        client = *chosen;
        m_deps.station.engine().setClient(client.id, client.name);
    }
    if (!m_progressReport) {
        // The results window's analysis windows print through the same printer: keep it.
        if (!m_reportPrinter)
            m_reportPrinter =
                std::make_shared<DialogReportPrinter>(m_deps.settings, m_deps.root.testResultsFolder());
        m_progressReport =
            new TFormProgressReport(m_connectionName, m_deps.messages, &m_deps.station.userSearch(),
                                    m_reportPrinter.get(), nullptr, this);
    }
    m_progressReport->OpenForClient(client.id.toLongLong(), client.name);
}

} // namespace kez
