#include "analysis/report_printer.h"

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

void DialogReportPrinter::print(QWidget* parent, const QImage& page, const QString& title,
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
    const int dpiX = parent ? parent->logicalDpiX() : PageScreenDpi;
    const int dpiY = parent ? parent->logicalDpiY() : PageScreenDpi;
    if (!printPage(printer, page, title, m_settings, dpiX, dpiY))
        QMessageBox::warning(parent, title,
                             QCoreApplication::translate("kez::DialogReportPrinter",
                                                         "The printer could not start the job. "
                                                         "Check that it is ready and try again."));
}

} // namespace kez
