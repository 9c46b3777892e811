#pragma once
// One report page drawn and printed off the window's thread: the page is drawn (a progress
// report of thousands of tests takes a while), then put on the printer the print dialog chose,
// or into the PDF file it named. Run it on a worker thread (moveToThread, then run()); it can be
// cancelled until the page is on the printer, and a cancelled print leaves no file behind.

#include "settings/settings_record.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QPrinter;

namespace kez {

// Draws the page to print; runs on the printing thread, so it must only read what it owns.
using PageDrawing = std::function<QImage()>;

struct PagePrintJob {
    PageDrawing draw;
    QString title;           // the print job's name
    SettingsRecord settings; // the margins
    int screenDpiX = 96;     // the window's, to print the page at its screen size
    int screenDpiY = 96;
};

class PagePrint : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Printed, Cancelled, PrinterFailed };

    // `printer` stays the caller's and must outlive the run; nothing else touches it meanwhile.
    PagePrint(QPrinter& printer, PagePrintJob job, QObject* parent = nullptr);

    // Stops the print before the page goes on the printer; a PDF file already begun is removed.
    // Any thread.
    void cancel() { m_cancelled = true; }
    // Runs on the printing thread once the page is drawn, before it is printed. Tests hold the
    // print there; set it before run().
    void setPageDrawn(std::function<void()> hook) { m_pageDrawn = std::move(hook); }

    Outcome outcome() const { return m_outcome; }
    // The PDF file printed to; empty when the page went to a printer.
    const QString& file() const { return m_file; }

public slots:
    // Draws and prints the page; ends with finished(). Call it on the thread the object lives in.
    void run();

signals:
    // Pages printed of the total (one page).
    void progressed(qint64 printed, qint64 total);
    void finished();

private:
    Outcome print();

    QPrinter& m_printer;
    PagePrintJob m_job;
    QString m_file;
    std::atomic_bool m_cancelled = false;
    std::function<void()> m_pageDrawn;
    Outcome m_outcome = Outcome::Printed;
};

} // namespace kez
