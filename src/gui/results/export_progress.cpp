#include "results/export_progress.h"

namespace kez::detail {

void prepareExportProgress(QProgressDialog& progress, const QString& label) {
    progress.setObjectName(ExportProgressName);
    progress.setWindowTitle(QStringLiteral("导出"));
    progress.setLabelText(label);
    progress.setCancelButtonText(QStringLiteral("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 0); // busy until the count is known
}

void showExportProgress(QProgressDialog& progress, qint64 done, qint64 total, const QString& units) {
    // The dialog counts in int; a history beyond that is shown in proportion.
    const qint64 scale = std::max<qint64>(1, total / INT_MAX + 1);
    progress.setRange(0, int(std::max<qint64>(total, 1) / scale));
    progress.setValue(int(std::min(done, total) / scale));
    if (!progress.wasCanceled())
        progress.setLabelText(QStringLiteral("%1 of %2 %3 written").arg(done).arg(total).arg(units));
}

} // namespace kez::detail
