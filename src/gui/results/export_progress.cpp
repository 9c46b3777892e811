#include "results/export_progress.h"

#include <QCoreApplication>

namespace kez::detail {

void prepareExportProgress(QProgressDialog& progress, const QString& label) {
    progress.setObjectName(ExportProgressName);
    progress.setWindowTitle(QCoreApplication::translate("kez::ExportProgress", "Export"));
    progress.setLabelText(label);
    progress.setCancelButtonText(QCoreApplication::translate("kez::ExportProgress", "Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 0); // busy until the count is known
}

void showExportProgress(QProgressDialog& progress, qint64 done, qint64 total, ExportProgressUnits units) {
    // The dialog counts in int; a history beyond that is shown in proportion.
    const qint64 scale = std::max<qint64>(1, total / INT_MAX + 1);
    progress.setRange(0, int(std::max<qint64>(total, 1) / scale));
    progress.setValue(int(std::min(done, total) / scale));
    if (progress.wasCanceled())
        return;
    // Whole sentences, not a unit put into one: the word order differs between languages.
    const QString line = units == ExportProgressUnits::Files
                             ? QCoreApplication::translate("kez::ExportProgress", "%1 of %2 files written")
                             : QCoreApplication::translate("kez::ExportProgress", "%1 of %2 rows written");
    progress.setLabelText(line.arg(done).arg(total));
}

QString cancellingExportText() {
    return QCoreApplication::translate("kez::ExportProgress", "Cancelling the export ...");
}

} // namespace kez::detail
