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
    // `fileName` (no folder) is what the page is called when it is printed to a PDF file.
    virtual void print(QWidget* parent, const QImage& page, const QString& title,
                       const QString& fileName) = 0;
};

// Prints `page` on a printer already chosen, in the orientation the printer has (the print
// dialog's choice): job title, the picture at its screen size (`screenDpi` of the window)
// from the sheet's corner, inside the margins of the settings. False when the printer cannot
// start the job.
bool printPage(QPrinter& printer, const QImage& page, const QString& title, const SettingsRecord& settings,
               int screenDpiX, int screenDpiY);

// The trainer's printer: the system's print dialog, parented to the window that prints. The
// dialog starts in the settings' orientation, and printing to a file starts as the report's
// own name in the results folder.
class DialogReportPrinter : public ReportPrinter {
public:
    // `settings` is the program's live record: margins and orientation are read at each print.
    DialogReportPrinter(const SettingsRecord& settings, QString resultsFolder)
        : m_settings(settings), m_resultsFolder(std::move(resultsFolder)) {}
    void print(QWidget* parent, const QImage& page, const QString& title, const QString& fileName) override;

private:
    const SettingsRecord& m_settings;
    QString m_resultsFolder;
};

} // namespace kez
