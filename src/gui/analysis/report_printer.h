#pragma once
// Printing a report page: the system's print dialog, then the page on the chosen printer (or
// PDF file) where the margins of the settings put it. Windows print through the interface,
// so tests record what would be printed instead of opening the dialog.

#include "analysis/page_print.h"
#include "settings/settings_record.h"

#include <QImage>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace kez {

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Shows the print dialog over `parent`; unless it is cancelled, draws the page with `draw`
    // and prints it. `draw` may run on another thread (it must only read what it owns).
    // `fileName` (no folder) is what the page is called when it is printed to a PDF file.
    virtual void print(QWidget* parent, const PageDrawing& draw, const QString& title,
                       const QString& fileName) = 0;
    // The same for a page drawn already.
    void print(QWidget* parent, const QImage& page, const QString& title, const QString& fileName) {
        print(parent, PageDrawing([page] { return page; }), title, fileName);
    }
};

// Prints `page` on a printer already chosen, in the orientation the printer has (the print
// dialog's choice): job title, the picture at its screen size (`screenDpi` of the window)
// from the sheet's corner, inside the margins of the settings. False when the printer cannot
// start the job.
bool printPage(QPrinter& printer, const QImage& page, const QString& title, const SettingsRecord& settings,
               int screenDpiX, int screenDpiY);

// The trainer's printer: the system's print dialog, parented to the window that prints. The
// dialog starts in the settings' orientation, and printing to a file starts as the report's
// own name in the results folder. The page is drawn and printed on a worker thread behind a
// progress dialog with Cancel (common/work_progress.h): the window keeps answering, and a
// cancelled print leaves no file and says so.
class DialogReportPrinter : public ReportPrinter {
public:
    // `settings` is the program's live record: margins and orientation are read at each print.
    DialogReportPrinter(const SettingsRecord& settings, QString resultsFolder)
        : m_settings(settings), m_resultsFolder(std::move(resultsFolder)) {}
    using ReportPrinter::print;
    void print(QWidget* parent, const PageDrawing& draw, const QString& title,
               const QString& fileName) override;

    // Tests hold each print once its page is drawn (see PagePrint::setPageDrawn).
    void setPageDrawn(std::function<void()> hook) { m_pageDrawn = std::move(hook); }

private:
    const SettingsRecord& m_settings;
    QString m_resultsFolder;
    std::function<void()> m_pageDrawn;
};

// The object name of the printing's progress dialog.
inline const QString PrintProgressName = QStringLiteral("PrintProgress");

} // namespace kez
