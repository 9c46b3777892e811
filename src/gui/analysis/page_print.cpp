#include "analysis/page_print.h"

#include "analysis/report_printer.h"

#include <QFile>
#include <QPrinter>

namespace kez {

PagePrint::PagePrint(QPrinter& printer, PagePrintJob job, QObject* parent)
    : QObject(parent), m_printer(printer), m_job(std::move(job)),
      m_file(printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString()) {}

void PagePrint::run() {
    m_outcome = print();
    emit finished();
}

PagePrint::Outcome PagePrint::print() {
    constexpr qint64 Pages = 1;
    if (m_cancelled)
        return Outcome::Cancelled;
    const QImage page = m_job.draw();
    emit progressed(0, Pages);
    if (m_pageDrawn)
        m_pageDrawn();
    if (m_cancelled)
        return Outcome::Cancelled; // nothing begun: no file, no job on the printer
    if (!printPage(m_printer, page, m_job.title, m_job.settings, m_job.screenDpiX, m_job.screenDpiY))
        return Outcome::PrinterFailed;
    // Cancelled while the page was written: the file is not left behind. A page that went to a
    // printer cannot be called back.
    if (m_cancelled && !m_file.isEmpty()) {
        QFile::remove(m_file);
        return Outcome::Cancelled;
    }
    emit progressed(Pages, Pages);
    return Outcome::Printed;
}

} // namespace kez
