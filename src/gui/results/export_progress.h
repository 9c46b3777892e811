#pragma once
// Runs a results export on a worker thread behind a progress dialog ("rows written of the
// total", Cancel). The caller waits in a local event loop, as for a modal dialog: the window
// keeps painting and answering while the file is written, and the operator cannot change the
// filter under a running export.

#include "results/table_export.h"

#include <QWidget>
#include <functional>

namespace kez {

struct ExportRun {
    TableExport::Outcome outcome = TableExport::Outcome::Written;
    QString error;
    qint64 rowsWritten = 0;
};

inline const QString ExportProgressName = QStringLiteral("ExportProgress");

// `betweenPages` runs on the export's thread between pages (tests hold the export there).
ExportRun runTableExportWithProgress(QWidget* parent, TableExportJob job,
                                     const std::function<void(qint64 written)>& betweenPages = {});

} // namespace kez
