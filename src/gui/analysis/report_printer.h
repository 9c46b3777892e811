#pragma once
// Printing a report page: the system's print dialog, then the page on the chosen printer (or
// PDF file) where the margins of the settings put it. Windows print through the interface,
// so tests record what would be printed instead of opening the dialog.

#include "settings/settings_record.h"

#include <QImage>
#include <QString>

class QPrinter;
class QWidget;

namespace kez {

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Shows the print dialog over `parent`; prints `page` unless the dialog is cancelled.
    virtual void print(QWidget* parent, const QImage& page, const QString& title) = 0;
};

// Prints `page` on a printer already chosen: job title, the settings' orientation, the picture
// at its screen size (`screenDpi` of the window) from the sheet's corner, inside the margins.
// False when the printer cannot start the job.
bool printPage(QPrinter& printer, const QImage& page, const QString& title, const SettingsRecord& settings,
               int screenDpiX, int screenDpiY);

// The trainer's printer: the system's print dialog, parented to the window that prints.
class DialogReportPrinter : public ReportPrinter {
public:
    // `settings` is the program's live record: margins and orientation are read at each print.
    explicit DialogReportPrinter(const SettingsRecord& settings) : m_settings(settings) {}
    void print(QWidget* parent, const QImage& page, const QString& title) override;

private:
    const SettingsRecord& m_settings;
};

} // namespace kez
