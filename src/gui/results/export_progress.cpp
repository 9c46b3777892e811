/*
 * Builds the texts that runExportWithProgress hands to the shared long-job runner: a fixed
 * translated title, cancel caption and cancelling note, the caller's label, and a count line
 * picked by the unit the export counts.
 */
#include "results/export_progress.h"

#include <QCoreApplication>

namespace kez::detail {

WorkProgressTexts exportProgressTexts(const QString& label, ExportProgressUnits units) {
    WorkProgressTexts texts;
    texts.objectName = ExportProgressName;
    texts.title = QCoreApplication::translate("kez::ExportProgress", "Export");
    texts.label = label;
    texts.cancelButton = QCoreApplication::translate("kez::ExportProgress", "Cancel");
    texts.cancelling = QCoreApplication::translate("kez::ExportProgress", "Cancelling the export ...");
    // Whole sentences, not a unit put into one: the word order differs between languages.
    const QString line = units == ExportProgressUnits::Files
                             ? QCoreApplication::translate("kez::ExportProgress", "%1 of %2 files written")
                             : QCoreApplication::translate("kez::ExportProgress", "%1 of %2 rows written");
    // The lambda keeps its own copy of the chosen sentence and fills it at each progress report;
    // with Files, done 3 and total 10 give "3 of 10 files written".
    texts.count = [line](qint64 done, qint64 total) { return line.arg(done).arg(total); };
    return texts;
}

} // namespace kez::detail
