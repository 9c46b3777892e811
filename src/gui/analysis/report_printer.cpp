#include "analysis/report_printer.h"

#include "common/work_progress.h"
#include "reports/export_files.h"
#include "reports/print_placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace kez {

bool printPage(QPrinter& printer, const QImage& page, const QString& title, const SettingsRecord& settings,
               int screenDpiX, int screenDpiY) {
    printer.setDocName(title);
    printer.setFullPage(true); // margins count from the sheet's edge, as the settings mean them
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect sheet = printer.pageLayout().fullRectPixels(printer.resolution());
    const PrintDevice device{printer.resolution(), printer.resolution(), sheet.size()};
    const QRect target =
        placePicture(page.size(), screenDpiX, screenDpiY, PrintMargins::fromSettings(settings), device);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, page);
    return painter.end();
}

namespace {

WorkProgressTexts printProgressTexts(const QString& title) {
    WorkProgressTexts texts;
    texts.objectName = PrintProgressName;
    texts.title = QCoreApplication::translate("kez::DialogReportPrinter", "Print");
    texts.label = QCoreApplication::translate("kez::DialogReportPrinter", "Drawing \"%1\" ...").arg(title);
    texts.cancelButton = QCoreApplication::translate("kez::DialogReportPrinter", "Cancel");
    texts.cancelling = QCoreApplication::translate("kez::DialogReportPrinter", "Cancelling the printing ...");
    texts.count = [](qint64 done, qint64 total) {
        return QCoreApplication::translate("kez::DialogReportPrinter", "%1 of %2 pages printed")
            .arg(done)
            .arg(total);
    };
    return texts;
}

} // namespace

void DialogReportPrinter::print(QWidget* parent, const PageDrawing& draw, const QString& title,
                                const QString& fileName) {
    QPrinter printer(QPrinter::HighResolution);
    // The dialog offers this file when the operator prints to a file; a printer chosen in it
    // prints as usual (the dialog then clears the file).
    printer.setOutputFileName(QDir(m_resultsFolder).filePath(safeFileName(fileName)));
    // Only the starting value: the orientation chosen in the dialog is the one printed.
    printer.setPageOrientation(m_settings.PrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The dialog checks that it can write the file when the operator confirms.
    const FolderForDialog folder(m_resultsFolder);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The worker gets copies: the settings may change and the window may go on painting.
    PagePrintJob job{draw, title, m_settings, parent ? parent->logicalDpiX() : PageScreenDpi,
                     parent ? parent->logicalDpiY() : PageScreenDpi};
    PagePrint printing(printer, std::move(job));
    printing.setPageDrawn(m_pageDrawn);
    runWithProgress(parent, printing, printProgressTexts(title));
    switch (printing.outcome()) {
    case PagePrint::Outcome::Printed:
        break;
    case PagePrint::Outcome::Cancelled:
        QMessageBox::information(
            parent, title,
            printing.file().isEmpty()
                ? QCoreApplication::translate("kez::DialogReportPrinter",
                                              "The printing was cancelled; nothing was sent to the printer.")
                : QCoreApplication::translate("kez::DialogReportPrinter",
                                              "The printing was cancelled; \"%1\" was not written.")
                      .arg(QDir::toNativeSeparators(printing.file())));
        break;
    case PagePrint::Outcome::PrinterFailed:
        QMessageBox::warning(parent, title,
                             QCoreApplication::translate("kez::DialogReportPrinter",
                                                         "The printer could not start the job. "
                                                         "Check that it is ready and try again."));
        break;
    }
}

} // namespace kez
