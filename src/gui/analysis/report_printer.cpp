#include "analysis/report_printer.h"

#include "reports/print_placement.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace kez {

namespace {

void applyOrientation(QPrinter& printer, const SettingsRecord& settings) {
    printer.setPageOrientation(settings.PrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

bool printPage(QPrinter& printer, const QImage& page, const QString& title, const SettingsRecord& settings,
               int screenDpiX, int screenDpiY) {
    printer.setDocName(title);
    applyOrientation(printer, settings);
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

void DialogReportPrinter::print(QWidget* parent, const QImage& page, const QString& title) {
    QPrinter printer(QPrinter::HighResolution);
    // The settings choose the orientation; the dialog shows it from the start.
    applyOrientation(printer, m_settings);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int dpiX = parent ? parent->logicalDpiX() : PageScreenDpi;
    const int dpiY = parent ? parent->logicalDpiY() : PageScreenDpi;
    if (!printPage(printer, page, title, m_settings, dpiX, dpiY))
        QMessageBox::warning(
            parent, title,
            QStringLiteral("The printer could not start the job. Check that it is ready and try "
                           "again."));
}

} // namespace kez
