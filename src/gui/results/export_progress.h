#pragma once
// Runs a results export on a worker thread behind a progress dialog ("N of M rows written",
// Cancel): the window's long-job runner (common/work_progress.h) with the export's texts.

#include "common/work_progress.h"

namespace kez {

inline const QString ExportProgressName = QStringLiteral("ExportProgress");

// What an export counts in its progress line.
enum class ExportProgressUnits { Rows, Files };

namespace detail {
// The texts every export's dialog shows.
WorkProgressTexts exportProgressTexts(const QString& label, ExportProgressUnits units);
} // namespace detail

// `Export` is a worker with run(), cancel(), progressed(done, total) and finished().
template <typename Export>
void runExportWithProgress(QWidget* parent, Export& worker, const QString& label, ExportProgressUnits units) {
    runWithProgress(parent, worker, detail::exportProgressTexts(label, units));
}

} // namespace kez
